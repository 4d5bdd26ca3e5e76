// --elf and --checks through RunBatch, as the executable runs them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/calculation.h"
#include "batch_fixture.h"
#include "response/design_checks.h"
#include "response/equivalent_lateral_force.h"
#include "response/modal_model.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

using Elf = testing::BatchRun;

ModalModel DefaultModel() {
  ModalData data;
  testing::RecordingBox box;
  RunCalculation(data, 12, DefaultStoryCell, ".", box);
  return MakeModalModel(data, 12);
}

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

const char* const kGb = "gb50011:intensity=8,site=II,group=1";

TEST_F(Elf, JsonHasTheFixedKeys) {
  ASSERT_EQ(Run({"--elf", kGb, "--heights", "3.5", "--format", "json", story}), 0) << err.str();
  EXPECT_EQ(err.str(), "12 stories, fundamental period 1.408, 366 rotations\n");
  const auto json = nlohmann::ordered_json::parse(out.str());
  EXPECT_EQ(Keys(json), (std::vector<std::string>{"period", "coefficient", "base_shear", "total_weight", "stories"}));
  const ModalModel model = DefaultModel();
  EXPECT_EQ(json["period"].get<double>(), model.period[0]);
  EXPECT_DOUBLE_EQ(json["total_weight"].get<double>(), model.TotalMass() * 9.80665);
  ASSERT_EQ(json["stories"].size(), 12u);
  double forces = 0.0;
  for (const auto& s : json["stories"]) {
    EXPECT_EQ(Keys(s), (std::vector<std::string>{"story", "height", "elevation", "force", "shear", "overturning_moment",
                                                 "displacement", "drift", "drift_ratio"}));
    forces += s["force"].get<double>();
  }
  EXPECT_NEAR(forces, json["base_shear"].get<double>(), 1e-9);
  EXPECT_EQ(json["stories"][11]["story"], 12);
  EXPECT_DOUBLE_EQ(json["stories"][11]["elevation"].get<double>(), 42.0);
  // The same numbers as the method itself, read back bit for bit.
  ElfOptions options;
  const ElfResult expected =
      AnalyseEquivalentLateralForce(model, std::vector<double>(12, 3.5), ParseSpectrum(kGb), options);
  EXPECT_EQ(json["base_shear"].get<double>(), expected.baseShear);
  EXPECT_EQ(json["stories"][0]["overturning_moment"].get<double>(), expected.stories[0].overturningMoment);
}

TEST_F(Elf, ChecksAddTheFixedList) {
  ASSERT_EQ(Run({"--elf", "asce7:sds=1.0,sd1=0.6,tl=4,r=8,ie=1,cd=5.5", "--checks", "--risk-category", "IV",
                 "--heights", "4,3.5,3.5,3.5,3.5,3.5,3.5,3.5,3.5,3.5,3.5,3.5", "--format", "json", story}),
            0)
      << err.str();
  const auto json = nlohmann::ordered_json::parse(out.str());
  EXPECT_EQ(Keys(json),
            (std::vector<std::string>{"period", "coefficient", "base_shear", "total_weight", "stories", "checks"}));
  EXPECT_EQ(json["stories"][0]["height"], 4.0);
  ASSERT_FALSE(json["checks"].empty());
  std::size_t driftItems = 0;
  for (const auto& item : json["checks"]) {
    EXPECT_EQ(Keys(item),
              (std::vector<std::string>{"check", "story", "value", "limit", "ok", "clause", "compares", "note"}));
    EXPECT_TRUE(item["story"].is_number_integer());
    EXPECT_TRUE(item["ok"].is_boolean());
    if (item["check"] == "drift_limit") {
      ++driftItems;
      EXPECT_EQ(item["limit"], 0.010);
    }
  }
  EXPECT_EQ(driftItems, 12u);
}

TEST_F(Elf, TextAndCsvNameTheClause) {
  struct Case {
    const char* spectrum;
    const char* clause;
  };
  for (const Case& c : {Case{kGb, "Equivalent lateral force method, GB 50011 5.2.1"},
                        Case{"asce7:sds=1.0,sd1=0.6,tl=4", "Equivalent lateral force method, ASCE 7 12.8"},
                        Case{"ec8:ag=0.25,ground=C,q=4", "Equivalent lateral force method, EN 1998-1 4.3.3.2"}}) {
    ASSERT_EQ(Run({"--elf", c.spectrum, "--checks", "--heights", "3", story}), 0) << err.str();
    EXPECT_EQ(out.str().rfind(c.clause, 0), 0u) << out.str();
    EXPECT_NE(out.str().find("Design checks"), std::string::npos);
  }
  ASSERT_EQ(Run({"--elf", kGb, "--checks", "--heights", "3", story}), 0);
  EXPECT_NE(out.str().find("drift_limit      1"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("GB 50011 5.5.1"), std::string::npos);

  ASSERT_EQ(Run({"--elf", kGb, "--heights", "3", "--format", "csv", story}), 0);
  const std::string csv = out.str();
  EXPECT_EQ(csv.rfind("period [s],coefficient,base_shear [kN],total_weight [kN]\n", 0), 0u);
  EXPECT_NE(csv.find("\nstory,height [m],elevation [m],force [kN],shear [kN],overturning_moment [kN·m],"
                     "displacement [m],drift [m],drift_ratio\n1,3,3,"),
            std::string::npos)
      << csv;
  ASSERT_EQ(Run({"--elf", kGb, "--heights", "3", "--checks", "--format", "csv", story}), 0);
  EXPECT_NE(out.str().find("\ncheck,story,value,limit,ok,clause,compares,note\ndrift_limit,1,"), std::string::npos);
}

// Under the rare earthquake the drift rows are the elastoplastic check of
// the weak stories: without yield shears not assessed, saying what is
// missing; with a building file's yield shears a verdict against 1/50.
TEST_F(Elf, RareEarthquakeChecksTheElastoplasticDrift) {
  const std::string rare = std::string(kGb) + ",level=rare";
  ASSERT_EQ(Run({"--elf", rare, "--heights", "3", "--checks", "--format", "json", story}), 0) << err.str();
  auto json = nlohmann::ordered_json::parse(out.str());
  int elastoplastic = 0;
  for (const auto& item : json["checks"]) {
    EXPECT_NE(item["check"], "drift_limit");
    if (item["check"] != "elastoplastic_drift") continue;
    ++elastoplastic;
    EXPECT_TRUE(item["value"].is_null());
    EXPECT_TRUE(item["ok"].is_null());
    EXPECT_EQ(item["note"], "needs every story's yield shear");
  }
  EXPECT_EQ(elastoplastic, 1);
  ASSERT_EQ(Run({"--elf", rare, "--heights", "3", "--checks", story}), 0);
  EXPECT_NE(out.str().find("Every check assessed passes; 1 not assessed\n"), std::string::npos) << out.str();

  const std::string building = Path("frame.csv");
  Write(building,
        "story,mass,stiffness,height,yield_shear,post_yield_ratio\n"
        "1,400,6.0E+05,4.2,9000,0.05\n"
        "2,400,6.0E+05,3.6,8000,0.05\n"
        "3,400,5.5E+05,3.6,7000,0.05\n"
        "4,400,5.0E+05,3.6,5000,0.05\n"
        "5,350,4.5E+05,3.6,3000,0.05\n");
  ASSERT_EQ(Run({"--elf", rare, "--checks", "--format", "csv", building}), 0) << err.str();
  const std::string csv = out.str();
  const std::size_t row = csv.find("\nelastoplastic_drift,");
  ASSERT_NE(row, std::string::npos) << csv;
  const std::string line = csv.substr(row + 1, csv.find('\n', row + 1) - row - 1);
  EXPECT_NE(line.find(",0.02,"), std::string::npos) << line;  // table 5.5.5, concrete frame
  EXPECT_NE(line.find(",GB 50011 5.5.5,eta_p x elastic drift / story height,\"xi_y = "), std::string::npos) << line;
}

// A report that needs heights and has none fails (1); a wrong call is a usage
// error (2); a refusal of the method fails (1). None writes a report.
TEST_F(Elf, Refusals) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"--elf", kGb}, 1, "The equivalent lateral force method needs the story heights: story 1 and others have none"},
      {{"--elf", kGb, "--heights", "3,3"}, 2, "--heights gives 2 heights for 12 stories"},
      {{"--elf", kGb, "--heights", "3", "--structure", "tower"}, 2, "--structure"},
      {{"--elf", kGb, "--heights", "3", "--risk-category", "V"}, 2, "--risk-category"},
      {{"--elf", kGb, "--heights", "3", "--nonstructural", "glass"}, 2, "--nonstructural"},
      {{"--elf", kGb, "--heights", "3", "--drift-limit", "0"}, 2, "--drift-limit"},
      {{"--elf", kGb, "--heights", "3", "--period", "-1"}, 2, "--period"},
      {{"--elf", "asce7:sds=1,sd1=0.6,tl=4,s1=x", "--heights", "3"}, 1, "asce7: s1 'x' is not a number"},
      {{"--elf", "gb50011:intensity=8,site=II,group=1", "--heights", "3", "--g", "0"},
       1,
       "The acceleration of gravity g must be a positive number"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(story);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(args), c.status);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
  // A table has no such method.
  const std::string table = Path("spectrum.txt");
  Write(table, "0 0.2\n4 0.05\n");
  EXPECT_EQ(Run({"--elf", "table:" + table, "--heights", "3", story}), 1);
  EXPECT_NE(err.str().find("not a table"), std::string::npos);
}

TEST_F(Elf, SpectrumChecksJoinTheReport) {
  ASSERT_EQ(Run({"--spectrum", kGb, "--format", "json", story}), 0);
  EXPECT_FALSE(nlohmann::json::parse(out.str()).contains("checks"));
  ASSERT_EQ(Run({"--spectrum", kGb, "--checks", "--structure", "wall", "--heights", "3.5", "--format", "json", story}),
            0)
      << err.str();
  const auto json = nlohmann::ordered_json::parse(out.str());
  EXPECT_TRUE(json["spectrum"]["minimum_shear"].is_object());
  std::vector<int> minimum;
  for (const auto& item : json["checks"]) {
    EXPECT_EQ(Keys(item),
              (std::vector<std::string>{"check", "story", "value", "limit", "ok", "clause", "compares", "note"}));
    if (item["check"] == "drift_limit") {
      EXPECT_DOUBLE_EQ(item["limit"].get<double>(), 1.0 / 1000.0);
    }
    if (item["check"] != "minimum_shear") continue;
    minimum.push_back(item["story"]);
    EXPECT_EQ(item["limit"], json["spectrum"]["minimum_shear"]["lambda"]);
    const double ratio = json["spectrum"]["stories"][minimum.size() - 1]["shear_ratio"];
    EXPECT_NEAR(item["value"].get<double>(), ratio, 1e-15);
  }
  EXPECT_EQ(minimum.size(), 12u);
  ASSERT_EQ(Run({"--spectrum", kGb, "--checks", "--heights", "3.5", story}), 0);
  EXPECT_NE(out.str().find("Design checks"), std::string::npos);
  EXPECT_NE(out.str().find("GB 50011 5.2.5"), std::string::npos);
  EXPECT_EQ(Run({"--spectrum", kGb, "--checks", story}), 1);
  EXPECT_NE(err.str().find("Checking the design needs the story heights"), std::string::npos);
}

TEST_F(Elf, HelpDescribesTheCommand) {
  ASSERT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.str().find("Usage: kelvora-batch --elf SPECTRUM [--period T] [--checks]"), std::string::npos);
  EXPECT_NE(out.str().find("--checks, with the options of the limits"), std::string::npos);
}

}  // namespace
}  // namespace kelvora
