#pragma once
// Conversions between the program's text (UTF-8) and the encodings of the
// story data and results files.
#include <optional>
#include <string>
#include <string_view>

namespace kelvora {

inline constexpr int kUtf8CodePage = 65001;

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Number of characters (code points) in well-formed UTF-8, and the prefix of
// at most `count` characters.
std::size_t Utf8Length(std::string_view text);
std::string_view Utf8Prefix(std::string_view text, std::size_t count);

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD; an odd last byte is
// dropped. Never fails.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian);
// UTF-8 (well-formed) to UTF-16 without a byte-order mark.
std::string EncodeUtf16(std::string_view text, bool bigEndian);

// A Windows code page to UTF-8. Bytes that the code page leaves undefined are
// kept as the control character of the same value (single-byte pages) or
// become U+FFFD (multi-byte pages). Never fails.
std::string DecodeCodePage(std::string_view bytes, int codePage);
// UTF-8 (well-formed) to a Windows code page; nothing when a character has no
// mapping in it.
std::optional<std::string> EncodeCodePage(std::string_view text, int codePage);

}  // namespace kelvora
