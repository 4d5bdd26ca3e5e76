#include "response/control/tmd_tuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/errors.h"

namespace kelvora {
namespace {

using Complex = std::complex<double>;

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

// Main mass m, spring k, with the damper (md, kd, cd) on it: the main mass's
// displacement amplitude (relative to the ground) from
// (K − ω²M + iωC)·X = P, where P is a unit force on the main mass or, for a
// unit ground acceleration, −M·1.
double MainAmplitude(double m, double k, const TunedMassDamper& d, double w, bool groundAcceleration) {
  const Complex a11(k + d.stiffness - w * w * m, w * d.damping);
  const Complex a12(-d.stiffness, -w * d.damping);
  const Complex a22(d.stiffness - w * w * d.mass, w * d.damping);
  const Complex p1 = groundAcceleration ? -m : 1.0;
  const Complex p2 = groundAcceleration ? -d.mass : 0.0;
  const Complex det = a11 * a22 - a12 * a12;
  return std::abs((p1 * a22 - a12 * p2) / det);
}

// The largest amplitude over 0.5 ω1 .. 1.5 ω1 on a grid of 10⁻⁵ ω1.
double Peak(double m, double k, const TunedMassDamper& d, bool groundAcceleration) {
  const double w1 = std::sqrt(k / m);
  double peak = 0.0;
  for (int i = 0; i <= 100000; ++i) {
    peak = std::max(peak, MainAmplitude(m, k, d, w1 * (0.5 + 1e-5 * i), groundAcceleration));
  }
  return peak;
}

TunedMassDamper Absorber(double m, double k, double mu, double f, double zeta) {
  const double w = f * std::sqrt(k / m);
  return {mu * m, mu * m * w * w, 2.0 * zeta * mu * m * w};
}

// Den Hartog's invariant points: with the tuned frequency ratio the main
// mass's response to a harmonic force passes, whatever the absorber's
// damping, through two points of the same height √(1 + 2/μ) times the static
// deflection. The curves of no damping and of a rigid absorber cross there.
TEST(TmdTuning, DenHartogTuningMakesBothInvariantPointsAsHighAsPublished) {
  for (const double mu : {0.02, 0.05}) {
    SCOPED_TRACE(mu);
    const TmdTuning t = TuneTmd(Sdof(1.0, 1.0), mu);
    const double f = t.frequencyRatio;
    auto undamped = [&](double g) {
      return std::abs((f * f - g * g) / ((1.0 - g * g) * (f * f - g * g) - mu * f * f * g * g));
    };
    auto rigid = [&](double g) { return std::abs(1.0 / (1.0 - (1.0 + mu) * g * g)); };
    std::vector<double> heights;
    double previous = undamped(0.5) - rigid(0.5);
    for (int i = 1; i <= 200000; ++i) {
      const double g = 0.5 + 5e-6 * i;
      const double difference = undamped(g) - rigid(g);
      // A sign change through zero, not through a pole of either curve.
      if (previous * difference < 0.0 && std::abs(difference) < 1.0) {
        double lo = g - 5e-6;
        double hi = g;
        for (int j = 0; j < 60; ++j) {
          const double mid = 0.5 * (lo + hi);
          ((undamped(mid) - rigid(mid)) * (undamped(lo) - rigid(lo)) > 0.0 ? lo : hi) = mid;
        }
        heights.push_back(rigid(0.5 * (lo + hi)));
      }
      previous = difference;
    }
    ASSERT_EQ(heights.size(), 2U);
    const double published = std::sqrt(1.0 + 2.0 / mu);
    EXPECT_NEAR(heights[0], published, 1e-7 * published);
    EXPECT_NEAR(heights[1], published, 1e-7 * published);
  }
}

// The tuned damper on an SDOF building: the resonant peak under a harmonic
// force lies just above the invariant points' height √(1 + 2/μ)·F/k, and
// detuning its frequency or damping either way raises the peak, under a
// force and under a ground acceleration alike.
TEST(TmdTuning, TunedAbsorberGivesThePublishedPeakAndDetuningRaisesIt) {
  const double m = 250.0;
  const double k = 4.0e4;
  for (const double mu : {0.02, 0.05}) {
    SCOPED_TRACE(mu);
    const TmdTuning t = TuneTmd(Sdof(m, k), mu);
    EXPECT_DOUBLE_EQ(t.modalMass, m);
    EXPECT_DOUBLE_EQ(t.tmd.mass, mu * m);
    const double published = std::sqrt(1.0 + 2.0 / mu) / k;
    const double tuned = Peak(m, k, t.tmd, false);
    EXPECT_GE(tuned, published * (1.0 - 1e-6));
    EXPECT_LE(tuned, published * 1.01);
    const double tunedGround = Peak(m, k, t.tmd, true);
    const double f = t.frequencyRatio;
    const double z = t.dampingRatio;
    for (const auto& [df, dz] : {std::pair{0.95, 1.0}, {1.05, 1.0}, {1.0, 0.5}, {1.0, 2.0}}) {
      SCOPED_TRACE(testing::Message() << "f×" << df << " ζ×" << dz);
      const TunedMassDamper detuned = Absorber(m, k, mu, f * df, z * dz);
      EXPECT_GT(Peak(m, k, detuned, false), tuned * 1.02);
      EXPECT_GT(Peak(m, k, detuned, true), tunedGround * 1.02);
    }
  }
}

// Two equal stories: the first mode is (1/φ, 1) at the roof with φ the golden
// ratio, so the roof-scaled modal mass is m·(1 + 1/φ²); the damper's spring
// and dashpot follow from it and ω1² = (k/m)·(3 − √5)/2.
TEST(TmdTuning, TwoStoryBuildingUsesTheRoofScaledModalMass) {
  const double m = 100.0;
  const double k = 2.0e4;
  const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
  ModalModel model;
  model.stories = 2;
  model.mass = {m, m};
  model.stiffness = {k, k};
  const double w1 = std::sqrt(k / m * (3.0 - std::sqrt(5.0)) / 2.0);
  const double w2 = std::sqrt(k / m * (3.0 + std::sqrt(5.0)) / 2.0);
  model.omega = {w1, w2};
  model.period = {2.0 * std::numbers::pi / w1, 2.0 * std::numbers::pi / w2};
  // A row scaled otherwise than to 1 at the roof gives the same damper.
  model.shape = {-2.0 / phi, -2.0, 1.0, -1.0 / phi};
  const double mu = 0.03;
  const TmdTuning t = TuneTmd(model, mu);
  const double modalMass = m * (1.0 + 1.0 / (phi * phi));
  EXPECT_NEAR(t.modalMass, modalMass, 1e-12 * modalMass);
  const double md = mu * modalMass;
  const double wd = w1 / (1.0 + mu);
  EXPECT_NEAR(t.tmd.mass, md, 1e-12 * md);
  EXPECT_NEAR(t.tmd.stiffness, md * wd * wd, 1e-12 * md * wd * wd);
  EXPECT_NEAR(t.tmd.damping, 2.0 * t.dampingRatio * md * wd, 1e-12 * md * wd);
  EXPECT_NEAR(t.dampingRatio, std::sqrt(3.0 * mu / (8.0 * std::pow(1.0 + mu, 3))), 1e-15);
}

TEST(TmdTuning, RefusesARatioOutOfRangeAndAModelWithoutModes) {
  for (const double mu : {0.0, -0.02, 1.5, 5.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(mu);
    EXPECT_THROW(TuneTmd(Sdof(1.0, 1.0), mu), Error);
  }
  EXPECT_NO_THROW(TuneTmd(Sdof(1.0, 1.0), 1.0));
  EXPECT_THROW(TuneTmd(ModalModel{}, 0.02), Error);
}

}  // namespace
}  // namespace kelvora
