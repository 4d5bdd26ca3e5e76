// The energy-dissipation devices in the nonlinear history and the pushover:
// viscous dampers, yielding dampers and the roof's tuned mass damper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "response/control/tmd_tuning.h"
#include "response/nonlinear/nonlinear_history.h"
#include "response/nonlinear/pushover.h"
#include "support/calculated_model.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::CalculateModel;
using testing::ErrorOf;

constexpr double kG = 9.80665;
constexpr double kPi = std::numbers::pi;

// One story's devices, as the story properties give them; 0 for none.
struct StoryDampers {
  double viscous = 0.0;
  double exponent = 1.0;
  double angle = 0.0;
  double stiffness = 0.0;  // yielding damper
  double yieldForce = 0.0;
  double ratio = 0.0;
};

StoryProperties WithDampers(StoryProperties p, const std::vector<StoryDampers>& dampers) {
  const std::size_t n = dampers.size();
  p.viscousCoefficient.resize(n);
  p.viscousExponent.resize(n);
  p.damperAngle.resize(n);
  p.damperStiffness.resize(n);
  p.damperYieldForce.resize(n);
  p.damperPostYieldRatio.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const StoryDampers& d = dampers[i];
    if (d.viscous > 0.0) {
      p.viscousCoefficient[i] = d.viscous;
      p.viscousExponent[i] = d.exponent;
      p.damperAngle[i] = d.angle;
    }
    if (d.stiffness > 0.0) {
      p.damperStiffness[i] = d.stiffness;
      p.damperYieldForce[i] = d.yieldForce;
      p.damperPostYieldRatio[i] = d.ratio;
    }
  }
  return p;
}

GroundMotion Harmonic(double dt, double seconds, double amplitude, double omega) {
  GroundMotion record;
  record.dt = dt;
  const auto steps = static_cast<std::size_t>(std::lround(seconds / dt)) + 1;
  for (std::size_t s = 0; s < steps; ++s) record.acceleration.push_back(amplitude * std::sin(omega * dt * s));
  return record;
}

struct Series : NonlinearSink {
  void Step(const NonlinearStep& step) override {
    u.emplace_back(step.displacement.begin(), step.displacement.end());
    energy.push_back(step.energy);
  }
  std::vector<std::vector<double>> u;
  std::vector<NonlinearEnergy> energy;
};

NonlinearResult RunToEnd(const ModalModel& model, const NonlinearBuilding& building, const GroundMotion& record,
                         const NonlinearHistoryOptions& options, NonlinearSink* sink = nullptr) {
  std::optional<NonlinearResult> r = RunNonlinearHistory(model, building, record, options, sink);
  EXPECT_TRUE(r.has_value());
  return r.value_or(NonlinearResult{});
}

using Matrix = std::vector<std::vector<double>>;

// Adds a link of coefficient c between dofs i and j (j < 0: the ground) to
// a stiffness or damping matrix.
void AddLink(Matrix& m, int i, int j, double c) {
  const auto a = static_cast<std::size_t>(i);
  m[a][a] += c;
  if (j < 0) return;
  const auto b = static_cast<std::size_t>(j);
  m[b][b] += c;
  m[a][b] -= c;
  m[b][a] -= c;
}

// The linear Newmark average-acceleration solution of M ü + C u̇ + K u =
// −M·1·a_g with dense matrices (Chopra, Dynamics of Structures, 5.4 and
// 15.3), every sample's displacements.
Matrix DenseNewmark(const std::vector<double>& mass, const Matrix& C, const Matrix& K, const GroundMotion& record) {
  const std::size_t n = mass.size();
  const double h = record.dt;
  Matrix A = K;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) A[i][j] += 2.0 / h * C[i][j] + (i == j ? 4.0 / (h * h) * mass[i] : 0.0);
  }
  const auto solve = [&](std::vector<double> b) {
    Matrix m = A;
    for (std::size_t c = 0; c < n; ++c) {
      for (std::size_t r = c + 1; r < n; ++r) {
        const double f = m[r][c] / m[c][c];
        for (std::size_t j = c; j < n; ++j) m[r][j] -= f * m[c][j];
        b[r] -= f * b[c];
      }
    }
    for (std::size_t c = n; c-- > 0;) {
      for (std::size_t j = c + 1; j < n; ++j) b[c] -= m[c][j] * b[j];
      b[c] /= m[c][c];
    }
    return b;
  };
  std::vector<double> u(n, 0.0), v(n, 0.0), a(n, -kG * record.acceleration[0]);
  Matrix out = {u};
  for (std::size_t s = 1; s < record.steps(); ++s) {
    std::vector<double> b(n);
    for (std::size_t i = 0; i < n; ++i) {
      b[i] = -mass[i] * kG * record.acceleration[s] + mass[i] * (4.0 / (h * h) * u[i] + 4.0 / h * v[i] + a[i]);
      for (std::size_t j = 0; j < n; ++j) b[i] += C[i][j] * (2.0 / h * u[j] + v[j]);
    }
    const std::vector<double> next = solve(b);
    for (std::size_t i = 0; i < n; ++i) {
      const double du = next[i] - u[i];
      const double vNext = 2.0 / h * du - v[i];
      a[i] = 4.0 / (h * h) * du - 4.0 / h * v[i] - a[i];
      v[i] = vNext;
    }
    u = next;
    out.push_back(u);
  }
  return out;
}

// Linear devices make a linear system: linear viscous dampers (one on a
// brace at 30°, whose story coefficient is C·cos²θ), a yielding damper that
// never yields (a stiffness beside the story's) and the tuned mass, the
// fourth degree of freedom, tied to the roof by k_d and c_d. The engine
// must be the dense Newmark solution of M, C and K assembled by hand, with
// the Rayleigh damping of the bare building (its own a0, a1; none on the
// tuned mass, none from the damper's stiffness).
TEST(NonlinearDevices, LinearDevicesEqualTheDenseNewmarkSolution) {
  const std::vector<double> mass = {300.0, 250.0, 200.0};
  const std::vector<double> k = {4e5, 3e5, 2e5};
  const ModalModel model = CalculateModel(mass, k);
  NonlinearBuilding building = MakeNonlinearBuilding(
      model,
      WithDampers(StoryProperties::None(3),
                  {{.viscous = 3000.0, .angle = 30.0}, {.stiffness = 1e5, .yieldForce = 1e9}, {.viscous = 1500.0}}),
      Hysteresis::Bilinear, false, kG);
  const TunedMassDamper tmd{15.0, 15.0 * 0.9 * 0.9 * model.omega[0] * model.omega[0],
                            2.0 * 0.08 * 15.0 * model.omega[0]};
  building.SetTmd(tmd);
  const GroundMotion record = Harmonic(0.01, 6.0, 0.3, 0.8 * model.omega[0]);
  Series series;
  const NonlinearResult r = RunToEnd(model, building, record, NonlinearHistoryOptions{}, &series);

  const auto [a0, a1] = RayleighCoefficients(model, 0.05, {1, 3});
  Matrix K(4, std::vector<double>(4, 0.0)), C = K;
  for (int i = 0; i < 3; ++i) AddLink(K, i, i - 1, k[static_cast<std::size_t>(i)]);
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) C[i][j] = a1 * K[i][j] + (i == j ? a0 * mass[i] : 0.0);
  }
  const double cos30 = std::cos(kPi / 6.0);
  AddLink(C, 0, -1, 3000.0 * cos30 * cos30);
  AddLink(C, 2, 1, 1500.0);
  AddLink(K, 1, 0, 1e5);
  AddLink(K, 3, 2, tmd.stiffness);
  AddLink(C, 3, 2, tmd.damping);
  const Matrix reference = DenseNewmark({300.0, 250.0, 200.0, tmd.mass}, C, K, record);

  ASSERT_EQ(series.u.size(), reference.size());
  double scale = 0.0;
  for (const auto& u : reference) scale = std::max(scale, std::fabs(u[2]));
  double stroke = 0.0;
  for (std::size_t s = 0; s < reference.size(); ++s) {
    ASSERT_EQ(series.u[s].size(), 3u);  // the sink sees the floors only
    for (std::size_t i = 0; i < 3; ++i) ASSERT_NEAR(series.u[s][i], reference[s][i], 1e-9 * scale) << s << " " << i;
    stroke = std::max(stroke, std::fabs(reference[s][3] - reference[s][2]));
  }
  ASSERT_TRUE(r.tmd.has_value());
  EXPECT_NEAR(r.tmd->peakStroke, stroke, 1e-8 * stroke);
  // The viscous dampers' story forces are c_s·v: their peak force over their
  // peak velocity is the story coefficient.
  ASSERT_EQ(r.devices.size(), 3u);
  EXPECT_EQ(r.devices[0].kind, DeviceKind::Viscous);
  EXPECT_EQ(r.devices[1].kind, DeviceKind::Yielding);
  EXPECT_EQ(r.devices[2].story, 3);
  EXPECT_NEAR(r.devices[0].peakForce / *r.devices[0].peakVelocity, 3000.0 * 0.75, 1e-9 * 3000.0);
  EXPECT_FALSE(r.devices[1].peakVelocity.has_value());
  // Linear: the trapezoid rule balances exactly, and the elastic damper
  // keeps all its work as strain.
  EXPECT_LT(std::fabs(r.energy.balanceError), 1e-9);
  EXPECT_NEAR(r.devices[1].energy, 0.0, 1e-9 * r.energy.input);
  EXPECT_NEAR(r.energy.devices, r.devices[0].energy + r.devices[2].energy + r.tmd->energy, 1e-12 * r.energy.input);
}

// A linear viscous damper in story 1 of a building whose upper stories are
// nearly rigid and light: a single damped oscillator of mass M (the floors
// together), stiffness k and damping c. Set moving by a ground pulse, it
// decays with the logarithmic decrement δ = 2πζ/√(1 − ζ²), ζ = c/(2√(kM)),
// and its peaks come every damped period T/√(1 − ζ²) (Chopra, Dynamics of
// Structures, 2.2.4).
TEST(NonlinearDevices, LinearViscousDamperDecaysAsTheDampedOscillator) {
  const double m = 100.0, k = 100.0 * 4.0 * kPi * kPi;  // T = 1 s
  const ModalModel model = CalculateModel({m, 1e-4 * m, 1e-4 * m}, {k, 1e5 * k, 1e5 * k});
  const double total = m * (1.0 + 2e-4);
  for (double zeta : {0.02, 0.1}) {
    SCOPED_TRACE(zeta);
    const double c = 2.0 * zeta * std::sqrt(k * total);
    const NonlinearBuilding building = MakeNonlinearBuilding(
        model, WithDampers(StoryProperties::None(3), {{.viscous = c}, {}, {}}), Hysteresis::Bilinear, false, kG);
    GroundMotion pulse;
    pulse.dt = 1.0 / 1000.0;
    pulse.acceleration.assign(8001, 0.0);
    pulse.acceleration[1] = 1.0;
    NonlinearHistoryOptions options;
    options.damping = 0.0;
    Series series;
    RunToEnd(model, building, pulse, options, &series);
    // The positive peaks of floor 1, placed by a parabola through the
    // three samples around each.
    std::vector<double> peak, time;
    for (std::size_t s = 5; s + 1 < series.u.size(); ++s) {
      const double y0 = series.u[s - 1][0], y1 = series.u[s][0], y2 = series.u[s + 1][0];
      if (y1 > 0.0 && y1 >= y0 && y1 > y2) {
        const double shift = 0.5 * (y0 - y2) / (y0 - 2.0 * y1 + y2);
        peak.push_back(y1 - 0.25 * (y0 - y2) * shift);
        time.push_back((static_cast<double>(s) + shift) * pulse.dt);
      }
    }
    ASSERT_GE(peak.size(), 6u);
    const std::size_t cycles = 5;
    const double delta = std::log(peak[0] / peak[cycles]) / static_cast<double>(cycles);
    const double measured = delta / std::sqrt(4.0 * kPi * kPi + delta * delta);
    EXPECT_NEAR(measured, zeta, 2e-3 * zeta);
    const double period = (time[cycles] - time[0]) / static_cast<double>(cycles);
    EXPECT_NEAR(period, 2.0 * kPi * std::sqrt(total / k) / std::sqrt(1.0 - zeta * zeta), 1e-4);
  }
}

// A nonlinear viscous damper F = C·sign(v)·|v|^α moved harmonically, u = Δu
// sin ωt, dissipates per cycle W = λ·C·ω^α·Δu^(1+α) with
// λ = 2^(2+α)·Γ²(1 + α/2)/Γ(2 + α) (FEMA 274, commentary to 9.3, the energy
// of a nonlinear viscous device; λ = π for α = 1). A single story well below
// resonance, its damper weak beside its spring and Rayleigh damping taking
// the start away, moves harmonically enough; the damper's work over the
// last forcing cycle is measured from the devices' energy of the samples.
TEST(NonlinearDevices, NonlinearViscousDamperDissipatesLambdaCOmegaDeltaPerCycle) {
  // One story; the two above it nearly rigid and light.
  const double m = 100.0, k = 100.0 * 4.0 * kPi * kPi;  // ω_n ≈ 2π
  const ModalModel model = CalculateModel({m, 1e-4 * m, 1e-4 * m}, {k, 1e5 * k, 1e5 * k});
  const double omega = kPi, period = 2.0;
  for (double alpha : {0.3, 0.5, 1.0}) {
    SCOPED_TRACE(alpha);
    // About 1 % of the spring's force at Δu ≈ 33 mm, v ≈ 0.1 m/s.
    const double C = 1.3 / std::pow(0.1, alpha);
    const NonlinearBuilding building =
        MakeNonlinearBuilding(model, WithDampers(StoryProperties::None(3), {{.viscous = C, .exponent = alpha}, {}, {}}),
                              Hysteresis::Bilinear, false, kG);
    const GroundMotion record = Harmonic(period / 1000.0, 40.0, 0.1, omega);
    Series series;
    const NonlinearResult r = RunToEnd(model, building, record, NonlinearHistoryOptions{}, &series);
    ASSERT_TRUE(r.converged);
    const std::size_t end = series.u.size() - 1, start = end - 1000;
    double high = -1e300, low = 1e300;
    for (std::size_t s = start; s <= end; ++s) {
      high = std::max(high, series.u[s][0]);
      low = std::min(low, series.u[s][0]);
    }
    const double amplitude = 0.5 * (high - low);
    const double work = series.energy[end].devices - series.energy[start].devices;
    const double lambda =
        std::pow(2.0, 2.0 + alpha) * std::pow(std::tgamma(1.0 + 0.5 * alpha), 2.0) / std::tgamma(2.0 + alpha);
    EXPECT_NEAR(work, lambda * C * std::pow(omega, alpha) * std::pow(amplitude, 1.0 + alpha), 1e-3 * work);
    EXPECT_LT(std::fabs(r.energy.balanceError), 1e-6);
  }
}

// A viscous damper's force is an increasing function of its drift speed
// alone, |F| = C_s·|v|^α, so the sample of the largest speed is the one of
// the largest force: the peaks a run reports obey the law itself,
// peak F = C_s·(peak v)^α, when every step has converged onto the law (the
// iteration moves each force along linearisations and second-order
// corrections of the law; only the converged state is on it). Each answer is
// also the run's at a tolerance a thousand times smaller. Exponents from 0.2
// (the most curved law a building file takes) to 0.6, with yielding stories and a tuned mass.
TEST(NonlinearDevices, NonlinearViscousForcesStayOnTheirLaw) {
  std::ifstream file(KELVORA_EXAMPLES_DIR "/synthetic-sweep.AT2", std::ios::binary);
  ASSERT_TRUE(file.good());
  std::ostringstream content;
  content << file.rdbuf();
  const GroundMotion record = ParseRecord(content.str(), "synthetic-sweep.AT2", RecordOptions{});
  const ModalModel model = CalculateModel({400, 400, 400, 400, 350}, {6e5, 6e5, 5.5e5, 5e5, 4.5e5});
  StoryProperties properties = StoryProperties::None(5);
  const std::vector<double> yield = {3200, 2900, 2500, 1900, 1100}, coefficient = {2500, 2000, 1500, 1200, 800};
  for (std::size_t i = 0; i < 5; ++i) {
    properties.yieldShear[i] = yield[i];
    properties.postYieldRatio[i] = 0.05;
  }
  for (double alpha : {0.2, 0.3, 0.6}) {
    SCOPED_TRACE(alpha);
    std::vector<StoryDampers> dampers;
    for (double c : coefficient) dampers.push_back({.viscous = c, .exponent = alpha});
    NonlinearBuilding building =
        MakeNonlinearBuilding(model, WithDampers(properties, dampers), Hysteresis::Bilinear, false, kG);
    const double md = 0.03 * 1950.0, w = model.omega[0];
    building.SetTmd(TunedMassDamper{md, md * w * w, 2.0 * 0.1 * md * w});
    const NonlinearResult r = RunToEnd(model, building, record, NonlinearHistoryOptions{});
    NonlinearHistoryOptions tight;
    tight.tolerance = 1e-13;
    const NonlinearResult reference = RunToEnd(model, building, record, tight);
    ASSERT_TRUE(r.converged);
    ASSERT_TRUE(reference.converged);
    ASSERT_EQ(r.devices.size(), 5u);
    ASSERT_EQ(reference.devices.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
      const NonlinearDeviceResult& d = r.devices[i];
      SCOPED_TRACE(d.story);
      ASSERT_TRUE(d.peakVelocity.has_value());
      EXPECT_NEAR(d.peakForce, coefficient[i] * std::pow(*d.peakVelocity, alpha), 1e-9 * d.peakForce);
      EXPECT_NEAR(d.peakForce, reference.devices[i].peakForce, 1e-9 * d.peakForce);
      EXPECT_NEAR(d.energy, reference.devices[i].energy, 1e-9 * d.energy);
    }
    EXPECT_NEAR(r.energy.devices, reference.energy.devices, 1e-9 * r.energy.devices);
  }
}

// A yielding damper (bilinear, kinematic hardening: yield force F_y, yield
// drift u_y = F_y/k_d, post-yield ratio r) cycled between ±Δu dissipates the
// area of its loop, 4·(1 − r)·F_y·(Δu − u_y) (Chopra, Dynamics of Structures,
// 7.1, the bilinear hysteresis loop); kinematic hardening moves the loop
// along the line, so the same holds between any two extremes with Δu half
// their distance. In the periodic motion under a harmonic ground motion the
// damper's energy over one forcing cycle is that area.
TEST(NonlinearDevices, YieldingDamperDissipatesItsLoopPerCycle) {
  const double m = 100.0, k = 100.0 * 4.0 * kPi * kPi;
  const ModalModel model = CalculateModel({m, 1e-4 * m, 1e-4 * m}, {k, 1e5 * k, 1e5 * k});
  const double omega = kPi, period = 2.0;
  for (double r : {0.0, 0.1}) {
    SCOPED_TRACE(r);
    const double kd = 0.5 * k, fy = 20.0;
    const NonlinearBuilding building = MakeNonlinearBuilding(
        model, WithDampers(StoryProperties::None(3), {{.stiffness = kd, .yieldForce = fy, .ratio = r}, {}, {}}),
        Hysteresis::Bilinear, false, kG);
    const GroundMotion record = Harmonic(period / 1000.0, 40.0, 0.1, omega);
    Series series;
    const NonlinearResult r0 = RunToEnd(model, building, record, NonlinearHistoryOptions{}, &series);
    const std::size_t end = series.u.size() - 1, start = end - 1000;
    double high = -1e300, low = 1e300;
    for (std::size_t s = start; s <= end; ++s) {
      high = std::max(high, series.u[s][0]);
      low = std::min(low, series.u[s][0]);
    }
    const double amplitude = 0.5 * (high - low), uy = fy / kd;
    ASSERT_GT(amplitude, 2.0 * uy);
    const double work = series.energy[end].devices - series.energy[start].devices;
    EXPECT_NEAR(work, 4.0 * (1.0 - r) * fy * (amplitude - uy), 1e-9 * work);
    EXPECT_LT(std::fabs(r0.energy.balanceError), 1e-3);
    ASSERT_EQ(r0.devices.size(), 1u);
    EXPECT_EQ(r0.devices[0].kind, DeviceKind::Yielding);
    EXPECT_NEAR(r0.devices[0].peakForce, fy + r * kd * (r0.stories[0].peakDrift - uy), 1e-9 * fy);
  }
}

// The energy balance closes with every device under the synthetic record of
// the examples: the five-story frame of examples/frame5.csv with its
// springs, viscous dampers of α = 0.3, yielding dampers and a tuned mass;
// the devices' energy is the dampers' work and the tuned mass's dashpot's.
TEST(NonlinearDevices, EnergyBalanceClosesWithEveryDevice) {
  std::ifstream file(KELVORA_EXAMPLES_DIR "/synthetic-sweep.AT2", std::ios::binary);
  ASSERT_TRUE(file.good());
  std::ostringstream content;
  content << file.rdbuf();
  const GroundMotion record = ParseRecord(content.str(), "synthetic-sweep.AT2", RecordOptions{});
  const ModalModel model = CalculateModel({400, 400, 400, 400, 350}, {6e5, 6e5, 5.5e5, 5e5, 4.5e5});
  StoryProperties properties = StoryProperties::None(5);
  const std::vector<double> heights = {4.2, 3.6, 3.6, 3.6, 3.6}, yield = {3200, 2900, 2500, 1900, 1100};
  for (std::size_t i = 0; i < 5; ++i) {
    properties.height[i] = heights[i];
    properties.yieldShear[i] = yield[i];
    properties.postYieldRatio[i] = 0.05;
  }
  properties = WithDampers(properties, {{.viscous = 2000.0, .exponent = 0.3, .angle = 35.0},
                                        {.viscous = 1500.0, .exponent = 0.3, .stiffness = 2e5, .yieldForce = 400.0},
                                        {.stiffness = 1.5e5, .yieldForce = 300.0, .ratio = 0.02},
                                        {.viscous = 800.0, .exponent = 0.3},
                                        {}});
  for (bool pDelta : {false, true}) {
    SCOPED_TRACE(pDelta ? "with P-delta" : "without P-delta");
    NonlinearBuilding building = MakeNonlinearBuilding(model, properties, Hysteresis::Bilinear, pDelta, kG);
    const double md = 0.03 * 1950.0, w = model.omega[0];
    building.SetTmd(TunedMassDamper{md, md * w * w / (1.03 * 1.03), 2.0 * 0.1 * md * w});
    NonlinearHistoryOptions options;
    options.freeVibration = 5.0;
    Series series;
    const NonlinearResult r = RunToEnd(model, building, record, options, &series);
    ASSERT_TRUE(r.converged);
    EXPECT_LT(std::fabs(r.energy.balanceError), 1e-3);
    ASSERT_EQ(r.devices.size(), 5u);
    double sum = r.tmd->energy;
    for (const NonlinearDeviceResult& d : r.devices) {
      EXPECT_GT(d.energy, 0.0) << d.story;
      EXPECT_GT(d.peakForce, 0.0) << d.story;
      sum += d.energy;
    }
    EXPECT_NEAR(r.energy.devices, sum, 1e-9 * r.energy.input);
    EXPECT_GT(r.energy.devices, 0.1 * r.energy.input);
    // A yielding damper's force stays within its bilinear bounds.
    EXPECT_LE(r.devices[2].peakForce, 400.0 + 1e-9);
    EXPECT_GT(r.tmd->peakStroke, r.stories[4].peakDrift);
    // Balanced at every sample too.
    double largest = 0.0;
    for (const NonlinearEnergy& e : series.energy) {
      largest = std::max(largest, std::fabs(e.input));
      EXPECT_LE(std::fabs(e.input - e.kinetic - e.strain - e.damping - e.hysteretic - e.devices), 1e-3 * largest);
    }
  }
}

// Without devices the run is the bare building's, bit for bit: properties
// with empty damper columns, and dampers or a tuned mass set and taken away
// again, change nothing.
TEST(NonlinearDevices, NoDevicesGiveTheBareBuildingsNumbersBitForBit) {
  const ModalModel model = CalculateModel({300.0, 250.0, 200.0}, {4e5, 3e5, 2e5});
  StoryProperties bare = StoryProperties::None(3);
  bare.yieldShear = {900.0, 700.0, std::nullopt};
  bare.postYieldRatio = {0.05, 0.05, std::nullopt};
  const GroundMotion record = Harmonic(0.01, 8.0, 0.4, 7.0);
  const NonlinearBuilding reference = MakeNonlinearBuilding(model, bare, Hysteresis::Clough, false, kG);
  NonlinearBuilding emptyColumns =
      MakeNonlinearBuilding(model, WithDampers(bare, {{}, {}, {}}), Hysteresis::Clough, false, kG);
  NonlinearBuilding cleared = MakeNonlinearBuilding(
      model, WithDampers(bare, {{.viscous = 100.0, .exponent = 0.5}, {.stiffness = 1e4, .yieldForce = 10.0}, {}}),
      Hysteresis::Clough, false, kG);
  cleared.SetTmd(TunedMassDamper{10.0, 1000.0, 10.0});
  cleared.SetDevices(Devices{});
  NonlinearHistoryOptions options;
  options.substeps = 2;
  const NonlinearResult expected = RunToEnd(model, reference, record, options);
  for (const NonlinearBuilding* building : {&emptyColumns, &cleared}) {
    EXPECT_TRUE(building->devices.Empty());
    const NonlinearResult r = RunToEnd(model, *building, record, options);
    EXPECT_TRUE(r.devices.empty());
    EXPECT_FALSE(r.tmd.has_value());
    EXPECT_EQ(r.energy.devices, 0.0);
    EXPECT_EQ(r.energy.input, expected.energy.input);
    EXPECT_EQ(r.energy.kinetic, expected.energy.kinetic);
    EXPECT_EQ(r.energy.damping, expected.energy.damping);
    EXPECT_EQ(r.energy.strain, expected.energy.strain);
    EXPECT_EQ(r.energy.hysteretic, expected.energy.hysteretic);
    EXPECT_EQ(r.energy.balanceError, expected.energy.balanceError);
    EXPECT_EQ(r.peakBaseShear, expected.peakBaseShear);
    EXPECT_EQ(r.peakTotalBaseShear, r.peakBaseShear);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(r.stories[i].peakDrift, expected.stories[i].peakDrift);
      EXPECT_EQ(r.stories[i].residualDrift, expected.stories[i].residualDrift);
      EXPECT_EQ(r.stories[i].peakShear, expected.stories[i].peakShear);
      EXPECT_EQ(r.stories[i].hystereticEnergy, expected.stories[i].hystereticEnergy);
    }
  }
}

// Every sample's state, bit for bit.
struct States : NonlinearSink {
  void Step(const NonlinearStep& step) override {
    std::vector<double> state(step.displacement.begin(), step.displacement.end());
    state.insert(state.end(), step.springForce.begin(), step.springForce.end());
    const NonlinearEnergy& e = step.energy;
    state.insert(state.end(), {step.time, e.input, e.kinetic, e.damping, e.strain, e.hysteretic, e.devices});
    states.push_back(std::move(state));
  }
  std::vector<std::vector<double>> states;
};

// A building whose stories yield, with nonlinear viscous dampers (α 0.3 and
// 0.5), a yielding damper and a tuned mass.
NonlinearBuilding DampedFrame(const ModalModel& model) {
  StoryProperties p = StoryProperties::None(5);
  p.yieldShear = {3200.0, 2900.0, 2500.0, 1900.0, 1400.0};
  p.postYieldRatio = {0.05, 0.05, 0.05, 0.05, 0.05};
  NonlinearBuilding building =
      MakeNonlinearBuilding(model,
                            WithDampers(p, {{.viscous = 3000.0, .exponent = 0.3, .angle = 35.0},
                                            {.viscous = 3000.0, .exponent = 0.3},
                                            {.viscous = 2500.0, .exponent = 0.5},
                                            {.stiffness = 1.5e5, .yieldForce = 400.0},
                                            {.viscous = 1500.0, .exponent = 0.3}}),
                            Hysteresis::Bilinear, false, kG);
  building.SetTmd(TunedMassDamper{40.0, 40.0 * model.omega[0] * model.omega[0], 2.0 * 0.1 * 40.0 * model.omega[0]});
  return building;
}

// A sweep record with a decaying envelope, peak about 0.4 g.
GroundMotion Sweep(double dt, double seconds) {
  GroundMotion record;
  record.dt = dt;
  for (double t = 0.0; t <= seconds; t += dt) {
    record.acceleration.push_back(0.4 * std::exp(-t / seconds) *
                                  std::sin(2.0 * kPi * (0.5 * t + 6.0 * t * t / (2.0 * seconds))));
  }
  return record;
}

// Nothing at a time depends on the record after it: a last sample of ten
// times the record's peak, or of zero, leaves every earlier sample's state
// as it was, bit for bit (sub-steps and free vibration included).
TEST(NonlinearDevices, TheResponseUpToATimeDependsOnNothingLater) {
  const ModalModel model = CalculateModel({400, 400, 400, 400, 350}, {6e5, 6e5, 5.5e5, 5e5, 4.5e5});
  const NonlinearBuilding building = DampedFrame(model);
  const GroundMotion record = Sweep(0.01, 8.0);
  for (int substeps : {1, 3}) {
    NonlinearHistoryOptions options;
    options.substeps = substeps;
    States reference;
    RunToEnd(model, building, record, options, &reference);
    for (double last : {10.0 * 0.4, 0.0}) {
      SCOPED_TRACE(std::to_string(substeps) + " sub-steps, last sample " + std::to_string(last));
      GroundMotion changed = record;
      changed.acceleration.back() = last;
      States states;
      RunToEnd(model, building, changed, options, &states);
      ASSERT_EQ(states.states.size(), reference.states.size());
      for (std::size_t s = 0; s + 1 < states.states.size(); ++s) {
        ASSERT_EQ(states.states[s], reference.states[s]) << "sample " << s;
      }
      EXPECT_NE(states.states.back(), reference.states.back());
    }
  }
}

// The dampers' linear range is small enough to leave the exact law's peaks:
// halving it moves no peak by more than 1e-8 of the largest of its kind (the
// stories' drifts and shears, the dampers' forces and velocities).
TEST(NonlinearDevices, HalvingTheDampersSmoothingMovesNoPeak) {
  const ModalModel model = CalculateModel({400, 400, 400, 400, 350}, {6e5, 6e5, 5.5e5, 5e5, 4.5e5});
  const NonlinearBuilding building = DampedFrame(model);
  const GroundMotion record = Sweep(0.005, 10.0);
  const NonlinearHistoryOptions options;
  NonlinearHistoryOptions halved;
  halved.damperSmoothing = 0.5 * options.damperSmoothing;
  const NonlinearResult a = RunToEnd(model, building, record, options);
  const NonlinearResult b = RunToEnd(model, building, record, halved);
  const auto compare = [](const char* what, const std::vector<double>& x, const std::vector<double>& y) {
    double largest = 0.0;
    for (double v : x) largest = std::max(largest, std::fabs(v));
    ASSERT_GT(largest, 0.0) << what;
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_LE(std::fabs(x[i] - y[i]), 1e-8 * largest) << what << " " << i;
  };
  const auto stories = [](const NonlinearResult& r, double NonlinearStoryResult::*peak) {
    std::vector<double> v;
    for (const NonlinearStoryResult& s : r.stories) v.push_back(s.*peak);
    return v;
  };
  const auto devices = [](const NonlinearResult& r, bool velocity) {
    std::vector<double> v;
    for (const NonlinearDeviceResult& d : r.devices) {
      if (d.kind == DeviceKind::Viscous) v.push_back(velocity ? *d.peakVelocity : d.peakForce);
    }
    return v;
  };
  compare("drift", stories(a, &NonlinearStoryResult::peakDrift), stories(b, &NonlinearStoryResult::peakDrift));
  compare("shear", stories(a, &NonlinearStoryResult::peakShear), stories(b, &NonlinearStoryResult::peakShear));
  compare("damper force", devices(a, false), devices(b, false));
  compare("damper velocity", devices(a, true), devices(b, true));
  compare("base shear", {a.peakBaseShear, a.peakTotalBaseShear}, {b.peakBaseShear, b.peakTotalBaseShear});
  ASSERT_TRUE(a.tmd && b.tmd);
  compare("stroke", {a.tmd->peakStroke}, {b.tmd->peakStroke});
  EXPECT_THROW(RunToEnd(model, building, record, NonlinearHistoryOptions{.damperSmoothing = 0.0}), Error);
}

// The total base shear is story 1's spring shear plus its dampers' forces at
// the same instant. Linear: k1·u1 + k_d·u1 + c·u̇1 at every sample, with u̇
// from the displacements by Newmark's rule u̇_{n+1} = 2(u_{n+1} − u_n)/h − u̇_n
// (the sub-steps are the samples, so the peak is over them); a damper in
// another story leaves it the spring's.
TEST(NonlinearDevices, TotalBaseShearAddsTheStoryOneDampersAtEachInstant) {
  const std::vector<double> k = {4e5, 3e5, 2e5};
  const ModalModel model = CalculateModel({300.0, 250.0, 200.0}, k);
  const GroundMotion record = Harmonic(0.01, 6.0, 0.3, 0.8 * model.omega[0]);
  const double c = 3000.0, kd = 1e5;
  const NonlinearBuilding building = MakeNonlinearBuilding(
      model, WithDampers(StoryProperties::None(3), {{.viscous = c, .stiffness = kd, .yieldForce = 1e9}, {}, {}}),
      Hysteresis::Bilinear, false, kG);
  Series series;
  const NonlinearResult r = RunToEnd(model, building, record, NonlinearHistoryOptions{}, &series);
  double velocity = 0.0, total = 0.0, spring = 0.0;
  for (std::size_t s = 1; s < series.u.size(); ++s) {
    velocity = 2.0 * (series.u[s][0] - series.u[s - 1][0]) / record.dt - velocity;
    total = std::max(total, std::fabs((k[0] + kd) * series.u[s][0] + c * velocity));
    spring = std::max(spring, std::fabs(k[0] * series.u[s][0]));
  }
  EXPECT_NEAR(r.peakBaseShear, spring, 1e-9 * spring);
  EXPECT_NEAR(r.peakTotalBaseShear, total, 1e-7 * total);
  EXPECT_GT(r.peakTotalBaseShear, 1.2 * r.peakBaseShear);

  const NonlinearBuilding above = MakeNonlinearBuilding(
      model, WithDampers(StoryProperties::None(3), {{}, {.viscous = c, .stiffness = kd, .yieldForce = 1e9}, {}}),
      Hysteresis::Bilinear, false, kG);
  const NonlinearResult other = RunToEnd(model, above, record, NonlinearHistoryOptions{});
  EXPECT_EQ(other.peakTotalBaseShear, other.peakBaseShear);
}

// A yielding damper (k_d, F_y, no hardening) beside an elastic story spring k
// is, together, a bilinear spring of stiffness k + k_d, yield drift F_y/k_d
// and post-yield ratio k/(k + k_d): without Rayleigh damping (which sees K0
// without the damper) the two buildings move alike, and the damped one's
// total base shear is the other's spring shear.
TEST(NonlinearDevices, TotalBaseShearOfAYieldingDamperIsThatOfTheCombinedSpring) {
  const ModalModel model = CalculateModel({300.0, 250.0}, {4e5, 3e5});
  const double k = 4e5, kd = 2e5, fy = 300.0;
  NonlinearBuilding damped =
      MakeNonlinearBuilding(model, WithDampers(StoryProperties::None(2), {{.stiffness = kd, .yieldForce = fy}, {}}),
                            Hysteresis::Bilinear, false, kG);
  StoryProperties combined = StoryProperties::None(2);
  combined.yieldShear = {(k + kd) * fy / kd, std::nullopt};
  combined.postYieldRatio = {k / (k + kd), std::nullopt};
  const ModalModel stiffer = CalculateModel({300.0, 250.0}, {k + kd, 3e5});
  const NonlinearBuilding reference = MakeNonlinearBuilding(stiffer, combined, Hysteresis::Bilinear, false, kG);
  NonlinearHistoryOptions options;
  options.damping = 0.0;
  const GroundMotion record = Harmonic(0.005, 4.0, 0.03, model.omega[0]);
  const NonlinearResult r = RunToEnd(model, damped, record, options);
  const NonlinearResult expected = RunToEnd(stiffer, reference, record, options);
  ASSERT_TRUE(expected.stories[0].yielded);
  EXPECT_NEAR(r.peakTotalBaseShear, expected.peakBaseShear, 1e-8 * expected.peakBaseShear);
  EXPECT_GT(r.peakTotalBaseShear, r.peakBaseShear + 0.5 * fy);
}

// A tuned mass damper against a ground motion at the building's first
// frequency: tuned to mode 1 (TuneTmd), it takes most of the resonant roof
// response away; tuned far off (f = 0.6 or 1.6) it does much less.
TEST(NonlinearDevices, TunedMassDamperReducesTheResonantRoofResponse) {
  const std::vector<double> mass = {300.0, 250.0, 200.0};
  const ModalModel model = CalculateModel(mass, {4e5, 3e5, 2e5});
  const NonlinearBuilding bare =
      MakeNonlinearBuilding(model, StoryProperties::None(3), Hysteresis::Bilinear, false, kG);
  // The modal mass of mode 1 with its roof component 1.
  const double roof = model.Shape(0, 2);
  double modal = 0.0;
  for (int i = 0; i < 3; ++i) modal += mass[static_cast<std::size_t>(i)] * std::pow(model.Shape(0, i) / roof, 2.0);
  const double w = model.omega[0], mu = 0.02, md = mu * modal;
  const GroundMotion record = Harmonic(2.0 * kPi / w / 200.0, 30.0 * 2.0 * kPi / w, 0.02, w);
  NonlinearHistoryOptions options;
  options.damping = 0.01;
  const auto roofPeak = [&](const NonlinearBuilding& building) {
    Series series;
    RunToEnd(model, building, record, options, &series);
    double peak = 0.0;
    for (std::size_t s = series.u.size() / 2; s < series.u.size(); ++s)
      peak = std::max(peak, std::fabs(series.u[s][2]));
    return peak;
  };
  const auto withTmd = [&](double f, double zeta) {
    NonlinearBuilding building = bare;
    building.SetTmd(TunedMassDamper{md, md * f * f * w * w, 2.0 * zeta * md * f * w});
    return roofPeak(building);
  };
  const double none = roofPeak(bare);
  const TmdTuning tuning = TuneTmd(model, mu);
  EXPECT_DOUBLE_EQ(tuning.tmd.mass, md);
  const double tuned = withTmd(tuning.frequencyRatio, tuning.dampingRatio);
  EXPECT_LT(tuned, 0.4 * none);
  for (double f : {0.6, 1.6}) {
    SCOPED_TRACE(f);
    const double off = withTmd(f, 0.05);
    EXPECT_GT(off, 0.6 * none);
    EXPECT_GT(off, 2.0 * tuned) << tuned / none;
  }
}

// The pushover sees a yielding damper beside its story's spring: one story,
// spring k = 1000 up to V_y = 300 then 0.1·k, damper k_d = 500 up to F_y =
// 100 then 0.2·k_d. The damper yields first at drift 0.2 (base shear 300),
// the spring at 0.3 (shear 300 + 100 + 0.2·500·0.1 = 410); beyond, the
// slope is 100 + 100 = 200. Viscous dampers have no static force.
TEST(NonlinearDevices, PushoverCarriesTheYieldingDamperBesideTheSpring) {
  StoryProperties p = StoryProperties::None(1);
  p.yieldShear[0] = 300.0;
  p.postYieldRatio[0] = 0.1;
  p = WithDampers(p, {{.viscous = 1e6, .exponent = 0.5, .stiffness = 500.0, .yieldForce = 100.0, .ratio = 0.2}});
  ModalModel model;
  model.stories = 1;
  model.mass = {1.0};
  model.stiffness = {1000.0};
  const NonlinearBuilding building = MakeNonlinearBuilding(model, p, Hysteresis::Bilinear, false, 10.0);
  const PushoverResult r = RunPushover(building, {1.0}, 0.5, 10);
  ASSERT_TRUE(r.complete);
  const auto shear = [](double d) {
    const double spring = d <= 0.3 ? 1000.0 * d : 300.0 + 100.0 * (d - 0.3);
    const double damper = d <= 0.2 ? 500.0 * d : 100.0 + 100.0 * (d - 0.2);
    return spring + damper;
  };
  for (const PushoverPoint& point : r.points) {
    EXPECT_NEAR(point.baseShear, shear(point.roofDisplacement), 1e-9) << point.step;
  }
  ASSERT_TRUE(r.firstYield.has_value());
  EXPECT_NEAR(r.firstYield->roofDisplacement, 0.2, 1e-12);
  EXPECT_NEAR(r.firstYield->baseShear, 300.0, 1e-9);
  EXPECT_NEAR(r.stories[0].shear, 300.0 + 100.0 * 0.2, 1e-9);  // the spring's own
}

TEST(NonlinearDevices, Refusals) {
  const ModalModel model = CalculateModel({300.0, 250.0}, {4e5, 3e5});
  NonlinearBuilding building = MakeNonlinearBuilding(model, StoryProperties::None(2), Hysteresis::Bilinear, false, kG);
  EXPECT_EQ(ErrorOf([&] {
              building.SetTmd(TunedMassDamper{0.0, 1.0, 1.0});
            }),
            "The tuned mass must be a positive number");
  EXPECT_EQ(ErrorOf([&] {
              building.SetTmd(TunedMassDamper{1.0, -1.0, 1.0});
            }),
            "The tuned mass damper's stiffness must be a positive number");
  EXPECT_EQ(ErrorOf([&] {
              building.SetTmd(TunedMassDamper{1.0, 1.0, -1.0});
            }),
            "The tuned mass damper's damping must be zero or a positive number");
  Devices three;
  three.stories.resize(3);
  EXPECT_EQ(ErrorOf([&] { building.SetDevices(three); }), "The dampers are of 3 stories, the building has 2");
  EXPECT_FALSE(building.devices.tmd.has_value());
  EXPECT_EQ(ErrorOf([&] {
              MakeNonlinearBuilding(model,
                                    WithDampers(StoryProperties::None(2), {{.viscous = 10.0, .exponent = 0.1}, {}}),
                                    Hysteresis::Bilinear, false, kG);
            }),
            "Story 1: the viscous exponent must be from 0.2 to 1");
}

}  // namespace
}  // namespace kelvora
