#pragma once
// SHA-256 (FIPS 180-4) of a byte string, for naming an input file's content
// in a report: the same bytes always give the same digest.
#include <string>
#include <string_view>

namespace kelvora {

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace kelvora
