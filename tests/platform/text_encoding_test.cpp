#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include "platform/locale_info.h"

namespace kelvora {
namespace {

TEST(CodePageForLocale, FollowsTheLanguage) {
  struct Case {
    const char* locale;
    int page;
  };
  const Case cases[] = {
      {"C", 1252},           {"POSIX", 1252},       {"C.UTF-8", 1252},     {"en_US.UTF-8", 1252}, {"de_DE.UTF-8", 1252},
      {"zh_CN.UTF-8", 936},  {"zh_TW.UTF-8", 950},  {"zh_HK", 950},        {"ja_JP.UTF-8", 932},  {"ko_KR.EUC-KR", 949},
      {"ru_RU.UTF-8", 1251}, {"uk_UA", 1251},       {"sr_RS", 1251},       {"sr_RS@latin", 1250}, {"pl_PL.UTF-8", 1250},
      {"cs_CZ", 1250},       {"el_GR.UTF-8", 1253}, {"tr_TR.UTF-8", 1254}, {"he_IL.UTF-8", 1255}, {"ar_EG.UTF-8", 1256},
      {"fa_IR", 1256},       {"lt_LT.UTF-8", 1257}, {"vi_VN", 1258},       {"th_TH.UTF-8", 874},
  };
  for (const Case& c : cases) EXPECT_EQ(CodePageForLocale(c.locale), c.page) << c.locale;
}

TEST(Utf16, RoundTripsIncludingSurrogatePairs) {
  const std::string text = "Mass é 中 \xF0\x9F\x98\x80";
  for (bool bigEndian : {false, true}) {
    const std::string bytes = EncodeUtf16(text, bigEndian);
    EXPECT_EQ(bytes.size(), 2u * 11u);
    EXPECT_EQ(DecodeUtf16(bytes, bigEndian), text);
  }
  EXPECT_EQ(EncodeUtf16("A", false), std::string("A\0", 2));
  EXPECT_EQ(EncodeUtf16("A", true), std::string("\0A", 2));
}

TEST(Utf16, NeverFailsOnBrokenInput) {
  // A lone high surrogate and an odd last byte.
  EXPECT_EQ(DecodeUtf16(std::string("\x00\xD8\x41\x00\x42", 5), false),
            "\xEF\xBF\xBD"
            "A");
}

TEST(CodePages, EncodeWhatTheyCanAndSayWhenTheyCannot) {
  EXPECT_EQ(EncodeCodePage("caf\xC3\xA9", 1252), std::optional<std::string>("caf\xE9"));
  EXPECT_EQ(EncodeCodePage("\xE4\xB8\xAD", 936), std::optional<std::string>("\xD6\xD0"));
  EXPECT_FALSE(EncodeCodePage("\xE4\xB8\xAD", 1252).has_value());
  EXPECT_EQ(DecodeCodePage("caf\xE9", 1252), "caf\xC3\xA9");
  EXPECT_EQ(DecodeCodePage("\xD6\xD0", 936), "\xE4\xB8\xAD");
  // Bytes that 1252 leaves undefined stay as the control character of that value.
  EXPECT_EQ(DecodeCodePage("\x81", 1252), "\xC2\x81");
}

TEST(Utf8, ValidatesAndCountsCharacters) {
  EXPECT_TRUE(IsValidUtf8("plain \xE4\xB8\xAD"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE4\xB8"));          // truncated
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_EQ(Utf8Length("a\xE4\xB8\xAD"
                       "b"),
            3u);
  EXPECT_EQ(Utf8Prefix("a\xE4\xB8\xAD"
                       "b",
                       2),
            "a\xE4\xB8\xAD");
}

}  // namespace
}  // namespace kelvora
