#include "response/response_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "analysis/calculation.h"
#include "response/story_properties.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::ErrorOf;
using testing::RecordingBox;

struct Building {
  std::vector<double> mass;
  std::vector<double> stiff;
  ModalModel model;
  ParticipationTable participation;
};

Building Calculated(std::vector<double> mass, std::vector<double> stiff) {
  Building b{std::move(mass), std::move(stiff), {}, {}};
  const int n = static_cast<int>(b.mass.size());
  ModalData data;
  RecordingBox box;
  RunCalculation(
      data, n,
      [&](int column, int row) {
        const double v = (column == 1 ? b.mass : b.stiff)[static_cast<std::size_t>(row - 1)];
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", v);
        return std::string(text);
      },
      ".", box);
  b.model = MakeModalModel(data, n);
  b.participation = ComputeParticipation(b.model);
  return b;
}

Building Random(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> massOf(100.0, 900.0);
  std::uniform_real_distribution<double> stiffOf(1.0e5, 2.0e6);
  std::vector<double> mass, stiff;
  for (int i = 0; i < n; ++i) {
    mass.push_back(massOf(rng));
    stiff.push_back(stiffOf(rng));
  }
  return Calculated(mass, stiff);
}

const Spectrum& Gb8() {
  static const Spectrum spectrum = ParseSpectrum("gb50011:intensity=8,site=II,group=1");
  return spectrum;
}

// For one mode the base shear is M*·A, and the story shears are k_i times
// the story drifts (the static equilibrium of the modal displacements).
TEST(ResponseSpectrum, SingleModeEquilibrium) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const Building b = Random(9, seed);
    for (Combination combination : {Combination::Cqc, Combination::Srss}) {
      ResponseOptions options;
      options.modes = 1;
      options.combination = combination;
      const auto r = AnalyseResponseSpectrum(b.model, b.participation, Gb8(), options);
      const double a = Gb8().Sa(b.model.period[0]) * options.g;
      EXPECT_NEAR(r.baseShear, b.participation.modes[0].effectiveMass * a, 1e-9 * r.baseShear);
      EXPECT_EQ(r.modes[0].baseShear, r.baseShear);
      for (const StoryResponse& s : r.stories) {
        const double k = b.stiff[static_cast<std::size_t>(s.story - 1)];
        EXPECT_NEAR(s.shear, k * s.drift, 1e-7 * s.shear) << seed << " story " << s.story;
      }
    }
  }
}

// Every mode on its own: with SRSS, the squares of N modes less those of
// N − 1 are mode N's; its base shear is M*_N A_N and its shears k_i d_i.
TEST(ResponseSpectrum, EachModeIsInEquilibrium) {
  const Building b = Random(6, 7);
  ResponseOptions options;
  options.combination = Combination::Srss;
  std::vector<ResponseSpectrumResult> upTo;
  for (int n = 1; n <= 6; ++n) {
    options.modes = n;
    upTo.push_back(AnalyseResponseSpectrum(b.model, b.participation, Gb8(), options));
  }
  for (std::size_t k = 1; k < upTo.size(); ++k) {
    const auto& mode = upTo[k].modes[k];
    EXPECT_NEAR(mode.baseShear, b.participation.modes[k].effectiveMass * mode.acceleration, 1e-9 * mode.baseShear);
    for (std::size_t i = 0; i < 6; ++i) {
      const double v2 = upTo[k].stories[i].shear * upTo[k].stories[i].shear -
                        upTo[k - 1].stories[i].shear * upTo[k - 1].stories[i].shear;
      const double d2 = upTo[k].stories[i].drift * upTo[k].stories[i].drift -
                        upTo[k - 1].stories[i].drift * upTo[k - 1].stories[i].drift;
      EXPECT_NEAR(std::sqrt(std::max(v2, 0.0)), b.stiff[i] * std::sqrt(std::max(d2, 0.0)),
                  1e-5 * upTo[k].stories[i].shear);
    }
  }
}

TEST(ResponseSpectrum, CorrelationCoefficient) {
  // ρ(1) = 1, symmetric in the two frequencies, between 0 and 1, and for
  // ζ = 0.05 and r = 0.9 about 0.473 (Chopra, Dynamics of Structures, fig. 13.7.9).
  EXPECT_EQ(CqcCorrelation(0.05, 3.0, 3.0), 1.0);
  EXPECT_NEAR(CqcCorrelation(0.05, 10.0, 9.0), 0.473, 1e-3);
  for (double r : {0.1, 0.5, 0.8, 0.95, 0.999}) {
    for (double zeta : {0.02, 0.05, 0.2}) {
      const double rho = CqcCorrelation(zeta, 5.0, 5.0 * r);
      EXPECT_EQ(rho, CqcCorrelation(zeta, 5.0 * r, 5.0));
      EXPECT_GT(rho, 0.0);
      EXPECT_LE(rho, 1.0);
    }
  }
  // It falls as the frequencies separate and as damping falls.
  EXPECT_LT(CqcCorrelation(0.05, 1.0, 3.0), CqcCorrelation(0.05, 1.0, 1.5));
  EXPECT_LT(CqcCorrelation(0.02, 1.0, 1.5), CqcCorrelation(0.05, 1.0, 1.5));
}

// CQC tends to SRSS as the periods separate; with modal values of one sign
// CQC is at least SRSS, and it is symmetric in the order of the modes.
TEST(ResponseSpectrum, CqcAgainstSrss) {
  const double values[] = {3.0, 2.0, 1.0};
  double previousGap = std::numeric_limits<double>::infinity();
  for (double spread : {1.2, 2.0, 5.0, 20.0, 100.0}) {
    const std::vector<double> omega{1.0, spread, spread * spread};
    const auto rho = CqcMatrix(omega, 3, 0.05);
    const double cqc = CombineCqc(values, 3, rho);
    const double srss = CombineSrss(values, 3);
    EXPECT_GE(cqc, srss);
    EXPECT_LT(cqc - srss, previousGap);
    previousGap = cqc - srss;
    const double reversed[] = {1.0, 2.0, 3.0};
    const std::vector<double> omegaReversed{spread * spread, spread, 1.0};
    EXPECT_NEAR(CombineCqc(reversed, 3, CqcMatrix(omegaReversed, 3, 0.05)), cqc, 1e-12 * cqc);
  }
  EXPECT_LT(previousGap, 1e-3);

  // On a building whose periods are far apart, CQC and SRSS agree closely.
  const Building apart = Calculated({1.0, 1.0, 1.0}, {1.0e6, 1.0e3, 1.0});
  ResponseOptions options;
  const double cqc = AnalyseResponseSpectrum(apart.model, apart.participation, Gb8(), options).baseShear;
  options.combination = Combination::Srss;
  const double srss = AnalyseResponseSpectrum(apart.model, apart.participation, Gb8(), options).baseShear;
  EXPECT_NEAR(cqc, srss, 1e-3 * srss);
}

// With R, Ie and Cd the forces are those of the elastic analysis times Ie/R
// and the displacements times Cd/R; the EN 1998-1 design displacements are q
// times those of the design spectrum.
TEST(ResponseSpectrum, ReductionAndAmplification) {
  const Building b = Random(8, 11);
  const ResponseOptions options;
  const auto elastic =
      AnalyseResponseSpectrum(b.model, b.participation, ParseSpectrum("asce7:sds=1,sd1=0.6,tl=8"), options);
  const auto reduced = AnalyseResponseSpectrum(b.model, b.participation,
                                               ParseSpectrum("asce7:sds=1,sd1=0.6,tl=8,r=8,ie=1.5,cd=5.5"), options);
  EXPECT_NEAR(reduced.baseShear, elastic.baseShear * 1.5 / 8.0, 1e-12 * elastic.baseShear);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(reduced.stories[i].displacement, elastic.stories[i].displacement * 5.5 / 8.0,
                1e-12 * elastic.stories[i].displacement);
    EXPECT_NEAR(reduced.stories[i].drift, elastic.stories[i].drift * 5.5 / 8.0, 1e-12 * elastic.stories[i].drift);
  }
  EXPECT_EQ(reduced.modes[0].sa, elastic.modes[0].sa);

  const Spectrum design = ParseSpectrum("ec8:ag=0.3,ground=B,q=4");
  const auto ec8 = AnalyseResponseSpectrum(b.model, b.participation, design, options);
  const auto k0 = ec8.modes[0];
  // Top floor, one mode: q Γ φ A / ω² with φ_top from the stored shape.
  ResponseOptions one;
  one.modes = 1;
  const auto first = AnalyseResponseSpectrum(b.model, b.participation, design, one);
  const double expected = 4.0 * b.participation.modes[0].factor * b.model.Shape(0, 7) * k0.acceleration /
                          (b.model.omega[0] * b.model.omega[0]);
  EXPECT_NEAR(first.stories[7].displacement, std::fabs(expected), 1e-12 * std::fabs(expected));
}

// Modes beyond 6 s are marked and take the 6 s value; the minimum shear check
// names exactly the stories below λ, λ from table 5.2.5.
TEST(ResponseSpectrum, LongPeriodsAndTheMinimumShear) {
  // Two unit stories: T1 = 10.166 s, T2 = 3.883 s.
  const Building b = Calculated({1.0, 1.0}, {1.0, 1.0});
  const Spectrum gb = ParseSpectrum("gb50011:intensity=7,site=II,group=1");
  const auto r = AnalyseResponseSpectrum(b.model, b.participation, gb, ResponseOptions{});
  EXPECT_EQ(r.modesBeyondCurve, std::vector<int>{1});
  EXPECT_TRUE(r.modes[0].beyondCurve);
  EXPECT_FALSE(r.modes[1].beyondCurve);
  EXPECT_EQ(r.modes[0].sa, gb.Sa(6.0));
  ASSERT_TRUE(r.minimumShear.has_value());
  EXPECT_EQ(r.minimumShear->lambda, 0.012);
  std::vector<int> below;
  for (const StoryResponse& s : r.stories) {
    EXPECT_DOUBLE_EQ(s.shearRatio, s.shear / s.weightAbove);
    if (s.shearRatio < 0.012) below.push_back(s.story);
  }
  EXPECT_FALSE(below.empty());
  EXPECT_EQ(r.minimumShear->storiesShort, below);

  // Intensity 6 is checked too, with its own λ (T1 > 5 s: 0.006).
  const auto six = AnalyseResponseSpectrum(b.model, b.participation,
                                           ParseSpectrum("gb50011:intensity=6,site=II,group=1"), ResponseOptions{});
  ASSERT_TRUE(six.minimumShear.has_value());
  EXPECT_EQ(six.minimumShear->lambda, 0.006);

  // No check for rare earthquakes or a curve given by αmax and Tg.
  for (const char* text :
       {"gb50011:intensity=7,site=II,group=1,level=rare", "gb50011:intensity=6,site=II,group=1,level=rare",
        "gb50011:alpha_max=0.08,tg=0.35", "asce7:sds=1,sd1=0.6,tl=8"}) {
    EXPECT_FALSE(AnalyseResponseSpectrum(b.model, b.participation, ParseSpectrum(text), ResponseOptions{})
                     .minimumShear.has_value())
        << text;
  }
}

TEST(ResponseSpectrum, MinimumShearTable) {
  struct Case {
    double intensity;
    double period;
    double lambda;
  };
  const Case cases[] = {{7.0, 1.0, 0.016}, {7.5, 3.5, 0.024}, {8.0, 2.0, 0.032},  {8.5, 0.5, 0.048},
                        {9.0, 3.0, 0.064}, {7.0, 5.0, 0.012}, {7.5, 6.0, 0.018},  {8.0, 7.0, 0.024},
                        {8.5, 5.5, 0.036}, {9.0, 9.0, 0.048}, {8.0, 4.25, 0.028}, {7.0, 4.0, 0.016 - 0.004 / 3.0},
                        {6.0, 1.0, 0.008}, {6.0, 3.5, 0.008}, {6.0, 5.0, 0.006},  {6.0, 8.0, 0.006},
                        {6.0, 4.25, 0.007}};
  for (const Case& c : cases) {
    EXPECT_NEAR(MinimumShearRatio(c.intensity, c.period), c.lambda, 1e-15) << c.intensity << " " << c.period;
  }
  EXPECT_EQ(ErrorOf([] { MinimumShearRatio(5.0, 1.0); }), "There is no minimum shear ratio for intensity 5.000000");
}

// With heights, one mode's moments are the statics of its forces: the moment
// at a story's foot is the forces above times their lever arms about it, and
// the top story's is its shear times its height. Combined over all modes the
// moment at the base is at most the sum of the modal moments' magnitudes.
TEST(ResponseSpectrum, OverturningMomentsAndDriftRatios) {
  const Building b = Random(7, 11);
  const std::vector<double> heights = {4.5, 3.3, 3.3, 3.0, 3.6, 3.3, 2.9};
  const std::vector<double> elevation = Elevations(heights);
  ResponseOptions options;
  options.modes = 1;
  options.heights = heights;
  const auto one = AnalyseResponseSpectrum(b.model, b.participation, Gb8(), options);
  for (std::size_t i = 0; i < 7; ++i) {
    const double foot = i == 0 ? 0.0 : elevation[i - 1];
    double expected = 0.0;
    for (std::size_t j = i; j < 7; ++j) expected += one.stories[j].force * (elevation[j] - foot);
    ASSERT_TRUE(one.stories[i].overturningMoment.has_value());
    EXPECT_NEAR(*one.stories[i].overturningMoment, expected, 1e-12 * expected) << "story " << i + 1;
    EXPECT_EQ(*one.stories[i].driftRatio, one.stories[i].drift / heights[i]);
  }
  EXPECT_NEAR(*one.stories.back().overturningMoment, one.stories.back().shear * heights.back(),
              1e-12 * one.stories.back().shear * heights.back());

  options.modes = 0;
  const auto all = AnalyseResponseSpectrum(b.model, b.participation, Gb8(), options);
  double bound = 0.0;
  for (int k = 1; k <= 7; ++k) {
    options.modes = k;
    const auto upTo = AnalyseResponseSpectrum(b.model, b.participation, Gb8(), options);
    EXPECT_GE(*upTo.stories[0].overturningMoment, *one.stories[0].overturningMoment * (1.0 - 1e-12));
    bound = std::max(bound, *upTo.stories[0].overturningMoment);
  }
  EXPECT_LE(*all.stories[0].overturningMoment, bound * (1.0 + 1e-12));

  options.heights.clear();
  const auto none = AnalyseResponseSpectrum(b.model, b.participation, Gb8(), options);
  EXPECT_FALSE(none.stories[0].overturningMoment.has_value());
  EXPECT_FALSE(none.stories[0].driftRatio.has_value());
  EXPECT_EQ(none.stories[3].shear, all.stories[3].shear);

  options.heights = {3.0, 3.0};
  EXPECT_EQ(ErrorOf([&] { AnalyseResponseSpectrum(b.model, b.participation, Gb8(), options); }),
            "Story heights: 2 given for 7 stories");
  options.heights = {3.0, 3.0, 3.0, 0.0, 3.0, 3.0, 3.0};
  EXPECT_EQ(ErrorOf([&] { AnalyseResponseSpectrum(b.model, b.participation, Gb8(), options); }),
            "A story height is not a positive number");
}

TEST(ResponseSpectrum, Refusals) {
  const Building b = Random(4, 5);
  struct Case {
    ResponseOptions options;
    const char* spectrum;
    std::string message;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {{Combination::Cqc, 0, 0.0, {}}, "gb50011:alpha_max=0.08,tg=0.4", "g must be a positive number"},
      {{Combination::Cqc, 0, -9.8, {}}, "gb50011:alpha_max=0.08,tg=0.4", "g must be a positive number"},
      {{Combination::Cqc, 0, nan, {}}, "gb50011:alpha_max=0.08,tg=0.4", "g must be a positive number"},
      {{Combination::Cqc, 5, 9.8, {}}, "gb50011:alpha_max=0.08,tg=0.4", "The number of modes 5 is outside 1 to 4"},
      {{Combination::Srss, -1, 9.8, {}}, "gb50011:alpha_max=0.08,tg=0.4", "The number of modes -1 is outside 1 to 4"},
      {{Combination::Cqc, 0, 1e307, {}},
       "gb50011:alpha_max=100,tg=0.4",
       "The modal acceleration of mode 1 is not a finite number; check the spectrum and g"},
      {{Combination::Cqc, 0, 1e300, {}},
       "gb50011:alpha_max=100,tg=0.4",
       "The combined floor force of story 4 is not a finite number; check the spectrum and g"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { AnalyseResponseSpectrum(b.model, b.participation, ParseSpectrum(c.spectrum), c.options); }),
              c.message);
  }
}

}  // namespace
}  // namespace kelvora
