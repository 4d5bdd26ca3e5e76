// Code pages 1255 (Hebrew) and 1258 (Vietnamese) are decoded by a converter
// that holds each letter back until it knows whether a combining mark follows.
// The last letter of a file, and a letter before an undefined byte, must not
// be lost.
#include <gtest/gtest.h>

#include "platform/text_encoding.h"

namespace kelvora {
namespace {

struct DecodeCase {
  int codePage;
  const char* bytes;
  const char* utf8;
};

TEST(StatefulCodePage, KeepsEveryLetter) {
  const DecodeCase cases[] = {
      {1255, "\xE9", "\xD7\x99"},                          // yod alone
      {1255, "\xFA\xEE\xE9", "\xD7\xAA\xD7\x9E\xD7\x99"},  // tav mem yod: the last one too
      {1255, "\xE9\xFF", "\xD7\x99\xC3\xBF"},              // yod before an undefined byte
      {1258, "a", "a"},                                    // a Latin letter at the end
      {1258, "7.418E+05", "7.418E+05"},                    // a cell text ends with a letter or digit
      {1258, "a\xCC", "\xC3\xA0"},                         // a with combining grave: one letter
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), c.utf8) << c.codePage << " " << c.bytes;
  }
}

TEST(StatefulCodePage, EncodedTextDecodesBack) {
  for (int codePage : {1255, 1258}) {
    const std::string text = DecodeCodePage("\xE0\xE1 a\r\nb", codePage);
    const std::optional<std::string> bytes = EncodeCodePage(text, codePage);
    ASSERT_TRUE(bytes.has_value()) << codePage;
    EXPECT_EQ(DecodeCodePage(*bytes, codePage), text) << codePage;
  }
}

}  // namespace
}  // namespace kelvora
