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
  EXPECT_EQ(Keys(json), (std::vector<std::string>{"records", "scaling", "beta", "beta_shear", "beta_moment",
                                                  "high_rise", "beta_rule", "psi", "alpha_max", "alpha_max_reduced",
                                                  "alpha_max_from_beta", "vertical_action_required"}));
  ASSERT_EQ(json["records"].size(), 1u);
  const auto& r = json["records"][0];
  EXPECT_EQ(Keys(r), (std::vector<std::string>{"record", "scale", "scale_factor", "beta", "beta_shear", "beta_moment",
                                               "isolator_peak_displacement", "isolator_equivalent_stiffness",
                                               "isolator_equivalent_damping", "stories"}));
  EXPECT_EQ(r["record"], record);
  EXPECT_EQ(r["scale"], 1.0);
  EXPECT_TRUE(r["scale_factor"].is_null());
  EXPECT_TRUE(json["scaling"].is_null());
  EXPECT_EQ(json["high_rise"], false);
  ASSERT_EQ(r["stories"].size(), 4u);
  double largest = 0.0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& s = r["stories"][i];
    EXPECT_EQ(Keys(s), (std::vector<std::string>{"story", "shear_isolated", "shear_fixed", "ratio", "moment_isolated",
                                                 "moment_fixed", "moment_ratio"}));
    EXPECT_DOUBLE_EQ(s["moment_ratio"].get<double>(),
                     s["moment_isolated"].get<double>() / s["moment_fixed"].get<double>());
    EXPECT_EQ(s["story"], static_cast<int>(i) + 2);
    EXPECT_DOUBLE_EQ(s["ratio"].get<double>(), s["shear_isolated"].get<double>() / s["shear_fixed"].get<double>());
    EXPECT_LT(s["ratio"].get<double>(), 1.0);
    largest = std::max(largest, s["ratio"].get<double>());
  }
  EXPECT_EQ(r["beta"].get<double>(), largest);
  EXPECT_EQ(r["beta_shear"], r["beta"]);
  // The top story's moment is its shear times its height, 3.6.
  const auto& top = r["stories"][3];
  EXPECT_DOUBLE_EQ(top["moment_isolated"].get<double>(), 3.6 * top["shear_isolated"].get<double>());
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

// --high-rise: β the larger of the largest shear and moment ratios (12.2.5);
// without, the shears'. Without heights no moments.
TEST_F(IsolationCommand, HighRiseTakesTheMomentRatios) {
  const nlohmann::ordered_json low = Json({"--isolation", Suite(3)});
  const nlohmann::ordered_json high = Json({"--isolation", Suite(3), "--high-rise"});
  EXPECT_EQ(high["high_rise"], true);
  EXPECT_EQ(high["beta_shear"], low["beta_shear"]);
  EXPECT_EQ(high["beta_moment"], low["beta_moment"]);
  EXPECT_EQ(low["beta"], low["beta_shear"]);
  EXPECT_EQ(high["beta"].get<double>(), std::max(high["beta_shear"].get<double>(), high["beta_moment"].get<double>()));
  for (std::size_t k = 0; k < 3; ++k) {
    const auto& r = high["records"][k];
    double largest = 0.0;
    for (const auto& s : r["stories"]) largest = std::max(largest, s["moment_ratio"].get<double>());
    EXPECT_EQ(r["beta_moment"].get<double>(), largest);
    EXPECT_EQ(r["beta"].get<double>(), std::max(largest, r["beta_shear"].get<double>()));
  }
  ASSERT_EQ(Run({"--isolation", Suite(3), "--high-rise", building}), 0) << err.str();
  EXPECT_NE(out.str().find("Moment ratio"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Largest moment ratio"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("the larger (12.2.5, high-rise building)"), std::string::npos) << out.str();

  const std::string bare = Path("bare.csv");
  Write(bare,
        "story,mass,stiffness,height,yield_shear,post_yield_ratio\n"
        "1,300,6.0E+04,,660,0.1\n"
        "2,400,6.0E+05,,,\n"
        "3,400,5.5E+05,,,\n");
  EXPECT_EQ(Run({"--isolation", record, "--dt", "0.01", "--format", "json", bare}), 0) << err.str();
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(out.str());
  EXPECT_TRUE(json["beta_moment"].is_null());
  EXPECT_TRUE(json["records"][0]["beta_moment"].is_null());
  for (const auto& s : json["records"][0]["stories"]) {
    EXPECT_TRUE(s["moment_isolated"].is_null() && s["moment_fixed"].is_null() && s["moment_ratio"].is_null());
  }
  EXPECT_EQ(Run({"--isolation", record, "--dt", "0.01", "--high-rise", bare}), 2);
  EXPECT_NE(err.str().find("heights"), std::string::npos) << err.str();
}

// The suite's records are scaled as --nonlinear scales them (at T1 of the
// building file, the isolated building): the same factors. The fixed
// superstructure is elastic, so its shears grow with the factor.
TEST_F(IsolationCommand, SuiteScaling) {
  const std::string suite = Suite(3);
  const nlohmann::ordered_json plain = Json({"--isolation", suite});
  for (const std::vector<std::string>& scaling :
       {std::vector<std::string>{"--scale-to", "gb50011:intensity=8,site=II,group=1"},
        std::vector<std::string>{"--scale-to", "gb50011:intensity=8,site=II,group=1", "--scale-range", "0.2:1.5"}}) {
    std::vector<std::string> args = {"--isolation", suite};
    args.insert(args.end(), scaling.begin(), scaling.end());
    const nlohmann::ordered_json json = Json(args);
    std::vector<std::string> nonlinear = {"--nonlinear", suite};
    nonlinear.insert(nonlinear.end(), scaling.begin(), scaling.end());
    const nlohmann::ordered_json reference = Json(nonlinear);
    EXPECT_EQ(json["scaling"], reference["scaling"]);
    ASSERT_EQ(json["records"].size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      const auto& r = json["records"][k];
      EXPECT_EQ(r["scale_factor"], reference["records"][k]["scale_factor"]) << k;
      EXPECT_EQ(r["scale"], reference["records"][k]["scale"]) << k;
      const double fit = r["scale_factor"].get<double>();
      EXPECT_NE(fit, 1.0);
      for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(r["stories"][i]["shear_fixed"].get<double>(),
                    fit * plain["records"][k]["stories"][i]["shear_fixed"].get<double>(),
                    1e-9 * r["stories"][i]["shear_fixed"].get<double>());
      }
    }
  }
  ASSERT_EQ(Run({"--isolation", suite, "--scale-to", "gb50011:intensity=8,site=II,group=1", building}), 0);
  EXPECT_NE(out.str().find("Scaled to gb50011:intensity=8"), std::string::npos) << out.str();
  // The scaling options need a suite, and --scale-range needs --scale-to.
  EXPECT_EQ(Run({"--isolation", record, "--dt", "0.01", "--scale-to", "gb50011:intensity=8,site=II,group=1", building}),
            2);
  EXPECT_EQ(Run({"--isolation", suite, "--scale-range", "0.2:1.5", building}), 2);
}

// A building file with dampers (all twelve columns). A viscous damper in the
// isolation layer: ψ 0.05 less, and the engine runs it (the isolators move
// less). A yielding damper in story 3 of the superstructure: in both runs,
// the fixed one being --nonlinear's run of stories 2..n with it.
TEST_F(IsolationCommand, DampersFromTheBuildingFile) {
  const std::string header =
      "story,mass,stiffness,height,yield_shear,post_yield_ratio,viscous_coefficient,viscous_exponent,damper_angle,"
      "damper_stiffness,damper_yield_force,damper_post_yield_ratio\n";
  const auto file = [&](const std::string& name, const std::string& first, const std::string& third) {
    const std::string path = Path(name);
    Write(path, header + "1,300,6.0E+04,1.5,660,0.1," + first +
                    "\n"
                    "2,400,6.0E+05,3.6,,,,,,,,\n"
                    "3,400,5.5E+05,3.6,,," +
                    third +
                    "\n"
                    "4,400,5.0E+05,3.6,,,,,,,,\n"
                    "5,350,4.5E+05,3.6,,,,,,,,\n");
    return path;
  };
  const std::vector<std::string> run = {"--isolation", record, "--dt", "0.01", "--format", "json"};
  const auto json = [&](std::vector<std::string> args) {
    EXPECT_EQ(Run(args), 0) << err.str();
    return nlohmann::ordered_json::parse(out.str());
  };
  const auto with = [&](std::vector<std::string> args, const std::string& last) {
    args.push_back(last);
    return args;
  };
  const nlohmann::ordered_json none = json(with(run, file("none.csv", ",,,,,", ",,,,,")));
  const nlohmann::ordered_json viscous = json(with(run, file("viscous.csv", "3000,1,,,,", ",,,,,")));
  EXPECT_EQ(none["psi"], 0.80);
  EXPECT_EQ(viscous["psi"], 0.75);
  std::vector<std::string> sa = run;
  sa.insert(sa.end(), {"--bearing-class", "s-a", Path("viscous.csv")});
  EXPECT_EQ(json(sa)["psi"], 0.80);
  EXPECT_LT(viscous["records"][0]["isolator_peak_displacement"].get<double>(),
            0.95 * none["records"][0]["isolator_peak_displacement"].get<double>());
  // The fixed building has no isolation layer: the damper there leaves it.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(viscous["records"][0]["stories"][i]["shear_fixed"], none["records"][0]["stories"][i]["shear_fixed"]);
  }

  const nlohmann::ordered_json yielding = json(with(run, file("yielding.csv", ",,,,,", ",,,3.0E+05,60,0.05")));
  EXPECT_EQ(yielding["psi"], 0.80);
  const auto& stories = yielding["records"][0]["stories"];
  const auto& bare = none["records"][0]["stories"];
  EXPECT_NE(stories[1]["shear_isolated"], bare[1]["shear_isolated"]);
  EXPECT_NE(stories[1]["shear_fixed"], bare[1]["shear_fixed"]);
  const std::string superstructure = Path("superstructure.csv");
  Write(superstructure, header +
                            "1,400,6.0E+05,3.6,,,,,,,,\n"
                            "2,400,5.5E+05,3.6,,,,,,3.0E+05,60,0.05\n"
                            "3,400,5.0E+05,3.6,,,,,,,,\n"
                            "4,350,4.5E+05,3.6,,,,,,,,\n");
  const nlohmann::ordered_json alone =
      json({"--nonlinear", record, "--dt", "0.01", "--format", "json", superstructure});
  ASSERT_EQ(alone["stories"].size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const double expected = alone["stories"][i]["peak_shear"].get<double>();
    EXPECT_NEAR(stories[i]["shear_fixed"].get<double>(), expected, 1e-9 * expected) << i;
  }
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
