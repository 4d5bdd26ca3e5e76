#include "response/control/damped_modes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "response/control/tmd_tuning.h"
#include "response/nonlinear/nonlinear_history.h"
#include "support/calculated_model.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::CalculateModel;

// Twelve stories of unequal masses and stiffnesses, softer upwards.
ModalModel TwelveStories() {
  std::vector<double> mass, stiffness;
  for (int i = 0; i < 12; ++i) {
    mass.push_back(400.0 - 15.0 * i);
    stiffness.push_back(6e5 - 3.5e4 * i);
  }
  return CalculateModel(mass, stiffness);
}

Devices NoDevices(int stories) {
  Devices devices;
  devices.stories.resize(static_cast<std::size_t>(stories));
  return devices;
}

TEST(DampedModes, ProportionalDampingKeepsTheUndampedModes) {
  const ModalModel model = TwelveStories();
  struct Case {
    InherentDamping inherent;
    std::array<int, 2> modes;
  };
  for (const Case c : {Case{InherentDamping::Rayleigh, {0, 0}}, Case{InherentDamping::Rayleigh, {1, 2}},
                       Case{InherentDamping::Modal, {0, 0}}}) {
    DampedModesOptions options;
    options.damping = 0.05;
    options.inherent = c.inherent;
    options.dampingModes = c.modes;
    const DampedModesResult r = AnalyseDampedModes(model, NoDevices(12), options);
    ASSERT_EQ(r.modes.size(), 12u);
    EXPECT_TRUE(r.overdamped.empty());
    EXPECT_TRUE(r.excludedDampers.empty());
    EXPECT_EQ(r.degrees, 12);
    std::array<double, 2> ab = {0.0, 0.0};
    if (c.inherent == InherentDamping::Rayleigh) {
      const std::array<int, 2> used = c.modes[0] == 0 ? DefaultDampingModes(12) : c.modes;
      EXPECT_EQ(r.dampingModes, used);
      ab = RayleighCoefficients(model, 0.05, used);
      EXPECT_EQ(r.a0, ab[0]);
      EXPECT_EQ(r.a1, ab[1]);
    }
    for (int k = 0; k < 12; ++k) {
      const DampedMode& m = r.modes[static_cast<std::size_t>(k)];
      const double w = model.omega[static_cast<std::size_t>(k)];
      EXPECT_EQ(m.mode, k + 1);
      EXPECT_NEAR(m.period / model.period[static_cast<std::size_t>(k)], 1.0, 1e-10) << k;
      EXPECT_NEAR(m.frequency * m.period, 1.0, 1e-14);
      const double zeta = c.inherent == InherentDamping::Modal ? 0.05 : ab[0] / (2.0 * w) + ab[1] * w / 2.0;
      EXPECT_NEAR(m.dampingRatio, zeta, 1e-10 * std::max(1.0, zeta)) << k;
      // Chopra 2.2: the damped frequency ω·√(1 − ζ²).
      EXPECT_NEAR(m.eigenvalue.imag() / (w * std::sqrt(1.0 - zeta * zeta)), 1.0, 1e-10) << k;
    }
    // ζ exact at the Rayleigh modes.
    if (c.inherent == InherentDamping::Rayleigh) {
      for (int used : r.dampingModes)
        EXPECT_NEAR(r.modes[static_cast<std::size_t>(used - 1)].dampingRatio, 0.05, 1e-12);
    }
  }
}

TEST(DampedModes, RayleighDampingAboveCriticalMakesOverdampedModes) {
  // Rayleigh at modes 1 and 2 with ζ = 0.6 puts the high modes above
  // critical: each gives the real pair −ω(ζ ± √(ζ² − 1)).
  const ModalModel model = TwelveStories();
  DampedModesOptions options;
  options.damping = 0.6;
  options.dampingModes = {1, 2};
  const DampedModesResult r = AnalyseDampedModes(model, NoDevices(12), options);
  std::vector<double> expected;
  std::size_t under = 0;
  for (int k = 0; k < 12; ++k) {
    const double w = model.omega[static_cast<std::size_t>(k)];
    const double zeta = r.a0 / (2.0 * w) + r.a1 * w / 2.0;
    if (zeta < 1.0) {
      ++under;
      continue;
    }
    expected.push_back(w * (zeta - std::sqrt(zeta * zeta - 1.0)));
    expected.push_back(w * (zeta + std::sqrt(zeta * zeta - 1.0)));
  }
  ASSERT_GT(expected.size(), 0u);
  ASSERT_GT(under, 2u);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(r.modes.size(), under);
  ASSERT_EQ(r.overdamped.size(), expected.size());
  for (std::size_t e = 0; e < expected.size(); ++e) EXPECT_NEAR(r.overdamped[e] / expected[e], 1.0, 1e-9) << e;
}

// Floor 1 carries the mass; the stories above are a thousand times stiffer
// and their floors a hundred thousand times lighter, so the building moves as
// one oscillator of mass m_total on story 1's springs and dashpots.
TEST(DampedModes, StoryOneDampersOfANearSingleOscillator) {
  const double m1 = 100.0, tiny = 1e-3, k1 = 1e4;
  const ModalModel model = CalculateModel({m1, tiny, tiny}, {k1, 1e7, 1e7});
  const double mTotal = m1 + 2.0 * tiny;
  struct Case {
    double coefficient, angle, damperStiffness;
  };
  for (const Case c : {Case{400.0, 0.0, 0.0}, Case{400.0, 30.0, 0.0}, Case{250.0, 0.0, 5e3}, Case{0.0, 0.0, 3e3}}) {
    Devices devices = NoDevices(3);
    if (c.coefficient > 0.0) devices.stories[0].viscous = ViscousDamper{c.coefficient, 1.0, c.angle};
    if (c.damperStiffness > 0.0) devices.stories[0].yielding = YieldingDamper{c.damperStiffness, 10.0, 0.1};
    DampedModesOptions options;
    options.damping = 0.0;
    const DampedModesResult r = AnalyseDampedModes(model, devices, options);
    ASSERT_EQ(r.modes.size(), 3u);
    // The damped oscillator (Chopra 2.2): ω = √(k/m), ζ = c/(2√(k·m)),
    // ω_D = ω√(1 − ζ²); the brace gives c = C·cos²θ, the yielding damper's
    // elastic stiffness adds to k.
    const double k = k1 + c.damperStiffness;
    const double cosine = std::cos(c.angle * std::numbers::pi / 180.0);
    const double cStory = c.coefficient * cosine * cosine;
    const double w = std::sqrt(k / mTotal);
    const double zeta = cStory / (2.0 * std::sqrt(k * mTotal));
    const DampedMode& m = r.modes[0];
    EXPECT_NEAR(m.omega / w, 1.0, 1e-6) << c.coefficient << " " << c.angle;
    EXPECT_NEAR(m.period, 2.0 * std::numbers::pi / w, 1e-6 * m.period);
    EXPECT_NEAR(m.dampingRatio, zeta, 1e-6 * std::max(zeta, 1e-3)) << c.coefficient << " " << c.angle;
    EXPECT_NEAR(m.eigenvalue.imag() / (w * std::sqrt(1.0 - zeta * zeta)), 1.0, 1e-6);
  }
  // Above critical the oscillator's mode leaves the list: its two decay
  // rates ω(ζ ∓ √(ζ² − 1)).
  Devices devices = NoDevices(3);
  devices.stories[0].viscous = ViscousDamper{5000.0, 1.0, 0.0};
  DampedModesOptions options;
  options.damping = 0.0;
  const DampedModesResult r = AnalyseDampedModes(model, devices, options);
  const double w = std::sqrt(k1 / mTotal), zeta = 5000.0 / (2.0 * std::sqrt(k1 * mTotal));
  ASSERT_EQ(r.overdamped.size(), 2u);
  EXPECT_EQ(r.modes.size(), 2u);
  EXPECT_NEAR(r.overdamped[0] / (w * (zeta - std::sqrt(zeta * zeta - 1.0))), 1.0, 1e-6);
  EXPECT_NEAR(r.overdamped[1] / (w * (zeta + std::sqrt(zeta * zeta - 1.0))), 1.0, 1e-6);
}

// With dampers of several stories and a tuned mass the damping is not
// classical, but the eigenvalues of A still sum to its trace, −tr(M⁻¹C), and
// multiply to its determinant, det(K)/det(M) = Π k / Π m for a chain of
// springs from the ground.
TEST(DampedModes, NonClassicalDampingKeepsTraceAndDeterminant) {
  const ModalModel model = TwelveStories();
  Devices devices = NoDevices(12);
  devices.stories[0].viscous = ViscousDamper{3e3, 1.0, 35.0};
  devices.stories[4].viscous = ViscousDamper{8e3, 1.0, 0.0};
  devices.stories[5].yielding = YieldingDamper{2e5, 100.0, 0.05};
  devices.stories[11].viscous = ViscousDamper{2e3, 1.0, 20.0};
  devices.tmd = TunedMassDamper{60.0, 1.8e4, 300.0};
  DampedModesOptions options;
  options.damping = 0.03;
  const DampedModesResult r = AnalyseDampedModes(model, devices, options);
  EXPECT_EQ(r.degrees, 13);

  std::vector<double> m(model.mass), k(model.stiffness), c(13, 0.0);
  m.push_back(devices.tmd->mass);
  k[5] += 2e5;
  k.push_back(devices.tmd->stiffness);
  for (int i = 0; i < 12; ++i) {
    const auto s = static_cast<std::size_t>(i);
    if (devices.stories[s].viscous) c[s] = devices.stories[s].viscous->StoryCoefficient();
  }
  c[12] = devices.tmd->damping;
  // tr(M⁻¹C): Rayleigh's a0 per floor and a1·(k_i + k_{i+1})/m_i over the
  // bare building's springs, each dashpot's c over both its floors' masses.
  double trace = 12.0 * r.a0;
  for (std::size_t i = 0; i < 12; ++i) {
    trace += r.a1 * (model.stiffness[i] + (i + 1 < 12 ? model.stiffness[i + 1] : 0.0)) / model.mass[i];
  }
  for (std::size_t i = 0; i < 13; ++i) trace += c[i] * (1.0 / m[i] + (i > 0 ? 1.0 / m[i - 1] : 0.0));
  double sum = 0.0, logProduct = 0.0;
  for (const DampedMode& mode : r.modes) {
    sum += 2.0 * mode.eigenvalue.real();
    logProduct += 2.0 * std::log(mode.omega);
  }
  for (double rate : r.overdamped) {
    sum -= rate;
    logProduct += std::log(rate);
  }
  EXPECT_NEAR(-sum / trace, 1.0, 1e-10);
  double logDet = 0.0;
  for (std::size_t i = 0; i < 13; ++i) logDet += std::log(k[i]) - std::log(m[i]);
  EXPECT_NEAR(logProduct, logDet, 1e-9 * std::fabs(logDet));
  EXPECT_EQ(r.modes.size() * 2 + r.overdamped.size(), 26u);
  for (std::size_t i = 1; i < r.modes.size(); ++i) EXPECT_GE(r.modes[i - 1].period, r.modes[i].period);
}

TEST(DampedModes, WarburtonTunedMassDamperSharesItsDampingWithModeOne) {
  // A one-story building (m = 500 t, k = 2e5 kN/m) without inherent damping
  // and the damper tuned to it: one more pair; the two modes on either side
  // of ω1 both get a large part of the damper's ratio and nearly the same
  // ratio (the two poles of a well-tuned absorber lie close to one circle of
  // equal damping), the rest of the building is untouched.
  ModalModel model;
  model.stories = 1;
  model.mass = {500.0};
  model.stiffness = {2e5};
  model.omega = {std::sqrt(2e5 / 500.0)};
  model.period = {2.0 * std::numbers::pi / model.omega[0]};
  model.shape = {1.0};
  for (const double mu : {0.01, 0.02, 0.05}) {
    const TmdTuning tuning = TuneTmd(model, mu);
    Devices devices = NoDevices(1);
    devices.tmd = tuning.tmd;
    DampedModesOptions options;
    options.damping = 0.0;
    const DampedModesResult r = AnalyseDampedModes(model, devices, options);
    ASSERT_EQ(r.modes.size(), 2u) << mu;
    EXPECT_TRUE(r.overdamped.empty());
    const double w1 = model.omega[0];
    EXPECT_LT(r.modes[0].omega, w1);
    EXPECT_GT(r.modes[1].omega, w1);
    const double z1 = r.modes[0].dampingRatio, z2 = r.modes[1].dampingRatio;
    EXPECT_GT(std::min(z1, z2), 0.3 * tuning.dampingRatio) << mu;
    EXPECT_LT(std::max(z1, z2), tuning.dampingRatio) << mu;
    EXPECT_LT(std::fabs(z1 - z2), 0.25 * std::max(z1, z2)) << mu;
  }
  // On the twelve stories with 2 % inherent damping the damper's pair sits
  // around mode 1; modes 2 and above keep nearly their periods.
  const ModalModel twelve = TwelveStories();
  Devices devices = NoDevices(12);
  const TmdTuning tuning = TuneTmd(twelve, 0.03);
  devices.tmd = tuning.tmd;
  DampedModesOptions options;
  options.damping = 0.02;
  const DampedModesResult bare = AnalyseDampedModes(twelve, NoDevices(12), options);
  const DampedModesResult r = AnalyseDampedModes(twelve, devices, options);
  ASSERT_EQ(r.modes.size(), 13u);
  EXPECT_GT(r.modes[0].period, twelve.period[0]);
  EXPECT_LT(r.modes[1].period, twelve.period[0]);
  EXPECT_GT(std::min(r.modes[0].dampingRatio, r.modes[1].dampingRatio), 2.0 * bare.modes[0].dampingRatio);
  EXPECT_LT(std::fabs(r.modes[0].dampingRatio - r.modes[1].dampingRatio),
            0.25 * std::max(r.modes[0].dampingRatio, r.modes[1].dampingRatio));
  for (std::size_t k = 2; k < 13; ++k) EXPECT_NEAR(r.modes[k].period / twelve.period[k - 1], 1.0, 0.05) << k;
}

TEST(DampedModes, NonlinearViscousDampersAreLeftOutAndListed) {
  const ModalModel model = TwelveStories();
  Devices devices = NoDevices(12);
  devices.stories[1].viscous = ViscousDamper{5e3, 0.5, 0.0};
  devices.stories[3].viscous = ViscousDamper{5e3, 0.35, 10.0};
  Devices linear = NoDevices(12);
  linear.stories[6].viscous = ViscousDamper{5e3, 1.0, 0.0};
  devices.stories[6] = linear.stories[6];
  const DampedModesResult r = AnalyseDampedModes(model, devices, {});
  const DampedModesResult only = AnalyseDampedModes(model, linear, {});
  EXPECT_EQ(r.excludedDampers, (std::vector<int>{2, 4}));
  EXPECT_TRUE(only.excludedDampers.empty());
  ASSERT_EQ(r.modes.size(), only.modes.size());
  for (std::size_t k = 0; k < r.modes.size(); ++k) {
    EXPECT_EQ(r.modes[k].period, only.modes[k].period);
    EXPECT_EQ(r.modes[k].dampingRatio, only.modes[k].dampingRatio);
  }
  // An empty device list is no devices.
  const DampedModesResult none = AnalyseDampedModes(model, Devices{}, {});
  const DampedModesResult listed = AnalyseDampedModes(model, NoDevices(12), {});
  for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(none.modes[k].period, listed.modes[k].period);
}

TEST(DampedModes, Refusals) {
  const ModalModel model = TwelveStories();
  const auto fails = [&](const Devices& devices, const DampedModesOptions& options) {
    EXPECT_THROW(AnalyseDampedModes(model, devices, options), Error);
  };
  DampedModesOptions options;
  for (const double zeta : {-0.01, 1.0, std::nan("")}) {
    options.damping = zeta;
    fails(NoDevices(12), options);
  }
  options = {};
  options.dampingModes = {1, 13};
  fails(NoDevices(12), options);
  fails(NoDevices(11), {});
  for (const TunedMassDamper tmd :
       {TunedMassDamper{0.0, 1e4, 10.0}, TunedMassDamper{10.0, 0.0, 10.0}, TunedMassDamper{10.0, 1e4, -1.0}}) {
    Devices devices = NoDevices(12);
    devices.tmd = tmd;
    fails(devices, {});
  }
  EXPECT_THROW(AnalyseDampedModes(ModalModel{}, Devices{}, {}), Error);
}

}  // namespace
}  // namespace kelvora
