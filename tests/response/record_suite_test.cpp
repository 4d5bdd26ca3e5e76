#include "response/record_suite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::ErrorOf;

TEST(RecordSuite, ReadsPathsOptionsQuotesAndComments) {
  const std::string text =
      "\xEF\xBB\xBF# the far-field set\r\n"
      "\n"
      "a.AT2\r\n"
      "  sub/b.txt\tdt=0.005 format=one-column scale=-1.5  # flipped\n"
      "\"El Centro 1940.AT2\" scale=2 kind=matched\n"
      "/records/c.csv kind=artificial format=two-column\n"
      "d#1.AT2 # a '#' inside an item belongs to it";
  const std::vector<SuiteEntry> entries = ParseSuite(text, "suites");
  ASSERT_EQ(entries.size(), 5U);
  EXPECT_EQ(entries[0].line, 3);
  EXPECT_EQ(entries[0].path, "a.AT2");
  EXPECT_EQ(entries[0].resolved, "suites/a.AT2");
  EXPECT_EQ(entries[0].options.scale, 1.0);
  EXPECT_EQ(entries[0].options.dt, 0.0);
  EXPECT_FALSE(entries[0].options.format);
  EXPECT_EQ(entries[1].line, 4);
  EXPECT_EQ(entries[1].resolved, "suites/sub/b.txt");
  EXPECT_EQ(entries[1].options.dt, 0.005);
  EXPECT_EQ(entries[1].options.scale, -1.5);
  EXPECT_EQ(entries[1].options.format, RecordFormat::OneColumn);
  EXPECT_EQ(entries[2].path, "El Centro 1940.AT2");
  EXPECT_EQ(entries[2].resolved, "suites/El Centro 1940.AT2");
  EXPECT_EQ(entries[2].options.scale, 2.0);
  EXPECT_EQ(entries[3].resolved, "/records/c.csv");
  EXPECT_EQ(entries[3].options.format, RecordFormat::TwoColumns);
  // A record is recorded unless its line says otherwise.
  const RecordKind kinds[] = {RecordKind::Natural, RecordKind::Natural, RecordKind::Matched, RecordKind::Artificial,
                              RecordKind::Natural};
  for (std::size_t k = 0; k < entries.size(); ++k) EXPECT_EQ(entries[k].kind, kinds[k]) << k;
  EXPECT_EQ(entries[4].path, "d#1.AT2");
  EXPECT_EQ(entries[4].line, 7);
  EXPECT_EQ(ParseSuite("a.AT2", "").front().resolved, "a.AT2");
}

TEST(RecordSuite, EveryRefusalNamesTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"a.AT2\nb.AT2 scal=2", "line 2: 'scal=2' is not an option; the options are scale=S, dt=DT, format=F and kind=K"},
      {"a.AT2 2.0", "line 1: '2.0' is not an option; the options are scale=S, dt=DT, format=F and kind=K"},
      {"#\n\na.AT2 scale=x", "line 3: scale: 'x' is not a number"},
      {"a.AT2 scale=1,5", "line 1: scale: '1,5' is not a number"},
      {"a.AT2 scale=1e999", "line 1: scale: '1e999' is not a number"},
      {"a.AT2 scale=", "line 1: scale: '' is not a number"},
      {"a.txt dt=0", "line 1: dt: '0' is not a positive number"},
      {"a.txt dt=-0.01", "line 1: dt: '-0.01' is not a positive number"},
      {"a.txt format=csv", "line 1: format: 'csv' is not one of peer, one-column and two-column"},
      {"a.AT2 kind=synthetic", "line 1: kind: 'synthetic' is not one of natural, artificial and matched"},
      {"a.AT2 kind=natural kind=matched", "line 1: kind is given twice"},
      {"a.AT2 scale=1 scale=2", "line 1: scale is given twice"},
      {"a.txt dt=0.01 dt=0.01", "line 1: dt is given twice"},
      {"x\n\"a b.AT2", "line 2: the quote that opens the path is not closed"},
      {"\"a b\"scale=2", "line 1: a blank must follow the closing quote"},
      {"\"\" scale=2", "line 1: the record's path is empty"},
      {"a.AT2 \"scale=2\"", "line 1: only the path may be written between quotes"},
      {"", "The suite file lists no records"},
      {"# only\n  \n", "The suite file lists no records"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { ParseSuite(c.text, "f"); }), c.message) << c.text;
  }
}

TEST(RecordSuite, TellsSuiteFilesByTheirExtension) {
  EXPECT_TRUE(IsSuiteFileName("far field.suite"));
  EXPECT_TRUE(IsSuiteFileName("dir/SET.Suite"));
  EXPECT_FALSE(IsSuiteFileName("record.AT2"));
  EXPECT_FALSE(IsSuiteFileName("suite"));
  EXPECT_FALSE(IsSuiteFileName("a.suite.txt"));
}

// The records are found beside the suite file, and a record that cannot be
// read is refused with the suite's line before the record's own message.
TEST(RecordSuite, LoadsRecordsRelativeToTheSuiteFile) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "kelvora suite test";
  std::filesystem::create_directories(folder / "records");
  std::ofstream(folder / "records" / "one col.txt") << "0.1\n0.2\n-0.3\n";
  std::ofstream(folder / "records" / "bad.txt") << "0.1\nx\n";
  std::ofstream(folder / "set.suite") << "\"records/one col.txt\" dt=0.02 scale=2\n"
                                         "records/bad.txt dt=0.01\n"
                                         "records/missing.txt dt=0.01\n";
  const std::vector<SuiteEntry> entries = ReadSuiteFile((folder / "set.suite").string());
  ASSERT_EQ(entries.size(), 3U);
  const GroundMotion record = LoadSuiteRecord(entries[0]);
  EXPECT_EQ(record.dt, 0.02);
  EXPECT_EQ(record.acceleration, (std::vector<double>{0.2, 0.4, -0.6}));
  EXPECT_EQ(ErrorOf([&] { LoadSuiteRecord(entries[1]); }), "line 2: records/bad.txt: line 2: 'x' is not a number");
  EXPECT_EQ(ErrorOf([&] { LoadSuiteRecord(entries[2]); }),
            "line 3: Cannot read the record \"" + entries[2].resolved + "\"");
  EXPECT_EQ(ErrorOf([&] { ReadSuiteFile((folder / "none.suite").string()); }),
            "Cannot read the suite file \"" + (folder / "none.suite").string() + "\"");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kelvora
