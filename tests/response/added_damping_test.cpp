// The added damping ratio of GB 50011-2010 12.3.4 on buildings worked by
// hand, the loop areas against their integrals, the limit, the rounds and
// the refusals.
#include "response/control/added_damping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/calculation.h"
#include "platform/errors.h"
#include "response/nonlinear/story_spring.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kG = 9.80665;
const char* const kGb8 = "gb50011:intensity=8,site=II,group=1";

// Three equal stories: m = 100 t, k = 1e5 kN/m, h = 3 m.
ModalModel ThreeStories(double stiffness = 1e5) {
  ModalData data;
  testing::RecordingBox box;
  const std::string k = std::to_string(stiffness);
  RunCalculation(
      data, 3, [&](int column, int) { return column == 1 ? std::string("100") : k; }, ".", box);
  return MakeModalModel(data, 3);
}

const std::vector<double> kHeights = {3.0, 3.0, 3.0};

Devices ViscousEverywhere(double coefficient, double exponent = 1.0, double angle = 0.0) {
  Devices devices;
  devices.stories.resize(3);
  for (StoryDevices& s : devices.stories) s.viscous = ViscousDamper{coefficient, exponent, angle};
  return devices;
}

// GB 50011-2010 5.1.5 on the curve's falling branch Tg < T <= 5Tg, written
// out again: α = (Tg/T)^γ·η2·αmax, γ = 0.9 + (0.05 − ζ)/(0.3 + 6ζ),
// η2 = 1 + (0.05 − ζ)/(0.08 + 1.6ζ) (≥ 0.55).
double FallingBranch(double period, double damping) {
  const double gamma = 0.9 + (0.05 - damping) / (0.3 + 6.0 * damping);
  const double eta2 = std::max(0.55, 1.0 + (0.05 - damping) / (0.08 + 1.6 * damping));
  return std::pow(0.35 / period, gamma) * eta2 * 0.16;
}

// The worked example: 8 (0.20 g), frequent, site II, group 1: αmax = 0.16,
// Tg = 0.35 s; a linear damper C = 1000 kN·s/m, θ = 0, in every story.
//
// T1: a uniform chain of three fixed at the foot has ω² = (k/m)·4sin²(π/14)
//   = 1000 × 0.198062 = 198.062, ω1 = 14.07346 rad/s, T1 = 0.446456 s
//   (Tg < T1 < 5Tg; T1 < 1.4Tg = 0.49 s, so δn = 0).
// Round 1, ζ = 0.05 (γ = 0.9, η2 = 1):
//   α1 = (0.35/0.446456)^0.9 × 0.16 = 0.128523
//   G_eq = 0.85 × 3 × 100 × 9.80665 = 2500.696 kN, F_Ek = α1·G_eq = 321.396 kN
//   F_i = F_Ek·G_iH_i/ΣG_jH_j = F_Ek·(1, 2, 3)/6 = 53.566, 107.132, 160.698 kN
//   V = F_Ek·(1, 5/6, 1/2), Δu = V/k = 3.21396, 2.67830, 1.60698 mm
//   u = 3.21396, 5.89227, 7.49925 mm
//   W_s = ½ΣF_i·u_i = (35/36)·F_Ek²/k = 1.004263 kN·m
//   W_c = (2π²/T1)·C·ΣΔu² = (2π²/T1)·C·(70/36)·(F_Ek/k)² = 0.888031 kN·m
//   ξ_a = W_c/(4π·W_s) = π·C/(T1·k) = 0.0703673
// The ratio does not depend on F_Ek (both energies go with F_Ek²), so round
// 2 at ζ = 0.1203673 gives the same ξ_a and the rounds stop there.
TEST(AddedDamping, WorkedLinearExample) {
  const ModalModel model = ThreeStories();
  const double omega1 = std::sqrt(1000.0 * 4.0 * std::pow(std::sin(kPi / 14.0), 2));
  const double t1 = 2.0 * kPi / omega1;
  ASSERT_NEAR(model.period[0], t1, 1e-12);

  const Spectrum spectrum = ParseSpectrum(kGb8);
  const AddedDampingResult r = AnalyseAddedDamping(model, kHeights, ViscousEverywhere(1000.0), spectrum, {});
  EXPECT_EQ(r.inherentDamping, 0.05);
  EXPECT_NEAR(r.addedDamping, kPi * 1000.0 / (t1 * 1e5), 1e-12);
  EXPECT_NEAR(r.addedDamping, 0.0703673, 1e-7);
  EXPECT_FALSE(r.limited);
  EXPECT_EQ(r.unlimitedDamping, r.addedDamping);
  EXPECT_DOUBLE_EQ(r.totalDamping, 0.05 + r.addedDamping);
  EXPECT_EQ(r.iterations, 2);
  EXPECT_EQ(r.period, model.period[0]);  // viscous dampers add no stiffness

  // The last round ran at the total damping found in the first.
  const double fek = FallingBranch(t1, 0.05 + r.addedDamping) * 0.85 * 300.0 * kG;
  EXPECT_NEAR(r.forces.baseShear, fek, 1e-9 * fek);
  const double f[3] = {fek / 6.0, fek / 3.0, fek / 2.0};
  const double drift[3] = {fek / 1e5, fek * 5.0 / 6.0 / 1e5, fek / 2.0 / 1e5};
  ASSERT_EQ(r.forces.stories.size(), 3u);
  ASSERT_EQ(r.dampers.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(r.forces.stories[i].force, f[i], 1e-9 * fek);
    EXPECT_EQ(r.dampers[i].story, i + 1);
    EXPECT_EQ(r.dampers[i].kind, DamperKind::Viscous);
    EXPECT_NEAR(r.dampers[i].drift, drift[i], 1e-12);
    EXPECT_NEAR(r.dampers[i].energy, 2.0 * kPi * kPi / t1 * 1000.0 * drift[i] * drift[i], 1e-12);
  }
  EXPECT_NEAR(r.strainEnergy, 35.0 / 36.0 * fek * fek / 1e5, 1e-12);
  // The reported spectrum is the parsed one at the total damping.
  EXPECT_EQ(r.spectrum.damping, r.totalDamping);
  EXPECT_EQ(r.spectrum.alphaMax, spectrum.alphaMax);
  EXPECT_EQ(r.spectrum.tg, spectrum.tg);
}

// Above 25 % the added ratio is taken as 25 %: C = 5000 gives
// π·C/(T1·k) = 0.3518 before the limit.
TEST(AddedDamping, LimitOfTwentyFivePercent) {
  const ModalModel model = ThreeStories();
  const AddedDampingResult r = AnalyseAddedDamping(model, kHeights, ViscousEverywhere(5000.0), ParseSpectrum(kGb8), {});
  EXPECT_NEAR(r.unlimitedDamping, kPi * 5000.0 / (model.period[0] * 1e5), 1e-12);
  EXPECT_TRUE(r.limited);
  EXPECT_EQ(r.addedDamping, kAddedDampingLimit);
  EXPECT_DOUBLE_EQ(r.totalDamping, 0.30);
  EXPECT_EQ(r.spectrum.damping, r.totalDamping);
  // The forces of the last round are those at 30 % damping.
  const double fek = FallingBranch(model.period[0], 0.30) * 0.85 * 300.0 * kG;
  EXPECT_NEAR(r.forces.baseShear, fek, 1e-9 * fek);
}

// A nonlinear damper (α = 0.5) makes ξ_a depend on the forces, which depend on
// ξ_a: the rounds are a true fixed point. The closed form of the uniform
// chain, iterated here on its own, gives the value the analysis settles on.
TEST(AddedDamping, NonlinearViscousSettlesOnTheFixedPoint) {
  const ModalModel model = ThreeStories();
  const double t1 = model.period[0];
  const double omega1 = 2.0 * kPi / t1;
  const double c = 200.0;  // settles near ξ_a = 0.095 after 7 rounds
  const double alpha = 0.5;
  const double lambda = 4.0 * std::sqrt(2.0) * std::pow(std::tgamma(1.25), 2) / std::tgamma(2.5);
  double xi = 0.0;
  int rounds = 0;
  for (double change = 1.0; change >= 1e-6; ++rounds) {
    const double fek = FallingBranch(t1, 0.05 + xi) * 0.85 * 300.0 * kG;
    const double shape[3] = {1.0, 5.0 / 6.0, 0.5};
    double wc = 0.0;
    for (double s : shape) wc += lambda * c * std::pow(omega1, alpha) * std::pow(s * fek / 1e5, 1.0 + alpha);
    const double next = wc / (4.0 * kPi * 35.0 / 36.0 * fek * fek / 1e5);
    change = std::abs(next - xi);
    xi = next;
  }
  ASSERT_GT(rounds, 3);  // a real iteration, not the two rounds of a linear damper

  const AddedDampingResult r =
      AnalyseAddedDamping(model, kHeights, ViscousEverywhere(c, alpha), ParseSpectrum(kGb8), {});
  EXPECT_NEAR(r.addedDamping, xi, 1e-6);
  EXPECT_EQ(r.iterations, rounds);
  EXPECT_FALSE(r.limited);

  // Too few rounds allowed: a clear refusal.
  AddedDampingOptions few;
  few.maxIterations = 2;
  EXPECT_THROW(AnalyseAddedDamping(model, kHeights, ViscousEverywhere(c, alpha), ParseSpectrum(kGb8), few), Error);
}

// λ(α) = 2^(2+α)·Γ²(1+α/2)/Γ(2+α) is 4∫₀^{π/2}cos^(1+α)φ dφ, the loop of
// sign(v)|v|^α over a harmonic cycle; λ(1) = π makes the nonlinear formula
// the code's linear one.
TEST(AddedDamping, ViscousLoopFactor) {
  EXPECT_NEAR(ViscousLoopFactor(1.0), kPi, 1e-14);
  for (double alpha : {0.2, 0.35, 0.5, 0.8}) {
    const int steps = 200000;
    double integral = 0.0;
    for (int s = 0; s < steps; ++s) {
      const double phi = (s + 0.5) * (kPi / 2.0) / steps;
      integral += std::pow(std::cos(phi), 1.0 + alpha);
    }
    integral *= 4.0 * (kPi / 2.0) / steps;
    EXPECT_NEAR(ViscousLoopFactor(alpha), integral, 1e-8) << alpha;
  }
  // At α = 1 the energy is 12.3.4-3 with cos²θ; just below 1 the
  // nonlinear branch meets it.
  const ViscousDamper linear{800.0, 1.0, 30.0};
  const double cos30 = std::cos(kPi / 6.0);
  EXPECT_NEAR(ViscousLoopEnergy(linear, 0.004, 0.8), 2.0 * kPi * kPi / 0.8 * 800.0 * cos30 * cos30 * 0.004 * 0.004,
              1e-15);
  const ViscousDamper almost{800.0, 1.0 - 1e-9, 30.0};
  EXPECT_NEAR(ViscousLoopEnergy(almost, 0.004, 0.8), ViscousLoopEnergy(linear, 0.004, 0.8), 1e-9);
}

// The bilinear loop of a yielding damper against the work the story spring
// of the same rule does around a cycle ±Δ, and its secant stiffness against
// the spring's shear at +Δ.
TEST(AddedDamping, YieldingLoopAgainstTheSpring) {
  struct Case {
    double k, fy, r, amplitude;
  };
  const Case cases[] = {
      {2e4, 40.0, 0.0, 0.001},   // below yield (Δy = 2 mm): no loop
      {2e4, 40.0, 0.0, 0.006},   // elastic-perfectly plastic
      {2e4, 40.0, 0.1, 0.006},   // hardening
      {5e4, 100.0, 0.05, 0.02},  // ten times the yield drift
  };
  for (const Case& c : cases) {
    const YieldingDamper damper{c.k, c.fy, c.r};
    StorySpring spring(Hysteresis::Bilinear, c.k, c.fy, c.r);
    const auto go = [&spring](double drift) {
      const SpringTrial t = spring.Trial(drift);
      spring.Commit();
      return t;
    };
    go(c.amplitude);  // first loading
    const double work = go(-c.amplitude).work + go(c.amplitude).work;
    const double yieldDrift = c.fy / c.k;
    const double expected = c.amplitude > yieldDrift ? 4.0 * (1.0 - c.r) * c.fy * (c.amplitude - yieldDrift) : 0.0;
    EXPECT_NEAR(YieldingLoopEnergy(damper, c.amplitude), expected, 1e-12) << c.amplitude;
    EXPECT_NEAR(YieldingLoopEnergy(damper, c.amplitude), work, 1e-9 * (1.0 + std::abs(work))) << c.amplitude;
    EXPECT_NEAR(YieldingSecantStiffness(damper, c.amplitude), spring.shear() / c.amplitude, 1e-9 * c.k) << c.amplitude;
    EXPECT_EQ(YieldingLoopEnergy(damper, -c.amplitude), YieldingLoopEnergy(damper, c.amplitude));

    // A story spring of 1e5 beside the damper, loaded once to Δ, carries
    // 1e5·Δ plus the damper's first-loading shear; the drift for that shear
    // is Δ again.
    StorySpring fresh(Hysteresis::Bilinear, c.k, c.fy, c.r);
    const double shear = 1e5 * c.amplitude + fresh.Trial(c.amplitude).shear;
    EXPECT_NEAR(YieldingStoryDrift(1e5, damper, shear), c.amplitude, 1e-12) << c.amplitude;
  }
}

// Yielding dampers stiffen the building by their secant stiffness at the
// drift they settle on; T1 is the period of that building.
TEST(AddedDamping, YieldingDampersStiffenTheBuilding) {
  const ModalModel model = ThreeStories();
  Devices devices;
  devices.stories.resize(3);
  devices.stories[0].yielding = YieldingDamper{5e4, 60.0, 0.05};  // Δy = 1.2 mm, yields
  devices.stories[2].yielding = YieldingDamper{5e4, 500.0, 0.0};  // Δy = 10 mm, stays elastic
  devices.stories[1].viscous = ViscousDamper{500.0, 1.0, 0.0};
  const AddedDampingResult r = AnalyseAddedDamping(model, kHeights, devices, ParseSpectrum(kGb8), {});

  ASSERT_EQ(r.dampers.size(), 3u);
  const DamperWork& first = r.dampers[0];
  EXPECT_EQ(first.kind, DamperKind::Yielding);
  EXPECT_GT(first.drift, 60.0 / 5e4);
  EXPECT_NEAR(first.stiffness, YieldingSecantStiffness(*devices.stories[0].yielding, first.drift), 1e-6 * 5e4);
  EXPECT_GT(first.energy, 0.0);
  EXPECT_EQ(r.dampers[1].kind, DamperKind::Viscous);
  EXPECT_EQ(r.dampers[2].energy, 0.0);
  EXPECT_EQ(r.dampers[2].stiffness, 5e4);

  // The stiffness the drifts were found with, and T1 of that building.
  EXPECT_NEAR(r.model.stiffness[0], 1e5 + first.stiffness, 1e-6 * 5e4);
  EXPECT_EQ(r.model.stiffness[1], 1e5);
  EXPECT_EQ(r.model.stiffness[2], 1e5 + 5e4);
  EXPECT_EQ(r.period, r.model.period[0]);
  EXPECT_LT(r.period, model.period[0]);
  for (int i = 0; i < 3; ++i) {
    const double drift = r.forces.stories[i].drift;
    EXPECT_NEAR(drift, r.forces.stories[i].shear / r.model.stiffness[i], 1e-5 * drift);
  }
  EXPECT_LT(r.iterations, 20);

  // The ratio from the reported energies, as 12.3.4-1 writes it.
  double dissipated = 0.0;
  for (const DamperWork& d : r.dampers) dissipated += d.energy;
  EXPECT_NEAR(r.addedDamping, dissipated / (4.0 * kPi * r.strainEnergy), 1e-6);
  double ws = 0.0;
  for (const ElfStory& s : r.forces.stories) ws += 0.5 * s.force * s.displacement;
  EXPECT_EQ(r.strainEnergy, ws);
}

TEST(AddedDamping, SpectrumWithDamping) {
  // The same curve as a text giving that damping, bit for bit.
  const Spectrum base = ParseSpectrum("gb50011:intensity=7,site=III,group=2,level=rare");
  const Spectrum damped = SpectrumWithDamping(base, 0.15);
  const Spectrum parsed = ParseSpectrum("gb50011:intensity=7,site=III,group=2,level=rare,damping=0.15");
  EXPECT_EQ(damped.damping, 0.15);
  EXPECT_EQ(damped.gamma, parsed.gamma);
  EXPECT_EQ(damped.eta1, parsed.eta1);
  EXPECT_EQ(damped.eta2, parsed.eta2);
  EXPECT_EQ(damped.tg, parsed.tg);
  EXPECT_EQ(damped.alphaMax, parsed.alphaMax);
  for (double t : {0.05, 0.5, 2.0, 5.5}) EXPECT_EQ(damped.Sa(t), parsed.Sa(t));
  EXPECT_EQ(damped.text, base.text);

  EXPECT_THROW(SpectrumWithDamping(ParseSpectrum("ec8:ag=0.25,ground=B"), 0.1), Error);
  EXPECT_THROW(SpectrumWithDamping(base, 1.0), Error);
  EXPECT_THROW(SpectrumWithDamping(base, -0.01), Error);
}

TEST(AddedDamping, Refusals) {
  const ModalModel model = ThreeStories();
  const Spectrum gb = ParseSpectrum(kGb8);
  Devices none;
  none.stories.resize(3);
  EXPECT_THROW(AnalyseAddedDamping(model, kHeights, none, gb, {}), Error);
  EXPECT_THROW(
      AnalyseAddedDamping(model, kHeights, ViscousEverywhere(1000.0), ParseSpectrum("asce7:sds=1,sd1=0.6,tl=8"), {}),
      Error);
  EXPECT_THROW(AnalyseAddedDamping(model, {3.0, 3.0}, ViscousEverywhere(1000.0), gb, {}), Error);
  Devices two = ViscousEverywhere(1000.0);
  two.stories.resize(2);
  EXPECT_THROW(AnalyseAddedDamping(model, kHeights, two, gb, {}), Error);
}

}  // namespace
}  // namespace kelvora
