#pragma once
// Numbers in and out of text, with the locale's decimal separator passed in
// (the caller takes it from LocaleDecimalSeparator() or a test fixes it).
#include <optional>
#include <string>
#include <string_view>

#include "extended.h"

namespace kelvora {

// The syntax of typed numbers: spaces, optional sign, digits, optional
// separator and digits (the two together not empty, so a lone separator reads
// as 0), optional E/e with optional sign and digits (none means 0; reading
// stops once the exponent has reached 500 and a digit left over is invalid),
// spaces, end. The digits are accumulated in extended (times ten plus the
// digit), then multiplied or divided by the power of ten of the scale; powers
// up to 10^27 are exact. Returns nothing for an invalid text, including one
// whose value overflows the extended range.
std::optional<ext> ParseNumber(std::string_view text, std::string_view decimalSep);

// ParseNumber rounded to double as the story model stores it. Throws
// ConvertError "'<text>' is not a valid floating point value" for an invalid
// text and the overflow fault for a value beyond the double range.
double TextToDouble(std::string_view text, std::string_view decimalSep);

// Fixed notation ("%0.3f" in the window, "%0.7f" in the results file): the
// value is first reduced to 18 significant digits (an exact half to even), that
// digit string is then rounded at the requested decimal half away from zero.
// No thousands separators, no fill, no minus sign on a value that rounds to
// zero. A magnitude of 10^18 or more is written in exponent form.
std::string FormatFixed(ext value, int decimals, std::string_view decimalSep);

}  // namespace kelvora
