// --spectrum … --checks --nonlinear RECORD|SUITE: the drift check by
// nonlinear time history, through RunBatch.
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

constexpr const char* kRare = "gb50011:intensity=8,site=II,group=1,level=rare";

// Seven ramped sines of different frequencies and strengths (8 s at 0.02 s),
// a suite of the first three, one of all seven and one of eleven (the seven
// and four again); the default building yields at 20000 in every story.
class HistoryChecks : public testing::BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    const double frequency[] = {1.0, 0.7, 1.3, 0.9, 1.1, 0.6, 1.5};
    const double amplitude[] = {0.30, 0.25, 0.35, 0.20, 0.30, 0.28, 0.22};
    std::string three, seven, eleven;
    for (int k = 0; k < 7; ++k) {
      std::string text;
      for (int i = 0; i < 400; ++i) {
        const double t = 0.02 * i;
        text += std::to_string(amplitude[k] * std::sin(2.0 * std::numbers::pi * frequency[k] * t) * std::min(1.0, t)) +
                "\n";
      }
      const std::string name = "r" + std::to_string(k) + ".txt";
      Write(Path(name), text);
      const std::string line = name + " dt=0.02\n";
      if (k < 3) three += line;
      seven += line;
      eleven += line;
      if (k < 4) eleven += line;
    }
    Write(Path("three.suite"), three);
    Write(Path("seven.suite"), seven);
    Write(Path("eleven.suite"), eleven);
  }

  nlohmann::json Json(std::vector<std::string> args) {
    args.insert(args.end(), {"--heights", "3.5", "--yield-shear", "20000", "--format", "json", story});
    EXPECT_EQ(Run(args), 0) << err.str();
    return nlohmann::json::parse(out.str());
  }

  // Each record's peak drift ratio per story as --nonlinear SUITE reports it.
  std::vector<std::vector<double>> Peaks(const std::string& suite) {
    const nlohmann::json json = Json({"--nonlinear", Path(suite)});
    std::vector<std::vector<double>> peaks;
    for (const auto& record : json["records"]) {
      std::vector<double>& ratios = peaks.emplace_back();
      for (const auto& s : record["stories"]) ratios.push_back(s["peak_drift_ratio"].get<double>());
    }
    return peaks;
  }

  static std::vector<nlohmann::json> Named(const nlohmann::json& checks, const std::string& name) {
    std::vector<nlohmann::json> named;
    for (const auto& item : checks) {
      if (item["check"] == name) named.push_back(item);
    }
    return named;
  }
};

// Three records take the envelope, seven the mean, of the peaks --nonlinear
// reports for the same records; a wall is outside the simplified method, so
// the time history's items stand alone, against the wall's 1/120.
TEST_F(HistoryChecks, EnvelopeOfThreeAndMeanOfSevenOfTheRecordsPeaks) {
  for (const auto& [suite, records, mean] : {std::tuple{"three.suite", 3, false}, std::tuple{"seven.suite", 7, true}}) {
    SCOPED_TRACE(suite);
    const std::vector<std::vector<double>> peaks = Peaks(suite);
    ASSERT_EQ(peaks.size(), static_cast<std::size_t>(records));
    const nlohmann::json json =
        Json({"--spectrum", kRare, "--checks", "--structure", "wall", "--nonlinear", Path(suite)});
    ASSERT_EQ(json["time_history"]["records"].size(), peaks.size());
    for (std::size_t r = 0; r < peaks.size(); ++r) {
      EXPECT_EQ(json["time_history"]["records"][r]["peak_drift_ratio"].get<std::vector<double>>(), peaks[r]);
    }
    const std::vector<nlohmann::json> items = Named(json["checks"], "elastoplastic_drift");
    ASSERT_EQ(items.size(), 12U);
    bool failed = false, passed = false;
    for (std::size_t i = 0; i < 12; ++i) {
      double expected = 0.0;
      for (const std::vector<double>& record : peaks)
        expected = mean ? expected + record[i] : std::max(expected, record[i]);
      if (mean) expected /= static_cast<double>(records);
      EXPECT_DOUBLE_EQ(items[i]["value"].get<double>(), expected) << "story " << i + 1;
      EXPECT_EQ(items[i]["story"], i + 1);
      EXPECT_EQ(items[i]["limit"].get<double>(), 1.0 / 120.0);
      EXPECT_EQ(items[i]["clause"], "GB 50011 5.5.5");
      EXPECT_EQ(items[i]["compares"], std::string("nonlinear time history, ") + (mean ? "mean of " : "envelope of ") +
                                          std::to_string(records));
      EXPECT_NE(items[i]["note"].get<std::string>().find(std::to_string(records) + " records"), std::string::npos);
      EXPECT_EQ(items[i]["ok"].get<bool>(), expected <= 1.0 / 120.0);
      (items[i]["ok"].get<bool>() ? passed : failed) = true;
    }
    EXPECT_TRUE(failed && passed) << "the fixture should both pass and fail some story";
  }
}

// Where the simplified method reaches (a regular concrete frame with its
// yield shears), it stands alone unless --time-history always asks for both;
// where it does not (a steel frame), the time history takes its place.
TEST_F(HistoryChecks, BesideOrInPlaceOfTheSimplifiedMethod) {
  const auto count = [](const std::vector<nlohmann::json>& items, const std::string& compares) {
    return std::count_if(items.begin(), items.end(), [&](const nlohmann::json& item) {
      return item["compares"].get<std::string>().rfind(compares, 0) == 0;
    });
  };
  const std::string suite = Path("three.suite");
  std::vector<nlohmann::json> items =
      Named(Json({"--spectrum", kRare, "--checks", "--nonlinear", suite})["checks"], "elastoplastic_drift");
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(count(items, "eta_p"), static_cast<long>(items.size()));
  EXPECT_NE(items[0]["ok"], nullptr) << "the simplified method should reach this building";

  items = Named(Json({"--spectrum", kRare, "--checks", "--nonlinear", suite, "--time-history", "always"})["checks"],
                "elastoplastic_drift");
  EXPECT_GT(count(items, "eta_p"), 0);
  EXPECT_EQ(count(items, "nonlinear time history, envelope of 3"), 12);

  items = Named(Json({"--spectrum", kRare, "--checks", "--structure", "steel", "--nonlinear", suite})["checks"],
                "elastoplastic_drift");
  EXPECT_EQ(count(items, "eta_p"), 0);
  EXPECT_EQ(count(items, "nonlinear time history"), 12);
  EXPECT_EQ(items[0]["limit"].get<double>(), 1.0 / 50.0);
  for (const auto& item : items) EXPECT_NE(item["ok"], nullptr);

  // Without yield shears the simplified method has nothing to go on; the
  // elastic building's time history still checks every story.
  ASSERT_EQ(Run({"--spectrum", kRare, "--checks", "--nonlinear", suite, "--heights", "3.5", "--format", "json", story}),
            0)
      << err.str();
  items = Named(nlohmann::json::parse(out.str())["checks"], "elastoplastic_drift");
  EXPECT_EQ(count(items, "nonlinear time history, envelope of 3"), 12);
  EXPECT_EQ(static_cast<long>(items.size()), 12);
}

// One record: the envelope of one, and the note says 5.1.2 asks for three.
// --scale-to-pga brings it to table 5.1.2-2's 400 cm/s² (8, rare).
TEST_F(HistoryChecks, OneRecordScaledToTheTablesPeak) {
  const nlohmann::json json = Json({"--spectrum", kRare, "--checks", "--structure", "wall", "--nonlinear",
                                    Path("r0.txt"), "--dt", "0.02", "--scale-to-pga"});
  EXPECT_EQ(json["time_history"]["pga_target"].get<double>(), 400.0);
  const auto& record = json["time_history"]["records"][0];
  EXPECT_NEAR(record["pga"].get<double>(), 400.0 / 980.665, 1e-12);
  const std::vector<nlohmann::json> items = Named(json["checks"], "elastoplastic_drift");
  ASSERT_EQ(items.size(), 12U);
  EXPECT_EQ(items[0]["compares"], "nonlinear time history, envelope of 1");
  EXPECT_NE(items[0]["note"].get<std::string>().find("5.1.2 asks for three records at least"), std::string::npos);
  // The same record scaled by hand gives the same peaks.
  const double factor = record["pga_factor"].get<double>();
  const nlohmann::json byHand = Json({"--spectrum", kRare, "--checks", "--structure", "wall", "--nonlinear",
                                      Path("r0.txt"), "--dt", "0.02", "--scale", std::to_string(factor)});
  const auto& peaks = byHand["time_history"]["records"][0]["peak_drift_ratio"];
  for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(record["peak_drift_ratio"][i].get<double>(), peaks[i], 1e-6);
}

// ASCE 7 16.4.1.2: the suite's mean against twice table 12.12-1's limit,
// after the elastic drift_limit items, and 16.2.2's eleven records.
TEST_F(HistoryChecks, AsceMeanOfTheSuiteAndItsSize) {
  const std::string asce = "asce7:sds=1.0,sd1=0.6,tl=4,r=8,ie=1,cd=5.5";
  for (const auto& [suite, records] : {std::pair{"three.suite", 3}, std::pair{"eleven.suite", 11}}) {
    SCOPED_TRACE(suite);
    const std::vector<std::vector<double>> peaks = Peaks(suite);
    const nlohmann::json json =
        Json({"--spectrum", asce, "--checks", "--risk-category", "IV", "--nonlinear", Path(suite)});
    EXPECT_EQ(Named(json["checks"], "drift_limit").size(), 12U);
    const std::vector<nlohmann::json> items = Named(json["checks"], "nonlinear_drift");
    ASSERT_EQ(items.size(), 12U);
    for (std::size_t i = 0; i < 12; ++i) {
      double expected = 0.0;
      for (const std::vector<double>& record : peaks) expected += record[i];
      EXPECT_DOUBLE_EQ(items[i]["value"].get<double>(), expected / records);
      EXPECT_EQ(items[i]["limit"].get<double>(), 0.020);
      EXPECT_EQ(items[i]["clause"], "ASCE 7 16.4.1.2");
      EXPECT_EQ(items[i]["compares"], "nonlinear time history, mean of " + std::to_string(records));
    }
    const std::vector<nlohmann::json> size = Named(json["checks"], "suite_size");
    ASSERT_EQ(size.size(), 1U);
    EXPECT_EQ(size[0]["value"].get<double>(), records);
    EXPECT_EQ(size[0]["limit"].get<double>(), 11.0);
    EXPECT_EQ(size[0]["ok"].get<bool>(), records >= 11);
    EXPECT_EQ(size[0]["clause"], "ASCE 7 16.2.2");
  }
}

TEST_F(HistoryChecks, Refusals) {
  const std::string suite = Path("three.suite");
  const std::string asce = "asce7:sds=1.0,sd1=0.6,tl=4,r=8,ie=1,cd=5.5";
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--spectrum", kRare, "--nonlinear", suite}, "--nonlinear with --spectrum is the drift check by time history"},
      {{"--spectrum", "gb50011:intensity=8,site=II,group=1", "--checks", "--nonlinear", suite},
       "checks GB 50011's rare earthquake (level=rare) or ASCE 7 16.4"},
      {{"--spectrum", "ec8:ag=0.25,ground=B,q=4", "--checks", "--nonlinear", suite}, "or ASCE 7 16.4"},
      {{"--spectrum", asce, "--checks", "--nonlinear", Path("r0.txt"), "--dt", "0.02"},
       "--nonlinear with an asce7 spectrum needs a suite"},
      {{"--spectrum", asce, "--checks", "--nonlinear", suite, "--scale-to-pga"}, "--scale-to-pga needs a gb50011"},
      {{"--spectrum", kRare, "--checks", "--nonlinear", suite, "--scale-to-pga", "--scale-to", kRare},
       "--scale-to-pga and --scale-to cannot be given together"},
      {{"--spectrum", kRare, "--checks", "--scale-to-pga"}, "--scale-to-pga needs --nonlinear"},
      {{"--spectrum", kRare, "--checks", "--time-history", "always"}, "--time-history needs --nonlinear"},
      // What the time history alone reads is not passed over without it.
      {{"--spectrum", kRare, "--yield-shear", "100"}, "--yield-shear needs --nonlinear"},
      {{"--spectrum", kRare, "--checks", "--damping", "0.03"}, "--damping needs --nonlinear"},
      {{"--spectrum", kRare, "--p-delta"}, "--p-delta needs --nonlinear"},
      {{"--spectrum", asce, "--checks", "--nonlinear", suite, "--time-history", "always"},
       "--time-history is for GB 50011's simplified method"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--heights", "3.5", story});
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace kelvora
