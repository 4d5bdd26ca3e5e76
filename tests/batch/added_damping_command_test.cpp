// --added-damping through RunBatchJson and RunBatch: the report's keys, its
// response-spectrum part against --spectrum at the same damping, and the
// refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/command.h"
#include "batch_fixture.h"
#include "files/csv_file.h"
#include "response/control/added_damping.h"
#include "response/modal_model.h"
#include "response/nonlinear/devices.h"
#include "response/spectrum.h"
#include "response/story_properties.h"

namespace kelvora {
namespace {

using AddedDampingRun = testing::BatchRun;

const char* const kGb = "gb50011:intensity=8,site=II,group=1";

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// The default 12-story building with 3.5 m stories and a linear damper of
// 2e4 kN·s/m in every story, held as the hooks hold a calculated story.
struct HeldStory {
  CalculatedStory story;
  BatchHooks hooks;
};

void Hold(HeldStory& held, const std::string& path, bool heights, bool dampers) {
  std::ostringstream err;
  held.story = CalculateStoryFile(path, err);
  held.story.properties = StoryProperties::None(held.story.stories);
  for (int i = 0; i < held.story.stories; ++i) {
    const auto s = static_cast<std::size_t>(i);
    if (heights) held.story.properties.height[s] = 3.5;
    if (dampers) held.story.properties.viscousCoefficient[s] = 2e4;
  }
  held.hooks.story = &held.story;
  held.hooks.storyFile = path;
}

TEST_F(AddedDampingRun, JsonReportAndItsSpectrum) {
  HeldStory held;
  Hold(held, story, true, true);
  const auto json = RunBatchJson({"--added-damping", kGb, story}, held.hooks, err);
  EXPECT_EQ(Keys(json), (std::vector<std::string>{"inherent_damping", "added_damping", "total_damping", "iterations",
                                                  "period", "strain_energy", "dampers", "spectrum"}));
  ASSERT_EQ(json["dampers"].size(), 12u);
  for (const auto& d : json["dampers"]) EXPECT_EQ(Keys(d), (std::vector<std::string>{"story", "drift", "energy"}));
  EXPECT_EQ(json["dampers"][11]["story"], 12);

  // The numbers are the analysis's own.
  const ModalModel model = MakeModalModel(held.story.data, held.story.stories);
  const AddedDampingResult expected = AnalyseAddedDamping(
      model, std::vector<double>(12, 3.5), DevicesFromProperties(held.story.properties), ParseSpectrum(kGb), {});
  EXPECT_EQ(json["inherent_damping"].get<double>(), 0.05);
  EXPECT_EQ(json["added_damping"].get<double>(), expected.addedDamping);
  EXPECT_EQ(json["total_damping"].get<double>(), expected.totalDamping);
  EXPECT_EQ(json["iterations"].get<int>(), expected.iterations);
  EXPECT_EQ(json["period"].get<double>(), model.period[0]);
  EXPECT_EQ(json["strain_energy"].get<double>(), expected.strainEnergy);
  EXPECT_EQ(json["dampers"][0]["energy"].get<double>(), expected.dampers[0].energy);
  EXPECT_GT(expected.addedDamping, 0.0);
  EXPECT_LT(expected.addedDamping, kAddedDampingLimit);

  // "spectrum" is the object --spectrum writes for the spectrum at the total
  // damping, the text of the spectrum aside.
  const std::string total = FullPrecision(expected.totalDamping);
  const auto plain =
      RunBatchJson({"--spectrum", std::string(kGb) + ",damping=" + total, "--combine", "srss", "--modes", "5", story},
                   held.hooks, err);
  const auto withDampers =
      RunBatchJson({"--added-damping", kGb, "--combine", "srss", "--modes", "5", story}, held.hooks, err);
  nlohmann::ordered_json a = withDampers["spectrum"];
  nlohmann::ordered_json b = plain["spectrum"];
  EXPECT_EQ(a["text"], kGb);
  EXPECT_EQ(a["damping"].get<double>(), expected.totalDamping);
  EXPECT_EQ(a["modes_used"], 5);
  a.erase("text");
  b.erase("text");
  EXPECT_EQ(a, b);
}

TEST_F(AddedDampingRun, Refusals) {
  // The default story file has no dampers: exit 1, with a message.
  EXPECT_EQ(Run({"--added-damping", kGb, "--heights", "3.5", story}), 1);
  EXPECT_NE(err.str().find("no dampers"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"--added-damping", kGb, "--format", "csv", story}), 2);

  HeldStory held;
  Hold(held, story, true, true);
  std::ostringstream messages;
  EXPECT_THROW(RunBatchJson({"--added-damping", "ec8:ag=0.25,ground=B", story}, held.hooks, messages), Error);
  EXPECT_THROW(RunBatchJson({"--added-damping", kGb, "--modes", "0", story}, held.hooks, messages), Error);

  HeldStory bare;
  Hold(bare, story, false, true);
  EXPECT_THROW(RunBatchJson({"--added-damping", kGb, story}, bare.hooks, messages), MissingHeights);
  // --heights supplies them.
  EXPECT_NO_THROW(RunBatchJson({"--added-damping", kGb, "--heights", "3.5", story}, bare.hooks, messages));
}

TEST_F(AddedDampingRun, HelpNamesTheCommand) {
  ASSERT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.str().find("kelvora-batch --added-damping SPECTRUM"), std::string::npos);
}

}  // namespace
}  // namespace kelvora
