#include "response/equivalent_lateral_force.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::ErrorOf;

constexpr double kG = 9.80665;

// A building given by floor weights (kN) and story stiffnesses; only the
// masses, the stiffnesses and the fundamental period reach the method.
ModalModel Building(const std::vector<double>& weights, const std::vector<double>& stiffness, double period = 1.0) {
  ModalModel model;
  model.stories = static_cast<int>(weights.size());
  for (double w : weights) model.mass.push_back(w / kG);
  model.stiffness = stiffness;
  model.period.assign(weights.size(), period);
  model.omega.assign(weights.size(), 2.0 * M_PI / period);
  model.shape.assign(weights.size() * weights.size(), 1.0);
  return model;
}

ElfResult Elf(const ModalModel& model, const std::vector<double>& heights, const std::string& spectrum, double period) {
  ElfOptions options;
  options.period = period;
  return AnalyseEquivalentLateralForce(model, heights, ParseSpectrum(spectrum), options);
}

// Three-story frame with rigid beams: G = 2700, 2700, 1800 kN, intensity 7,
// group 2, Tg = 0.30 s, T1 = 0.4665 s ("例题：三层框架结构，假定横梁刚度无穷大",
// m.docduoduo.com/p-5896422.html): G_eq = 6120 kN, α1 = (0.30/0.4665)^0.9 ×
// 0.08 ≈ 0.0538, δn = 0.08 × 0.4665 + 0.07 = 0.1073 since T1 > 1.4·Tg =
// 0.42 s. The source's story heights are not legible; with 4 m stories the
// shares G_i·H_i are 1 : 2 : 2 of 5 on paper.
TEST(EquivalentLateralForce, GbThreeStoryFrameWithTopForce) {
  const ModalModel model = Building({2700.0, 2700.0, 1800.0}, {1.0e5, 1.0e5, 1.0e5});
  const ElfResult r = Elf(model, {4.0, 4.0, 4.0}, "gb50011:intensity=7,site=I1,group=2", 0.4665);
  EXPECT_NEAR(r.totalWeight, 7200.0, 1e-9);
  EXPECT_NEAR(r.coefficient, 0.0538, 5e-5);
  EXPECT_NEAR(r.deltaN, 0.10732, 1e-12);
  EXPECT_NEAR(r.baseShear, r.coefficient * 6120.0, 1e-9);
  EXPECT_NEAR(r.topForce, 0.10732 * r.baseShear, 1e-9);
  const double rest = r.baseShear * (1.0 - 0.10732);
  EXPECT_NEAR(r.stories[0].force, rest / 5.0, 1e-9);
  EXPECT_NEAR(r.stories[1].force, 2.0 * rest / 5.0, 1e-9);
  EXPECT_NEAR(r.stories[2].force, 2.0 * rest / 5.0 + r.topForce, 1e-9);
  // Elastic drifts: shear over stiffness.
  EXPECT_NEAR(r.stories[0].drift, r.baseShear / 1.0e5, 1e-15);
  EXPECT_NEAR(r.stories[0].driftRatio, r.baseShear / 1.0e5 / 4.0, 1e-15);
  EXPECT_NEAR(r.stories[2].displacement, (r.stories[0].shear + r.stories[1].shear + r.stories[2].shear) / 1.0e5, 1e-15);
  EXPECT_EQ(r.displacementFactor, 1.0);
}

// The α1 of a five-story design (GB 50011 5.2.1 worked in "底部剪力法"
// course notes, download.cucdc.com): Tg = 0.35 s, αmax = 0.16, T1 = 0.547 s
// gives α1 = (0.35/0.547)^0.9 × 0.16 = 0.107.
TEST(EquivalentLateralForce, GbCoefficientOnTheCurve) {
  const ModalModel model = Building({1000.0, 1000.0, 1000.0, 1000.0, 1000.0}, {1e6, 1e6, 1e6, 1e6, 1e6});
  const ElfResult r = Elf(model, {3.0, 3.0, 3.0, 3.0, 3.0}, "gb50011:intensity=8,site=II,group=1", 0.547);
  EXPECT_NEAR(r.coefficient, 0.107, 5e-4);
  EXPECT_NEAR(r.baseShear, r.coefficient * 0.85 * 5000.0, 1e-9);
}

// Table 5.2.1 by the Tg of the curve: the rare level's Tg (+0.05 s) moves a
// site across the 0.35 s and 0.55 s bounds; T1 below 1.4·Tg adds nothing.
TEST(EquivalentLateralForce, GbTopCoefficientByCharacteristicPeriod) {
  struct Case {
    const char* spectrum;
    double period;
    double deltaN;
  };
  const Case cases[] = {
      {"gb50011:alpha_max=0.16,tg=0.35", 1.0, 0.15},
      {"gb50011:alpha_max=0.16,tg=0.35", 0.48, 0.0},
      {"gb50011:alpha_max=0.16,tg=0.40", 1.0, 0.09},
      {"gb50011:alpha_max=0.16,tg=0.55", 1.0, 0.09},
      {"gb50011:alpha_max=0.16,tg=0.65", 1.0, 0.06},
      {"gb50011:alpha_max=0.16,tg=0.65", 0.9, 0.0},
      {"gb50011:intensity=8,site=II,group=1", 1.0, 0.15},
      {"gb50011:intensity=8,site=II,group=1,level=rare", 1.0, 0.09},
      {"gb50011:intensity=7,site=I1,group=2,level=rare", 1.0, 0.15},
      {"gb50011:intensity=7,site=III,group=2,level=rare", 1.0, 0.06},
  };
  const ModalModel model = Building({1000.0, 1000.0, 1000.0}, {1e6, 1e6, 1e6});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spectrum) + " T=" + std::to_string(c.period));
    const ElfResult r = Elf(model, {3.0, 3.0, 3.0}, c.spectrum, c.period);
    EXPECT_NEAR(r.deltaN, c.deltaN, 1e-12);
    EXPECT_NEAR(r.stories[2].force - r.topForce, r.stories[1].force * 9.0 / 6.0, 1e-9);
  }
}

// ASCE 7 12.8.1.1, each bound made to govern, worked by hand on a building
// of three 100 kN floors (W = 300 kN); S_DS = 1.0, S_D1 = 0.6, T_L = 4 s.
TEST(EquivalentLateralForce, AsceResponseCoefficientBounds) {
  struct Case {
    const char* clause;
    const char* spectrum;
    double period;
    double cs;
  };
  const Case cases[] = {
      // 12.8-2: 1.0/8 = 0.125 below 0.6/(0.5·8) = 0.15.
      {"12.8-2", "asce7:sds=1.0,sd1=0.6,tl=4,r=8,ie=1,cd=5.5", 0.5, 0.125},
      // 12.8-3: 0.6/(1.5·8) = 0.05.
      {"12.8-3", "asce7:sds=1.0,sd1=0.6,tl=4,r=8,ie=1,cd=5.5", 1.5, 0.05},
      // 12.8-4 beyond T_L, R = 1: 0.6·4/5² = 0.096.
      {"12.8-4", "asce7:sds=1.0,sd1=0.6,tl=4,r=1,ie=1,cd=1", 5.0, 0.096},
      // 12.8-5: 0.6·4/(25·8) = 0.012 lifted to 0.044·1.0·1.
      {"12.8-5", "asce7:sds=1.0,sd1=0.6,tl=4,r=8,ie=1,cd=5.5", 5.0, 0.044},
      // 12.8-5 with I_e = 1.5: 0.044·1.0·1.5 = 0.066.
      {"12.8-5 Ie", "asce7:sds=1.0,sd1=0.6,tl=4,r=8,ie=1.5,cd=5.5", 5.0, 0.066},
      // 12.8-5's floor of 0.01: 0.044·0.2 = 0.0088.
      {"0.01", "asce7:sds=0.2,sd1=0.1,tl=4,r=8,ie=1,cd=5.5", 3.0, 0.01},
      // 12.8-6 with S1 = 0.75: 0.5·0.75/8 = 0.046875.
      {"12.8-6", "asce7:sds=1.0,sd1=0.6,tl=4,r=8,ie=1,cd=5.5,s1=0.75", 5.0, 0.046875},
      // S1 below 0.6 leaves 12.8-6 out.
      {"12.8-6 off", "asce7:sds=1.0,sd1=0.6,tl=4,r=8,ie=1,cd=5.5,s1=0.59", 5.0, 0.044},
      // Without R, I_e: both 1.
      {"elastic", "asce7:sds=1.0,sd1=0.6,tl=4", 0.3, 1.0},
  };
  const ModalModel model = Building({100.0, 100.0, 100.0}, {1e5, 1e5, 1e5});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clause);
    const ElfResult r = Elf(model, {3.0, 3.0, 3.0}, c.spectrum, c.period);
    EXPECT_NEAR(r.coefficient, c.cs, 1e-12);
    EXPECT_NEAR(r.baseShear, c.cs * 300.0, 1e-9);
  }
}

// ASCE 7 12.8.3 on three equal floors at 3, 6 and 9 m: k = 1 gives shares
// 1 : 2 : 3, k = 2 gives 1 : 4 : 9, k = 1.5 gives 1 : 2^1.5 : 3^1.5.
// Displacements follow 12.8-15, C_d·δ_xe/I_e.
TEST(EquivalentLateralForce, AsceVerticalDistributionExponent) {
  struct Case {
    double period;
    double k;
    double shares[3];
  };
  const Case cases[] = {
      {0.4, 1.0, {1.0, 2.0, 3.0}},
      {0.5, 1.0, {1.0, 2.0, 3.0}},
      {1.5, 1.5, {1.0, 2.8284271247461903, 5.196152422706632}},
      {2.5, 2.0, {1.0, 4.0, 9.0}},
      {3.5, 2.0, {1.0, 4.0, 9.0}},
  };
  const ModalModel model = Building({100.0, 100.0, 100.0}, {1e5, 1e5, 1e5});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    const ElfResult r = Elf(model, {3.0, 3.0, 3.0}, "asce7:sds=1.0,sd1=0.6,tl=4,r=8,ie=1.25,cd=5.5", c.period);
    EXPECT_NEAR(r.exponent, c.k, 1e-12);
    const double sum = c.shares[0] + c.shares[1] + c.shares[2];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.stories[i].force, r.baseShear * c.shares[i] / sum, 1e-9);
    EXPECT_NEAR(r.displacementFactor, 5.5 / 1.25, 1e-15);
    EXPECT_NEAR(r.stories[0].drift, r.baseShear / 1e5 * 5.5 / 1.25, 1e-15);
  }
}

// EN 1998-1 4.3.3.2.2 by hand: ground B (S = 1.2, T_C = 0.5 s), a_g = 0.25,
// q = 4, so S_d = 0.25·1.2·2.5/4 = 0.1875 on the plateau and 0.1875·0.5/T
// beyond. λ = 0.85 needs T1 ≤ 2·T_C = 1 s and more than two stories.
TEST(EquivalentLateralForce, Ec8CorrectionFactorBothWays) {
  struct Case {
    int stories;
    double period;
    double sd;
    double lambda;
  };
  const Case cases[] = {
      {3, 0.5, 0.1875, 0.85},
      {3, 1.0, 0.09375, 0.85},
      {3, 1.25, 0.075, 1.0},
      {2, 0.5, 0.1875, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stories) + " stories, T=" + std::to_string(c.period));
    const auto n = static_cast<std::size_t>(c.stories);
    const ModalModel model = Building(std::vector<double>(n, 200.0), std::vector<double>(n, 1e5));
    const ElfResult r = Elf(model, std::vector<double>(n, 3.0), "ec8:ag=0.25,ground=B,q=4", c.period);
    EXPECT_NEAR(r.coefficient, c.sd, 1e-12);
    EXPECT_EQ(r.lambda, c.lambda);
    EXPECT_NEAR(r.baseShear, c.sd * 200.0 * c.stories * c.lambda, 1e-9);
    // Equal masses: forces in proportion to the elevation.
    EXPECT_NEAR(r.stories[n - 1].force / r.stories[0].force, static_cast<double>(n), 1e-12);
    EXPECT_EQ(r.displacementFactor, 4.0);
  }
  // The elastic spectrum keeps displacements as they are.
  const ModalModel model = Building({200.0, 200.0, 200.0}, {1e5, 1e5, 1e5});
  EXPECT_EQ(Elf(model, {3.0, 3.0, 3.0}, "ec8:ag=0.25,ground=B", 0.5).displacementFactor, 1.0);
}

// Whatever the code, building and period: the forces sum to the base shear,
// the shears to the forces above, the base overturning moment is ΣF_i·H_i and
// each story's moment is the one above plus its shear times its height.
TEST(EquivalentLateralForce, StaticsHoldForEveryCode) {
  std::mt19937 rng(14);
  std::uniform_real_distribution<double> weightOf(500.0, 9000.0);
  std::uniform_real_distribution<double> stiffOf(1e5, 2e6);
  std::uniform_real_distribution<double> heightOf(2.8, 6.0);
  std::uniform_real_distribution<double> periodOf(0.05, 6.5);
  const char* spectra[] = {"gb50011:intensity=8,site=III,group=2", "gb50011:intensity=9,site=IV,group=3,level=rare",
                           "asce7:sds=1.1,sd1=0.5,tl=6,r=6,ie=1.25,cd=5,s1=0.7", "ec8:ag=0.3,ground=C,q=3.9",
                           "ec8:ag=0.2,ground=D,type=2"};
  for (int trial = 0; trial < 40; ++trial) {
    const int n = 2 + trial % 11;
    std::vector<double> weights, stiffness, heights;
    for (int i = 0; i < n; ++i) {
      weights.push_back(weightOf(rng));
      stiffness.push_back(stiffOf(rng));
      heights.push_back(heightOf(rng));
    }
    const char* spectrum = spectra[trial % 5];
    SCOPED_TRACE(std::string(spectrum) + ", " + std::to_string(n) + " stories");
    const ElfResult r = Elf(Building(weights, stiffness), heights, spectrum, periodOf(rng));
    const double tolerance = 1e-12 * r.baseShear * 100.0;
    double forces = 0.0;
    double momentAtBase = 0.0;
    for (const ElfStory& s : r.stories) {
      EXPECT_GT(s.force, 0.0);
      forces += s.force;
      momentAtBase += s.force * s.elevation;
    }
    EXPECT_NEAR(forces, r.baseShear, tolerance);
    EXPECT_NEAR(r.stories[0].shear, r.baseShear, tolerance);
    EXPECT_NEAR(r.stories[0].overturningMoment, momentAtBase, tolerance * 100.0);
    for (int i = 0; i < n; ++i) {
      const ElfStory& s = r.stories[static_cast<std::size_t>(i)];
      const double shearAbove = i + 1 < n ? r.stories[static_cast<std::size_t>(i) + 1].shear : 0.0;
      const double momentAbove = i + 1 < n ? r.stories[static_cast<std::size_t>(i) + 1].overturningMoment : 0.0;
      EXPECT_NEAR(s.shear, shearAbove + s.force, tolerance);
      EXPECT_GT(s.shear, shearAbove);
      EXPECT_NEAR(s.overturningMoment, momentAbove + s.shear * s.height, tolerance * 100.0);
      EXPECT_NEAR(s.driftRatio * s.height, s.drift, 1e-14 * s.drift);
    }
  }
}

TEST(EquivalentLateralForce, TheFundamentalPeriodUnlessGiven) {
  const ModalModel model = Building({100.0, 100.0, 100.0}, {1e5, 1e5, 1e5}, 1.5);
  const Spectrum spectrum = ParseSpectrum("asce7:sds=1.0,sd1=0.6,tl=4");
  EXPECT_EQ(AnalyseEquivalentLateralForce(model, {3.0, 3.0, 3.0}, spectrum, {}).period, 1.5);
  ElfOptions options;
  options.period = 0.7;
  EXPECT_EQ(AnalyseEquivalentLateralForce(model, {3.0, 3.0, 3.0}, spectrum, options).period, 0.7);
}

TEST(EquivalentLateralForce, Refusals) {
  const ModalModel model = Building({100.0, 100.0, 100.0}, {1e5, 1e5, 1e5});
  const Spectrum gb = ParseSpectrum("gb50011:intensity=8,site=II,group=1");
  Spectrum table;
  table.code = SpectrumCode::Table;
  table.points = {{0.0, 0.2}, {4.0, 0.05}};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto run = [&](const Spectrum& spectrum, std::vector<double> heights, ElfOptions options) {
    return ErrorOf([&] { AnalyseEquivalentLateralForce(model, heights, spectrum, options); });
  };
  const std::vector<double> heights = {3.0, 3.0, 3.0};
  EXPECT_EQ(run(table, heights, {}),
            "The equivalent lateral force method needs a code's spectrum (gb50011, asce7 or ec8), not a table");
  for (double period : {0.0, -1.0, nan, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(run(gb, heights, {kG, period}),
              "The period for the equivalent lateral force method must be a positive number of seconds");
  }
  for (double g : {0.0, -9.8, nan}) {
    EXPECT_EQ(run(gb, heights, {g, std::nullopt}), "The acceleration of gravity g must be a positive number");
  }
  EXPECT_EQ(run(gb, {3.0, 3.0}, {}), "The equivalent lateral force method has 2 heights for 3 stories");
  EXPECT_EQ(run(gb, {3.0, 0.0, 3.0}, {}), "The height of story 2 must be a positive number");
  EXPECT_EQ(run(gb, {3.0, 3.0, nan}, {}), "The height of story 3 must be a positive number");
}

}  // namespace
}  // namespace kelvora
