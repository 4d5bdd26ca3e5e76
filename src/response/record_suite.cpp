#include "response/record_suite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/errors.h"
#include "platform/memory_files.h"
#include "platform/number_text.h"

namespace kelvora {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

[[noreturn]] void Refuse(int line, const std::string& what) {
  throw Error("line " + std::to_string(line) + ": " + what);
}

// A finite number written with a full stop, or nothing.
std::optional<double> Number(std::string_view text) {
  const std::optional<ext> value = ParseNumber(text, ".");
  if (!value) return std::nullopt;
  const auto d = static_cast<double>(*value);
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

// The items of one line, the first the path (quotes removed), up to a '#'
// that starts an item.
std::vector<std::string> Items(std::string_view text, int line) {
  std::vector<std::string> items;
  std::size_t p = 0;
  while (true) {
    while (p < text.size() && IsBlank(text[p])) ++p;
    if (p == text.size() || text[p] == '#') break;
    if (text[p] == '"') {
      const std::size_t close = text.find('"', p + 1);
      if (close == std::string_view::npos) Refuse(line, "the quote that opens the path is not closed");
      if (close + 1 < text.size() && !IsBlank(text[close + 1])) {
        Refuse(line, "a blank must follow the closing quote");
      }
      if (!items.empty()) Refuse(line, "only the path may be written between quotes");
      items.emplace_back(text.substr(p + 1, close - p - 1));
      if (items.back().empty()) Refuse(line, "the record's path is empty");
      p = close + 1;
      continue;
    }
    std::size_t end = p;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    items.emplace_back(text.substr(p, end - p));
    p = end;
  }
  return items;
}

RecordOptions Options(const std::vector<std::string>& items, int line, RecordKind& kind) {
  RecordOptions options;
  bool scale = false, dt = false, format = false, kindGiven = false;
  for (std::size_t k = 1; k < items.size(); ++k) {
    const std::string& item = items[k];
    const std::size_t equals = item.find('=');
    const std::string key = item.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : item.substr(equals + 1);
    const auto once = [&](bool& given) {
      if (given) Refuse(line, key + " is given twice");
      given = true;
    };
    if (equals != std::string::npos && key == "scale") {
      once(scale);
      const std::optional<double> s = Number(value);
      if (!s) Refuse(line, "scale: '" + value + "' is not a number");
      options.scale = *s;
    } else if (equals != std::string::npos && key == "dt") {
      once(dt);
      const std::optional<double> step = Number(value);
      if (!step || !(*step > 0.0)) Refuse(line, "dt: '" + value + "' is not a positive number");
      options.dt = *step;
    } else if (equals != std::string::npos && key == "format") {
      once(format);
      if (value == "peer") {
        options.format = RecordFormat::Peer;
      } else if (value == "one-column") {
        options.format = RecordFormat::OneColumn;
      } else if (value == "two-column") {
        options.format = RecordFormat::TwoColumns;
      } else {
        Refuse(line, "format: '" + value + "' is not one of peer, one-column and two-column");
      }
    } else if (equals != std::string::npos && key == "kind") {
      once(kindGiven);
      constexpr RecordKind kKinds[] = {RecordKind::Natural, RecordKind::Artificial, RecordKind::Matched};
      const auto* found = std::find_if(std::begin(kKinds), std::end(kKinds),
                                       [&](RecordKind candidate) { return value == RecordKindName(candidate); });
      if (found == std::end(kKinds))
        Refuse(line, "kind: '" + value + "' is not one of natural, artificial and matched");
      kind = *found;
    } else {
      Refuse(line, "'" + item + "' is not an option; the options are scale=S, dt=DT, format=F and kind=K");
    }
  }
  return options;
}

}  // namespace

const char* RecordKindName(RecordKind kind) {
  switch (kind) {
    case RecordKind::Artificial:
      return "artificial";
    case RecordKind::Matched:
      return "matched";
    case RecordKind::Natural:
      break;
  }
  return "natural";
}

std::vector<SuiteEntry> ParseSuite(std::string_view content, std::string_view folder) {
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  std::vector<SuiteEntry> entries;
  int line = 0;
  std::size_t start = 0;
  while (start <= content.size()) {
    const std::size_t newline = content.find('\n', start);
    const std::size_t end = newline == std::string_view::npos ? content.size() : newline;
    std::string text(content.substr(start, end - start));
    ++line;
    start = end + 1;
    std::erase(text, '\r');
    const std::vector<std::string> items = Items(text, line);
    if (!items.empty()) {
      SuiteEntry entry;
      entry.line = line;
      entry.path = items.front();
      entry.resolved = (std::filesystem::path(folder) / entry.path).string();
      entry.options = Options(items, line, entry.kind);
      entries.push_back(std::move(entry));
    }
    if (newline == std::string_view::npos) break;
  }
  if (entries.empty()) throw Error("The suite file lists no records");
  return entries;
}

bool IsSuiteFileName(std::string_view fileName) {
  constexpr std::string_view kExtension = ".suite";
  if (fileName.size() < kExtension.size()) return false;
  const std::string_view tail = fileName.substr(fileName.size() - kExtension.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (c != kExtension[i]) return false;
  }
  return true;
}

namespace {

// The bytes of a file (or of a memory file of that name), or nothing when it
// cannot be read.
std::optional<std::string> Bytes(const std::string& path) {
  if (const std::string* held = MemoryFiles::Find(path)) return *held;
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  try {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<SuiteEntry> ReadSuiteFile(const std::string& path) {
  const std::optional<std::string> bytes = Bytes(path);
  if (!bytes) throw Error("Cannot read the suite file \"" + path + "\"");
  return ParseSuite(*bytes, std::filesystem::path(path).parent_path().string());
}

GroundMotion LoadSuiteRecord(const SuiteEntry& entry) {
  const std::optional<std::string> bytes = Bytes(entry.resolved);
  if (!bytes) Refuse(entry.line, "Cannot read the record \"" + entry.resolved + "\"");
  try {
    return ParseRecord(*bytes, entry.path, entry.options);
  } catch (const Error& error) {
    Refuse(entry.line, entry.path + ": " + error.message());
  }
}

}  // namespace kelvora
