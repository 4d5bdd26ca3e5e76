/*
 * Checks the text BuildResultsLines makes from a finished calculation, both as lines in a
 * LineBuffer and as bytes on disk. Each test runs a calculation through Calculate, passes the
 * ModalData on with a story count and a decimal separator, and compares lines, sizes or error
 * texts. The story count given when saving must match the one the data were calculated for, and
 * the last test goes through three ways in which it is refused.
 */
#include "files/results_file.h"

#include "analysis/calculation.h"
#include "platform/errors.h"
#include "support/recording_box.h"
#include "support/scratch_folder.h"

namespace kelvora {
namespace {

using Silent = testing::RecordingBox;

class ResultsFile : public testing::ScratchFolder {
 protected:
  // The box lives only for this call, so whatever the calculation shows is dropped and a test sees
  // just the data.
  ModalData Calculate(int n, const CellText& cell) {
    ModalData data;
    Silent box;
    RunCalculation(data, n, cell, ".", box);
    return data;
  }
  static std::string Ones(int, int) { return "1"; }
};

TEST_F(ResultsFile, TwoStoriesWrite82Bytes) {
  const ModalData data = Calculate(2, Ones);
  LineBuffer buffer(TextEncoding::CodePageEncoding(1252));
  BuildResultsLines(buffer, data, 2, ".");
  const std::string path = Path("two.out");
  buffer.SaveToFile(path);
  EXPECT_EQ(Read(path), testing::kTwoStoryResults);
  // With CR LF line ends: 8 bytes for "Period", 23 for the line of two periods, 6 for "Mode" and
  // 45 for the two mode rows together.
  EXPECT_EQ(Read(path).size(), 82u);
  // Saving again without a new calculation writes the same bytes.
  BuildResultsLines(buffer, data, 2, ".");
  buffer.SaveToFile(path);
  EXPECT_EQ(Read(path).size(), 82u);
}

TEST_F(ResultsFile, UsesTheLocaleSeparatorAndHasNPlusThreeLines) {
  const ModalData two = Calculate(2, Ones);
  LineBuffer buffer(TextEncoding::CodePageEncoding(1252));
  BuildResultsLines(buffer, two, 2, ",");
  EXPECT_EQ(buffer.LineAt(1), "10,1664074 3,8832221 ");

  const ModalData twelve = Calculate(12, DefaultStoryCell);
  // The buffer still holds the 5 lines of the two-story results. A count of 15 rather than 20
  // shows that building replaces the old lines.
  BuildResultsLines(buffer, twelve, 12, ".");
  EXPECT_EQ(buffer.Count(), 15u);
  EXPECT_EQ(buffer.LineAt(0), "Period");
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(buffer.LineAt(1).rfind("1.4076079 ", 0), 0u);
  EXPECT_EQ(buffer.LineAt(2), "Mode");
  for (std::size_t line = 3; line < 15; ++line) {
    const std::string text = buffer.LineAt(line);
    EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 12) << line;
    EXPECT_EQ(text.back(), ' ');
  }
  // Column k is sorted mode k: story 12 of every mode is its largest entry here.
  EXPECT_EQ(buffer.LineAt(14).rfind("1.0000000 1.0000000 ", 0), 0u);
}

TEST_F(ResultsFile, RefusesResultsOfAnotherStoryCount) {
  ModalData data = Calculate(12, DefaultStoryCell);
  LineBuffer buffer(TextEncoding::CodePageEncoding(1252));
  // This line must survive every refusal below: the check has to come before the buffer is
  // cleared.
  buffer.Append("kept");
  // Captures data by reference, so later calls see the state that data has by then.
  const auto errorFor = [&](int n) { return testing::ErrorOf([&] { BuildResultsLines(buffer, data, n, "."); }); };
  EXPECT_EQ(errorFor(15), "The results are those of 12 stories, but the story count is 15; run Calculate first");
  EXPECT_EQ(errorFor(5), "The results are those of 12 stories, but the story count is 5; run Calculate first");
  EXPECT_EQ(buffer.LineAt(0), "kept");

  // A Calculate for 5 stories abandoned after the resize leaves the sort of
  // 12 stories behind: the store has the right size but not the right modes.
  Silent box;
  try {
    RunCalculation(
        data, 5, [](int column, int) { return std::string(column == 1 ? "0" : "1"); }, ".", box);
  } catch (const Error&) {
  }
  EXPECT_EQ(errorFor(5), "The last calculation did not complete; run Calculate first");
  EXPECT_EQ(ModalData().resultStories(), 0);
  data = ModalData();
  EXPECT_EQ(errorFor(12), "There are no results to save; run Calculate first");
}

}  // namespace
}  // namespace kelvora
