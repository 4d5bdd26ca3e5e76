// The batch tool's whole path, from the bytes of a story data file to the
// results file, through RunBatch as the executable runs it.
//
// Properties:
//  * success (status 0): a complete results file in the encoding of the
//    story data file: "Period", n periods in descending order, "Mode", n
//    lines of n components, every field in the "%0.7f " form, every mode
//    column with its largest component exactly 1; the summary line last on
//    standard error;
//  * failure (status 1): one line on standard error that is the system's
//    message for the first fault in reading order (the count line, then the
//    cells row by row, stiffness before mass) or a floating-point fault of the
//    analysis; no results file is created, an existing one is left unchanged,
//    and no temporary file is left behind;
//  * never wrong usage, never anything else.
#include <dirent.h>
#include <unistd.h>

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "files/line_buffer.h"
#include "fuzz_check.h"
#include "platform/errors.h"
#include "platform/integer_text.h"
#include "platform/number_text.h"

using kelvora::LineBuffer;

namespace {

const std::string& WorkFolder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kelvora-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    return pattern;
  }();
  return folder;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good());
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  FUZZ_CHECK(dir != nullptr);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The error text is the whole message, a NUL character from the file
// included, with the full stop rule applied.
std::string Shown(const std::string& message) { return kelvora::ErrorBoxText(message); }

bool IsBoxMessage(const std::string& line) {
  return line == " 50 iterations should never happen" || line == "Singular matrix.";
}

// A field: -?digits.7digits followed by one space (a magnitude of 10^18 or
// more in exponent form); returns its value.
std::optional<long double> Field(std::string_view text) {
  if (text.empty() || text.back() != ' ') return std::nullopt;
  text.remove_suffix(1);
  // The exponent form may be as short as "1E+22".
  if (text.find("E+") != std::string_view::npos) {
    const std::optional<long double> large = kelvora::ParseNumber(text, ".");
    if (large && std::fabs(*large) >= 1e18L) return large;
    return std::nullopt;
  }
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos || text.size() - point - 1 != 7) return std::nullopt;
  const std::size_t digitsFrom = text.starts_with('-') ? 1 : 0;
  if (point == digitsFrom) return std::nullopt;
  for (std::size_t i = digitsFrom; i < text.size(); ++i) {
    if (i != point && (text[i] < '0' || text[i] > '9')) return std::nullopt;
  }
  return kelvora::ParseNumber(text, ".");
}

std::vector<long double> Fields(const std::string& line, int n) {
  std::vector<long double> values;
  std::size_t start = 0;
  while (start < line.size()) {
    const std::size_t space = line.find(' ', start);
    FUZZ_CHECK(space != std::string::npos);
    const std::optional<long double> value = Field(std::string_view(line).substr(start, space + 1 - start));
    FUZZ_CHECK(value.has_value());
    values.push_back(*value);
    start = space + 1;
  }
  FUZZ_CHECK(values.size() == static_cast<std::size_t>(n));
  return values;
}

void CheckResults(const std::string& bytes, const LineBuffer& story, int n) {
  // Results are ASCII, so the story data file's encoding always holds them.
  FUZZ_CHECK(bytes.starts_with(story.Encoding().ByteOrderMark()));
  LineBuffer results;
  results.LoadFromBytes(bytes);
  FUZZ_CHECK(results.Encoding() == story.Encoding());
  FUZZ_CHECK(results.Count() == static_cast<std::size_t>(n) + 3);
  FUZZ_CHECK(results.LineAt(0) == "Period" && results.LineAt(2) == "Mode");
  const std::vector<long double> periods = Fields(results.LineAt(1), n);
  for (int k = 0; k < n; ++k) {
    FUZZ_CHECK(periods[k] >= 0);
    if (k > 0) FUZZ_CHECK(periods[k - 1] >= periods[k]);
  }
  std::vector<long double> largest(static_cast<std::size_t>(n), -1.0L);
  for (int i = 1; i <= n; ++i) {
    const std::vector<long double> row = Fields(results.LineAt(static_cast<std::size_t>(i) + 2), n);
    for (int k = 0; k < n; ++k) largest[k] = std::max(largest[k], row[k]);
  }
  for (int k = 0; k < n; ++k) FUZZ_CHECK(largest[k] == 1.0L);
}

// The message of the first cell that cannot become a double, in the order in
// which the analysis reads them, or nothing when every cell can.
std::optional<std::string> FirstCellFault(const LineBuffer& story, int n) {
  for (int r = 1; r <= n; ++r) {
    for (std::size_t line : {static_cast<std::size_t>(n + r), static_cast<std::size_t>(r)}) {
      const std::string text = story.LineAt(line);
      const std::optional<long double> value = kelvora::ParseNumber(text, ".");
      if (!value) return Shown("'" + text + "' is not a valid floating point value");
      if (!(std::fabs(static_cast<double>(*value)) <= DBL_MAX)) return "Floating point overflow.";
    }
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string& folder = WorkFolder();
  const std::string input = folder + "/story.dat";
  const std::string output = folder + "/results.out";
  WriteFile(input, bytes);
  // Half the runs find an older results file in place, which a failure must leave alone.
  const bool olderResults = size % 2 == 1;
  const std::string older = "older results\r\n";
  if (olderResults) {
    WriteFile(output, older);
  } else {
    unlink(output.c_str());
  }

  std::ostringstream out;
  std::ostringstream err;
  const int status = kelvora::RunBatch({input, output}, out, err);
  FUZZ_CHECK(status == 0 || status == 1);
  FUZZ_CHECK(out.str().empty());
  std::vector<std::string> errLines = SplitLines(err.str());
  FUZZ_CHECK(!errLines.empty() && err.str().back() == '\n');
  for (std::size_t i = 0; i + 1 < errLines.size(); ++i) FUZZ_CHECK(IsBoxMessage(errLines[i]));
  const std::string last = errLines.back();

  // What the story data file holds, read as the Open command reads it.
  LineBuffer story;
  bool decoded = true;
  try {
    story.LoadFromBytes(bytes);
  } catch (const kelvora::Error&) {
    decoded = false;
  }
  const std::optional<std::int32_t> count = decoded ? kelvora::ParseInteger(story.LineAt(0)) : std::nullopt;
  const bool countInRange = count && *count >= 2 && *count <= 100;
  const std::optional<std::string> cellFault = countInRange ? FirstCellFault(story, *count) : std::nullopt;

  if (status == 0) {
    FUZZ_CHECK(countInRange && !cellFault);
    const std::string prefix = std::to_string(*count) + " stories, fundamental period ";
    FUZZ_CHECK(last.starts_with(prefix) && last.ends_with(" rotations"));
    CheckResults(ReadFile(output), story, *count);
    FUZZ_CHECK(FolderEntries(folder).size() == 2);
    return 0;
  }

  if (!decoded) {
    FUZZ_CHECK(last == "No mapping for the Unicode character exists in the target multi-byte code page.");
  } else if (!count) {
    FUZZ_CHECK(last == Shown("'" + story.LineAt(0) + "' is not a valid integer value"));
  } else if (!countInRange) {
    FUZZ_CHECK(last ==
               "The story count " + std::to_string(*count) + " in this file is outside the allowed range 2 to 100.");
  } else if (cellFault) {
    FUZZ_CHECK(last == *cellFault);
  } else {
    FUZZ_CHECK(last == "Invalid floating point operation." || last == "Floating point division by zero." ||
               last == "Floating point overflow.");
  }
  // Nothing created, nothing changed, nothing left behind.
  FUZZ_CHECK(FolderEntries(folder).size() == (olderResults ? 2u : 1u));
  if (olderResults) FUZZ_CHECK(ReadFile(output) == older);
  return 0;
}
