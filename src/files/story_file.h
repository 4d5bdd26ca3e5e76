#pragma once
// The story data file: the story count, then the mass text of every story,
// then the stiffness text of every story, one per line, the cell texts
// character for character. Saving parses and checks nothing; opening parses
// only the story count.
#include <string>
#include <vector>

#include "analysis/modal_data.h"
#include "files/line_buffer.h"

namespace kelvora {

// Clears the buffer and appends the count, the mass texts of rows 1..count and
// the stiffness texts of rows 1..count.
void BuildStoryDataLines(LineBuffer& buffer, int count, const CellText& cell);

// The story count of the first line by the integer syntax. Throws
// ConvertError "'<line>' is not a valid integer value" for a line that is not
// an integer, and Error for a count outside 2..100, which is never read at
// shifted positions.
int ReadStoryCount(const LineBuffer& buffer);

// The table contents of a loaded story data file: rows 1..count, index 0
// unused. Lines missing at the end give empty texts; lines after 2n+1 are not
// read.
struct StoryDataTexts {
  int count = 0;
  std::vector<std::string> mass;
  std::vector<std::string> stiff;
  std::string Cell(int column, int row) const;
};
StoryDataTexts ReadStoryDataLines(const LineBuffer& buffer);

}  // namespace kelvora
