// The integer syntax of a story data file's first line, against a plain
// reading of its rules: leading spaces, one sign, decimal digits within the
// 32-bit range or "$"/"x"/"X"/"0x"/"0X" and at most eight significant hex
// digits taken as a two's-complement pattern, nothing after. Also: an
// accepted value written back in decimal reads as the same value, and
// TextToInteger refuses with the system's message naming the whole text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/errors.h"
#include "platform/integer_text.h"

namespace {

std::optional<std::int32_t> Reference(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  bool negative = false;
  if (text.starts_with('+') || text.starts_with('-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  bool hex = false;
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) {
      hex = true;
      text.remove_prefix(prefix.size());
      break;
    }
  }
  const std::string_view allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
  if (text.empty() || text.find_first_not_of(allowed) != std::string_view::npos) return std::nullopt;
  const std::size_t firstSignificant = text.find_first_not_of('0');
  const std::string significant =
      firstSignificant == std::string_view::npos ? "0" : std::string(text.substr(firstSignificant));
  if (hex) {
    if (significant.size() > 8) return std::nullopt;
    std::uint32_t pattern = static_cast<std::uint32_t>(std::stoul(significant, nullptr, 16));
    if (negative) pattern = ~pattern + 1u;
    return static_cast<std::int32_t>(pattern);
  }
  if (significant.size() > 10) return std::nullopt;
  long long value = std::stoll(significant);
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> got = kelvora::ParseInteger(text);
  const std::optional<std::int32_t> want = Reference(text);
  FUZZ_CHECK(got == want);

  if (got) {
    FUZZ_CHECK(kelvora::ParseInteger(std::to_string(*got)) == got);
    FUZZ_CHECK(kelvora::TextToInteger(text) == *got);
  } else {
    bool thrown = false;
    try {
      kelvora::TextToInteger(text);
    } catch (const kelvora::ConvertError& error) {
      thrown = true;
      // The message is read back as a C string, which ends at a NUL character.
      const std::string message = "'" + std::string(text) + "' is not a valid integer value";
      FUZZ_CHECK(error.what() == message.substr(0, message.find('\0')));
    }
    FUZZ_CHECK(thrown);
  }
  return 0;
}
