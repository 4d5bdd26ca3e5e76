#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch_fixture.h"
#include "response/modal_model.h"
#include "response/nonlinear/nonlinear_history.h"

namespace kelvora {
namespace {

class Nonlinear : public testing::BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    record = Path("record.txt");
    std::string text;
    for (int i = 0; i <= 400; ++i) {
      const double t = 0.02 * i;
      text += std::to_string(0.3 * std::sin(2.0 * 3.14159 * 1.1 * t) * std::min(1.0, t)) + "\n";
    }
    Write(record, text);
  }
  std::vector<std::string> Args(std::vector<std::string> more) const {
    std::vector<std::string> args = {"--nonlinear", record, "--dt", "0.02"};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(story);
    return args;
  }
  std::string record;
};

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

TEST_F(Nonlinear, JsonHasTheFixedKeys) {
  ASSERT_EQ(Run(Args({"--yield-shear", "3000", "--post-yield-ratio", "0.1", "--heights", "3.5", "--format", "json"})),
            0)
      << err.str();
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(out.str());
  EXPECT_EQ(Keys(json), (std::vector<std::string>{"steps", "dt", "converged", "collapsed", "end_time",
                                                  "peak_base_shear", "peak_base_shear_time", "stories", "energy"}));
  ASSERT_EQ(json["stories"].size(), 12u);
  EXPECT_EQ(Keys(json["stories"][0]),
            (std::vector<std::string>{"story", "peak_drift", "peak_drift_time", "peak_drift_ratio", "ductility",
                                      "residual_drift", "peak_shear", "hysteretic_energy"}));
  EXPECT_EQ(Keys(json["energy"]),
            (std::vector<std::string>{"input", "kinetic", "damping", "strain", "hysteretic", "balance_error"}));
  EXPECT_EQ(json["stories"][0]["story"], 1);
  EXPECT_TRUE(json["stories"][0]["peak_drift_ratio"].is_number());
  EXPECT_TRUE(json["stories"][0]["ductility"].is_number());
  EXPECT_TRUE(json["converged"].get<bool>());

  // Without heights and yield shears: nulls, and no collapse check.
  ASSERT_EQ(Run(Args({"--format", "json"})), 0) << err.str();
  const nlohmann::json elastic = nlohmann::json::parse(out.str());
  EXPECT_TRUE(elastic["stories"][0]["peak_drift_ratio"].is_null());
  EXPECT_TRUE(elastic["stories"][0]["ductility"].is_null());
}

// The report carries the engine's figures for the calculated building, whose
// stories without a yield shear stay elastic.
TEST_F(Nonlinear, ElasticRunReportsTheEnginesPeaks) {
  ASSERT_EQ(Run(Args({"--damping", "0.03", "--damping-modes", "1,2", "--substeps", "2", "--format", "json"})), 0)
      << err.str();
  const nlohmann::json json = nlohmann::json::parse(out.str());
  std::ostringstream ignored;
  const CalculatedStory calculated = CalculateStoryFile(story, ignored);
  const ModalModel model = MakeModalModel(calculated.data, calculated.stories);
  const NonlinearBuilding building =
      MakeNonlinearBuilding(model, StoryProperties::None(12), Hysteresis::Bilinear, false, 9.80665);
  NonlinearHistoryOptions options;
  options.damping = 0.03;
  options.dampingModes = {1, 2};
  options.substeps = 2;
  GroundMotion motion = ParseRecord(Read(record), record, {RecordFormat::OneColumn, 0.02, 1.0});
  const std::optional<NonlinearResult> r = RunNonlinearHistory(model, building, motion, options);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(json["steps"], r->steps);
  EXPECT_EQ(json["peak_base_shear"].get<double>(), r->peakBaseShear);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(json["stories"][i]["peak_drift"].get<double>(), r->stories[i].peakDrift);
    EXPECT_EQ(json["stories"][i]["peak_drift_time"].get<double>(), r->stories[i].peakDriftTime);
    EXPECT_EQ(json["stories"][i]["peak_shear"].get<double>(), r->stories[i].peakShear);
  }
  EXPECT_GT(r->peakBaseShear, 0.0);
}

TEST_F(Nonlinear, SeriesAddsEachStorysSpringForce) {
  const std::string series = Path("series.csv");
  ASSERT_EQ(Run(Args({"--yield-shear", "2000", "--free-vibration", "1", "--series", series})), 0) << err.str();
  std::istringstream lines(Read(series));
  std::string header, line;
  std::getline(lines, header);
  EXPECT_EQ(header.rfind("time [s],ground_acceleration [g],floor_1 [m],", 0), 0u) << header;
  EXPECT_NE(header.find(",base_shear [kN],spring_force_1 [kN],"), std::string::npos);
  EXPECT_NE(header.find(",spring_force_12 [kN]"), std::string::npos);
  std::size_t rows = 0;
  while (std::getline(lines, line)) ++rows;
  EXPECT_EQ(rows, 401u + 50u);  // the record and one second without ground motion
}

TEST_F(Nonlinear, Refusals) {
  struct Case {
    std::vector<std::string> options;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--yield-shear", "100,200"}, 2, "--yield-shear gives 2 yield shears for 12 stories"},
      {{"--post-yield-ratio", "0.1,0.2,0.3"}, 2, "--post-yield-ratio gives 3 ratios for 12 stories"},
      {{"--post-yield-ratio", "1"}, 2, "--post-yield-ratio: '1' is not a ratio from 0 up to but not including 1"},
      {{"--yield-shear", "0"}, 2, "--yield-shear: '0' is not a positive number"},
      {{"--damping-modes", "1"}, 2, "--damping-modes: '1' is not two mode numbers i,j"},
      {{"--hysteresis", "takeda"}, 2, ""},
      {{"--damping-modes", "1,13"}, 1, "The damping mode 13 is outside 1 to 12"},
      {{"--p-delta", "--yield-shear", "100"}, 1, "P-delta needs the story heights"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(Args(c.options)), c.status) << c.options.front();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace kelvora
