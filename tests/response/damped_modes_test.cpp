#include "response/control/damped_modes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/calculation.h"
#include "platform/errors.h"
#include "response/nonlinear/nonlinear_history.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::RecordingBox;

ModalModel Calculate(const std::vector<double>& mass, const std::vector<double>& stiffness) {
  const int n = static_cast<int>(mass.size());
  ModalData data;
  RecordingBox box;
  RunCalculation(
      data, n,
      [&](int column, int row) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", (column == 1 ? mass : stiffness)[static_cast<std::size_t>(row - 1)]);
        return std::string(text);
      },
      ".", box);
  return MakeModalModel(data, n);
}

// One story, by hand: the calculation takes two stories or more.
ModalModel Sdof(double m, double k) {
  ModalModel model;
  model.stories = 1;
  model.mass = {m};
  model.stiffness = {k};
  model.omega = {std::sqrt(k / m)};
  model.period = {2.0 * std::numbers::pi / model.omega[0]};
  model.shape = {1.0};
  return model;
}

Devices NoDevices(int stories) {
  Devices d;
  d.stories.resize(static_cast<std::size_t>(stories));
  return d;
}

const std::vector<double> kMass = {300.0, 250.0, 200.0, 150.0};
const std::vector<double> kStiffness = {4e5, 3e5, 2.5e5, 1.5e5};

// Proportional damping keeps the undamped modes: each pair has |λ| = ω_k and
// −Re λ/|λ| = ζ_k, Rayleigh's ζ_k = a0/(2ω_k) + a1·ω_k/2 (ζ itself at the two
// chosen modes), or the one modal ζ.
TEST(DampedModes, ProportionalDampingKeepsTheUndampedPeriodsAndGivesItsRatios) {
  const ModalModel model = Calculate(kMass, kStiffness);
  struct Case {
    InherentDamping kind;
    std::array<int, 2> modes;
    double damping;
  };
  for (const Case& c : {Case{InherentDamping::Rayleigh, {0, 0}, 0.05}, Case{InherentDamping::Rayleigh, {1, 2}, 0.03},
                        Case{InherentDamping::Modal, {0, 0}, 0.05}, Case{InherentDamping::Rayleigh, {0, 0}, 0.0}}) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " modes " << c.modes[0] << "," << c.modes[1]
                                      << " ζ " << c.damping);
    DampedModesOptions options;
    options.model = c.kind;
    options.dampingModes = c.modes;
    options.damping = c.damping;
    const DampedModesResult r = ComputeDampedModes(model, NoDevices(4), options);
    ASSERT_EQ(r.modes.size(), 4U);
    EXPECT_TRUE(r.overdamped.empty());
    EXPECT_TRUE(r.excludedDampers.empty());
    const std::array<double, 2> a =
        c.kind == InherentDamping::Rayleigh
            ? RayleighCoefficients(model, c.damping, c.modes[0] == 0 ? DefaultDampingModes(4) : c.modes)
            : std::array<double, 2>{0.0, 0.0};
    EXPECT_EQ(r.a0, a[0]);
    EXPECT_EQ(r.a1, a[1]);
    for (std::size_t k = 0; k < 4; ++k) {
      const double w = model.omega[k];
      EXPECT_EQ(r.modes[k].mode, static_cast<int>(k) + 1);
      EXPECT_NEAR(r.modes[k].period, model.period[k], 1e-12 * model.period[k]);
      EXPECT_NEAR(r.modes[k].frequency, w / (2.0 * std::numbers::pi), 1e-12 * w);
      const double zeta = c.kind == InherentDamping::Rayleigh ? a[0] / (2.0 * w) + a[1] * w / 2.0 : c.damping;
      EXPECT_NEAR(r.modes[k].dampingRatio, zeta, 1e-12);
    }
    if (c.kind == InherentDamping::Rayleigh) {
      for (int m : r.dampingModes) {
        EXPECT_NEAR(r.modes[static_cast<std::size_t>(m - 1)].dampingRatio, c.damping, 1e-12);
      }
    }
  }
}

// A two-story building whose upper story is nearly rigid moves as one mass
// m1 + m2 on story 1's spring: a linear damper in story 1 (θ = 30°, so
// c = C·cos²θ) gives the damped SDOF's ζ = c/(2√(k(m1+m2))) at the period
// 2π√((m1+m2)/k); the damper's α < 1 in story 2 is left out and named.
TEST(DampedModes, NearlyRigidUpperStoryWithALinearDamperIsTheDampedOscillator) {
  const double m1 = 200.0, m2 = 120.0, k = 5e4;
  const ModalModel model = Calculate({m1, m2}, {k, 1e9});
  Devices devices = NoDevices(2);
  devices.stories[0].viscous = ViscousDamper{900.0, 1.0, 30.0};
  devices.stories[1].viscous = ViscousDamper{500.0, 0.5, 0.0};
  DampedModesOptions options;
  options.damping = 0.0;
  const DampedModesResult r = ComputeDampedModes(model, devices, options);
  ASSERT_EQ(r.modes.size(), 2U);
  EXPECT_EQ(r.excludedDampers, std::vector<int>{2});
  const double c = 900.0 * 0.75;
  const double m = m1 + m2;
  EXPECT_NEAR(r.modes[0].dampingRatio, c / (2.0 * std::sqrt(k * m)), 1e-5);
  EXPECT_NEAR(r.modes[0].period, 2.0 * std::numbers::pi * std::sqrt(m / k), 1e-5 * r.modes[0].period);
}

// Whatever the damping, the eigenvalues of [[0, I], [−M⁻¹K, −M⁻¹C]] sum to
// −tr(M⁻¹C) and multiply to det(M⁻¹K): Σ 2ζ_k·ω_k + Σ r = tr(M⁻¹C) and
// Π ω_k²·Π r = Π k_i / Π m_i for a chain of springs. Checked with every
// device at once: Rayleigh damping, dampers of both kinds and a tuned mass
// damper, which adds one mode.
TEST(DampedModes, EigenvaluesKeepTheTraceAndDeterminantWithEveryDevice) {
  const ModalModel model = Calculate(kMass, kStiffness);
  Devices devices = NoDevices(4);
  devices.stories[0].viscous = ViscousDamper{2000.0, 1.0, 20.0};
  devices.stories[2].viscous = ViscousDamper{800.0, 1.0, 0.0};
  devices.stories[1].yielding = YieldingDamper{1e5, 50.0, 0.1};
  devices.tmd = TunedMassDamper{20.0, 20.0 * 12.0 * 12.0, 2.0 * 0.1 * 20.0 * 12.0};
  const DampedModesResult r = ComputeDampedModes(model, devices);
  EXPECT_EQ(r.degreesOfFreedom, 5);
  ASSERT_EQ(r.modes.size() + r.overdamped.size() / 2, 5U);
  EXPECT_TRUE(r.overdamped.size() % 2 == 0);
  const double c0 = devices.stories[0].viscous->StoryCoefficient();
  const double c2 = devices.stories[2].viscous->StoryCoefficient();
  const TunedMassDamper& t = *devices.tmd;
  // tr(M⁻¹C): the Rayleigh part, then each dashpot on the diagonal of the
  // floors it joins.
  double trace = 0.0;
  const std::vector<double> k0 = kStiffness;
  for (std::size_t i = 0; i < 4; ++i) {
    const double kii = k0[i] + (i + 1 < 4 ? k0[i + 1] : 0.0);
    trace += r.a0 + r.a1 * kii / kMass[i];
  }
  trace += c0 / kMass[0] + c2 * (1.0 / kMass[1] + 1.0 / kMass[2]) + t.damping * (1.0 / kMass[3] + 1.0 / t.mass);
  double sum = 0.0;
  double logProduct = 0.0;
  for (const DampedMode& m : r.modes) {
    const double w = 2.0 * std::numbers::pi / m.period;
    sum += 2.0 * m.dampingRatio * w;
    logProduct += 2.0 * std::log(w);
  }
  for (double rate : r.overdamped) {
    sum += rate;
    logProduct += std::log(rate);
  }
  EXPECT_NEAR(sum, trace, 1e-10 * trace);
  double logDet = std::log(k0[0]) + std::log(k0[1] + 1e5) + std::log(k0[2]) + std::log(k0[3]) + std::log(t.stiffness);
  for (double m : kMass) logDet -= std::log(m);
  logDet -= std::log(t.mass);
  EXPECT_NEAR(logProduct, logDet, 1e-11 * std::abs(logDet));

  // Without the tuned mass one mode less; with no damper the bare modes.
  Devices noTmd = devices;
  noTmd.tmd.reset();
  EXPECT_EQ(ComputeDampedModes(model, noTmd).modes.size(), 4U);
  for (const DampedMode& m : r.modes) EXPECT_GT(m.dampingRatio, 0.0);
}

// An undamped SDOF building with an undamped absorber of the same frequency
// has the two-mass chain's closed-form frequencies
// ω² = ω0²·(1 + μ/2 ∓ √(μ + μ²/4)) and no damping.
TEST(DampedModes, UndampedAbsorberSplitsTheModeAsTheClosedFormSays) {
  const double m = 100.0, k = 4e4, mu = 0.05;
  const ModalModel model = Sdof(m, k);
  Devices devices = NoDevices(1);
  devices.tmd = TunedMassDamper{mu * m, mu * k, 0.0};
  DampedModesOptions options;
  options.damping = 0.0;
  const DampedModesResult r = ComputeDampedModes(model, devices, options);
  ASSERT_EQ(r.modes.size(), 2U);
  const double w0 = std::sqrt(k / m);
  const double root = std::sqrt(mu + mu * mu / 4.0);
  const double low = w0 * std::sqrt(1.0 + mu / 2.0 - root);
  const double high = w0 * std::sqrt(1.0 + mu / 2.0 + root);
  EXPECT_NEAR(r.modes[0].period, 2.0 * std::numbers::pi / low, 1e-12 * r.modes[0].period);
  EXPECT_NEAR(r.modes[1].period, 2.0 * std::numbers::pi / high, 1e-12 * r.modes[1].period);
  EXPECT_NEAR(r.modes[0].dampingRatio, 0.0, 1e-12);
  EXPECT_NEAR(r.modes[1].dampingRatio, 0.0, 1e-12);
}

// A dashpot far above critical leaves a pair of real roots: reported as
// overdamped decay rates, not as modes. One story with c = 10·2√(km) has the
// roots (c ∓ √(c² − 4km))/(2m).
TEST(DampedModes, OverdampedRootsAreReportedApart) {
  const double m = 100.0, k = 4e4;
  const ModalModel model = Sdof(m, k);
  Devices devices = NoDevices(1);
  const double c = 10.0 * 2.0 * std::sqrt(k * m);
  devices.stories[0].viscous = ViscousDamper{c, 1.0, 0.0};
  DampedModesOptions options;
  options.damping = 0.0;
  const DampedModesResult r = ComputeDampedModes(model, devices, options);
  EXPECT_TRUE(r.modes.empty());
  ASSERT_EQ(r.overdamped.size(), 2U);
  const double d = std::sqrt(c * c - 4.0 * k * m);
  EXPECT_NEAR(r.overdamped[0], (c - d) / (2.0 * m), 1e-9 * (c - d) / (2.0 * m));
  EXPECT_NEAR(r.overdamped[1], (c + d) / (2.0 * m), 1e-12 * (c + d) / (2.0 * m));
}

TEST(DampedModes, RefusesBadInput) {
  const ModalModel model = Calculate(kMass, kStiffness);
  auto run = [&](double damping, std::array<int, 2> modes, const Devices& devices) {
    DampedModesOptions options;
    options.damping = damping;
    options.dampingModes = modes;
    return ComputeDampedModes(model, devices, options);
  };
  EXPECT_THROW(run(-0.01, {0, 0}, NoDevices(4)), Error);
  EXPECT_THROW(run(1.0, {0, 0}, NoDevices(4)), Error);
  EXPECT_THROW(run(std::nan(""), {0, 0}, NoDevices(4)), Error);
  EXPECT_THROW(run(0.05, {1, 5}, NoDevices(4)), Error);
  EXPECT_THROW(run(0.05, {2, 2}, NoDevices(4)), Error);
  EXPECT_THROW(run(0.05, {0, 0}, NoDevices(3)), Error);
  EXPECT_NO_THROW(run(0.05, {0, 0}, Devices{}));
  for (const TunedMassDamper& bad :
       {TunedMassDamper{0.0, 1.0, 0.0}, TunedMassDamper{1.0, 0.0, 0.0}, TunedMassDamper{1.0, 1.0, -1.0}}) {
    Devices d = NoDevices(4);
    d.tmd = bad;
    EXPECT_THROW(run(0.05, {0, 0}, d), Error);
  }
  EXPECT_THROW(ComputeDampedModes(ModalModel{}, Devices{}), Error);
}

}  // namespace
}  // namespace kelvora
