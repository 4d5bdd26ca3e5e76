#include "number_text.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kelvora {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 10^k for k >= 0 at extended precision: exact up to 10^27 (5^27 < 2^64),
// the nearest extended value above that, infinity beyond the extended range.
ext PowerOfTen(long k) {
  static const std::array<ext, 28> exact = [] {
    std::array<ext, 28> table{};
    ext p = 1.0L;
    for (ext& entry : table) {
      entry = p;
      p *= 10.0L;
    }
    return table;
  }();
  if (k < static_cast<long>(exact.size())) return exact[static_cast<std::size_t>(k)];
  const std::string text = "1e" + std::to_string(k);
  return std::strtold(text.c_str(), nullptr);
}

}  // namespace

std::optional<ext> ParseNumber(std::string_view text, std::string_view decimalSep) {
  std::size_t i = 0;
  const std::size_t end = text.size();
  while (i < end && text[i] == ' ') ++i;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  ext digits = 0.0L;
  bool any = false;
  while (i < end && IsDigit(text[i])) {
    digits = digits * 10.0L + static_cast<ext>(text[i] - '0');
    ++i;
    any = true;
  }
  long fractionDigits = 0;
  if (!decimalSep.empty() && text.substr(i, decimalSep.size()) == decimalSep) {
    i += decimalSep.size();
    any = true;
    while (i < end && IsDigit(text[i])) {
      digits = digits * 10.0L + static_cast<ext>(text[i] - '0');
      ++fractionDigits;
      ++i;
    }
  }
  if (!any) return std::nullopt;
  long exponent = 0;
  if (i < end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    while (i < end && IsDigit(text[i]) && exponent < 500) {
      exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (i < end && IsDigit(text[i])) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  while (i < end && text[i] == ' ') ++i;
  if (i != end) return std::nullopt;
  if (std::isinf(digits)) return std::nullopt;

  ext value = digits;
  if (digits != 0.0L) {
    const long scale = exponent - fractionDigits;
    if (scale > 0) {
      value = digits * PowerOfTen(scale);
    } else if (scale < 0) {
      value = digits / PowerOfTen(-scale);
    }
    if (std::isinf(value)) return std::nullopt;
  }
  return negative ? -value : value;
}

double TextToDouble(std::string_view text, std::string_view decimalSep) {
  const std::optional<ext> value = ParseNumber(text, decimalSep);
  if (!value) throw ConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return toDouble(*value);
}

std::string FormatFixed(ext value, int decimals, std::string_view decimalSep) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  // 18 significant digits, correctly rounded (the C library rounds an exact
  // half to even in the default rounding mode). The separator printf uses
  // depends on LC_NUMERIC, so only digits and the exponent are read back.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e' && *p != '\0'; ++p) {
    if (IsDigit(*p)) digits += *p;
  }
  const long exponent = (*p == 'e') ? std::strtol(p + 1, nullptr, 10) : 0;
  const bool negative = std::signbit(value);

  if (exponent >= 18) {
    std::string mantissa = digits.substr(0, 1);
    std::string rest = digits.substr(1);
    while (!rest.empty() && rest.back() == '0') rest.pop_back();
    if (!rest.empty()) mantissa += std::string(decimalSep) + rest;
    return (negative ? "-" : "") + mantissa + "E+" + std::to_string(exponent);
  }

  // Keep the digits down to the requested decimal, then round half up on the
  // first dropped digit.
  const long keep = exponent + 1 + decimals;
  std::string units;  // the value in units of 10^-decimals, as decimal digits
  if (keep > 0) {
    const std::size_t kept = static_cast<std::size_t>(keep);
    units = kept <= digits.size() ? digits.substr(0, kept) : digits + std::string(kept - digits.size(), '0');
    if (kept < digits.size() && digits[kept] >= '5') {
      bool carry = true;
      for (std::size_t pos = units.size(); carry && pos > 0; --pos) {
        char& digit = units[pos - 1];
        carry = digit == '9';
        digit = carry ? '0' : static_cast<char>(digit + 1);
      }
      if (carry) units.insert(units.begin(), '1');
    }
  } else if (keep == 0 && digits[0] >= '5') {
    units = "1";
  }
  const std::size_t first = units.find_first_not_of('0');
  units = first == std::string::npos ? std::string() : units.substr(first);
  const bool isZero = units.empty();
  const std::size_t width = static_cast<std::size_t>(decimals) + 1;
  if (units.size() < width) units.insert(0, width - units.size(), '0');

  std::string text;
  if (negative && !isZero) text += '-';
  text += units.substr(0, units.size() - static_cast<std::size_t>(decimals));
  if (decimals > 0) {
    text += decimalSep;
    text += units.substr(units.size() - static_cast<std::size_t>(decimals));
  }
  return text;
}

}  // namespace kelvora
