// --damped-modes: the report's keys, the classically damped building's modes
// against the calculated ones, the tuned mass damper and the building file's
// dampers, and the refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch_fixture.h"
#include "files/building_file.h"
#include "files/csv_file.h"
#include "response/control/tmd_tuning.h"
#include "response/modal_model.h"
#include "response/nonlinear/nonlinear_history.h"

namespace kelvora {
namespace {

using DampedModesRun = testing::BatchRun;

std::vector<std::string> Keys(const nlohmann::json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

class DampedModesReport : public DampedModesRun {
 protected:
  nlohmann::json Json(std::vector<std::string> args) {
    args.insert(args.begin(), {"--damped-modes", "--format", "json"});
    EXPECT_EQ(Run(args), 0) << err.str();
    return nlohmann::json::parse(out.str());
  }
  ModalModel Model() {
    std::ostringstream messages;
    const CalculatedStory calculated = CalculateStoryFile(story, messages);
    return MakeModalModel(calculated.data, calculated.stories);
  }
};

TEST_F(DampedModesReport, KeysAndTheClassicallyDampedModes) {
  const ModalModel model = Model();
  for (const std::string damping : {"rayleigh", "modal"}) {
    const nlohmann::json json = Json({"--damping-model", damping, "--damping", "0.04", story});
    // Objects parse in name order; the report's own order is checked below.
    EXPECT_EQ(json["damping_model"], damping);
    EXPECT_EQ(json["excluded_dampers"], nlohmann::json::array());
    EXPECT_EQ(json["overdamped"], nlohmann::json::array());
    EXPECT_TRUE(json["tmd"].is_null());
    ASSERT_EQ(json["modes"].size(), 12u);
    const auto [a0, a1] = RayleighCoefficients(model, 0.04, DefaultDampingModes(12));
    for (std::size_t k = 0; k < 12; ++k) {
      const nlohmann::json& m = json["modes"][k];
      EXPECT_EQ(m["mode"], k + 1);
      EXPECT_NEAR(m["period"].get<double>() / model.period[k], 1.0, 1e-10) << k;
      EXPECT_NEAR(m["frequency"].get<double>() * model.period[k], 1.0, 1e-10) << k;
      const double w = model.omega[k];
      const double zeta = damping == "modal" ? 0.04 : a0 / (2.0 * w) + a1 * w / 2.0;
      EXPECT_NEAR(m["damping_ratio"].get<double>(), zeta, 1e-10) << k;
    }
  }
  // --damping-modes moves the modes of the exact ratio.
  const nlohmann::json json = Json({"--damping-modes", "2,5", story});
  EXPECT_NEAR(json["modes"][1]["damping_ratio"].get<double>(), 0.05, 1e-12);
  EXPECT_NEAR(json["modes"][4]["damping_ratio"].get<double>(), 0.05, 1e-12);
  EXPECT_GT(json["modes"][0]["damping_ratio"].get<double>(), 0.05);

  ASSERT_EQ(Run({"--damped-modes", "--format", "json", story}), 0);
  const auto ordered = nlohmann::ordered_json::parse(out.str());
  std::vector<std::string> keys;
  for (const auto& item : ordered.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"modes", "damping_model", "excluded_dampers", "overdamped", "tmd"}));
  keys.clear();
  for (const auto& item : ordered["modes"][0].items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"mode", "period", "frequency", "damping_ratio"}));
}

TEST_F(DampedModesReport, TunedMassDamperAddsAPair) {
  const ModalModel model = Model();
  const TmdTuning tuning = TuneTmd(model, 0.02);
  const nlohmann::json tuned = Json({"--tmd", "mass-ratio=0.02", story});
  EXPECT_EQ(tuned["modes"].size(), 13u);
  EXPECT_EQ(Keys(tuned["tmd"]), (std::vector<std::string>{"damping", "damping_ratio", "frequency_ratio", "mass",
                                                          "mass_ratio", "stiffness"}));
  EXPECT_EQ(tuned["tmd"]["mass"].get<double>(), tuning.tmd.mass);
  EXPECT_EQ(tuned["tmd"]["stiffness"].get<double>(), tuning.tmd.stiffness);
  EXPECT_EQ(tuned["tmd"]["damping"].get<double>(), tuning.tmd.damping);
  EXPECT_EQ(tuned["tmd"]["mass_ratio"].get<double>(), 0.02);
  EXPECT_EQ(tuned["tmd"]["frequency_ratio"].get<double>(), tuning.frequencyRatio);
  EXPECT_EQ(tuned["tmd"]["damping_ratio"].get<double>(), tuning.dampingRatio);
  // The pair about mode 1 shares the damper's damping: both well above the
  // bare mode 1's ratio of 0.05.
  EXPECT_GT(tuned["modes"][0]["period"].get<double>(), model.period[0]);
  EXPECT_LT(tuned["modes"][1]["period"].get<double>(), model.period[0]);
  EXPECT_GT(tuned["modes"][0]["damping_ratio"].get<double>(), 0.05 + 0.1 * tuning.dampingRatio);
  EXPECT_GT(tuned["modes"][1]["damping_ratio"].get<double>(), 0.05 + 0.1 * tuning.dampingRatio);

  // The same damper by its values is the same report, without the tuning.
  const nlohmann::json given =
      Json({"--tmd",
            "mass=" + FullPrecision(tuning.tmd.mass) + ",stiffness=" + FullPrecision(tuning.tmd.stiffness) +
                ",damping=" + FullPrecision(tuning.tmd.damping),
            story});
  EXPECT_EQ(Keys(given["tmd"]), (std::vector<std::string>{"damping", "mass", "stiffness"}));
  EXPECT_EQ(given["modes"], tuned["modes"]);
}

TEST_F(DampedModesReport, TheBuildingFilesDampers) {
  // Story 1 a nonlinear viscous damper (left out), story 2 a linear one and
  // a yielding damper; story 3 none.
  const std::string building = Path("dampers.csv");
  Write(building, std::string(kBuildingDevicesHeader) +
                      "\n1,2,300,4.2,,,2500,0.3,35,,,\n"
                      "2,1.5,250,3.6,,,4,1,20,200,150,0.02\n"
                      "3,1,200,3.6,,,,,,,,\n");
  Write(Path("bare.csv"), std::string(kBuildingHeader) + "\n1,2,300,4.2,,\n2,1.5,250,3.6,,\n3,1,200,3.6,,\n");
  const nlohmann::json json = Json({building});
  EXPECT_EQ(json["excluded_dampers"], nlohmann::json::array({1}));
  ASSERT_EQ(json["modes"].size(), 3u);
  EXPECT_EQ(json["overdamped"], nlohmann::json::array());
  // The linear damper and the yielding damper's stiffness change the modes.
  const nlohmann::json bare = Json({"--damping", "0.05", Path("bare.csv")});
  ASSERT_EQ(bare["modes"].size(), 3u);
  EXPECT_LT(json["modes"][0]["period"].get<double>(), bare["modes"][0]["period"].get<double>());
  ASSERT_EQ(Run({"--damped-modes", building}), 0);
  EXPECT_NE(out.str().find("viscous dampers of stories 1\n"), std::string::npos) << out.str();
}

TEST_F(DampedModesReport, TextTableAndOverdampedModes) {
  ASSERT_EQ(Run({"--damped-modes", "--damping-model", "modal", story}), 0);
  const std::string text = out.str();
  EXPECT_NE(text.find("Inherent damping: modal, ratio 0.0500 in every mode"), std::string::npos) << text;
  EXPECT_NE(text.find("Mode"), std::string::npos);
  EXPECT_NE(text.find("Damping ratio"), std::string::npos);
  EXPECT_NE(text.find("\n  12 "), std::string::npos) << text;
  EXPECT_EQ(text.find("Overdamped"), std::string::npos);
  // Rayleigh damping of 0.9 at modes 1 and 2 is above critical in the
  // highest modes: each gives two real eigenvalues instead of a mode.
  const nlohmann::json json = Json({"--damping", "0.9", "--damping-modes", "1,2", story});
  ASSERT_GT(json["overdamped"].size(), 0u);
  EXPECT_EQ(json["overdamped"].size() % 2, 0u);
  EXPECT_EQ(json["modes"].size() + json["overdamped"].size() / 2, 12u);
  ASSERT_EQ(Run({"--damped-modes", "--damping", "0.9", "--damping-modes", "1,2", story}), 0);
  EXPECT_NE(out.str().find("Overdamped: " + std::to_string(json["overdamped"].size()) + " real eigenvalues"),
            std::string::npos);
}

TEST_F(DampedModesRun, Refusals) {
  const struct {
    std::vector<std::string> options;
    int status;
    const char* message;
  } cases[] = {
      {{"--tmd", "mass=10,stiffness=100"}, 2, "--tmd: 'mass=10,stiffness=100' needs all of mass"},
      {{"--tmd", "mass-ratio=0"}, 2, "--tmd: 'mass-ratio=0' needs a mass ratio above 0"},
      {{"--tmd", "mass-ratio=2"}, 2, "--tmd"},
      {{"--tmd", "mass-ratio=0.02,mass=5"}, 2, "mixes mass-ratio"},
      {{"--tmd", "mass=0,stiffness=100,damping=1"}, 2, "needs a positive mass"},
      {{"--tmd", "mass=1,stiffness=100,damping=-1"}, 2, "needs a damping of zero or more"},
      {{"--tmd", "mass=1,stiffness=1e3,damping=1,mass=2"}, 2, "gives mass twice"},
      {{"--tmd", "weight=3"}, 2, "the unknown key 'weight'"},
      {{"--tmd", "mass"}, 2, "without a value"},
      {{"--tmd", "mass=1,5,stiffness=1,damping=1"}, 2, "--tmd"},
      {{"--tmd", "mass=x,stiffness=1,damping=1"}, 2, "not a number"},
      {{"--damping", "1"}, 2, "--damping"},
      {{"--damping", "-0.1"}, 2, "--damping"},
      {{"--damping-model", "caughey"}, 2, "--damping-model"},
      {{"--damping-model", "modal", "--damping-modes", "1,2"}, 2, "--damping-modes"},
      {{"--damping-modes", "1"}, 2, "--damping-modes"},
      {{"--damping-modes", "1,13"}, 1, "outside 1 to 12"},
      {{"--format", "csv"}, 2, "--format"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--damped-modes"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(story);
    EXPECT_EQ(Run(args), c.status) << c.options.back();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.options.back() << ": " << err.str();
    EXPECT_TRUE(out.str().empty()) << c.options.back();
  }
}

TEST_F(DampedModesRun, HelpNamesTheCommand) {
  ASSERT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.str().find("kelvora-batch --damped-modes [--damping Z]"), std::string::npos);
}

}  // namespace
}  // namespace kelvora
