// The number syntax of the story table cells and the fixed notation of the
// window and the results file.
//
// Input: the first byte picks the decimal separator, the rest is the text.
// Properties:
//  * ParseNumber accepts exactly the texts that an independent scanner of the
//    syntax accepts (apart from values beyond the extended range);
//  * its value is the correctly rounded one whenever the digits and the power
//    of ten are exact in extended (at most 19 significant digits, scale within
//    10^27), and agrees with the correctly rounded value to double precision
//    otherwise;
//  * FormatFixed with enough decimals for 18 significant digits reads back to
//    the very same double, for the parsed value and for any raw bit pattern;
//  * FormatFixed with few decimals gives the fixed form (sign rule, integer
//    digits, separator, exactly that many decimals) within half a unit of the
//    last decimal.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/number_text.h"

using kelvora::ext;

namespace {

constexpr std::string_view kSeparators[] = {".", ",", "\xD9\xAB"};  // the last is U+066B, two bytes

// The syntax, scanned independently of the parser: spaces, sign, digits,
// separator and digits, exponent, spaces, end.
struct Scanned {
  bool valid = false;
  bool negative = false;
  std::string digits;  // integer and fraction digits together
  long fractionDigits = 0;
  long exponent = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t DigitRun(std::string_view text, std::size_t from) {
  std::size_t to = from;
  while (to < text.size() && IsDigit(text[to])) ++to;
  return to;
}

Scanned Scan(std::string_view text, std::string_view sep) {
  Scanned s;
  std::size_t p = text.find_first_not_of(' ');
  if (p == std::string_view::npos) return s;
  // Trailing spaces are cut off first; the rest must be one number.
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  if (text[p] == '+' || text[p] == '-') s.negative = text[p++] == '-';
  std::size_t q = DigitRun(text, p);
  s.digits.assign(text.substr(p, q - p));
  bool separator = false;
  if (text.substr(q).starts_with(sep)) {
    separator = true;
    const std::size_t f = q + sep.size();
    q = DigitRun(text, f);
    s.digits.append(text.substr(f, q - f));
    s.fractionDigits = static_cast<long>(q - f);
  }
  if (s.digits.empty() && !separator) return s;
  if (q < text.size() && (text[q] == 'e' || text[q] == 'E')) {
    ++q;
    bool negativeExponent = false;
    if (q < text.size() && (text[q] == '+' || text[q] == '-')) negativeExponent = text[q++] == '-';
    const std::size_t end = DigitRun(text, q);
    // Exponent digits are taken while the value is below 500; a digit left
    // over makes the text invalid.
    long value = 0;
    std::size_t used = q;
    while (used < end && value < 500) value = value * 10 + (text[used++] - '0');
    if (used < end) return s;
    s.exponent = negativeExponent ? -value : value;
    q = end;
  }
  s.valid = q == text.size();
  return s;
}

// The correctly rounded extended value of the scanned number.
long double Reference(const Scanned& s) {
  const std::string c = (s.negative ? "-" : "") + (s.digits.empty() ? std::string("0") : s.digits) + "e" +
                        std::to_string(s.exponent - s.fractionDigits);
  return std::strtold(c.c_str(), nullptr);
}

std::size_t SignificantDigits(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? 0 : digits.size() - first;
}

// -?D+<sep>D{decimals}, or with decimals 0 no separator.
bool IsFixedForm(std::string_view text, int decimals, std::string_view sep) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t intEnd = DigitRun(text, 0);
  if (intEnd == 0) return false;
  if (decimals == 0) return intEnd == text.size();
  if (!text.substr(intEnd).starts_with(sep)) return false;
  const std::size_t f = intEnd + sep.size();
  return DigitRun(text, f) == text.size() && text.size() - f == static_cast<std::size_t>(decimals);
}

void CheckFormat(double d, int shortDecimals, std::string_view sep) {
  if (!std::isfinite(d)) return;
  // Decimals for (at least) 18 significant digits.
  int decimals = 18;
  if (d != 0.0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(d));
    const int e = std::atoi(std::strchr(buf, 'e') + 1);
    decimals = e >= 17 ? 0 : 17 - e;
  }
  const std::string full = kelvora::FormatFixed(d, decimals, sep);
  const std::optional<ext> back = kelvora::ParseNumber(full, sep);
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK(static_cast<double>(*back) == d);
  if (std::fabs(d) < 1e18) {
    FUZZ_CHECK(IsFixedForm(full, decimals, sep));
    FUZZ_CHECK(full.starts_with('-') == (d < 0.0));
  }

  if (std::fabs(d) >= 1e17) return;
  const std::string text = kelvora::FormatFixed(d, shortDecimals, sep);
  FUZZ_CHECK(IsFixedForm(text, shortDecimals, sep));
  const std::optional<ext> rounded = kelvora::ParseNumber(text, sep);
  FUZZ_CHECK(rounded.has_value());
  const bool allZero = text.find_first_of("123456789") == std::string::npos;
  FUZZ_CHECK(text.starts_with('-') == (d < 0.0 && !allZero));
  // Half a unit of the last decimal, plus the reduction to 18 digits.
  const ext tolerance = 0.5L * std::pow(10.0L, -shortDecimals) * (1 + 1e-15L) + std::fabs(ext{d}) * 1e-17L;
  FUZZ_CHECK(std::fabs(*rounded - ext{d}) <= tolerance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view sep = kSeparators[data[0] % 3];
  const int shortDecimals = (data[0] / 3) % 10;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const Scanned s = Scan(text, sep);
  const std::optional<ext> value = kelvora::ParseNumber(text, sep);
  if (!s.valid) {
    FUZZ_CHECK(!value.has_value());
  } else {
    const long double ref = Reference(s);
    const std::size_t significant = SignificantDigits(s.digits);
    if (!value) {
      // Only a value beyond the extended range is refused (or one whose
      // digits alone are, which a line of at most 4096 characters cannot hold).
      FUZZ_CHECK(std::fabs(ref) >= LDBL_MAX / 1.000001L || significant > 4932);
    } else if (significant == 0) {
      FUZZ_CHECK(*value == 0.0L && std::signbit(*value) == s.negative);
    } else {
      const long scale = s.exponent - s.fractionDigits;
      if (significant <= 19 && scale >= -27 && scale <= 27) {
        FUZZ_CHECK(*value == ref);
      } else {
        const double got = static_cast<double>(*value);
        const double want = static_cast<double>(ref);
        if (std::isinf(want) || std::isinf(got)) {
          FUZZ_CHECK(std::fabs(ref) >= DBL_MAX * (1 - 1e-14L) && std::fabs(*value) >= DBL_MAX * (1 - 1e-14L));
        } else {
          FUZZ_CHECK(std::fabs(got - want) <= std::fabs(want) * 1e-15 + 2 * DBL_TRUE_MIN);
        }
      }
    }
    if (value && std::fabs(*value) <= DBL_MAX) CheckFormat(static_cast<double>(*value), shortDecimals, sep);
  }

  if (text.size() >= sizeof(double)) {
    double raw;
    std::memcpy(&raw, text.data(), sizeof raw);
    CheckFormat(raw, shortDecimals, sep);
  }
  return 0;
}
