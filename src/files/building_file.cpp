#include "files/building_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "analysis/modal_data.h"
#include "files/file_io.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "platform/text_encoding.h"

namespace kelvora {

namespace {

constexpr std::size_t kColumns = 6;
constexpr std::array<std::string_view, kColumns> kColumnNames = {"story",  "mass",        "stiffness",
                                                                 "height", "yield_shear", "post_yield_ratio"};
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// A text quoted in a message is cut to this many characters: a fuzzed or
// mistaken file may hold a field of megabytes.
constexpr std::size_t kQuotedLength = 40;

std::string Quoted(std::string_view text) {
  const std::string_view prefix = Utf8Prefix(text, kQuotedLength);
  return "'" + std::string(prefix) + (prefix.size() < text.size() ? "…" : "") + "'";
}

// Where a fault lies: "Line 4" for a file, "Story 3" for texts.
struct Place {
  std::string_view word;
  int number = 0;
  [[noreturn]] void Fail(std::size_t column, const std::string& what) const {
    throw Error(std::string(word) + " " + std::to_string(number) + ", column " + std::string(kColumnNames[column]) +
                ": " + what);
  }
};

std::string CountFault(int count, bool more) {
  return std::string("The building file holds ") + (more ? "more than " : "") + std::to_string(count) +
         (count == 1 && !more ? " story" : " stories") + "; it must hold 2 to 100";
}

// The value of a number text as the story model stores it, or nothing for a
// text that is not a number or lies beyond the double range.
std::optional<double> NumberOf(std::string_view text, std::string_view decimalSep) {
  const std::optional<ext> value = ParseNumber(text, decimalSep);
  if (!value) return std::nullopt;
  const auto number = static_cast<double>(*value);
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

// One story's texts (column 0, the story number, excluded) checked in column
// order; the first fault is thrown at `place`.
void CheckStory(const Place& place, const std::array<std::string_view, kColumns>& fields, std::string_view decimalSep,
                StoryProperties& properties, std::size_t index) {
  for (std::size_t column : {std::size_t{1}, std::size_t{2}}) {
    if (fields[column].empty()) place.Fail(column, "the value is missing");
    // The calculation reads these texts itself, as it reads a story data
    // file's; only whether they are numbers is checked here.
    if (!ParseNumber(fields[column], decimalSep)) place.Fail(column, Quoted(fields[column]) + " is not a number");
  }
  for (std::size_t column : {std::size_t{3}, std::size_t{4}}) {
    if (fields[column].empty()) continue;
    const std::optional<double> value = NumberOf(fields[column], decimalSep);
    // A positive text whose value is below the double range is no height.
    if (!value || !(*value > 0.0)) place.Fail(column, Quoted(fields[column]) + " is not a positive number");
    (column == 3 ? properties.height : properties.yieldShear)[index] = *value;
  }
  if (!fields[5].empty()) {
    const std::optional<double> value = NumberOf(fields[5], decimalSep);
    if (!value) place.Fail(5, Quoted(fields[5]) + " is not a number");
    if (!(*value >= 0.0 && *value < 1.0)) place.Fail(5, Quoted(fields[5]) + " is outside 0 to less than 1");
    properties.postYieldRatio[index] = *value + 0.0;  // -0 is stored as 0
  }
}

// A field needs quotes when a reader would otherwise split or end it there.
bool NeedsQuotes(std::string_view field) { return field.find_first_of(",\"\r\n") != std::string_view::npos; }

void AppendField(std::string& out, std::string_view field) {
  if (!NeedsQuotes(field)) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Splits the text into records of fields. Records are read until the header
// and `limit` rows have been found, so that a huge file is not read through
// only to be refused for its length.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {}

  // The next record that is not a blank line or a comment, or false at the end
  // of the text. `line` is the physical line on which the record starts; `raw`
  // is the record's text as written (without its line end).
  bool Next(std::vector<std::string>& fields, int& line, std::string_view& raw) {
    while (pos_ < text_.size()) {
      line = line_;
      const std::size_t start = pos_;
      const std::size_t lineEnd = std::min(text_.find('\n', pos_), text_.size());
      std::string_view physical = text_.substr(pos_, lineEnd - pos_);
      if (physical.ends_with('\r')) physical.remove_suffix(1);
      if (physical.find_first_not_of(" \t") == std::string_view::npos || physical.starts_with('#')) {
        Advance(lineEnd);
        continue;
      }
      ReadFields(fields);
      // A spreadsheet writes an empty row as a line of commas.
      if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); })) continue;
      std::size_t end = pos_;
      if (end > start && text_[end - 1] == '\n') --end;
      if (end > start && text_[end - 1] == '\r') --end;
      raw = text_.substr(start, end - start);
      return true;
    }
    return false;
  }

 private:
  void Advance(std::size_t lineEnd) {
    pos_ = lineEnd < text_.size() ? lineEnd + 1 : lineEnd;
    ++line_;
  }

  // Reads one record from pos_, past its line end.
  void ReadFields(std::vector<std::string>& fields) {
    const int startLine = line_;
    const std::size_t recordStart = pos_;
    fields.assign(1, std::string());
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n' || (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')) {
        pos_ += c == '\r' ? 2 : 1;
        ++line_;
        return;
      }
      const bool atFieldStart = pos_ == recordStart || text_[pos_ - 1] == ',';
      if (c == ',') {
        fields.emplace_back();
        ++pos_;
      } else if (c == '"' && atFieldStart) {
        ReadQuoted(fields.back(), startLine);
      } else {
        fields.back() += c;
        ++pos_;
      }
    }
  }

  // A quoted field from its opening quote; what follows its closing quote
  // must end the field.
  void ReadQuoted(std::string& field, int startLine) {
    const int openLine = line_;
    ++pos_;
    while (true) {
      if (pos_ >= text_.size()) {
        throw Error("Line " + std::to_string(openLine) + ": a quoted field has no closing quote");
      }
      const char c = text_[pos_++];
      if (c == '\n') ++line_;
      if (c != '"') {
        field += c;
      } else if (pos_ < text_.size() && text_[pos_] == '"') {
        field += '"';
        ++pos_;
      } else {
        break;
      }
    }
    if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' &&
        !(text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')) {
      throw Error("Line " + std::to_string(startLine) + ": text follows a closing quote");
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

bool IsBuildingFileName(std::string_view path) {
  if (path.size() < 4) return false;
  std::string extension(path.substr(path.size() - 4));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return extension == ".csv";
}

StoryProperties CheckBuildingTexts(const BuildingTexts& texts, std::string_view decimalSep) {
  if (texts.count < kMinStories || texts.count > kMaxStories) throw Error(CountFault(texts.count, false));
  const auto n = static_cast<std::size_t>(texts.count);
  for (const std::vector<std::string>* column :
       {&texts.mass, &texts.stiffness, &texts.height, &texts.yieldShear, &texts.postYieldRatio}) {
    if (column->size() != n) throw Error("The building texts do not hold one value per story");
  }
  StoryProperties properties = StoryProperties::None(texts.count);
  for (std::size_t i = 0; i < n; ++i) {
    const std::array<std::string_view, kColumns> fields = {
        "", texts.mass[i], texts.stiffness[i], texts.height[i], texts.yieldShear[i], texts.postYieldRatio[i]};
    CheckStory(Place{"Story", static_cast<int>(i + 1)}, fields, decimalSep, properties, i);
  }
  return properties;
}

BuildingTexts ParseBuildingFile(std::string_view bytes, std::string_view decimalSep) {
  if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
  // The file is UTF-8 by its definition. Bytes that are not are refused rather
  // than guessed at: they would be refused in any number column anyway, and
  // a message quoting them, or a window showing them, needs well-formed text.
  // A UTF-8 sequence never holds the byte of LF, so lines can be checked one
  // by one.
  int physicalLine = 1;
  for (std::size_t start = 0; start <= bytes.size(); ++physicalLine) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    if (!IsValidUtf8(bytes.substr(start, end - start))) {
      throw Error("Line " + std::to_string(physicalLine) + ": the text is not UTF-8");
    }
    start = end + 1;
  }

  CsvReader reader(bytes);
  std::vector<std::string> fields;
  int line = 1;
  std::string_view raw;
  if (!reader.Next(fields, line, raw) || raw != kBuildingHeader) {
    throw Error("Line " + std::to_string(line) + ": the header must be exactly \"" + std::string(kBuildingHeader) +
                "\"");
  }

  BuildingTexts texts;
  StoryProperties properties = StoryProperties::None(kMaxStories);
  while (reader.Next(fields, line, raw)) {
    if (texts.count == kMaxStories) throw Error(CountFault(kMaxStories, true));
    if (fields.size() != kColumns) {
      throw Error("Line " + std::to_string(line) + ": expected 6 columns, found " + std::to_string(fields.size()));
    }
    const Place place{"Line", line};
    const int expected = texts.count + 1;
    const std::string& story = fields[0];
    const bool digits =
        !story.empty() && story.size() <= 3 && story.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(story) != expected) {
      place.Fail(0, "expected story " + std::to_string(expected) + ", found " + (digits ? story : Quoted(story)));
    }
    const std::array<std::string_view, kColumns> view = {fields[0], fields[1], fields[2],
                                                         fields[3], fields[4], fields[5]};
    CheckStory(place, view, decimalSep, properties, static_cast<std::size_t>(texts.count));
    texts.mass.push_back(fields[1]);
    texts.stiffness.push_back(fields[2]);
    texts.height.push_back(fields[3]);
    texts.yieldShear.push_back(fields[4]);
    texts.postYieldRatio.push_back(fields[5]);
    ++texts.count;
  }
  if (texts.count < kMinStories) throw Error(CountFault(texts.count, false));
  return texts;
}

std::string BuildingFileBytes(const BuildingTexts& texts, std::string_view decimalSep) {
  CheckBuildingTexts(texts, decimalSep);
  std::string out(kBuildingHeader);
  out += '\n';
  for (std::size_t i = 0; i < static_cast<std::size_t>(texts.count); ++i) {
    out += std::to_string(i + 1);
    for (const std::vector<std::string>* column :
         {&texts.mass, &texts.stiffness, &texts.height, &texts.yieldShear, &texts.postYieldRatio}) {
      out += ',';
      AppendField(out, (*column)[i]);
    }
    out += '\n';
  }
  return out;
}

BuildingTexts ReadBuildingFile(const std::string& path, std::string_view decimalSep) {
  return ParseBuildingFile(ReadWholeFile(path), decimalSep);
}

void WriteBuildingFile(const std::string& path, const BuildingTexts& texts, std::string_view decimalSep) {
  WriteWholeFile(path, BuildingFileBytes(texts, decimalSep));
}

}  // namespace kelvora
