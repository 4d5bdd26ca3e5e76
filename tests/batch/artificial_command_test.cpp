#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "response/record_spectrum.h"
#include "response/record_suite.h"

namespace kelvora {
namespace {

class ArtificialRun : public testing::BatchRun {
 protected:
  std::vector<std::string> Args(const std::string& dir, std::vector<std::string> more) const {
    std::vector<std::string> args = {"--artificial", "gb50011:intensity=7,site=III,group=2,level=rare",
                                     "--count",      "3",
                                     "--duration",   "30",
                                     "--dt",         "0.02",
                                     "--seed",       "1",
                                     "--output",     dir};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::vector<std::string> Entries(const std::string& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// The records and their suite, read back by the suite reader and the record
// reader as every record command reads them; the JSON report's fixed keys
// and its figures equal those of --record-spectrum on the written files.
TEST_F(ArtificialRun, WritesRecordsAndSuiteThatTheRecordCommandsRead) {
  const std::string dir = Path("records");
  ASSERT_EQ(Run(Args(dir, {"--name", "eq", "--format", "json"})), 0) << err.str();
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"eq-1.AT2", "eq-2.AT2", "eq-3.AT2", "eq.suite"}));
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(out.str());
  EXPECT_EQ(Keys(json), (std::vector<std::string>{"records", "mean_misfit_max", "period_range", "seed"}));
  EXPECT_EQ(json["period_range"], nlohmann::ordered_json::array({0.05, 6.0}));
  EXPECT_EQ(json["seed"].get<std::uint64_t>(), 1U);
  EXPECT_LE(json["mean_misfit_max"].get<double>(), 0.05);
  ASSERT_EQ(json["records"].size(), 3U);
  EXPECT_EQ(Keys(json["records"][0]),
            (std::vector<std::string>{"file", "pga", "pgv", "pgd", "arias", "significant_duration", "misfit_max",
                                      "misfit_max_period", "misfit_rms"}));

  const std::vector<SuiteEntry> suite = ReadSuiteFile(dir + "/eq.suite");
  ASSERT_EQ(suite.size(), 3U);
  for (std::size_t k = 0; k < suite.size(); ++k) {
    EXPECT_EQ(suite[k].kind, RecordKind::Artificial);
    const nlohmann::ordered_json& r = json["records"][k];
    EXPECT_EQ(r["file"].get<std::string>(), suite[k].resolved);
    EXPECT_LE(r["misfit_max"].get<double>(), 0.10);
    const GroundMotion record = LoadSuiteRecord(suite[k]);
    EXPECT_EQ(record.steps(), 1501U);
    EXPECT_EQ(record.dt, 0.02);
    const GroundMotionMeasures m = MeasureGroundMotion(record, 9.80665);
    EXPECT_EQ(r["pga"].get<double>(), m.pga);
    EXPECT_EQ(r["arias"].get<double>(), m.ariasIntensity);
  }
  ASSERT_EQ(Run({"--record-spectrum", dir + "/eq-2.AT2", "--periods", "0", "--format", "json"}), 0) << err.str();
  EXPECT_EQ(nlohmann::ordered_json::parse(out.str())["pgv"], json["records"][1]["pgv"]);
}

// A run that cannot reach the tolerance names the worst period and leaves
// the folder as it was: an existing one with only its own file, a new one
// not made.
TEST_F(ArtificialRun, FailureLeavesTheFolderAsItWas) {
  const std::string dir = Path("kept");
  std::filesystem::create_directories(dir);
  Write(dir + "/note.txt", "x");
  EXPECT_EQ(Run(Args(dir, {"--iterations", "1"})), 1);
  EXPECT_NE(err.str().find("record 1 of 3: after 32 draws of 1 iterations the spectrum misses the target by "),
            std::string::npos)
      << err.str();
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"note.txt"}));
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(Run(Args(Path("new"), {"--iterations", "1"})), 1);
  EXPECT_FALSE(std::filesystem::exists(Path("new")));
}

// A file that cannot be put in place (a folder holds the suite's name):
// the run fails naming it and neither the records nor any temporary file
// is left.
TEST_F(ArtificialRun, AFileThatCannotBePutInPlaceLeavesNothing) {
  const std::string dir = Path("blocked");
  std::filesystem::create_directories(dir + "/eq.suite/inside");
  EXPECT_EQ(Run(Args(dir, {"--name", "eq"})), 1);
  EXPECT_NE(err.str().find("eq.suite"), std::string::npos) << err.str();
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"eq.suite"}));
}

// Wrong calls: one line naming the option, status 2, nothing written.
TEST_F(ArtificialRun, RefusalsNameTheOption) {
  const struct {
    std::vector<std::string> more;
    std::string says;
  } cases[] = {
      {{"--seed", "-1"}, "--seed takes a whole number"},
      {{"--period-range", "6:0.05"}, "--period-range takes A:B"},
      {{"--period-range", "0.03:6"}, "--period-range: A must be at least 2 DT"},
      {{"--duration", "12"}, "--duration: A duration of 12.000 s cannot hold"},
      {{"--name", "a/b"}, "--name takes a file name"},
      {{"--damping", "5"}, "--damping 5 is not a ratio"},
      {{"--count", "0"}, "--count"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = Args(Path("out"), {});
    // A later value of an option replaces the first.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == c.more[0]) args[i + 1] = c.more[1];
    }
    if (std::find(args.begin(), args.end(), c.more[0]) == args.end())
      args.insert(args.end(), c.more.begin(), c.more.end());
    EXPECT_EQ(Run(args), 2) << c.says;
    const std::string message = err.str();
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
  }
}

}  // namespace
}  // namespace kelvora
