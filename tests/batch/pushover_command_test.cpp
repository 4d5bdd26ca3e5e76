// --pushover through RunBatch, as the executable runs it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/calculation.h"
#include "batch_fixture.h"
#include "response/modal_model.h"
#include "response/nonlinear/nonlinear_building.h"
#include "response/nonlinear/pushover.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

using PushoverRun = testing::BatchRun;

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

ModalModel DefaultModel() {
  ModalData data;
  testing::RecordingBox box;
  RunCalculation(data, 12, DefaultStoryCell, ".", box);
  return MakeModalModel(data, 12);
}

// The default building with V_y = 20000 and α = 0.05 in every story, pushed
// to 2% of 12 × 3.5 m with P-Δ: the report carries the engine's numbers bit
// for bit, under the fixed keys, the roof moving in equal steps.
TEST_F(PushoverRun, JsonHasTheFixedKeysAndTheEnginesCurve) {
  ASSERT_EQ(Run({"--pushover", "triangular", "--target-drift", "0.02", "--steps", "20", "--yield-shear", "20000",
                 "--post-yield-ratio", "0.05", "--heights", "3.5", "--p-delta", "--format", "json", story}),
            0)
      << err.str();
  const auto json = nlohmann::ordered_json::parse(out.str());
  EXPECT_EQ(Keys(json), (std::vector<std::string>{"points", "first_yield", "stories"}));
  ASSERT_EQ(json["points"].size(), 21U);
  for (const auto& p : json["points"]) {
    EXPECT_EQ(Keys(p), (std::vector<std::string>{"step", "roof_displacement", "base_shear"}));
  }
  EXPECT_EQ(Keys(json["first_yield"]), (std::vector<std::string>{"story", "roof_displacement", "base_shear"}));
  ASSERT_EQ(json["stories"].size(), 12U);
  for (const auto& s : json["stories"]) {
    EXPECT_EQ(Keys(s), (std::vector<std::string>{"story", "drift", "drift_ratio", "shear", "ductility"}));
  }

  const ModalModel model = DefaultModel();
  StoryProperties properties = StoryProperties::None(12);
  for (int i = 0; i < 12; ++i) {
    properties.height[static_cast<std::size_t>(i)] = 3.5;
    properties.yieldShear[static_cast<std::size_t>(i)] = 20000.0;
    properties.postYieldRatio[static_cast<std::size_t>(i)] = 0.05;
  }
  const NonlinearBuilding building = MakeNonlinearBuilding(model, properties, Hysteresis::Bilinear, true, 9.80665);
  PushoverOptions options;
  options.pattern = LoadPattern::Triangular;
  options.targetDrift = 0.02;
  options.steps = 20;
  const PushoverResult expected = RunPushover(model, building, options);
  for (std::size_t i = 0; i < expected.points.size(); ++i) {
    EXPECT_EQ(json["points"][i]["step"].get<int>(), static_cast<int>(i));
    EXPECT_EQ(json["points"][i]["roof_displacement"].get<double>(), expected.points[i].roofDisplacement);
    EXPECT_EQ(json["points"][i]["base_shear"].get<double>(), expected.points[i].baseShear);
  }
  EXPECT_DOUBLE_EQ(json["points"][20]["roof_displacement"].get<double>(), 0.02 * 42.0);
  ASSERT_TRUE(expected.firstYield.has_value());
  EXPECT_EQ(json["first_yield"]["story"].get<int>(), expected.firstYield->story);
  EXPECT_EQ(json["stories"][3]["drift"].get<double>(), expected.stories[3].drift);
  EXPECT_EQ(json["stories"][3]["ductility"].get<double>(), *expected.stories[3].ductility);
}

// Without heights and yield shears: no drift ratio, no ductility, no first
// yield (null), an elastic straight line.
TEST_F(PushoverRun, ElasticBuildingWithoutHeights) {
  ASSERT_EQ(Run({"--pushover", "mode1", "--target", "0.3", "--steps", "3", "--format", "json", story}), 0) << err.str();
  const auto json = nlohmann::ordered_json::parse(out.str());
  EXPECT_TRUE(json["first_yield"].is_null());
  EXPECT_TRUE(json["stories"][0]["drift_ratio"].is_null());
  EXPECT_TRUE(json["stories"][0]["ductility"].is_null());
  const double stiffness = json["points"][1]["base_shear"].get<double>() / 0.1;
  EXPECT_NEAR(json["points"][3]["base_shear"].get<double>(), 0.3 * stiffness, 1e-9 * 0.3 * stiffness);

  ASSERT_EQ(Run({"--pushover", "uniform", "--target", "0.3", "--steps", "3", "--format", "csv", story}), 0);
  EXPECT_EQ(out.str().rfind("step,roof_displacement [m],base_shear [kN]\n0,0,0\n1,", 0), 0U) << out.str();
  EXPECT_NE(out.str().find("\nstory,drift [m],drift_ratio,shear [kN],ductility\n1,"), std::string::npos);
  ASSERT_EQ(Run({"--pushover", "uniform", "--target", "0.3", "--yield-shear", "20000", story}), 0);
  EXPECT_NE(out.str().find("First yield: story "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Capacity curve\n"), std::string::npos);
}

// A tuned mass gives no static force: the curve is the building's without it.
TEST_F(PushoverRun, TunedMassDamperHasNoPartInIt) {
  ASSERT_EQ(Run({"--pushover", "uniform", "--target", "0.3", "--yield-shear", "2000", "--format", "json", story}), 0)
      << err.str();
  const std::string without = out.str();
  ASSERT_EQ(Run({"--pushover", "uniform", "--target", "0.3", "--yield-shear", "2000", "--format", "json", "--tmd",
                 "mass-ratio=0.05", story}),
            0)
      << err.str();
  EXPECT_EQ(out.str(), without);
}

// A wrong call exits 2, a report without the heights it needs 1; neither
// writes a report.
TEST_F(PushoverRun, Refusals) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"--pushover", "uniform"}, 2, "exactly one of --target-drift and --target"},
      {{"--pushover", "uniform", "--target", "0.3", "--target-drift", "0.01", "--heights", "3"},
       2,
       "exactly one of --target-drift and --target"},
      {{"--pushover", "sideways", "--target", "0.3"}, 2, "--pushover"},
      {{"--pushover", "uniform", "--target", "0"}, 2, "--target"},
      {{"--pushover", "uniform", "--target", "0.3", "--steps", "0"}, 2, "--steps"},
      {{"--pushover", "uniform", "--target", "0.3", "--hysteresis", "takeda"}, 2, "--hysteresis"},
      {{"--pushover", "uniform", "--target", "0.3", "--yield-shear", "1,2"}, 2, "--yield-shear gives 2 yield shears"},
      {{"--pushover", "uniform", "--target", "0.3", "--post-yield-ratio", "1"},
       2,
       "--post-yield-ratio: '1' is not a ratio"},
      {{"--pushover", "triangular", "--target", "0.3"}, 1, "triangular load pattern needs every story's height"},
      {{"--pushover", "uniform", "--target-drift", "0.01"}, 1, "target drift ratio needs every story's height"},
      {{"--pushover", "uniform", "--target", "0.3", "--p-delta"}, 1, "P-delta"},
      {{"--pushover", "uniform", "--target", "0.3", "--tmd", "mass=1"}, 2, "--tmd: 'mass=1' needs all of"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(story);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(args), c.status);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace kelvora
