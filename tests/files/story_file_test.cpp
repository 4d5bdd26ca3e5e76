/*
 * Checks the story data file in both directions: BuildStoryDataLines turns a count and a cell
 * function into lines, and ReadStoryDataLines turns lines back into StoryDataTexts. The count
 * comes first, then the rows of column 1, then those of column 2, so n stories take 2n + 1 lines.
 * Cells remain plain text throughout, while the count must parse as an integer from 2 to 100. Load
 * and LoadError feed bytes to the reader without touching the disk.
 */
#include "files/story_file.h"

#include "platform/errors.h"
#include "support/recording_box.h"
#include "support/scratch_folder.h"

namespace kelvora {
namespace {

using StoryFile = testing::ScratchFolder;

using testing::kDefaultStoryFile;

StoryDataTexts Load(const std::string& bytes) {
  LineBuffer buffer(TextEncoding::CodePageEncoding(1252));
  buffer.LoadFromBytes(bytes);
  return ReadStoryDataLines(buffer);
}

std::string LoadError(const std::string& bytes) {
  return testing::ErrorOf([&] { Load(bytes); });
}

TEST_F(StoryFile, TheDefaultDataSaveAs244BytesAndComeBack) {
  LineBuffer buffer(TextEncoding::CodePageEncoding(1252));
  BuildStoryDataLines(buffer, 12, DefaultStoryCell);
  const std::string path = Path("default.dat");
  buffer.SaveToFile(path);
  EXPECT_EQ(Read(path), kDefaultStoryFile);
  EXPECT_EQ(Read(path).size(), 244u);
  EXPECT_EQ(buffer.Count(), 25u);

  LineBuffer reread(TextEncoding::CodePageEncoding(1252));
  reread.LoadFromFile(path);
  const StoryDataTexts texts = ReadStoryDataLines(reread);
  EXPECT_EQ(texts.count, 12);
  for (int r = 1; r <= 12; ++r) {
    EXPECT_EQ(texts.Cell(1, r), DefaultStoryCell(1, r));
    EXPECT_EQ(texts.Cell(2, r), DefaultStoryCell(2, r));
  }
}

TEST_F(StoryFile, CellTextsTravelVerbatimIncludingEmptyOnes) {
  LineBuffer buffer(TextEncoding::CodePageEncoding(1252));
  const CellText table = [](int column, int row) {
    // An empty row in the middle must keep its line; if it were dropped, the cells after it would
    // move up by one.
    if (row == 2) return std::string();
    return column == 1 ? " 1,5 " : std::string("abc");
  };
  BuildStoryDataLines(buffer, 3, table);
  const StoryDataTexts texts = Load(buffer.SaveToBytes());
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(texts.Cell(1, r), table(1, r));
    EXPECT_EQ(texts.Cell(2, r), table(2, r));
  }
}

TEST_F(StoryFile, ShortAndLongFiles) {
  const StoryDataTexts onlyCount = Load("3\r\n");
  EXPECT_EQ(onlyCount.count, 3);
  // The joined text is empty only if both cells are, so lines absent from the file read as empty
  // cells rather than as an error.
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(onlyCount.Cell(1, r) + onlyCount.Cell(2, r), "");

  const StoryDataTexts longer = Load("2\n1\n2\n3\n4\nextra\nmore");
  EXPECT_EQ(longer.Cell(1, 2), "2");
  EXPECT_EQ(longer.Cell(2, 1), "3");
  EXPECT_EQ(longer.Cell(2, 2), "4");

  // Bare CR as the line end, and a count with leading spaces and a plus sign.
  const StoryDataTexts withSpaces = Load("  +2\r1\r2\r3\r4");
  EXPECT_EQ(withSpaces.count, 2);
  EXPECT_EQ(withSpaces.Cell(2, 2), "4");
}

TEST_F(StoryFile, RefusesCountsThatAreNotIntegersOrOutOfRange) {
  EXPECT_EQ(LoadError("12 \r\n1\r\n"), "'12 ' is not a valid integer value");
  EXPECT_EQ(LoadError("12.0\r\n"), "'12.0' is not a valid integer value");
  EXPECT_EQ(LoadError(""), "'' is not a valid integer value");
  EXPECT_EQ(LoadError("1\r\n5\r\n5\r\n"), "The story count 1 in this file is outside the allowed range 2 to 100");
  EXPECT_EQ(LoadError("101\r\n"), "The story count 101 in this file is outside the allowed range 2 to 100");
  // The hexadecimal form fills all 32 bits and reads as -1, so it passes the integer parse and is
  // stopped by the range check.
  EXPECT_EQ(LoadError("$FFFFFFFF\r\n"), "The story count -1 in this file is outside the allowed range 2 to 100");
  EXPECT_EQ(Load("$64").count, 100);
}

}  // namespace
}  // namespace kelvora
