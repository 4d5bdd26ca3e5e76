#include "response/design_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::ErrorOf;

constexpr double kG = 9.80665;

// A building given by floor weights (kN) and story stiffnesses (kN/m); the
// checks read the masses and stiffnesses only, and the response is given.
ModalModel Building(const std::vector<double>& weights, const std::vector<double>& stiffness) {
  ModalModel model;
  model.stories = static_cast<int>(weights.size());
  for (double w : weights) model.mass.push_back(w / kG);
  model.stiffness = stiffness;
  model.period.assign(weights.size(), 0.5);
  return model;
}

StoryProperties Heights(std::size_t n, double h) {
  StoryProperties properties = StoryProperties::None(static_cast<int>(n));
  for (auto& height : properties.height) height = h;
  return properties;
}

bool Ok(const CheckItem& item) { return item.verdict == Verdict::Pass; }

std::vector<CheckItem> Failing(const std::vector<CheckItem>& items) {
  std::vector<CheckItem> failing;
  for (const CheckItem& item : items) {
    if (item.fails()) failing.push_back(item);
  }
  return failing;
}

std::vector<CheckItem> Named(const std::vector<CheckItem>& items, const std::string& check) {
  std::vector<CheckItem> named;
  for (const CheckItem& item : items) {
    if (item.check == check) named.push_back(item);
  }
  return named;
}

// The checks on the building's own equivalent lateral forces.
std::vector<CheckItem> ChecksOnElf(const ModalModel& model, const StoryProperties& properties,
                                   const std::string& spectrumText, const CheckOptions& options = {}) {
  const Spectrum spectrum = ParseSpectrum(spectrumText);
  ElfOptions elf;
  elf.period = 0.5;
  const ElfResult result = AnalyseEquivalentLateralForce(model, properties.Heights("test"), spectrum, elf);
  return RunDesignChecks(model, properties, spectrum, ResponseOf(result), options);
}

const char* const kSpectra[] = {"gb50011:intensity=8,site=II,group=1", "asce7:sds=1.0,sd1=0.6,tl=4,r=8,ie=1,cd=5.5",
                                "ec8:ag=0.25,ground=B,q=4"};

TEST(DesignChecks, AUniformBuildingPassesEveryCheck) {
  const ModalModel model = Building(std::vector<double>(6, 1000.0), std::vector<double>(6, 1e6));
  StoryProperties properties = Heights(6, 3.0);
  for (auto& vy : properties.yieldShear) vy = 800.0;
  for (const char* spectrum : kSpectra) {
    SCOPED_TRACE(spectrum);
    const std::vector<CheckItem> items = ChecksOnElf(model, properties, spectrum);
    EXPECT_TRUE(Failing(items).empty());
    EXPECT_EQ(Named(items, "drift_limit").size(), 6u);
    EXPECT_EQ(Named(items, "soft_story").size(), 5u + 3u);  // every story below the top; three above for 1 to 3
    EXPECT_EQ(Named(items, "weak_story").size(), 5u);
    EXPECT_EQ(Named(items, "mass_irregularity").size(), 6u);
    EXPECT_EQ(Named(items, "stability").size(), 6u);
    EXPECT_TRUE(Named(items, "minimum_shear").empty());
    // In the order of the list, stories bottom up within each check.
    EXPECT_EQ(items.front().check, "drift_limit");
    EXPECT_EQ(items.back().check, "stability");
    EXPECT_EQ(items.back().story, 6);
  }
}

TEST(DesignChecks, ASoftFirstStoryIsFlaggedThereAndNowhereElse) {
  const ModalModel model = Building(std::vector<double>(6, 1000.0), {0.5e6, 1e6, 1e6, 1e6, 1e6, 1e6});
  for (const char* spectrum : kSpectra) {
    SCOPED_TRACE(spectrum);
    const std::vector<CheckItem> failing = Failing(ChecksOnElf(model, Heights(6, 3.0), spectrum));
    ASSERT_EQ(failing.size(), 2u);
    for (const CheckItem& item : failing) {
      EXPECT_EQ(item.check, "soft_story");
      EXPECT_EQ(item.story, 1);
      EXPECT_DOUBLE_EQ(item.value, 0.5);
    }
    EXPECT_EQ(failing[0].limit, 0.70);
    EXPECT_EQ(failing[1].limit, 0.80);
  }
}

// The two stiffness rules apart: the story above alone (70 %), the mean of
// the three above (80 %); exactly 70 % of the story above passes.
TEST(DesignChecks, SoftStoryRules) {
  struct Case {
    std::vector<double> stiffness;
    bool aboveOk;
    bool meanOk;
  };
  const Case cases[] = {
      {{0.69e6, 1e6, 0.5e6, 0.5e6}, false, true},
      {{0.9e6, 1.25e6, 1.25e6, 1.25e6}, true, false},
      {{0.7e6, 1e6, 0.7e6, 0.7e6}, true, true},
  };
  for (const Case& c : cases) {
    const ModalModel model = Building(std::vector<double>(4, 1000.0), c.stiffness);
    const std::vector<CheckItem> soft = Named(ChecksOnElf(model, Heights(4, 3.0), kSpectra[0]), "soft_story");
    ASSERT_EQ(soft.size(), 4u);
    EXPECT_EQ(soft[0].rule, "stiffness / story above");
    EXPECT_EQ(Ok(soft[0]), c.aboveOk) << soft[0].value;
    EXPECT_EQ(soft[1].rule, "stiffness / mean of three above");
    EXPECT_EQ(Ok(soft[1]), c.meanOk) << soft[1].value;
    EXPECT_EQ(soft[0].clause, "GB 50011 3.4.3");
  }
  const ModalModel model = Building(std::vector<double>(4, 1000.0), std::vector<double>(4, 1e6));
  EXPECT_EQ(Named(ChecksOnElf(model, Heights(4, 3.0), kSpectra[1]), "soft_story")[0].clause,
            "ASCE 7 table 12.3-2 type 1a");
}

// EN 1998-1 4.2.3.3 asks for regularity in elevation without numbers: its
// rows cite that clause and say whose limit they use; GB 50011 and ASCE 7
// rows use their own.
TEST(DesignChecks, RegularityRowsCiteTheSpectrumsCode) {
  const ModalModel model = Building(std::vector<double>(4, 1000.0), std::vector<double>(4, 1e6));
  StoryProperties properties = Heights(4, 3.0);
  for (auto& vy : properties.yieldShear) vy = 800.0;
  struct Case {
    const char* spectrum;
    const char* check;
    const char* clause;
    const char* limitFrom;
  };
  const Case cases[] = {
      {kSpectra[2], "soft_story", "EN 1998-1 4.2.3.3", "ASCE 7 table 12.3-2 type 1a"},
      {kSpectra[2], "weak_story", "EN 1998-1 4.2.3.3", "ASCE 7 table 12.3-2 type 5a"},
      {kSpectra[2], "mass_irregularity", "EN 1998-1 4.2.3.3", "ASCE 7 table 12.3-2 type 2"},
      {kSpectra[0], "weak_story", "GB 50011 3.4.3", ""},
      {kSpectra[1], "weak_story", "ASCE 7 table 12.3-2 type 5a", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spectrum) + " " + c.check);
    for (const CheckItem& item : Named(ChecksOnElf(model, properties, c.spectrum), c.check)) {
      EXPECT_EQ(item.clause, c.clause);
      EXPECT_EQ(item.limitFrom, c.limitFrom);
      EXPECT_EQ(CheckNote(item).empty(), std::string(c.limitFrom).empty()) << CheckNote(item);
    }
  }
}

TEST(DesignChecks, WeakStoryNeedsEveryYieldShear) {
  const ModalModel model = Building(std::vector<double>(3, 1000.0), std::vector<double>(3, 1e6));
  StoryProperties properties = Heights(3, 3.0);
  properties.yieldShear = {300.0, 400.0, 500.0};
  std::vector<CheckItem> weak = Named(ChecksOnElf(model, properties, kSpectra[0]), "weak_story");
  ASSERT_EQ(weak.size(), 2u);
  EXPECT_FALSE(Ok(weak[0]));  // 75 %
  EXPECT_TRUE(Ok(weak[1]));   // exactly 80 %
  EXPECT_DOUBLE_EQ(weak[1].value, 0.8);
  properties.yieldShear[2].reset();
  EXPECT_TRUE(Named(ChecksOnElf(model, properties, kSpectra[0]), "weak_story").empty());
}

// A floor over 150 % of a neighbour's mass; a roof lighter than the floor
// below is no irregularity, a heavier one is.
TEST(DesignChecks, MassIrregularityExceptsALightRoof) {
  struct Case {
    std::vector<double> weights;
    std::vector<int> failing;
  };
  const Case cases[] = {
      {{1000.0, 1600.0, 1000.0, 1000.0}, {2}}, {{1000.0, 1000.0, 1500.0, 1000.0}, {}},
      {{1000.0, 1000.0, 1000.0, 500.0}, {}},   {{1000.0, 1000.0, 1000.0, 1600.0}, {4}},
      {{1600.0, 1000.0, 1000.0, 1000.0}, {1}},
  };
  for (const Case& c : cases) {
    const ModalModel model = Building(c.weights, std::vector<double>(4, 1e6));
    std::vector<int> failing;
    for (const CheckItem& item : Failing(ChecksOnElf(model, Heights(4, 3.0), kSpectra[0]))) {
      EXPECT_EQ(item.check, "mass_irregularity");
      failing.push_back(*item.story);
    }
    EXPECT_EQ(failing, c.failing) << c.weights[0] << " " << c.weights[1] << " " << c.weights[2] << " " << c.weights[3];
  }
}

// θ = P·Δ/(V·h) on two 1000 kN floors with 3 m stories and a story 1 shear of
// 100 kN: P = 2000 kN, so θ = 2000·Δ/300. ASCE 7 takes the drift back to
// elastic (× I_e/C_d) and caps θ_max = 0.5/C_d at 0.25.
TEST(DesignChecks, StabilityCoefficientByCode) {
  struct Case {
    const char* spectrum;
    double drift;
    double theta;
    double limit;
    const char* clause;
  };
  const Case cases[] = {
      {"gb50011:intensity=8,site=II,group=1", 0.0135, 0.09, 0.10, "GB 50011 3.6.3"},
      {"gb50011:intensity=8,site=II,group=1", 0.03, 0.20, 0.10, "GB 50011 3.6.3"},
      {"ec8:ag=0.25,ground=B,q=4", 0.03, 0.20, 0.10, "EN 1998-1 4.4.2.2"},
      {"asce7:sds=1,sd1=0.6,tl=4,r=8,ie=1,cd=5", 0.06, 0.08, 0.10, "ASCE 7 12.8.7"},
      {"asce7:sds=1,sd1=0.6,tl=4,r=8,ie=1.5,cd=5", 0.075, 0.15, 0.10, "ASCE 7 12.8.7"},
      {"asce7:sds=1,sd1=0.6,tl=4", 0.036, 0.24, 0.25, "ASCE 7 12.8.7"},
      {"asce7:sds=1,sd1=0.6,tl=4", 0.039, 0.26, 0.25, "ASCE 7 12.8.7"},
  };
  const ModalModel model = Building({1000.0, 1000.0}, {1e6, 1e6});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spectrum) + " drift " + std::to_string(c.drift));
    CheckedResponse response;
    response.drift = {c.drift, 0.0};
    response.shear = {100.0, 50.0};
    const std::vector<CheckItem> stability =
        Named(RunDesignChecks(model, Heights(2, 3.0), ParseSpectrum(c.spectrum), response, {}), "stability");
    ASSERT_EQ(stability.size(), 2u);
    EXPECT_NEAR(stability[0].value, c.theta, 1e-12);
    EXPECT_EQ(stability[0].limit, c.limit);
    EXPECT_EQ(Ok(stability[0]), c.theta <= c.limit);
    EXPECT_EQ(stability[0].clause, std::string(c.clause));
    EXPECT_EQ(stability[1].value, 0.0);
  }
}

// The drift limit by code and option; EN 1998-1 checks d_r·ν/h with ν = 0.5.
TEST(DesignChecks, DriftLimitByCodeAndOption) {
  struct Case {
    const char* spectrum;
    CheckOptions options;
    double value;
    double limit;
    const char* clause;
  };
  auto with = [](auto set) {
    CheckOptions options;
    set(options);
    return options;
  };
  const char* gb = "gb50011:intensity=8,site=II,group=1";
  const char* asce = "asce7:sds=1,sd1=0.6,tl=4";
  const char* ec8 = "ec8:ag=0.25,ground=B,q=4";
  const Case cases[] = {
      {gb, {}, 0.002, 1.0 / 550.0, "GB 50011 5.5.1"},
      {gb, with([](CheckOptions& o) { o.structure = StructureType::FrameWall; }), 0.002, 1.0 / 800.0, "GB 50011 5.5.1"},
      {gb, with([](CheckOptions& o) { o.structure = StructureType::Wall; }), 0.002, 1.0 / 1000.0, "GB 50011 5.5.1"},
      {gb, with([](CheckOptions& o) { o.structure = StructureType::Steel; }), 0.002, 1.0 / 250.0, "GB 50011 5.5.1"},
      {asce, with([](CheckOptions& o) { o.riskCategory = RiskCategory::I; }), 0.002, 0.020, "ASCE 7 12.12.1"},
      {asce, {}, 0.002, 0.020, "ASCE 7 12.12.1"},
      {asce, with([](CheckOptions& o) { o.riskCategory = RiskCategory::III; }), 0.002, 0.015, "ASCE 7 12.12.1"},
      {asce, with([](CheckOptions& o) { o.riskCategory = RiskCategory::IV; }), 0.002, 0.010, "ASCE 7 12.12.1"},
      {ec8, {}, 0.001, 0.005, "EN 1998-1 4.4.3.2"},
      {ec8, with([](CheckOptions& o) { o.nonstructural = Nonstructural::Ductile; }), 0.001, 0.0075,
       "EN 1998-1 4.4.3.2"},
      {ec8, with([](CheckOptions& o) { o.nonstructural = Nonstructural::None; }), 0.001, 0.010, "EN 1998-1 4.4.3.2"},
      {gb, with([](CheckOptions& o) { o.driftLimit = 0.0019; }), 0.002, 0.0019, "GB 50011 5.5.1"},
  };
  const ModalModel model = Building({1000.0, 1000.0}, {1e6, 1e6});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spectrum) + " limit " + std::to_string(c.limit));
    CheckedResponse response;
    response.drift = {0.006, 0.003};  // 0.002 and 0.001 of the 3 m stories
    response.shear = {100.0, 50.0};
    const std::vector<CheckItem> drift =
        Named(RunDesignChecks(model, Heights(2, 3.0), ParseSpectrum(c.spectrum), response, c.options), "drift_limit");
    ASSERT_EQ(drift.size(), 2u);
    EXPECT_NEAR(drift[0].value, c.value, 1e-15);
    EXPECT_DOUBLE_EQ(drift[0].limit, c.limit);
    EXPECT_EQ(Ok(drift[0]), c.value <= c.limit);
    EXPECT_EQ(drift[0].clause, std::string(c.clause));
  }
}

// A table spectrum belongs to no code; its checks follow GB 50011.
TEST(DesignChecks, ATableSpectrumTakesGbLimits) {
  Spectrum table;
  table.code = SpectrumCode::Table;
  table.points = {{0.0, 0.2}};
  CheckedResponse response;
  response.drift = {0.006, 0.003};
  response.shear = {100.0, 50.0};
  const std::vector<CheckItem> items =
      RunDesignChecks(Building({1000.0, 1000.0}, {1e6, 1e6}), Heights(2, 3.0), table, response, {});
  EXPECT_EQ(items.front().clause, "GB 50011 5.5.1");
  EXPECT_DOUBLE_EQ(items.front().limit, 1.0 / 550.0);
}

// The response spectrum's minimum shear check joins the list, one item per
// story, with the shear-to-weight ratio as the value.
TEST(DesignChecks, MinimumShearFromTheResponseSpectrum) {
  CheckedResponse response;
  response.drift = {0.001, 0.001, 0.001};
  response.shear = {90.0, 70.0, 20.0};
  response.minimumShear = MinimumShearCheck{0.032, {3}};
  const std::vector<CheckItem> minimum =
      Named(RunDesignChecks(Building({1000.0, 1000.0, 1000.0}, {1e6, 1e6, 1e6}), Heights(3, 3.0),
                            ParseSpectrum(kSpectra[0]), response, {}),
            "minimum_shear");
  ASSERT_EQ(minimum.size(), 3u);
  EXPECT_NEAR(minimum[0].value, 90.0 / 3000.0, 1e-12);
  EXPECT_NEAR(minimum[2].value, 20.0 / 1000.0, 1e-12);
  EXPECT_EQ(minimum[0].limit, 0.032);
  EXPECT_EQ(minimum[0].clause, "GB 50011 5.2.5");
  EXPECT_TRUE(Ok(minimum[0]));
  EXPECT_TRUE(Ok(minimum[1]));
  EXPECT_FALSE(Ok(minimum[2]));
}

// GB 50011 5.5.1's elastic limit serves the frequent earthquake; under the
// rare one the weak stories' elastoplastic drift is checked instead
// (5.5.2-5.5.5).
constexpr const char* kRare = "gb50011:intensity=8,site=II,group=1,level=rare";

// Three 3.6 m stories of a concrete frame, worked by hand from the clauses:
// the rare earthquake's elastic shears 1000, 800, 450 kN and drifts 30, 22,
// 12 mm; yield shears 380, 480, 300 kN.
//   ξ_y = 0.38, 0.60, 0.667; story 1 has 0.38/0.60 = 0.633 of its
//   neighbour's, below 0.8: not uniform, story 1 (the smallest) is weak and
//   no other is below 0.8 of its neighbours' mean (1.15, 1.11).
//   Table 5.5.4, 2-4 stories: η_p(0.38) = 1.60 − 0.20·0.8 = 1.44; raised by
//   1 + 0.5·(0.8 − 0.633)/0.3 = 1.278 to 1.840.
//   Δu_p = 1.840·30 mm = 55.2 mm; θ_p = 55.2/3600 = 1/65.2 ≤ 1/50: passes.
TEST(DesignChecks, ElastoplasticDriftOfTheWeakStory) {
  const ModalModel model = Building(std::vector<double>(3, 1000.0), std::vector<double>(3, 1e6));
  StoryProperties properties = Heights(3, 3.6);
  properties.yieldShear = {380.0, 480.0, 300.0};
  CheckedResponse response;
  response.drift = {0.030, 0.022, 0.012};
  response.shear = {1000.0, 800.0, 450.0};
  const std::vector<CheckItem> items = RunDesignChecks(model, properties, ParseSpectrum(kRare), response, {});
  EXPECT_TRUE(Named(items, "drift_limit").empty());
  const std::vector<CheckItem> drift = Named(items, "elastoplastic_drift");
  ASSERT_EQ(drift.size(), 1u);
  EXPECT_EQ(drift[0].story, 1);
  ASSERT_TRUE(drift[0].factors);
  EXPECT_NEAR(drift[0].factors->xiY, 0.38, 1e-12);
  EXPECT_NEAR(drift[0].factors->neighbourRatio, 0.38 / 0.60, 1e-12);
  EXPECT_NEAR(drift[0].factors->etaP, 1.44 * (1.0 + 0.5 * (0.8 - 0.38 / 0.60) / 0.3), 1e-12);
  EXPECT_NEAR(drift[0].value, 0.0552 / 3.6, 1e-4);
  EXPECT_DOUBLE_EQ(drift[0].limit, 1.0 / 50.0);
  EXPECT_TRUE(Ok(drift[0]));
  EXPECT_EQ(drift[0].clause, "GB 50011 5.5.5");
  EXPECT_NE(CheckNote(drift[0]).find("eta_p = 1.840"), std::string::npos) << CheckNote(drift[0]);
  // The frequent earthquake keeps the elastic check.
  const std::vector<CheckItem> frequent = RunDesignChecks(model, properties, ParseSpectrum(kSpectra[0]), response, {});
  EXPECT_TRUE(Named(frequent, "elastoplastic_drift").empty());
  EXPECT_EQ(Named(frequent, "drift_limit").size(), 3u);
}

// Which stories are weak, η_p from the table and its raise, per 5.5.4.
TEST(DesignChecks, ElastoplasticDriftWeakStoriesAndTable) {
  struct Case {
    std::vector<double> xi;  // ξ_y per story (V_e = 1000 kN each)
    std::vector<int> weak;
    double etaP;  // of the first weak story
  };
  const Case cases[] = {
      // Uniform: story 1, the table's value between the 0.4 and 0.5 columns (5-7 stories).
      {{0.45, 0.45, 0.45, 0.45, 0.45, 0.45}, {1}, 1.575},
      // Uniform above 0.5: the 0.5 column.
      {{0.9, 0.8, 0.8, 0.8, 0.8}, {1}, 1.50},
      // Story 3 at half its neighbours' mean: 1.5 times the table's 0.3 column.
      {{0.6, 0.6, 0.3, 0.6, 0.6}, {3}, 1.5 * 1.80},
      // Two relatively weak stories (below 0.8 of their neighbours'), the smaller first in ξ.
      {{0.6, 0.4, 0.6, 0.6, 0.45, 0.6}, {2, 5}, 1.65 * (1.0 + 0.5 * (0.8 - 0.4 / 0.6) / 0.3)},
      // At most three: the three smallest of the four relatively weak (2, 4, 6, 8), 8-12 stories.
      {{0.6, 0.4, 0.6, 0.35, 0.6, 0.45, 0.6, 0.42, 0.6}, {2, 4, 8}, 2.00 * (1.0 + 0.5 * (0.8 - 0.4 / 0.6) / 0.3)},
      // 8-12 stories, ξ_y exactly at a column.
      {std::vector<double>(8, 0.3), {1}, 2.20},
  };
  for (const Case& c : cases) {
    const std::size_t n = c.xi.size();
    SCOPED_TRACE(n);
    const ModalModel model = Building(std::vector<double>(n, 1000.0), std::vector<double>(n, 1e6));
    StoryProperties properties = Heights(n, 3.0);
    for (std::size_t i = 0; i < n; ++i) properties.yieldShear[i] = 1000.0 * c.xi[i];
    CheckedResponse response;
    response.drift.assign(n, 0.01);
    response.shear.assign(n, 1000.0);
    const std::vector<CheckItem> drift =
        Named(RunDesignChecks(model, properties, ParseSpectrum(kRare), response, {}), "elastoplastic_drift");
    std::vector<int> weak;
    for (const CheckItem& item : drift) weak.push_back(*item.story);
    EXPECT_EQ(weak, c.weak);
    ASSERT_FALSE(drift.empty());
    ASSERT_TRUE(drift[0].factors);
    EXPECT_NEAR(drift[0].factors->etaP, c.etaP, 1e-12);
    EXPECT_NEAR(drift[0].value, drift[0].factors->etaP * 0.01 / 3.0, 1e-15);
  }
}

// Where the simplified method does not reach, the item says why and has no
// verdict; without yield shears it says what is missing.
TEST(DesignChecks, ElastoplasticDriftOutsideTheMethod) {
  struct Case {
    std::size_t stories;
    StructureType structure;
    std::vector<double> stiffness;  // empty: uniform
    double xi;                      // 0: no yield shears
    NotAssessedReason reason;
    std::optional<int> story;
  };
  const Case cases[] = {
      {3, StructureType::Frame, {}, 0.0, NotAssessedReason::MissingYieldShear, std::nullopt},
      {3, StructureType::FrameWall, {}, 0.4, NotAssessedReason::NotAFrame, std::nullopt},
      {13, StructureType::Frame, {}, 0.4, NotAssessedReason::TooManyStories, std::nullopt},
      {4, StructureType::Frame, {0.6e6, 1e6, 1e6, 1e6}, 0.4, NotAssessedReason::IrregularStiffness, std::nullopt},
      {3, StructureType::Frame, {}, 0.25, NotAssessedReason::BelowTable, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reason));
    const ModalModel model = Building(std::vector<double>(c.stories, 1000.0),
                                      c.stiffness.empty() ? std::vector<double>(c.stories, 1e6) : c.stiffness);
    StoryProperties properties = Heights(c.stories, 3.0);
    if (c.xi > 0.0) {
      for (auto& vy : properties.yieldShear) vy = 1000.0 * c.xi;
    }
    CheckedResponse response;
    response.drift.assign(c.stories, 0.01);
    response.shear.assign(c.stories, 1000.0);
    CheckOptions options;
    options.structure = c.structure;
    const std::vector<CheckItem> drift =
        Named(RunDesignChecks(model, properties, ParseSpectrum(kRare), response, options), "elastoplastic_drift");
    ASSERT_EQ(drift.size(), 1u);
    EXPECT_EQ(drift[0].verdict, Verdict::NotAssessed);
    EXPECT_EQ(drift[0].reason, c.reason);
    EXPECT_EQ(drift[0].story, c.story);
    EXPECT_FALSE(CheckNote(drift[0]).empty());
  }
}

// Table 5.5.5 by structure type shows as the limit; a given limit replaces it.
TEST(DesignChecks, ElastoplasticDriftLimit) {
  const ModalModel model = Building(std::vector<double>(3, 1000.0), std::vector<double>(3, 1e6));
  StoryProperties properties = Heights(3, 3.0);
  for (auto& vy : properties.yieldShear) vy = 400.0;
  CheckedResponse response;
  response.drift.assign(3, 0.05);
  response.shear.assign(3, 1000.0);
  CheckOptions options;
  std::vector<CheckItem> drift =
      Named(RunDesignChecks(model, properties, ParseSpectrum(kRare), response, options), "elastoplastic_drift");
  ASSERT_EQ(drift.size(), 1u);
  EXPECT_NEAR(drift[0].value, 1.40 * 0.05 / 3.0, 1e-15);
  EXPECT_TRUE(drift[0].fails());  // 1/42.9 > 1/50
  options.driftLimit = 1.0 / 40.0;
  drift = Named(RunDesignChecks(model, properties, ParseSpectrum(kRare), response, options), "elastoplastic_drift");
  EXPECT_TRUE(Ok(drift[0]));
  const std::pair<StructureType, double> limits[] = {
      {StructureType::FrameWall, 1.0 / 100.0}, {StructureType::Wall, 1.0 / 120.0}, {StructureType::Steel, 1.0 / 50.0}};
  for (const auto& [structure, limit] : limits) {
    CheckOptions other;
    other.structure = structure;
    EXPECT_DOUBLE_EQ(
        Named(RunDesignChecks(model, properties, ParseSpectrum(kRare), response, other), "elastoplastic_drift")[0]
            .limit,
        limit);
  }
}

TEST(DesignChecks, NeedTheHeights) {
  StoryProperties properties = Heights(3, 3.0);
  properties.height[1].reset();
  CheckedResponse response;
  response.drift = {0.001, 0.001, 0.001};
  response.shear = {90.0, 70.0, 20.0};
  const ModalModel model = Building({1000.0, 1000.0, 1000.0}, {1e6, 1e6, 1e6});
  const std::string message = ErrorOf([&] {
    try {
      RunDesignChecks(model, properties, ParseSpectrum(kSpectra[0]), response, {});
    } catch (const MissingHeights&) {
      throw;
    } catch (const Error&) {
      ADD_FAILURE() << "not MissingHeights";
      throw;
    }
  });
  EXPECT_EQ(message, "Checking the design needs the story heights: story 2 has none");
}

// The drifts at a pushover's targets: the limit of each structure type and
// level (FEMA 356 table C1-3's transient drifts; GB 50011 table 5.5.5
// without a level), a story above it fails and one at it passes, and a
// method without a target gives one item not assessed.
TEST(TargetDriftChecks, LimitsByStructureAndLevel) {
  using L = PerformanceLevel;
  struct Case {
    StructureType type;
    std::optional<L> level;
    double limit;
    const char* clause;
  };
  const Case cases[] = {
      {StructureType::Frame, std::nullopt, 1.0 / 50.0, "GB 50011 5.5.5"},
      {StructureType::FrameWall, std::nullopt, 1.0 / 100.0, "GB 50011 5.5.5"},
      {StructureType::Wall, std::nullopt, 1.0 / 120.0, "GB 50011 5.5.5"},
      {StructureType::Steel, std::nullopt, 1.0 / 50.0, "GB 50011 5.5.5"},
      {StructureType::Frame, L::ImmediateOccupancy, 0.010, "FEMA 356 table C1-3"},
      {StructureType::Frame, L::LifeSafety, 0.020, "FEMA 356 table C1-3"},
      {StructureType::Frame, L::CollapsePrevention, 0.040, "FEMA 356 table C1-3"},
      {StructureType::Wall, L::ImmediateOccupancy, 0.005, "FEMA 356 table C1-3"},
      {StructureType::FrameWall, L::LifeSafety, 0.010, "FEMA 356 table C1-3"},
      {StructureType::Wall, L::CollapsePrevention, 0.020, "FEMA 356 table C1-3"},
      {StructureType::Steel, L::ImmediateOccupancy, 0.007, "FEMA 356 table C1-3"},
      {StructureType::Steel, L::LifeSafety, 0.025, "FEMA 356 table C1-3"},
      {StructureType::Steel, L::CollapsePrevention, 0.050, "FEMA 356 table C1-3"},
  };
  for (const Case& c : cases) {
    CheckOptions options;
    options.structure = c.type;
    const std::vector<CheckItem> items = TargetDriftChecks(
        {{"n2", std::vector<double>{c.limit * 1.01, c.limit, c.limit * 0.5}}, {"asce41", std::nullopt}}, options,
        c.level);
    ASSERT_EQ(items.size(), 4U);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(items[i].check, "target_drift");
      EXPECT_EQ(items[i].story, static_cast<int>(i) + 1);
      EXPECT_EQ(items[i].limit, c.limit) << c.clause;
      EXPECT_EQ(items[i].clause, c.clause);
      EXPECT_EQ(items[i].rule, "drift / story height at the n2 target");
      EXPECT_EQ(CheckNote(items[i]).rfind("informative: the transient drift of ", 0) == 0, c.level.has_value())
          << CheckNote(items[i]);
    }
    EXPECT_TRUE(items[0].fails());
    EXPECT_TRUE(Ok(items[1]));
    EXPECT_TRUE(Ok(items[2]));
    EXPECT_EQ(items[3].verdict, Verdict::NotAssessed);
    EXPECT_FALSE(items[3].story.has_value());
    EXPECT_EQ(CheckNote(items[3]), "the asce41 target was not found on the curve");
  }
  CheckOptions given;
  given.driftLimit = 0.003;
  const std::vector<CheckItem> items =
      TargetDriftChecks({{"fema440", std::vector<double>{0.004}}}, given, PerformanceLevel::LifeSafety);
  EXPECT_EQ(items.at(0).limit, 0.003);
  EXPECT_TRUE(items.at(0).fails());
  EXPECT_EQ(CheckNote(items.at(0)), "");
}

// The drift check by time history: the envelope below seven records and
// the mean from seven under GB 50011's rare earthquake, the mean against
// twice table 12.12-1 and the suite's size under ASCE 7; refusals.
TEST(TimeHistoryDriftChecks, EnvelopeMeanAndLimits) {
  const Spectrum rare = ParseSpectrum("gb50011:intensity=8,site=II,group=1,level=rare");
  const Spectrum asce = ParseSpectrum("asce7:sds=1.0,sd1=0.6,tl=4,r=8,ie=1,cd=5.5");
  TimeHistoryDrifts drifts;
  drifts.suite = true;
  for (int r = 0; r < 7; ++r) drifts.peakDriftRatio.push_back({0.010 + 0.002 * r, 0.030 - 0.002 * r});
  // Seven records: the mean 0.016 and 0.024 against 1/50.
  std::vector<CheckItem> items = TimeHistoryDriftChecks(rare, drifts, {}, 2);
  ASSERT_EQ(items.size(), 2U);
  EXPECT_NEAR(items[0].value, 0.016, 1e-15);
  EXPECT_NEAR(items[1].value, 0.024, 1e-15);
  EXPECT_TRUE(Ok(items[0]));
  EXPECT_TRUE(items[1].fails());
  EXPECT_EQ(items[0].rule, "nonlinear time history, mean of 7");
  EXPECT_EQ(items[0].check, "elastoplastic_drift");
  EXPECT_EQ(CheckNote(items[0]), "peak drift ratio of 7 records (5.1.2: the mean from seven records)");
  // Six: the envelope, the largest of each story.
  drifts.peakDriftRatio.pop_back();
  items = TimeHistoryDriftChecks(rare, drifts, {}, 2);
  EXPECT_EQ(items[0].value, 0.010 + 0.002 * 5);
  EXPECT_EQ(items[1].value, 0.030);
  EXPECT_EQ(items[0].rule, "nonlinear time history, envelope of 6");
  // ASCE 7: the mean of six against 2 x 0.015 (risk category III), and six
  // records short of eleven.
  CheckOptions options;
  options.riskCategory = RiskCategory::III;
  items = TimeHistoryDriftChecks(asce, drifts, options, 2);
  ASSERT_EQ(items.size(), 3U);
  EXPECT_NEAR(items[0].value, 0.015, 1e-15);
  EXPECT_EQ(items[0].limit, 0.030);
  EXPECT_EQ(items[0].check, "nonlinear_drift");
  EXPECT_EQ(items[2].check, "suite_size");
  EXPECT_EQ(items[2].value, 6.0);
  EXPECT_TRUE(items[2].fails());

  const auto refusal = [](const Spectrum& spectrum, const TimeHistoryDrifts& given, int stories) {
    return ErrorOf([&] { TimeHistoryDriftChecks(spectrum, given, {}, stories); });
  };
  EXPECT_EQ(refusal(ParseSpectrum("gb50011:intensity=8,site=II,group=1"), drifts, 2),
            "The drift check by time history follows GB 50011's rare earthquake or ASCE 7 16.4");
  EXPECT_EQ(refusal(rare, drifts, 3), "The drift check by time history has stories that do not match the building's 3");
  EXPECT_EQ(refusal(rare, TimeHistoryDrifts{}, 2), "The drift check by time history has no records");
  TimeHistoryDrifts one{{{0.01, 0.01}}, false, false};
  EXPECT_EQ(refusal(asce, one, 2), "ASCE 7 16.4 checks the drifts of a suite of records, not of one record");
}

// GB 50011 table 5.1.2-2, cm/s².
TEST(TimeHistoryDriftChecks, PeakAccelerationOfTable512_2) {
  const double table[][3] = {{6, 18, 125}, {7, 35, 220}, {7.5, 55, 310}, {8, 70, 400}, {8.5, 110, 510}, {9, 140, 620}};
  for (const auto& row : table) {
    EXPECT_EQ(GbTimeHistoryPeak(row[0], false), row[1]) << row[0];
    EXPECT_EQ(GbTimeHistoryPeak(row[0], true), row[2]) << row[0];
  }
  EXPECT_FALSE(GbTimeHistoryPeak(0.0, true).has_value());
}

}  // namespace
}  // namespace kelvora
