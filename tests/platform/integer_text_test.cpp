/*
 * Checks the conversion of text to 32-bit integers. ParseInteger returns an empty optional for
 * text it refuses, and TextToInteger reports such text with a ConvertError that quotes it in full.
 * Leading spaces are allowed, trailing ones are not.
 */
#include "platform/integer_text.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace kelvora {
namespace {

// Hexadecimal digits may follow $, x, X, 0x or 0X and fill the 32 bits as a pattern, so $FFFFFFFF
// is -1. Negating $80000000 gives the same value again, as its positive counterpart does not fit.
TEST(ParseInteger, AcceptsDecimalAndHexadecimalForms) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"12", 12},
      {"  12", 12},
      {"+12", 12},
      {"-12", -12},
      {"012", 12},
      {"000000000000012", 12},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"$1F", 31},
      {"x1f", 31},
      {"X10", 16},
      {"0x10", 16},
      {"0XfF", 255},
      {"$FFFFFFFF", -1},
      {"$000000000001", 1},
      {"-$10", -16},
      {"$80000000", INT32_MIN},
      {"-$80000000", INT32_MIN},
  };
  for (const Case& c : cases) {
    const auto value = ParseInteger(c.text);
    // Must stop the test here, because the next line reads the value.
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(*value, c.value) << c.text;
  }
}

// A leading tab is refused although spaces pass, a sign must come before the prefix, and a prefix
// or sign needs digits after it. $1FFFFFFFF needs 33 bits, and 2147483648 is one above the decimal
// limit.
TEST(ParseInteger, RefusesEverythingElse) {
  const char* texts[] = {"",    "12 ",  "12.0", "+",          "-",          "$",           "0x",          "x",   "1 2",
                         "+-1", "\t12", "12a",  "$1FFFFFFFF", "2147483648", "-2147483649", "99999999999", "0x-1"};
  for (const char* text : texts) EXPECT_FALSE(ParseInteger(text).has_value()) << '"' << text << '"';
}

TEST(TextToInteger, NamesTheWholeLineInItsMessage) {
  const auto message = [](std::string_view text) {
    try {
      TextToInteger(text);
    } catch (const ConvertError& e) {
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  EXPECT_EQ(message("12 "), "'12 ' is not a valid integer value");
  EXPECT_EQ(message(""), "'' is not a valid integer value");
  EXPECT_EQ(ErrorBoxText(message("")), "'' is not a valid integer value.");
}

}  // namespace
}  // namespace kelvora
