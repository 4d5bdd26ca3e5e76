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

// A five-story building file whose story 1 is the isolation layer (soft,
// yielding at about 3 % of the weight), and a one-column record: a ramped
// sine near the superstructure's frequency.
class IsolationCommand : public testing::BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    building = Path("isolated.csv");
    Write(building,
          "story,mass,stiffness,height,yield_shear,post_yield_ratio\n"
          "1,300,6.0E+04,1.5,660,0.1\n"
          "2,400,6.0E+05,3.6,,\n"
          "3,400,5.5E+05,3.6,,\n"
          "4,400,5.0E+05,3.6,,\n"
          "5,350,4.5E+05,3.6,,\n");
    record = Path("sine.txt");
    std::string text;
    for (int i = 0; i <= 800; ++i) {
      const double t = 0.01 * i;
      text += std::to_string(0.25 * std::sin(2.0 * std::numbers::pi * 1.4 * t) * std::min(1.0, t / 2.0)) + "\n";
    }
    Write(record, text);
  }
  nlohmann::ordered_json Json(std::vector<std::string> args) {
    args.insert(args.end(), {"--format", "json", building});
    EXPECT_EQ(Run(args), 0) << err.str();
    return nlohmann::ordered_json::parse(out.str());
  }
  // A suite of `count` lines of the record at rising scales.
  std::string Suite(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "sine.txt dt=0.01 scale=" + std::to_string(0.5 + 0.25 * i) + "\n";
    const std::string path = Path("set" + std::to_string(count) + ".suite");
    Write(path, lines);
    return path;
  }
  std::string building;
  std::string record;
};

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

TEST_F(IsolationCommand, JsonHasTheFixedKeysAndConsistentFigures) {
  const nlohmann::ordered_json json = Json({"--isolation", record, "--dt", "0.01"});
  EXPECT_EQ(Keys(json),
            (std::vector<std::string>{"records", "beta", "beta_rule", "psi", "alpha_max", "alpha_max_reduced",
                                      "alpha_max_from_beta", "vertical_action_required"}));
  ASSERT_EQ(json["records"].size(), 1u);
  const auto& r = json["records"][0];
  EXPECT_EQ(Keys(r),
            (std::vector<std::string>{"record", "beta", "isolator_peak_displacement", "isolator_equivalent_stiffness",
                                      "isolator_equivalent_damping", "stories"}));
  EXPECT_EQ(r["record"], record);
  ASSERT_EQ(r["stories"].size(), 4u);
  double largest = 0.0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& s = r["stories"][i];
    EXPECT_EQ(Keys(s), (std::vector<std::string>{"story", "shear_isolated", "shear_fixed", "ratio"}));
    EXPECT_EQ(s["story"], static_cast<int>(i) + 2);
    EXPECT_DOUBLE_EQ(s["ratio"].get<double>(), s["shear_isolated"].get<double>() / s["shear_fixed"].get<double>());
    EXPECT_LT(s["ratio"].get<double>(), 1.0);
    largest = std::max(largest, s["ratio"].get<double>());
  }
  EXPECT_EQ(r["beta"].get<double>(), largest);
  EXPECT_EQ(json["beta"], r["beta"]);
  EXPECT_EQ(json["beta_rule"], "maximum");
  EXPECT_EQ(json["psi"], 0.80);
  EXPECT_TRUE(json["alpha_max"].is_null());
  EXPECT_TRUE(json["alpha_max_reduced"].is_null());
  EXPECT_TRUE(json["alpha_max_from_beta"].is_null());
  EXPECT_TRUE(json["vertical_action_required"].is_null());
  // The isolators yield (D_y = 660/60000 = 0.011 m); K_eff on the backbone.
  const double d = r["isolator_peak_displacement"].get<double>();
  EXPECT_GT(d, 0.011);
  EXPECT_NEAR(r["isolator_equivalent_stiffness"].get<double>(), (0.9 * 660.0 + 6000.0 * d) / d, 1e-9);
}

// α_max of intensity 8 (frequent) is 0.16 (GB 50011 table 5.1.4-1); ψ of S-A
// bearings with dampers is 0.85 − 0.05.
TEST_F(IsolationCommand, ReducedAlphaMaxFromTheDesignSpectrum) {
  const nlohmann::ordered_json json =
      Json({"--isolation", record, "--dt", "0.01", "--design-spectrum", "gb50011:intensity=8,site=II,group=1",
            "--bearing-class", "s-a", "--isolation-dampers"});
  EXPECT_EQ(json["psi"], 0.80);
  EXPECT_EQ(json["alpha_max"], 0.16);
  const double fromBeta = json["beta"].get<double>() * 0.16 / 0.80;
  EXPECT_NEAR(json["alpha_max_from_beta"].get<double>(), fromBeta, 1e-15);
  // Not below intensity 6's frequent α_max, 0.04 (12.2.5, item 3).
  EXPECT_NEAR(json["alpha_max_reduced"].get<double>(), std::max(fromBeta, 0.04), 1e-15);
  EXPECT_EQ(json["vertical_action_required"], json["beta"].get<double>() <= 0.3);
  EXPECT_EQ(Json({"--isolation", record, "--dt", "0.01", "--bearing-class", "s-a"})["psi"], 0.85);
}

// Seven records: per story the mean ratio; three: the largest.
TEST_F(IsolationCommand, SuiteBetaByRecordCount) {
  for (const int count : {3, 7}) {
    const nlohmann::ordered_json json = Json({"--isolation", Suite(count)});
    ASSERT_EQ(json["records"].size(), static_cast<std::size_t>(count));
    EXPECT_EQ(json["beta_rule"], count >= 7 ? "mean" : "maximum");
    double beta = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
      double combined = 0.0;
      for (const auto& r : json["records"]) {
        const double ratio = r["stories"][i]["ratio"].get<double>();
        combined = count >= 7 ? combined + ratio / count : std::max(combined, ratio);
      }
      beta = std::max(beta, combined);
    }
    EXPECT_NEAR(json["beta"].get<double>(), beta, 1e-12) << count;
  }
}

TEST_F(IsolationCommand, TextHasTheTablesAndTheSummary) {
  ASSERT_EQ(Run({"--isolation", Suite(3), "--design-spectrum", "gb50011:alpha_max=0.16,tg=0.35", building}), 0)
      << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("Shear isolated"), std::string::npos) << text;
  EXPECT_NE(text.find("Largest ratio"), std::string::npos) << text;
  EXPECT_NE(text.find("(maximum over 3 records), psi 0.80"), std::string::npos) << text;
  EXPECT_NE(text.find("reduced alpha_max1"), std::string::npos) << text;
  EXPECT_NE(err.str().find("5 stories"), std::string::npos);
}

TEST_F(IsolationCommand, Refusals) {
  // A story data file has no yield shear for story 1.
  EXPECT_EQ(Run({"--isolation", record, "--dt", "0.01", story}), 1);
  EXPECT_NE(err.str().find("Story 1 is the isolation layer"), std::string::npos) << err.str();
  // α_max is the frequent earthquake's of GB 50011.
  EXPECT_EQ(Run({"--isolation", record, "--dt", "0.01", "--design-spectrum", "asce7:sds=1,sd1=0.6,tl=8", building}), 2);
  EXPECT_EQ(Run({"--isolation", record, "--dt", "0.01", "--design-spectrum",
                 "gb50011:intensity=8,site=II,group=1,level=rare", building}),
            2);
  EXPECT_NE(err.str().find("frequent"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"--isolation", record, "--dt", "0.01", "--format", "csv", building}), 2);
  EXPECT_EQ(Run({"--isolation", record, "--dt", "0.01", "--bearing-class", "lead", building}), 2);
  // The superstructure has four modes.
  EXPECT_EQ(Run({"--isolation", record, "--dt", "0.01", "--damping-modes", "1,5", building}), 1);
  EXPECT_NE(err.str().find("Damping mode 5 is beyond the 4 modes"), std::string::npos) << err.str();
  // A run that stops leaves no β; the message names the record.
  EXPECT_EQ(Run({"--isolation", record, "--dt", "0.01", "--collapse-drift", "0.0001", building}), 1);
  EXPECT_NE(err.str().find(record + ": The fixed-base superstructure collapsed"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace kelvora
