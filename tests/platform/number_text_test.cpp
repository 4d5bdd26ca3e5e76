#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/errors.h"

namespace kelvora {
namespace {

std::string ParseMessage(std::string_view text, std::string_view sep = ".") {
  try {
    TextToDouble(text, sep);
  } catch (const Error& e) {
    return e.what();
  }
  return "accepted";
}

TEST(ParseNumber, AcceptsTheTypedForms) {
  struct Case {
    const char* text;
    const char* sep;
    double value;
  };
  const Case cases[] = {
      {"  700.5  ", ".", 700.5},
      {"7.418e5", ".", 741800.0},
      {"+2E+3", ".", 2000.0},
      {"5.", ".", 5.0},
      {".5", ".", 0.5},
      {".", ".", 0.0},
      {"1.427E+06", ".", 1427000.0},
      {"12E", ".", 12.0},
      {"12e-", ".", 12.0},
      {"-3", ".", -3.0},
      {"700,5", ",", 700.5},
      {"1e0000000001", ".", 10.0},   // leading zeros of the exponent never reach 500
      {"1e0000500", ".", INFINITY},  // 500 reached on the last digit: valid, beyond double
      {"0E4999", ".", 0.0},          // zero digits stay zero whatever the scale
      {"1E-400", ".", 0.0},          // underflow is silent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = ParseNumber(c.text, c.sep);
    ASSERT_TRUE(value.has_value());
    if (std::isinf(c.value)) {
      EXPECT_EQ(*value, 1e500L);
    } else {
      EXPECT_EQ(toDouble(*value), c.value);
    }
  }
}

TEST(ParseNumber, RefusesEverythingElse) {
  const char* texts[] = {"",      " ",   "abc", "700,5", "1 000", "+",      "-",      "E5",     "1..2",
                         "1.2.3", "\t1", "1\t", "1e+5x", "0x10",  "1E5000", "1E4999", "1e05000"};
  for (const char* text : texts) {
    EXPECT_FALSE(ParseNumber(text, ".").has_value()) << '"' << text << '"';
  }
  // With a comma separator the dot is just another character.
  EXPECT_FALSE(ParseNumber("700.5", ",").has_value());
}

TEST(ParseNumber, NegativeZeroKeepsItsSign) {
  const auto value = ParseNumber("-0", ".");
  ASSERT_TRUE(value.has_value());
  EXPECT_TRUE(std::signbit(*value));
}

TEST(ParseNumber, AccumulatesDigitsInExtendedThenScales) {
  // 0.1 is 1 / 10 in extended, then rounded to double: the double nearest 0.1.
  EXPECT_EQ(TextToDouble("0.1", "."), 0.1);
  // 10^27 is the largest exact power; 10^28 comes from the nearest extended value.
  EXPECT_EQ(*ParseNumber("1E27", "."), 1e27L);
  EXPECT_EQ(*ParseNumber("1E28", "."), 1e28L);
  // 25 digits do not fit 64 bits: the accumulation rounds at every step.
  ext accumulated = 0.0L;
  for (char c : std::string("1234567890123456789012345")) accumulated = accumulated * 10.0L + (c - '0');
  EXPECT_EQ(*ParseNumber("1234567890123456789012345", "."), accumulated);
  EXPECT_EQ(*ParseNumber("12345678901234567890123.45", "."), accumulated / 100.0L);
}

TEST(TextToDouble, ReportsWithTheSystemsMessages) {
  EXPECT_EQ(ParseMessage(""), "'' is not a valid floating point value");
  EXPECT_EQ(ParseMessage(" 1 000"), "' 1 000' is not a valid floating point value");
  EXPECT_EQ(ParseMessage("1E5000"), "'1E5000' is not a valid floating point value");
  // Within the extended range but beyond the double range: a fault when stored.
  EXPECT_EQ(ParseMessage("1E400"), "Floating point overflow");
  EXPECT_EQ(ParseMessage("-1E400"), "Floating point overflow");
}

TEST(FormatFixed, RoundsTo18DigitsThenHalfUp) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {1.4076079, 3, "1.408"},
      {0.0005, 3, "0.001"},  // the double lies above the half
      {-0.0004, 3, "0.000"},
      {-0.0, 3, "0.000"},
      {-0.00000004, 7, "0.0000000"},
      {-0.00000006, 7, "-0.0000001"},
      {0.00000005, 7, "0.0000000"},  // the double lies just below the half
      {1.0, 7, "1.0000000"},
      {-0.6180339887498949, 7, "-0.6180340"},
      {999.9996, 3, "1000.000"},  // the carry runs through every digit
      {123.0, 0, "123"},
      // The 18-digit reduction rounds an exact half to even...
      {123456789012345.0625, 3, "123456789012345.062"},
      {123456789012345.1875, 3, "123456789012345.188"},
      {12345678901.00390625, 7, "12345678901.0039062"},
      {12345678901.01171875, 7, "12345678901.0117188"},
      // ...and a digit string ending in 5 after it rounds up, although the
      // exact value lies below the half.
      {10000000000000.021484375, 3, "10000000000000.022"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals, "."), c.text) << c.text;
  }
}

TEST(FormatFixed, CarriesExtendedValuesAndTheLocaleSeparator) {
  EXPECT_EQ(FormatFixed(10.166407384630519, 7, ","), "10,1664074");
  // The frequency is formatted from the extended quotient, not a double.
  const ext frequency = 1.0L / 3.0L;
  EXPECT_EQ(FormatFixed(frequency, 3, "."), "0.333");
  EXPECT_EQ(FormatFixed(1e18, 3, "."), "1E+18");
  EXPECT_EQ(FormatFixed(-2.5e20, 7, "."), "-2.5E+20");
}

}  // namespace
}  // namespace kelvora
