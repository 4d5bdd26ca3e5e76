#pragma once
// The integer syntax of a story data file's first line.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvora {

// Leading spaces, one optional sign, then decimal digits or a hexadecimal
// number after "$", "x", "X", "0x" or "0X"; nothing may follow. Decimal values
// must fit a 32-bit signed integer; hexadecimal ones have at most eight
// significant digits and are a 32-bit two's-complement pattern ("$FFFFFFFF" is
// -1), which a leading minus negates.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// ParseInteger, throwing ConvertError "'<text>' is not a valid integer value".
std::int32_t TextToInteger(std::string_view text);

}  // namespace kelvora
