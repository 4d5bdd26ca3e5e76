#include "batch/command.h"

#include <cmath>
#include <ostream>

#include "analysis/calculation.h"
#include "files/building_file.h"
#include "files/story_file.h"
#include "platform/errors.h"
#include "platform/locale_info.h"
#include "platform/number_text.h"

namespace kelvora {

namespace {

class StreamMessageBox : public IMessageBox {
 public:
  explicit StreamMessageBox(std::ostream& err) : err_(err) {}
  void Message(std::string_view text) override { err_ << text << '\n'; }

 private:
  std::ostream& err_;
};

}  // namespace

CalculatedStory CalculateStoryFile(const std::string& path, std::ostream& err) {
  CalculatedStory result;
  result.decimalSep = LocaleDecimalSeparator();
  StreamMessageBox box(err);
  if (IsBuildingFileName(path)) {
    // The buffer keeps the system encoding with no lines, so the results of a
    // building file are written as those of a story data file in that
    // encoding holding the same texts.
    const BuildingTexts texts = ReadBuildingFile(path, result.decimalSep);
    result.properties = CheckBuildingTexts(texts, result.decimalSep);
    result.stories = texts.count;
    result.data.storyCount = texts.count;
    result.rotations = RunCalculation(
        result.data, texts.count,
        [&texts](int column, int row) {
          if (row < 1 || row > texts.count || (column != 1 && column != 2)) return std::string();
          return (column == 1 ? texts.mass : texts.stiffness)[static_cast<std::size_t>(row - 1)];
        },
        result.decimalSep, box);
    return result;
  }
  result.buffer.LoadFromFile(path);
  const StoryDataTexts story = ReadStoryDataLines(result.buffer);
  result.stories = story.count;
  result.data.storyCount = story.count;
  result.properties = StoryProperties::None(story.count);
  result.rotations = RunCalculation(
      result.data, story.count, [&story](int column, int row) { return story.Cell(column, row); }, result.decimalSep,
      box);
  return result;
}

CalculatedStory BatchCommand::Story(const std::string& path, std::ostream& err) const {
  if (hooks().story != nullptr && path == hooks().storyFile) return *hooks().story;
  return CalculateStoryFile(path, err);
}

void AddHeightsOption(OptionSet& opts, std::string& heights) {
  opts.Add("--heights", heights, "Story heights: one for all stories, or h1,h2,...,hn").TypeName("H|LIST");
}

std::vector<double> ParseStoryList(std::string_view option, const std::string& text, int stories,
                                   std::string_view plural, std::string_view what, bool (*valid)(double)) {
  std::vector<double> values;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Numbers on the command line are written with a full stop, whatever the
    // locale, as every other number of the batch tool's options.
    const std::optional<ext> value = ParseNumber(item, ".");
    const double x = value ? static_cast<double>(*value) : 0.0;
    if (!value || !std::isfinite(x) || !valid(x)) {
      throw UsageFault(std::string(option) + ": '" + item + "' is not " + std::string(what));
    }
    values.push_back(x);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (values.size() == 1) values.assign(static_cast<std::size_t>(stories), values.front());
  if (values.size() != static_cast<std::size_t>(stories)) {
    throw UsageFault(std::string(option) + " gives " + std::to_string(values.size()) + " " + std::string(plural) +
                     " for " + std::to_string(stories) + " stories");
  }
  return values;
}

void ApplyHeightsOption(CalculatedStory& story, const std::string& heights) {
  if (heights.empty()) return;
  const std::vector<double> values = ParseStoryList("--heights", heights, story.stories, "heights", "a positive number",
                                                    [](double h) { return h > 0.0; });
  story.properties.Resize(story.stories);
  for (std::size_t i = 0; i < values.size(); ++i) story.properties.height[i] = values[i];
}

std::vector<double> KnownHeights(const CalculatedStory& story, std::string_view report) {
  if (story.properties.StoriesWithoutHeight().size() == story.properties.height.size()) return {};
  return story.properties.Heights(report);
}

void WriteSummary(std::ostream& err, const CalculatedStory& story) {
  err << story.stories << (story.stories == 1 ? " story" : " stories") << ", fundamental period "
      << FormatFixed(story.data.periods[1], 3, story.decimalSep) << ", " << story.rotations << " rotations\n";
}

void WriteOutput(std::ostream& out, const std::string& bytes) {
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) throw FileError("Stream write error");
}

}  // namespace kelvora
