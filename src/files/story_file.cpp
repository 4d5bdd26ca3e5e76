#include "files/story_file.h"

#include "platform/errors.h"
#include "platform/integer_text.h"

namespace kelvora {

void BuildStoryDataLines(LineBuffer& buffer, int count, const CellText& cell) {
  buffer.Clear();
  buffer.Append(std::to_string(count));
  for (int r = 1; r <= count; ++r) buffer.Append(cell(1, r));
  for (int r = 1; r <= count; ++r) buffer.Append(cell(2, r));
}

int ReadStoryCount(const LineBuffer& buffer) {
  const int count = TextToInteger(buffer.LineAt(0));
  if (count < kMinStories || count > kMaxStories) {
    throw Error("The story count " + std::to_string(count) + " in this file is outside the allowed range " +
                std::to_string(kMinStories) + " to " + std::to_string(kMaxStories));
  }
  return count;
}

StoryDataTexts ReadStoryDataLines(const LineBuffer& buffer) {
  StoryDataTexts texts;
  texts.count = ReadStoryCount(buffer);
  const auto n = static_cast<std::size_t>(texts.count);
  texts.mass.assign(n + 1, std::string());
  texts.stiff.assign(n + 1, std::string());
  for (std::size_t r = 1; r <= n; ++r) {
    texts.mass[r] = buffer.LineAt(r);
    texts.stiff[r] = buffer.LineAt(n + r);
  }
  return texts;
}

std::string StoryDataTexts::Cell(int column, int row) const {
  if (row < 1 || row > count) return {};
  const auto r = static_cast<std::size_t>(row);
  if (column == 1) return mass[r];
  if (column == 2) return stiff[r];
  return {};
}

}  // namespace kelvora
