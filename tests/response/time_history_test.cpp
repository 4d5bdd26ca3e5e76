#include "response/time_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/calculation.h"
#include "response/participation.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::ErrorOf;
using testing::RecordingBox;

constexpr double kG = 9.80665;
constexpr double kPi = std::numbers::pi;

// A building with stories of the given masses and stiffnesses, calculated the
// way the window does it.
struct Building {
  std::vector<double> mass;
  std::vector<double> stiffness;
  ModalModel model;
};

Building Calculate(std::vector<double> mass, std::vector<double> stiffness) {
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
  Building b{std::move(mass), std::move(stiffness), {}};
  b.model = MakeModalModel(data, n);
  return b;
}

Building RandomBuilding(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> massOf(100.0, 900.0), stiffOf(1.0e5, 2.0e6);
  std::vector<double> mass, stiffness;
  for (int i = 0; i < n; ++i) {
    mass.push_back(massOf(rng));
    stiffness.push_back(stiffOf(rng));
  }
  return Calculate(mass, stiffness);
}

// One story: the model holds a single oscillator of circular frequency ω.
ModalModel Oscillator(double omega) {
  ModalModel model;
  model.stories = 1;
  model.mass = {2.0};
  model.omega = {omega};
  model.period = {2.0 * kPi / omega};
  model.shape = {1.0};
  return model;
}

GroundMotion Record(double dt, std::vector<double> values) {
  GroundMotion record;
  record.dt = dt;
  record.acceleration = std::move(values);
  return record;
}

// Keeps every step's floor displacements and story shears.
class FullSeries : public HistorySink {
 public:
  void Step(const HistoryStep& step) override {
    time.push_back(step.time);
    u.emplace_back(step.displacement.begin(), step.displacement.end());
    drift.emplace_back(step.drift.begin(), step.drift.end());
    shear.emplace_back(step.shear.begin(), step.shear.end());
  }
  std::vector<double> time;
  std::vector<std::vector<double>> u, drift, shear;
};

FullSeries RunAll(const ModalModel& model, const GroundMotion& record, HistoryOptions options = {}) {
  FullSeries series;
  EXPECT_TRUE(RunTimeHistory(model, record, options, &series).has_value());
  return series;
}

// Chopra, Dynamics of Structures, 4.3 and 4.4: the response of a damped
// oscillator from rest to a suddenly applied constant force (step) and to a
// force growing linearly (ramp), written for u'' + 2ζωu' + ω²u = q(t) with
// q = q0 and q = r t. The recurrence is exact for a linear excitation, so it
// must reproduce both at any step, whichever way the coefficients are formed
// (closed form for ωΔt >= 0.1, series below).
TEST(TimeHistory, StepAndRampResponsesAreExactAtAnyStep) {
  const double omega = 2.0 * kPi;
  for (const double zeta : {0.0, 0.05, 0.3}) {
    for (const double dt : {0.005, 0.013, 0.1, 0.37}) {
      const double wd = omega * std::sqrt(1.0 - zeta * zeta);
      const std::size_t steps = static_cast<std::size_t>(6.0 / dt);
      std::vector<double> constant(steps, 0.2), ramp(steps);
      for (std::size_t i = 0; i < steps; ++i) ramp[i] = 0.05 * static_cast<double>(i) * dt;
      const FullSeries stepRun = RunAll(Oscillator(omega), Record(dt, constant), {zeta, 0, kG, {}});
      const FullSeries rampRun = RunAll(Oscillator(omega), Record(dt, ramp), {zeta, 0, kG, {}});
      const double q0 = -0.2 * kG;
      const double r = -0.05 * kG;
      for (std::size_t i = 0; i < steps; ++i) {
        const double t = static_cast<double>(i) * dt;
        const double e = std::exp(-zeta * omega * t);
        const double step = q0 / (omega * omega) *
                            (1.0 - e * (std::cos(wd * t) + zeta / std::sqrt(1.0 - zeta * zeta) * std::sin(wd * t)));
        const double rampResponse =
            r / (omega * omega) *
            (t - 2.0 * zeta / omega +
             e * (2.0 * zeta / omega * std::cos(wd * t) - (1.0 - 2.0 * zeta * zeta) / wd * std::sin(wd * t)));
        ASSERT_NEAR(stepRun.u[i][0], step, 1e-12 * std::fabs(q0) / (omega * omega)) << zeta << " " << dt << " " << t;
        ASSERT_NEAR(rampRun.u[i][0], rampResponse, 1e-12 * std::fabs(r) * 6.0 / (omega * omega))
            << zeta << " " << dt << " " << t;
        // One story: the shear is the spring force m ω² u.
        ASSERT_NEAR(stepRun.shear[i][0], 2.0 * omega * omega * stepRun.u[i][0], 1e-12 * 2.0 * std::fabs(q0));
      }
    }
  }
}

// Free vibration: once the ground stops, u(t + T_D) = e^{−ζωT_D} u(t) with
// T_D = 2π/ω_D (Chopra 2.2.2, logarithmic decrement δ = 2πζ/√(1−ζ²)).
TEST(TimeHistory, FreeVibrationDecaysAtTheRateOfTheDampingRatio) {
  const double omega = 3.0;
  for (const double zeta : {0.0, 0.02, 0.05, 0.2}) {
    const double periodD = 2.0 * kPi / (omega * std::sqrt(1.0 - zeta * zeta));
    const std::size_t perCycle = 400;
    const double dt = periodD / static_cast<double>(perCycle);
    std::vector<double> ground(6 * perCycle, 0.0);
    ground[1] = 0.3;  // a triangular pulse, then silence
    ground[2] = -0.1;
    const FullSeries run = RunAll(Oscillator(omega), Record(dt, ground), {zeta, 0, kG, {}});
    const double decay = std::exp(-2.0 * kPi * zeta / std::sqrt(1.0 - zeta * zeta));
    double amplitude = 0.0;
    for (std::size_t i = 3; i < ground.size(); ++i) amplitude = std::max(amplitude, std::fabs(run.u[i][0]));
    for (std::size_t i = 3; i + perCycle < ground.size(); ++i) {
      ASSERT_NEAR(run.u[i + perCycle][0], decay * run.u[i][0], 1e-12 * amplitude) << zeta << " step " << i;
    }
  }
}

// Steady state under a harmonic ground motion a_g = a0 sin Ωt: amplitude
// (a0 g / ω²) R_d with R_d = 1 / √((1 − β²)² + (2ζβ)²), β = Ω/ω (Chopra
// 3.2). The record samples the sine every 1/1000 of the natural period, so
// the piecewise-linear record and the sampled peak stay within 1e-4.
TEST(TimeHistory, HarmonicGroundMotionReachesTheSteadyStateAmplitude) {
  const double omega = 2.0 * kPi;
  const double zeta = 0.05;
  const double dt = 0.001;
  for (const double beta : {0.5, 1.0, 1.6}) {
    const double big = beta * omega;
    const std::size_t steps = 80000;  // 80 s: the transient falls by e^{−25}
    std::vector<double> ground(steps);
    for (std::size_t i = 0; i < steps; ++i) ground[i] = 0.1 * std::sin(big * static_cast<double>(i) * dt);
    const FullSeries run = RunAll(Oscillator(omega), Record(dt, ground), {zeta, 0, kG, {}});
    double amplitude = 0.0;
    for (std::size_t i = steps - 5000; i < steps; ++i) amplitude = std::max(amplitude, std::fabs(run.u[i][0]));
    const double rd = 1.0 / std::sqrt(std::pow(1.0 - beta * beta, 2) + std::pow(2.0 * zeta * beta, 2));
    const double expected = 0.1 * kG / (omega * omega) * rd;
    EXPECT_NEAR(amplitude, expected, 1e-4 * expected) << beta;
  }
}

// The method is exact for a record linear between samples: the record
// interpolated onto half the step gives the same response at the common
// times, and so the same peaks there, to rounding.
TEST(TimeHistory, HalvingTheStepOfALinearRecordChangesNothing) {
  const Building b = Calculate(
      {473.9, 700.3, 700.0, 699.2, 697.9, 697.2, 696.9, 696.8, 696.8, 696.8, 676.0, 508.5},
      {1.427e6, 8.168e5, 7.951e5, 7.897e5, 7.767e5, 7.481e5, 7.481e5, 7.418e5, 7.418e5, 7.418e5, 7.418e5, 7.418e5});
  std::vector<double> coarse(801), fine(1601);
  for (std::size_t i = 0; i < coarse.size(); ++i) {
    const double t = static_cast<double>(i) * 0.01;
    coarse[i] = 0.3 * std::exp(-0.3 * t) * std::sin(2.0 * kPi * (0.8 + 0.6 * t) * t);
  }
  for (std::size_t i = 0; i < fine.size(); ++i) {
    fine[i] = i % 2 == 0 ? coarse[i / 2] : 0.5 * (coarse[i / 2] + coarse[i / 2 + 1]);
  }
  const FullSeries a = RunAll(b.model, Record(0.01, coarse));
  const FullSeries c = RunAll(b.model, Record(0.005, fine));
  const auto peakOf = [](const std::vector<std::vector<double>>& series, std::size_t stride, std::size_t story) {
    double peak = 0.0;
    for (std::size_t i = 0; i < series.size(); i += stride) peak = std::max(peak, std::fabs(series[i][story]));
    return peak;
  };
  for (std::size_t story = 0; story < 12; ++story) {
    const double uPeak = peakOf(a.u, 1, story);
    const double vPeak = peakOf(a.shear, 1, story);
    EXPECT_NEAR(peakOf(c.u, 2, story), uPeak, 1e-9 * uPeak) << story;
    EXPECT_NEAR(peakOf(c.shear, 2, story), vPeak, 1e-9 * vPeak) << story;
    for (std::size_t i = 0; i < a.u.size(); ++i) {
      ASSERT_NEAR(c.u[2 * i][story], a.u[i][story], 1e-9 * uPeak) << story << " step " << i;
    }
  }
}

// The whole building integrated directly, M ü + C u̇ + K u = −M 1 a_g, with the
// damping matrix that gives every mode the ratio ζ, C = M Φ diag(2ζω_k/M_k)
// Φᵀ M (Chopra 11.4), by classical fourth-order Runge-Kutta on sub-steps of
// Δt/40 (the record is linear on each). With all modes, modal superposition
// must give the same displacements, and the story shears must be the spring
// forces k_i δ_i.
std::vector<std::vector<double>> DirectIntegration(const Building& b, const GroundMotion& record, double zeta) {
  const ModalModel& model = b.model;
  const std::size_t n = b.mass.size();
  const ParticipationTable table = ComputeParticipation(model);
  std::vector<double> damping(n * n, 0.0);
  for (std::size_t k = 0; k < n; ++k) {
    const double c = 2.0 * zeta * model.omega[k] / table.modes[k].generalisedMass;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        damping[i * n + j] += b.mass[i] * model.Shape(static_cast<int>(k), static_cast<int>(i)) * c *
                              model.Shape(static_cast<int>(k), static_cast<int>(j)) * b.mass[j];
      }
    }
  }
  // y = (u, v); y' = (v, M⁻¹(−K u − C v) − a g).
  const auto rate = [&](const std::vector<double>& y, double ag, std::vector<double>& dy) {
    for (std::size_t i = 0; i < n; ++i) {
      double force = -b.stiffness[i] * (y[i] - (i > 0 ? y[i - 1] : 0.0));
      if (i + 1 < n) force += b.stiffness[i + 1] * (y[i + 1] - y[i]);
      for (std::size_t j = 0; j < n; ++j) force -= damping[i * n + j] * y[n + j];
      dy[i] = y[n + i];
      dy[n + i] = force / b.mass[i] - ag * kG;
    }
  };
  constexpr int kSub = 40;
  const double h = record.dt / kSub;
  std::vector<double> y(2 * n, 0.0), k1(2 * n), k2(2 * n), k3(2 * n), k4(2 * n), tmp(2 * n);
  std::vector<std::vector<double>> out{std::vector<double>(n, 0.0)};
  for (std::size_t s = 1; s < record.acceleration.size(); ++s) {
    const double a0 = record.acceleration[s - 1];
    const double slope = (record.acceleration[s] - a0) / record.dt;
    for (int sub = 0; sub < kSub; ++sub) {
      const double t = sub * h;
      rate(y, a0 + slope * t, k1);
      for (std::size_t i = 0; i < 2 * n; ++i) tmp[i] = y[i] + 0.5 * h * k1[i];
      rate(tmp, a0 + slope * (t + 0.5 * h), k2);
      for (std::size_t i = 0; i < 2 * n; ++i) tmp[i] = y[i] + 0.5 * h * k2[i];
      rate(tmp, a0 + slope * (t + 0.5 * h), k3);
      for (std::size_t i = 0; i < 2 * n; ++i) tmp[i] = y[i] + h * k3[i];
      rate(tmp, a0 + slope * (t + h), k4);
      for (std::size_t i = 0; i < 2 * n; ++i) y[i] += h / 6.0 * (k1[i] + 2.0 * k2[i] + 2.0 * k3[i] + k4[i]);
    }
    out.emplace_back(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  }
  return out;
}

TEST(TimeHistory, AllModesEqualTheDirectIntegrationOfTheBuilding) {
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0.0, 0.2);
  std::vector<double> ground(301);
  for (std::size_t i = 1; i + 1 < ground.size(); ++i) ground[i] = noise(rng);  // from rest, back to zero
  const GroundMotion record = Record(0.01, ground);
  for (const auto& b : {RandomBuilding(6, 1), RandomBuilding(2, 2),
                        Calculate(std::vector<double>(12, 700.0), std::vector<double>(12, 7.418e5))}) {
    const std::size_t n = b.mass.size();
    const FullSeries modal = RunAll(b.model, record, {0.05, 0, kG, {}});
    const auto direct = DirectIntegration(b, record, 0.05);
    double uPeak = 0.0, vPeak = 0.0;
    for (std::size_t s = 0; s < ground.size(); ++s) {
      for (std::size_t i = 0; i < n; ++i) {
        uPeak = std::max(uPeak, std::fabs(direct[s][i]));
        vPeak = std::max(vPeak, std::fabs(modal.shear[s][i]));
      }
    }
    ASSERT_GT(uPeak, 0.0);
    for (std::size_t s = 0; s < ground.size(); ++s) {
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_NEAR(modal.u[s][i], direct[s][i], 1e-7 * uPeak) << n << " stories, step " << s << ", story " << i + 1;
        ASSERT_NEAR(modal.drift[s][i], modal.u[s][i] - (i > 0 ? modal.u[s][i - 1] : 0.0), 1e-15 * uPeak);
        ASSERT_NEAR(modal.shear[s][i], b.stiffness[i] * modal.drift[s][i], 1e-8 * vPeak) << n << " " << s << " " << i;
      }
    }
  }
}

// Each mode's equivalent static forces are K times its displacements
// (K φ = ω² M φ), so the story shears are the spring forces k_i δ_i for any
// number of modes; and under a constant ground acceleration, once the motion
// has died out, the base shear carries the effective masses of the modes
// used: −a g Σ_{k ≤ N} M*_k (Chopra 13.2).
TEST(TimeHistory, TruncatedModesKeepEquilibriumAndCarryTheirEffectiveMass) {
  const Building b = RandomBuilding(8, 5);
  const ParticipationTable table = ComputeParticipation(b.model);
  const GroundMotion record = Record(0.02, std::vector<double>(2500, 0.25));
  for (const int modes : {1, 3, 8}) {
    const FullSeries run = RunAll(b.model, record, {0.6, modes, kG, {}});
    double effective = 0.0;
    for (int k = 0; k < modes; ++k) effective += table.modes[static_cast<std::size_t>(k)].effectiveMass;
    EXPECT_NEAR(run.shear.back()[0], -0.25 * kG * effective, 1e-9 * 0.25 * kG * effective) << modes;
    double vPeak = 0.0;
    for (const auto& shear : run.shear) vPeak = std::max(vPeak, std::fabs(shear[0]));
    for (std::size_t s = 0; s < run.u.size(); s += 7) {
      for (std::size_t i = 0; i < 8; ++i) {
        ASSERT_NEAR(run.shear[s][i], b.stiffness[i] * run.drift[s][i], 1e-8 * vPeak) << modes << " " << s << " " << i;
      }
    }
  }
}

// The envelopes are the peaks of the series the sink sees, each at the first
// time it is reached; the result describes the record.
TEST(TimeHistory, EnvelopesArePeaksOfTheSeries) {
  const Building b = RandomBuilding(5, 9);
  std::vector<double> ground(500);
  for (std::size_t i = 0; i < ground.size(); ++i) ground[i] = 0.4 * std::sin(0.07 * static_cast<double>(i * i) / 50.0);
  GroundMotion record = Record(0.01, ground);
  record.start = 2.5;
  FullSeries series;
  const auto result = RunTimeHistory(b.model, record, {0.03, 4, 3.0, {}}, &series);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->steps, 500u);
  EXPECT_EQ(result->modes, 4);
  EXPECT_DOUBLE_EQ(result->damping, 0.03);
  EXPECT_NEAR(result->duration, 4.99, 1e-12);
  EXPECT_DOUBLE_EQ(series.time.front(), 2.5);
  ASSERT_EQ(result->stories.size(), 5u);
  const auto check = [&](const std::vector<std::vector<double>>& s, std::size_t i, double peak, double time) {
    double best = 0.0;
    double at = 0.0;
    for (std::size_t k = 0; k < s.size(); ++k) {
      if (std::fabs(s[k][i]) > best) {
        best = std::fabs(s[k][i]);
        at = series.time[k];
      }
    }
    EXPECT_EQ(peak, best) << i;
    EXPECT_EQ(time, at) << i;
  };
  for (std::size_t i = 0; i < 5; ++i) {
    const StoryPeaks& p = result->stories[i];
    EXPECT_EQ(p.story, static_cast<int>(i) + 1);
    check(series.u, i, p.displacement, p.displacementTime);
    check(series.drift, i, p.drift, p.driftTime);
    check(series.shear, i, p.shear, p.shearTime);
  }
  EXPECT_EQ(result->peakBaseShear, result->stories[0].shear);
  EXPECT_EQ(result->peakBaseShearTime, result->stories[0].shearTime);
}

// With heights the overturning moments are the statics of the floor forces:
// the top story's moment is its shear times its height at every step, so
// their peaks agree, and the base moment never exceeds the base shear times
// the total height. Drift ratios are the peak drifts over the heights, and
// nothing else changes.
TEST(TimeHistory, OverturningMomentsAndDriftRatios) {
  const Building b = RandomBuilding(5, 21);
  const GroundMotion record = Record(0.01, {0.0, 0.2, -0.35, 0.1, 0.4, -0.2, 0.0, 0.15, -0.1, 0.05, 0.0, -0.3});
  HistoryOptions options;
  const HistoryResult plain = *RunTimeHistory(b.model, record, options);
  options.heights = {4.0, 3.2, 3.2, 3.0, 2.8};
  const HistoryResult r = *RunTimeHistory(b.model, record, options);
  const double total = 16.2;
  for (std::size_t i = 0; i < 5; ++i) {
    const StoryPeaks& s = r.stories[i];
    EXPECT_EQ(s.drift, plain.stories[i].drift);
    EXPECT_EQ(s.shear, plain.stories[i].shear);
    EXPECT_EQ(*s.driftRatio, s.drift / options.heights[i]);
  }
  const StoryPeaks& top = r.stories.back();
  EXPECT_NEAR(*top.overturningMoment, top.shear * 2.8, 1e-12 * top.shear * 2.8);
  EXPECT_EQ(*top.overturningMomentTime, top.shearTime);
  EXPECT_LE(*r.stories[0].overturningMoment, r.peakBaseShear * total);
  EXPECT_GT(*r.stories[0].overturningMoment, *r.stories[1].overturningMoment);
  EXPECT_FALSE(plain.stories[0].overturningMoment.has_value());

  options.heights = {3.0};
  EXPECT_EQ(ErrorOf([&] { RunTimeHistory(b.model, record, options); }), "Story heights: 1 given for 5 stories");
}

TEST(TimeHistory, RefusesBadOptionsBeforeAnyStep) {
  const ModalModel model = RandomBuilding(3, 4).model;
  const GroundMotion record = Record(0.01, {0.0, 0.1});
  const struct {
    HistoryOptions options;
    GroundMotion record;
    const char* message;
  } cases[] = {
      {{1.0, 0, kG, {}},
       record,
       "damping 1 is not a ratio: give the fraction of critical damping, below 1 (0.05 for 5 %)"},
      {{5.0, 0, kG, {}},
       record,
       "damping 5 is not a ratio: give the fraction of critical damping, below 1 (0.05 for 5 %)"},
      {{-0.01, 0, kG, {}}, record, "The damping ratio must be at least 0 and less than 1"},
      {{std::nan(""), 0, kG, {}}, record, "The damping ratio must be at least 0 and less than 1"},
      {{0.05, 4, kG, {}}, record, "The number of modes 4 is outside 1 to 3"},
      {{0.05, -1, kG, {}}, record, "The number of modes -1 is outside 1 to 3"},
      {{0.05, 0, 0.0, {}}, record, "g must be a positive number"},
      {{0.05, 0, std::numeric_limits<double>::infinity(), {}}, record, "g must be a positive number"},
      {{}, Record(0.01, {}), "The record holds no accelerations"},
      {{}, Record(0.0, {0.1}), "The time step must be a positive number"},
  };
  for (const auto& c : cases) {
    FullSeries series;
    EXPECT_EQ(ErrorOf([&] { RunTimeHistory(model, c.record, c.options, &series); }), c.message);
    EXPECT_TRUE(series.time.empty()) << c.message;
  }
}

// Progress comes in order, ends with the whole record, and a false answer
// stops the run without a result.
TEST(TimeHistory, ReportsProgressAndCanBeCancelled) {
  const ModalModel model = RandomBuilding(4, 3).model;
  const GroundMotion record = Record(0.005, std::vector<double>(300000, 0.1));
  std::vector<std::size_t> done;
  const auto result = RunTimeHistory(model, record, {}, nullptr, [&](std::size_t d, std::size_t total) {
    EXPECT_EQ(total, 300000u);
    done.push_back(d);
    return true;
  });
  ASSERT_TRUE(result.has_value());
  ASSERT_GE(done.size(), 200u);
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  EXPECT_EQ(done.back(), 300000u);
  EXPECT_EQ(std::adjacent_find(done.begin(), done.end()), done.end());

  FullSeries series;
  int calls = 0;
  const auto cancelled =
      RunTimeHistory(model, record, {}, &series, [&](std::size_t, std::size_t) { return ++calls < 3; });
  EXPECT_FALSE(cancelled.has_value());
  EXPECT_EQ(calls, 3);
  EXPECT_LT(series.time.size(), 300000u);
}

// The recorder keeps every step's plot values and every stride-th step's
// floors, the same numbers the run produced.
TEST(TimeHistory, RecorderKeepsPlotSeriesAndThinnedFrames) {
  const ModalModel model = RandomBuilding(3, 8).model;
  std::vector<double> ground(95);
  for (std::size_t i = 0; i < ground.size(); ++i) ground[i] = std::sin(0.3 * static_cast<double>(i));
  const GroundMotion record = Record(0.02, ground);
  const FullSeries all = RunAll(model, record);
  SeriesRecorder recorder(10);
  ASSERT_TRUE(RunTimeHistory(model, record, {}, &recorder).has_value());
  EXPECT_EQ(recorder.stories, 3);
  EXPECT_EQ(recorder.frameStride, 10u);
  ASSERT_EQ(recorder.frameCount(), 10u);
  ASSERT_EQ(recorder.time.size(), 95u);
  for (std::size_t i = 0; i < 95; ++i) {
    EXPECT_EQ(recorder.groundAcceleration[i], ground[i]);
    EXPECT_EQ(recorder.roofDisplacement[i], all.u[i][2]);
    EXPECT_EQ(recorder.baseShear[i], all.shear[i][0]);
  }
  for (std::size_t f = 0; f < 10; ++f) {
    const auto frame = recorder.Frame(f);
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), all.u[f * 10].begin())) << f;
  }
  SeriesRecorder everything;
  ASSERT_TRUE(RunTimeHistory(model, record, {}, &everything).has_value());
  EXPECT_EQ(everything.frameStride, 1u);
  EXPECT_EQ(everything.frameCount(), 95u);
}

}  // namespace
}  // namespace kelvora
