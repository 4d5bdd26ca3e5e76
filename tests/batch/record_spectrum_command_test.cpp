#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "batch_fixture.h"

namespace kelvora {
namespace {

constexpr double kG = 9.80665;

// A record of a constant 0.3 g for 2 s in steps of 0.01 s: a step input,
// whose undamped response peaks at twice the static one (S_pa = 0.6 g) half
// a period after it starts.
class RecordSpectrumRun : public testing::BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    record = Path("step.txt");
    std::string text;
    for (int i = 0; i <= 200; ++i) text += "0.3\n";
    Write(record, text);
  }
  std::vector<std::string> Args(std::vector<std::string> more) const {
    std::vector<std::string> args = {"--record-spectrum", record, "--dt", "0.01"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::string record;
};

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

TEST_F(RecordSpectrumRun, JsonHasTheFixedKeysAndTheStepResponse) {
  ASSERT_EQ(Run(Args({"--periods", "0,1", "--damping", "0", "--format", "json"})), 0) << err.str();
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(out.str());
  EXPECT_EQ(Keys(json), (std::vector<std::string>{"damping", "pga", "pgv", "pgd", "arias_intensity",
                                                  "significant_duration", "periods"}));
  ASSERT_EQ(json["periods"].size(), 2U);
  EXPECT_EQ(Keys(json["periods"][1]), (std::vector<std::string>{"period", "sd", "psv", "psa"}));
  EXPECT_EQ(json["damping"].get<double>(), 0.0);
  EXPECT_EQ(json["pga"].get<double>(), 0.3);
  EXPECT_NEAR(json["pgv"].get<double>(), 0.3 * kG * 2.0, 1e-12);
  EXPECT_NEAR(json["pgd"].get<double>(), 0.3 * kG * 2.0, 1e-12);  // a t²/2 at t = 2 s
  EXPECT_NEAR(json["arias_intensity"].get<double>(), std::numbers::pi / 2.0 * kG * 0.09 * 2.0, 1e-12);
  EXPECT_NEAR(json["significant_duration"].get<double>(), 1.8, 1e-12);
  EXPECT_EQ(json["periods"][0]["psa"].get<double>(), 0.3);
  const double omega = 2.0 * std::numbers::pi;
  EXPECT_NEAR(json["periods"][1]["psa"].get<double>(), 0.6, 1e-9);
  EXPECT_NEAR(json["periods"][1]["sd"].get<double>(), 0.6 * kG / (omega * omega), 1e-9);
  EXPECT_NEAR(json["periods"][1]["psv"].get<double>(), 0.6 * kG / omega, 1e-9);
}

TEST_F(RecordSpectrumRun, PeriodsAsListRangeOrDefault) {
  ASSERT_EQ(Run(Args({"--periods", "0.5:0.25:1.5", "--format", "json"})), 0) << err.str();
  const nlohmann::json range = nlohmann::json::parse(out.str());
  std::vector<double> periods;
  for (const auto& o : range["periods"]) periods.push_back(o["period"].get<double>());
  EXPECT_EQ(periods, (std::vector<double>{0.5, 0.75, 1.0, 1.25, 1.5}));

  ASSERT_EQ(Run(Args({"--format", "json"})), 0) << err.str();
  const nlohmann::json json = nlohmann::json::parse(out.str());
  ASSERT_EQ(json["periods"].size(), 300U);
  EXPECT_EQ(json["damping"].get<double>(), 0.05);
  EXPECT_EQ(json["periods"][0]["period"].get<double>(), 0.02);
  EXPECT_EQ(json["periods"][2]["period"].get<double>(), 0.06);
  EXPECT_EQ(json["periods"][299]["period"].get<double>(), 6.0);
}

TEST_F(RecordSpectrumRun, TextAndCsv) {
  ASSERT_EQ(Run(Args({"--periods", "0.1,0.2,0.3"})), 0) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("Record spectrum " + record + ": 201 steps of 0.01 s, 2 s\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PGA 0.30000 g"), std::string::npos) << text;
  EXPECT_NE(text.find("no baseline correction"), std::string::npos);
  EXPECT_NE(text.find("significant duration (5-95 %) 1.800 s"), std::string::npos) << text;

  ASSERT_EQ(Run(Args({"--periods", "0.1,0.2,0.3", "--format", "csv"})), 0) << err.str();
  const std::string csv = out.str();
  EXPECT_TRUE(csv.starts_with("pga [g],pgv [m/s],pgd [m],arias_intensity [m/s],significant_duration [s]\n0.3,")) << csv;
  const std::size_t table = csv.find("\n\nperiod [s],sd [m],psv [m/s],psa [g]\n");
  ASSERT_NE(table, std::string::npos) << csv;
  EXPECT_EQ(std::count(csv.begin() + static_cast<std::ptrdiff_t>(table), csv.end(), '\n'),
            3 + 3);  // blank line, heading, rows
}

TEST_F(RecordSpectrumRun, RefusesWrongCalls) {
  struct Case {
    std::vector<std::string> more;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"--periods", "1:0:2"}, 2, "--periods: '1:0:2' is not a list"},
      {{"--periods", "2:0.1:1"}, 2, "--periods: '2:0.1:1' is not a list"},
      {{"--periods", "0.1:0.1"}, 2, "--periods: '0.1:0.1' is not a list"},
      {{"--periods", "0.5,x"}, 2, "--periods: '0.5,x' is not a list"},
      {{"--periods", "-1"}, 2, "--periods: '-1' is not a list"},
      {{"--periods", "0:1e-9:1"}, 2, "--periods: '0:1e-9:1' is not a list"},
      {{"--damping", "5"}, 2, "damping 5 is not a ratio"},
      {{"--g", "0"}, 1, "g must be a positive number"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(Args(c.more)), c.status) << c.more[1];
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace kelvora
