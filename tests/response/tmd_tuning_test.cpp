#include "response/control/tmd_tuning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "platform/errors.h"

namespace kelvora {
namespace {

ModalModel OneStory(double mass, double stiffness) {
  ModalModel model;
  model.stories = 1;
  model.mass = {mass};
  model.stiffness = {stiffness};
  model.omega = {std::sqrt(stiffness / mass)};
  model.period = {2.0 * std::numbers::pi / model.omega[0]};
  model.shape = {1.0};
  return model;
}

// The largest displacement of the main mass relative to the ground under a
// harmonic ground acceleration, over the static response m·a/k, with the
// absorber of `tmd` on it: the 2×2 complex system of the two masses solved
// on a fine frequency grid around the main frequency.
double PeakResponse(double m, double k, const TunedMassDamper& tmd) {
  using C = std::complex<double>;
  double peak = 0.0;
  const double w1 = std::sqrt(k / m);
  for (int s = 0; s <= 40000; ++s) {
    const double w = w1 * (0.5 + s * 1e-5 * 2.5);
    const C kd(tmd.stiffness, w * tmd.damping);
    // [k + kd − w²m, −kd; −kd, kd − w²md] · [x; y] = −[m; md]·a, a = 1.
    const C a11 = k + kd - w * w * m, a12 = -kd, a22 = kd - w * w * tmd.mass;
    const C det = a11 * a22 - a12 * a12;
    const C x = (-m * a22 + tmd.mass * a12) / det;
    peak = std::max(peak, std::abs(x) * k / m);
  }
  return peak;
}

TEST(TmdTuning, WarburtonOptimumForGroundAcceleration) {
  const double m = 500.0, k = 2.0e5;
  for (const double mu : {0.01, 0.02, 0.05, 0.1}) {
    const TmdTuning t = TuneTmd(OneStory(m, k), mu);
    EXPECT_DOUBLE_EQ(t.frequencyRatio, std::sqrt(1.0 - mu / 2.0) / (1.0 + mu));
    EXPECT_DOUBLE_EQ(t.dampingRatio, std::sqrt(3.0 * mu / (8.0 * (1.0 + mu) * (1.0 - mu / 2.0))));
    EXPECT_DOUBLE_EQ(t.tmd.mass, mu * m);
    // The optimised peak is that of the two equal fixed points,
    // (1 + μ)·√(2/μ); the optimum damping leaves the true peak a little
    // above them.
    const double fixedPoints = (1.0 + mu) * std::sqrt(2.0 / mu);
    const double peak = PeakResponse(m, k, t.tmd);
    EXPECT_GE(peak, fixedPoints * 0.999) << mu;
    EXPECT_LE(peak, fixedPoints * 1.03) << mu;
    // Detuned either way, or with another damping, the peak is higher.
    for (const double stiffnessFactor : {0.9, 1.1}) {
      TunedMassDamper off = t.tmd;
      off.stiffness *= stiffnessFactor;
      EXPECT_GT(PeakResponse(m, k, off), peak) << mu << " " << stiffnessFactor;
    }
    for (const double dampingFactor : {0.5, 2.0}) {
      TunedMassDamper off = t.tmd;
      off.damping *= dampingFactor;
      EXPECT_GT(PeakResponse(m, k, off), peak) << mu << " " << dampingFactor;
    }
  }
}

TEST(TmdTuning, ModalMassWithTheRoofComponentOne) {
  // Two stories, first mode (0.5, 1) scaled to 1 at its largest component,
  // which is the roof: M1 = m1·0.25 + m2.
  ModalModel model;
  model.stories = 2;
  model.mass = {100.0, 50.0};
  model.stiffness = {1e4, 1e4};
  model.omega = {5.0, 20.0};
  model.period = {2.0 * std::numbers::pi / 5.0, 2.0 * std::numbers::pi / 20.0};
  model.shape = {0.5, 1.0, 1.0, -0.5};
  const TmdTuning t = TuneTmd(model, 0.02);
  EXPECT_DOUBLE_EQ(t.modalMass, 75.0);
  const double w = t.frequencyRatio * 5.0;
  EXPECT_DOUBLE_EQ(t.tmd.stiffness, 1.5 * w * w);
  EXPECT_DOUBLE_EQ(t.tmd.damping, 2.0 * t.dampingRatio * 1.5 * w);
}

TEST(TmdTuning, RefusesMassRatiosOutsideZeroToOne) {
  for (const double mu : {0.0, -0.01, 1.5, 5.0, std::nan("")}) {
    EXPECT_THROW(TuneTmd(OneStory(1.0, 1.0), mu), Error) << mu;
  }
}

}  // namespace
}  // namespace kelvora
