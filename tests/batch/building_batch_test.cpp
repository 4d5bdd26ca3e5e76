// The batch tool reading a building file in place of a story data file, and
// the --heights text.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch_fixture.h"
#include "files/building_file.h"
#include "files/line_buffer.h"
#include "files/story_file.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

using BuildingBatch = testing::BatchRun;

// The default story file's texts as a building file, with heights.
std::string DefaultBuildingFile(const std::string& heights) {
  LineBuffer buffer;
  buffer.LoadFromBytes(testing::kDefaultStoryFile);
  const StoryDataTexts story = ReadStoryDataLines(buffer);
  std::string csv = "\xEF\xBB\xBF" + std::string(kBuildingHeader) + "\r\n";
  for (int row = 1; row <= story.count; ++row) {
    csv += std::to_string(row) + "," + story.Cell(1, row) + "," + story.Cell(2, row) + "," + heights + ",,\r\n";
  }
  return csv;
}

TEST_F(BuildingBatch, ABuildingFileReportsExactlyLikeTheStoryDataFileOfTheSameTexts) {
  const std::string building = Path("default.csv");
  Write(building, DefaultBuildingFile("3.5"));
  const std::vector<std::string> commands[] = {
      {},  // the results file, to standard output
      {"--participation", "--format", "json"},
      {"--spectrum", "gb50011:intensity=8,site=II,group=1", "--format", "csv"},
  };
  for (const auto& command : commands) {
    std::vector<std::string> args = command;
    // The file's heights reach the spectrum report as --heights would.
    if (!command.empty() && command.front() == "--spectrum") args.insert(args.end(), {"--heights", "3.5"});
    args.push_back(story);
    ASSERT_EQ(Run(args), 0) << err.str();
    const std::string datOut = out.str();
    const std::string datErr = err.str();
    args = command;
    args.push_back(building);
    ASSERT_EQ(Run(args), 0) << err.str();
    EXPECT_EQ(out.str(), datOut);
    EXPECT_EQ(err.str(), datErr);
  }

  const std::string results = Path("default.out");
  ASSERT_EQ(Run({building, results}), 0);
  ASSERT_EQ(Run({story}), 0);
  EXPECT_EQ(Read(results), out.str());
}

TEST_F(BuildingBatch, TheFileGivesThePropertiesAndTheHeightsOptionOverridesThem) {
  const std::string building = Path("b.csv");
  Write(building, DefaultBuildingFile("3.5"));
  std::ostringstream messages;
  CalculatedStory fromFile = CalculateStoryFile(building, messages);
  ASSERT_EQ(fromFile.properties.stories(), 12);
  EXPECT_EQ(fromFile.properties.height[11], 3.5);
  EXPECT_FALSE(fromFile.properties.yieldShear[0].has_value());

  CalculatedStory fromDat = CalculateStoryFile(story, messages);
  EXPECT_FALSE(fromDat.properties.HasHeights());
  EXPECT_EQ(fromDat.properties.stories(), 12);

  ApplyHeightsOption(fromFile, "");  // not given: the file's heights stay
  EXPECT_EQ(fromFile.properties.height[0], 3.5);
  ApplyHeightsOption(fromFile, "4.2");
  for (const auto& h : fromFile.properties.height) EXPECT_EQ(h, 4.2);
  ApplyHeightsOption(fromDat, "5,4,4,4,4,4,4,4,4,4,4,3.6");
  EXPECT_EQ(fromDat.properties.height[0], 5.0);
  EXPECT_EQ(fromDat.properties.height[1], 4.0);
  EXPECT_EQ(fromDat.properties.height[11], 3.6);
}

TEST_F(BuildingBatch, TheFilesDampersReachThePropertiesAndLeaveTheModesAlone) {
  const std::string plain = Path("plain.csv");
  const std::string dampers = Path("dampers.csv");
  Write(plain, std::string(kBuildingHeader) + "\n1,2,300,4.2,,\n2,1,200,3.6,,\n");
  Write(dampers, std::string(kBuildingDevicesHeader) +
                     "\n1,2,300,4.2,,,2500,0.3,35,,,\n"
                     "2,1,200,3.6,,,,,,2e5,150,0.02\n");
  std::ostringstream messages;
  const CalculatedStory without = CalculateStoryFile(plain, messages);
  const CalculatedStory with = CalculateStoryFile(dampers, messages);
  EXPECT_FALSE(without.properties.HasDampers());
  ASSERT_TRUE(with.properties.HasDampers());
  EXPECT_EQ(with.properties.viscousCoefficient[0], 2500.0);
  EXPECT_EQ(with.properties.viscousExponent[0], 0.3);
  EXPECT_EQ(with.properties.damperAngle[0], 35.0);
  EXPECT_EQ(with.properties.damperStiffness[1], 2e5);
  EXPECT_EQ(with.properties.damperYieldForce[1], 150.0);
  EXPECT_EQ(with.properties.damperPostYieldRatio[1], 0.02);
  EXPECT_EQ(with.properties.height, without.properties.height);
  EXPECT_EQ(with.rotations, without.rotations);
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(with.data.periods[k], without.data.periods[k]) << k;
}

TEST_F(BuildingBatch, AHeightsTextThatIsNotAListOfPositiveNumbersIsAUsageFault) {
  std::ostringstream messages;
  CalculatedStory calculated = CalculateStoryFile(story, messages);
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"3,3", "--heights gives 2 heights for 12 stories"},
      {"3,3,3,3,3,3,3,3,3,3,3,3,3", "--heights gives 13 heights for 12 stories"},
      {"three", "--heights: 'three' is not a positive number"},
      {"0", "--heights: '0' is not a positive number"},
      {"-3", "--heights: '-3' is not a positive number"},
      {"3,,3", "--heights: '' is not a positive number"},
      {"3,", "--heights: '' is not a positive number"},
      {"3,5", "--heights gives 2 heights for 12 stories"},  // a full stop, whatever the locale
  };
  for (const auto& c : cases) {
    try {
      ApplyHeightsOption(calculated, c.text);
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const UsageFault& fault) {
      EXPECT_EQ(fault.message(), c.message) << c.text;
    }
  }
  EXPECT_FALSE(calculated.properties.HasHeights());  // a refused text changes nothing
}

TEST_F(BuildingBatch, ABadBuildingFileExitsWithStatus1AndItsLineAndColumn) {
  const std::string building = Path("bad.csv");
  Write(building,
        "story,mass,stiffness,height,yield_shear,post_yield_ratio\n"
        "1,1,1,3,,\n"
        "2,1,1,-3,,\n");
  const std::string results = Path("old.out");
  Write(results, "previous results");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{building, results}, std::vector<std::string>{"--participation", building}}) {
    EXPECT_EQ(Run(args), 1);
    EXPECT_EQ(err.str(), "Line 3, column height: '-3' is not a positive number.\n");
    EXPECT_EQ(out.str(), "");
  }
  EXPECT_EQ(Read(results), "previous results");
}

// Heights add drift ratios and overturning moments to the spectrum and
// time-history reports; without heights their keys are null; heights given for
// some stories only are refused, naming the first story without one.
TEST_F(BuildingBatch, HeightsAddDriftRatiosAndOverturningMomentsToTheReports) {
  const std::string record = Path("record.txt");
  Write(record, "0\n0.1\n-0.2\n0.15\n0.05\n-0.1\n0\n");
  const std::vector<std::string> spectrum = {"--spectrum", "gb50011:intensity=8,site=II,group=1", "--format", "json"};
  const std::vector<std::string> history = {"--history", record, "--dt", "0.02", "--format", "json"};

  std::vector<std::string> args = spectrum;
  args.insert(args.end(), {"--heights", "3.5", story});
  ASSERT_EQ(Run(args), 0) << err.str();
  auto stories = nlohmann::json::parse(out.str())["spectrum"]["stories"];
  for (const auto& s : stories) {
    EXPECT_EQ(s["drift_ratio"].get<double>(), s["drift"].get<double>() / 3.5);
  }
  // The top story's moment is its shear times its height.
  EXPECT_NEAR(stories[11]["overturning_moment"].get<double>(), stories[11]["shear"].get<double>() * 3.5,
              1e-9 * stories[11]["shear"].get<double>());
  EXPECT_GT(stories[0]["overturning_moment"].get<double>(), stories[1]["overturning_moment"].get<double>());

  args = history;
  args.insert(args.end(), {"--heights", "3.5", story});
  ASSERT_EQ(Run(args), 0) << err.str();
  stories = nlohmann::json::parse(out.str())["stories"];
  EXPECT_EQ(stories[4]["peak_drift_ratio"].get<double>(), stories[4]["peak_drift"].get<double>() / 3.5);
  EXPECT_EQ(stories[11]["peak_overturning_moment_time"], stories[11]["peak_shear_time"]);

  for (const auto& command : {spectrum, history}) {
    args = command;
    args.push_back(story);
    ASSERT_EQ(Run(args), 0) << err.str();
    const auto json = nlohmann::json::parse(out.str());
    const auto& first = command == spectrum ? json["spectrum"]["stories"][0] : json["stories"][0];
    EXPECT_TRUE(first[command == spectrum ? "drift_ratio" : "peak_drift_ratio"].is_null());
  }

  std::string partial = DefaultBuildingFile("3.5");
  partial.replace(partial.find(",3.5,,", partial.find("\n4,")), 6, ",,,");
  const std::string building = Path("partial.csv");
  Write(building, partial);
  args = spectrum;
  args.push_back(building);
  EXPECT_EQ(Run(args), 1);
  EXPECT_EQ(err.str(), "The response spectrum report needs the story heights: story 4 has none.\n");
}

}  // namespace
}  // namespace kelvora
