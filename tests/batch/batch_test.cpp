#include "batch/batch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/recording_box.h"
#include "support/scratch_folder.h"

namespace kelvora {
namespace {

using testing::kDefaultStoryFile;
using testing::kTwoStoryResults;

class Batch : public testing::ScratchFolder {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) const {
    ScratchFolder::Write(Path(name), bytes);
    return Path(name);
  }
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunBatch(args, out, err);
  }

  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(Batch, WritesTheResultsFileAndASummary) {
  const std::string story = Write("two.dat", "2\r\n1\r\n1\r\n1\r\n1\r\n");
  EXPECT_EQ(Run({story, Path("two.out")}), 0);
  EXPECT_EQ(Read(Path("two.out")), kTwoStoryResults);
  EXPECT_EQ(err.str(), "2 stories, fundamental period 10.166, 1 rotations\n");
  EXPECT_EQ(out.str(), "");
  // Without a results file the same bytes go to standard output.
  EXPECT_EQ(Run({story}), 0);
  EXPECT_EQ(out.str(), kTwoStoryResults);
}

TEST_F(Batch, TheDefaultBuilding) {
  EXPECT_EQ(Run({Write("default.dat", kDefaultStoryFile)}), 0);
  EXPECT_EQ(err.str(), "12 stories, fundamental period 1.408, 366 rotations\n");
  EXPECT_EQ(out.str().rfind("Period\r\n1.4076079 ", 0), 0u);
  const std::string results = out.str();
  EXPECT_EQ(std::count(results.begin(), results.end(), '\n'), 15);
}

TEST_F(Batch, ResultsFollowTheEncodingOfTheStoryFile) {
  EXPECT_EQ(Run({Write("utf8.dat",
                       "\xEF\xBB\xBF"
                       "2\r\n1\r\n1\r\n1\r\n1\r\n")}),
            0);
  EXPECT_EQ(out.str(), std::string("\xEF\xBB\xBF") + kTwoStoryResults);

  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("2\r\n1\r\n1\r\n1\r\n1\r\n")) utf16 += std::string{c, '\0'};
  EXPECT_EQ(Run({Write("utf16.dat", utf16)}), 0);
  std::string expected = "\xFF\xFE";
  for (char c : std::string(kTwoStoryResults)) expected += std::string{c, '\0'};
  EXPECT_EQ(out.str(), expected);
}

TEST_F(Batch, FailuresPrintTheErrorBoxTextAndTouchNoResultsFile) {
  struct Case {
    std::string story;
    std::string message;
  };
  const Case cases[] = {
      {"2\r\n0\r\n1\r\n1\r\n1\r\n", "Floating point division by zero.\n"},
      {"2\r\n1\r\n1\r\n1\r\n", "'' is not a valid floating point value.\n"},
      {"12 \r\n", "'12 ' is not a valid integer value.\n"},
      {"150\r\n", "The story count 150 in this file is outside the allowed range 2 to 100.\n"},
      {std::string("2\r\n1\r\n1\r\n1\0x\r\n1\r\n", 16),
       std::string("'1\0x' is not a valid floating point value.\n", 43)},
      {"\xEF\xBB\xBF\xFF\r\n", "No mapping for the Unicode character exists in the target multi-byte code page.\n"},
  };
  const std::string results = Write("old.out", "previous results");
  for (const Case& c : cases) {
    EXPECT_EQ(Run({Write("bad.dat", c.story), results}), 1);
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(Read(results), "previous results");
    EXPECT_EQ(Run({Path("bad.dat"), Path("new.out")}), 1);
    EXPECT_FALSE(std::filesystem::exists(Path("new.out")));
  }
  EXPECT_EQ(Run({Path("missing.dat")}), 1);
  EXPECT_EQ(err.str(), "Cannot open file \"" + Path("missing.dat") + "\". No such file or directory.\n");
  EXPECT_EQ(out.str(), "");
}

TEST_F(Batch, Usage) {
  EXPECT_EQ(Run({}), 2);
  EXPECT_NE(err.str().find("Usage: kelvora-batch STORY_FILE [RESULTS_FILE]"), std::string::npos);
  EXPECT_EQ(Run({"a", "b", "c"}), 2);
  EXPECT_EQ(err.str(),
            "kelvora-batch: unexpected argument 'c'; kelvora-batch takes STORY_FILE [RESULTS_FILE]; see "
            "kelvora-batch --help\n");
  EXPECT_EQ(Run({"--bogus"}), 2);
  EXPECT_EQ(err.str(), "kelvora-batch: unknown option --bogus; see kelvora-batch --help\n");
  // The results command takes its arguments as file names, whatever they are.
  EXPECT_EQ(Run({"a.dat", "--bogus", "c"}), 2);
  EXPECT_EQ(err.str(),
            "kelvora-batch: unexpected argument 'c'; kelvora-batch takes STORY_FILE [RESULTS_FILE]; see "
            "kelvora-batch --help\n");
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.str().find("Usage:"), std::string::npos);
}

TEST_F(Batch, Version) {
  EXPECT_EQ(Run({"--version"}), 0);
  EXPECT_EQ(out.str(), "kelvora-batch " KELVORA_PROJECT_VERSION "\n");
  EXPECT_EQ(Run({"--version", "a.dat"}), 2);
}

#ifdef KELVORA_BATCH_EXE
TEST_F(Batch, TheExecutableReportsThroughItsExitStatus) {
  const std::string story = Write("two.dat", "2\r\n1\r\n1\r\n1\r\n1\r\n");
  const std::string command =
      std::string(KELVORA_BATCH_EXE) + " '" + story + "' '" + Path("two.out") + "' 2>'" + Path("err.txt") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(Read(Path("two.out")), kTwoStoryResults);
  EXPECT_EQ(Read(Path("err.txt")), "2 stories, fundamental period 10.166, 1 rotations\n");
  const std::string failing = std::string(KELVORA_BATCH_EXE) + " '" + Path("missing.dat") + "' 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(failing.c_str())), 1);
  EXPECT_EQ(WEXITSTATUS(std::system((std::string(KELVORA_BATCH_EXE) + " 2>/dev/null").c_str())), 2);
}
#endif

}  // namespace
}  // namespace kelvora
