#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "batch_fixture.h"

namespace kelvora {
namespace {

constexpr const char* kGb = "gb50011:intensity=8,site=II,group=1";

// One-column records beside their suites: a ramped sine, a sudden constant
// acceleration, and suites of them with kind= lines.
class SuiteCheckCommand : public testing::BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    std::string sine, step;
    for (int i = 0; i <= 1000; ++i) {
      const double t = 0.01 * i;
      sine += std::to_string(0.2 * std::sin(2.0 * std::numbers::pi * 0.9 * t) * std::min(1.0, t)) + "\n";
      step += "0.1\n";
    }
    Write(Path("sine.txt"), sine);
    Write(Path("step.txt"), step);
    three = Path("three.suite");
    Write(three,
          "sine.txt dt=0.01\n"
          "step.txt dt=0.01 kind=natural\n"
          "sine.txt dt=0.01 scale=1.5 kind=artificial\n");
    std::string lines;
    for (int k = 0; k < 11; ++k) lines += "sine.txt dt=0.01 scale=" + std::to_string(1.0 + 0.1 * k) + " kind=matched\n";
    eleven = Path("eleven.suite");
    Write(eleven, lines);
  }
  nlohmann::ordered_json Json(std::vector<std::string> args) {
    args.insert(args.end(), {"--format", "json", story});
    EXPECT_EQ(Run(args), 0) << err.str();
    return nlohmann::ordered_json::parse(out.str());
  }
  static const nlohmann::ordered_json& Criterion(const nlohmann::ordered_json& json, const std::string& clause,
                                                 const std::string& starts) {
    for (const nlohmann::ordered_json& c : json["criteria"]) {
      if (c["clause"] == clause && c["criterion"].get<std::string>().starts_with(starts)) return c;
    }
    throw Error("no criterion " + clause + " " + starts);
  }
  std::string three, eleven;
};

// GB 50011's base shear criteria are the --reference-spectrum check of the
// elastic time histories; the report names the suite's kinds.
TEST_F(SuiteCheckCommand, Gb50011BaseShearsAreTheReferenceSpectrumCheck) {
  const nlohmann::ordered_json json = Json({"--suite-check", three, "--spectrum", kGb});
  EXPECT_EQ(json["code"], "gb50011");
  EXPECT_EQ(json["standard"], "GB 50011-2010");
  EXPECT_EQ(json["records"], 3);
  EXPECT_EQ(json["natural"], 2);
  EXPECT_EQ(json["artificial"], 1);
  EXPECT_EQ(json["matched"], 0);
  ASSERT_EQ(json["criteria"].size(), 5U);
  for (const nlohmann::ordered_json& c : json["criteria"]) {
    std::vector<std::string> keys;
    for (const auto& item : c.items()) keys.push_back(item.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"clause", "criterion", "value", "limit", "unit", "verdict", "margin", "note"}));
  }
  const nlohmann::ordered_json reference = Json({"--history", three, "--reference-spectrum", kGb});
  const nlohmann::ordered_json& check = reference["base_shear_check"];
  double least = 1e300;
  for (const nlohmann::ordered_json& r : check["records"]) least = std::min(least, r["ratio"].get<double>());
  const nlohmann::ordered_json& each = Criterion(json, "5.1.2-3", "base shear");
  EXPECT_EQ(each["value"].get<double>(), least);
  EXPECT_EQ(each["verdict"], least >= 0.65 ? "pass" : "fail");
  const nlohmann::ordered_json& mean = Criterion(json, "5.1.2-3", "mean base");
  EXPECT_EQ(mean["value"].get<double>(), check["mean_ratio"].get<double>());
  EXPECT_EQ(Criterion(json, "5.1.2-3", "share")["verdict"], "pass");
  bool passed = true;
  for (const nlohmann::ordered_json& c : json["criteria"]) passed = passed && c["verdict"] != "fail";
  EXPECT_EQ(json["passed"].get<bool>(), passed);

  // The text and the CSV give the same criteria.
  ASSERT_EQ(Run({"--suite-check", three, "--spectrum", kGb, story}), 0) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("under GB 50011-2010"), std::string::npos) << text;
  EXPECT_NE(text.find("3 records (2 natural, 1 artificial, 0 matched)"), std::string::npos) << text;
  ASSERT_EQ(Run({"--suite-check", three, "--spectrum", kGb, "--format", "csv", story}), 0) << err.str();
  const std::string csv = out.str();
  EXPECT_TRUE(csv.starts_with("clause,criterion,value,limit,unit,verdict,margin,note\n")) << csv;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 7);
}

// ASCE 7 takes its limit from the kinds and its range from --period-range.
TEST_F(SuiteCheckCommand, Asce7RangeAndMatchedRecords) {
  const std::string spectrum = "asce7:sds=1,sd1=0.6,tl=8";
  const nlohmann::ordered_json json = Json({"--suite-check", eleven, "--spectrum", spectrum});
  EXPECT_EQ(Criterion(json, "16.2.2", "number")["verdict"], "pass");
  const double t1 = json["fundamental_period"].get<double>();
  EXPECT_DOUBLE_EQ(Criterion(json, "16.2.3.1", "upper")["value"].get<double>(), 2.0 * t1);
  EXPECT_EQ(Criterion(json, "16.2.3.3", "mean")["limit"].get<double>(), 1.1);

  const nlohmann::ordered_json given =
      Json({"--suite-check", eleven, "--spectrum", spectrum, "--period-range", "0.1:2"});
  const nlohmann::ordered_json& upper = Criterion(given, "16.2.3.1", "upper");
  EXPECT_EQ(upper["value"].get<double>(), 2.0);
  EXPECT_EQ(upper["verdict"], 2.0 >= 2.0 * t1 ? "pass" : "fail");
  EXPECT_NEAR(upper["margin"].get<double>(), 2.0 - 2.0 * t1, 1e-12);
  EXPECT_EQ(Criterion(given, "16.2.3.1", "lower")["value"].get<double>(), 0.1);

  // The same suite under a table spectrum needs the code named.
  Write(Path("target.txt"), "0 0.4\n0.5 1\n1 0.6\n10 0.06\n");
  const nlohmann::ordered_json table =
      Json({"--suite-check", three, "--spectrum", "table:" + Path("target.txt"), "--code", "ec8"});
  EXPECT_EQ(table["code"], "ec8");
  EXPECT_EQ(Criterion(table, "3.2.3.1.2(4)b", "mean zero")["limit"].get<double>(), 0.4);
}

// The suite commands give the same criteria after their reports.
TEST_F(SuiteCheckCommand, SuiteCommandsAddTheSameCriteria) {
  const nlohmann::ordered_json alone = Json({"--suite-check", three, "--spectrum", kGb, "--combine", "srss"});
  const nlohmann::ordered_json history = Json({"--history", three, "--suite-check", kGb, "--combine", "srss"});
  EXPECT_EQ(history["suite_check"], alone);
  EXPECT_EQ(history["records"].size(), 3U);
  const nlohmann::ordered_json nonlinear =
      Json({"--nonlinear", three, "--suite-check", kGb, "--combine", "srss", "--yield-shear", "1500"});
  EXPECT_EQ(nonlinear["suite_check"], alone);

  const std::string ec8 = "ec8:ag=0.25,ground=B";
  ASSERT_EQ(Run({"--suite-check", three, "--spectrum", ec8, story}), 0) << err.str();
  const std::string text = out.str();
  ASSERT_EQ(Run({"--ida", three, "--im-levels", "0.2:0.2:0.4", "--heights", "3.5", "--yield-shear", "1500",
                 "--suite-check", ec8, story}),
            0)
      << err.str();
  EXPECT_TRUE(out.str().ends_with("\n" + text)) << out.str();
  const nlohmann::ordered_json ida = Json({"--ida", three, "--im-levels", "0.2:0.2:0.4", "--heights", "3.5",
                                           "--yield-shear", "1500", "--suite-check", ec8});
  EXPECT_EQ(ida["suite_check"], Json({"--suite-check", three, "--spectrum", ec8}));

  const struct {
    std::vector<std::string> args;
    std::string message;
  } refused[] = {
      {{"--history", Path("sine.txt"), "--dt", "0.01", "--suite-check", kGb}, "--suite-check needs a suite file"},
      {{"--history", three, "--code", "ec8"}, "--code needs --suite-check"},
      {{"--history", three, "--suite-check", kGb, "--code", "ec8"}, "--code ec8 does not fit the gb50011 spectrum"},
      {{"--ida", three, "--im-levels", "0.2:0.2:0.4", "--heights", "3.5", "--shard", "1/2", "--suite-check", kGb},
       "--suite-check checks the whole suite"},
  };
  for (const auto& c : refused) {
    std::vector<std::string> args = c.args;
    args.push_back(story);
    EXPECT_EQ(Run(args), 2) << c.message << ": " << err.str();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
}

TEST_F(SuiteCheckCommand, Refusals) {
  Write(Path("target.txt"), "0 0.4\n1 0.6\n");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--suite-check", Path("sine.txt"), "--spectrum", kGb}, "--suite-check needs a suite file"},
      {{"--suite-check", three, "--spectrum", "ec8:ag=0.25,ground=B", "--code", "asce7"},
       "--code asce7 does not fit the ec8 spectrum"},
      {{"--suite-check", three, "--spectrum", "table:" + Path("target.txt")}, "--code: a table spectrum needs"},
      {{"--suite-check", three, "--spectrum", kGb, "--period-range", "0.1:2"}, "--period-range is a rule of asce7"},
      {{"--suite-check", eleven, "--spectrum", "asce7:sds=1,sd1=0.6,tl=8", "--period-range", "2:1"},
       "--period-range: '2:1' is not a range"},
      {{"--suite-check", eleven, "--spectrum", "asce7:sds=1,sd1=0.6,tl=8", "--combine", "srss"},
       "--combine is for the base shear criteria of gb50011"},
      {{"--suite-check", three, "--spectrum", "ec8:ag=0.25,ground=B,q=3"}, "--spectrum: EN 1998-1 3.2.3.1.2"},
      {{"--suite-check", three, "--spectrum", kGb, "--code", "nz"}, "--code"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(story);
    EXPECT_EQ(Run(args), 2) << c.message << ": " << err.str();
    const std::string message = err.str();
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace kelvora
