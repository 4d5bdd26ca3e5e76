// The suite file reader.
//
// Input: the suite file's content, read as if the file were in folder "base".
// Properties:
//  * a read suite lists at least one record, in the order of its lines, each
//    on a line that exists, with a path that is not empty and is resolved
//    against "base" unless absolute, a finite scale and a time step that is 0
//    (not given) or finite and positive, and a kind that its line names
//    ("kind=artificial", "kind=matched") or natural;
//  * a refusal is a kelvora::Error that names a line that exists, or says the
//    suite lists no records;
//  * reading the same content twice gives the same suite (no hidden state).
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/errors.h"
#include "response/record_suite.h"

namespace {

std::size_t LineCount(std::string_view content) {
  std::size_t lines = 1;
  for (char c : content) lines += c == '\n' ? 1 : 0;
  return lines;
}

// The text of line `line` (from 1) as the reader takes it: without its
// carriage returns, wherever they stand.
std::string LineText(std::string_view content, int line) {
  std::size_t start = 0;
  for (int k = 1; k < line; ++k) start = content.find('\n', start) + 1;
  const std::size_t end = content.find('\n', start);
  std::string text(content.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
  std::erase(text, '\r');
  return text;
}

void CheckMessage(const std::string& message, std::string_view content) {
  if (message == "The suite file lists no records") return;
  FUZZ_CHECK(message.starts_with("line "));
  std::size_t line = 0;
  std::size_t p = 5;
  while (p < message.size() && message[p] >= '0' && message[p] <= '9')
    line = line * 10 + static_cast<std::size_t>(message[p++] - '0');
  FUZZ_CHECK(p > 5 && p + 1 < message.size() && message[p] == ':');
  FUZZ_CHECK(line >= 1 && line <= LineCount(content));
}

bool Same(const std::vector<kelvora::SuiteEntry>& a, const std::vector<kelvora::SuiteEntry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].line != b[i].line || a[i].path != b[i].path || a[i].resolved != b[i].resolved ||
        a[i].options.scale != b[i].options.scale || a[i].options.dt != b[i].options.dt ||
        a[i].options.format != b[i].options.format || a[i].kind != b[i].kind) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  std::vector<kelvora::SuiteEntry> suite;
  std::string first;
  bool read = false;
  try {
    suite = kelvora::ParseSuite(content, "base");
    read = true;
  } catch (const kelvora::Error& e) {
    first = e.message();
    CheckMessage(first, content);
  }
  if (read) {
    FUZZ_CHECK(!suite.empty());
    int previous = 0;
    for (const kelvora::SuiteEntry& entry : suite) {
      FUZZ_CHECK(entry.line > previous && static_cast<std::size_t>(entry.line) <= LineCount(content));
      previous = entry.line;
      FUZZ_CHECK(!entry.path.empty());
      FUZZ_CHECK(entry.path.starts_with('/') ? entry.resolved == entry.path : entry.resolved == "base/" + entry.path);
      FUZZ_CHECK(std::isfinite(entry.options.scale));
      FUZZ_CHECK(entry.options.dt == 0.0 || (std::isfinite(entry.options.dt) && entry.options.dt > 0.0));
      FUZZ_CHECK(entry.kind == kelvora::RecordKind::Natural ||
                 LineText(content, entry.line).find(std::string("kind=") + kelvora::RecordKindName(entry.kind)) !=
                     std::string::npos);
    }
  }
  try {
    const std::vector<kelvora::SuiteEntry> again = kelvora::ParseSuite(content, "base");
    FUZZ_CHECK(read && Same(again, suite));
  } catch (const kelvora::Error& e) {
    FUZZ_CHECK(!read && e.message() == first);
  }
  return 0;
}
