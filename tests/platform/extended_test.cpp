#include "platform/extended.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/errors.h"

namespace kelvora {
namespace {

// Turns the outcome of a store into text, so that success and each kind of fault can be compared
// in the same way.
std::string StoreMessage(ext value) {
  try {
    toDouble(value);
  } catch (const FloatingPointError& e) {
    return e.what();
  }
  return "stored";
}

TEST(ToDouble, RoundsOnceAndFaultsLikeThePlatform) {
  // volatile keeps the divisions below from being worked out at compile time.
  volatile ext zero = 0.0L;
  EXPECT_EQ(StoreMessage(1.0L / zero), "Floating point division by zero");
  EXPECT_EQ(StoreMessage(-1.0L / zero), "Floating point division by zero");
  EXPECT_EQ(StoreMessage(zero / zero), "Invalid floating point operation");
  EXPECT_EQ(StoreMessage(std::sqrt(-1.0L + zero)), "Invalid floating point operation");
  EXPECT_EQ(StoreMessage(1e400L), "Floating point overflow");
  // Just above the largest double, but within half an ulp of it: rounds down.
  EXPECT_EQ(StoreMessage(static_cast<ext>(DBL_MAX) * (1.0L + 0x1p-60L)), "stored");
  // Underflow passes silently.
  EXPECT_EQ(toDouble(1e-400L), 0.0);
  EXPECT_EQ(toDouble(0x1p-1074L), std::numeric_limits<double>::denorm_min());
}

TEST(ToDouble, ExtendedIntermediatesChangeTheResult) {
  // (a * b) / b with a product beyond the double range is exact in extended.
  const double big = 1e300;
  // The product is 1e600, far beyond double but well within extended, so the division brings back
  // the original value.
  EXPECT_EQ(toDouble(static_cast<ext>(big) * big / big), big);
  // 1 + 2^-60 - 1 survives in extended and is lost in double.
  const double tiny = 0x1p-60;
  EXPECT_EQ(toDouble(1.0L + tiny - 1.0L), tiny);
}

TEST(TwoPi, IsTheExtendedConstantOneUlpAboveTheNearest) {
  const unsigned char bytes[10] = {0x36, 0xC2, 0x68, 0x21, 0xA2, 0xDA, 0x0F, 0xC9, 0x01, 0x40};
  ext constant = kTwoPi;
  // Compares just the 10 bytes that carry the value; the rest of a long double is padding with no
  // defined content.
  EXPECT_EQ(std::memcmp(&constant, bytes, 10), 0);
}

// The last character decides. A quote, a space and a hyphen sort below the dot and get no stop, a
// slash sorts just above it and does. Bytes of UTF-8 text above 127 must count as high, not as
// negative chars. Empty text stays empty.
TEST(ErrorBoxText, AppendsAFullStopAfterCharactersAboveTheDot) {
  EXPECT_EQ(ErrorBoxText("Floating point division by zero"), "Floating point division by zero.");
  EXPECT_EQ(ErrorBoxText("'' is not a valid integer value"), "'' is not a valid integer value.");
  EXPECT_EQ(ErrorBoxText("Singular matrix."), "Singular matrix.");
  EXPECT_EQ(ErrorBoxText("Cannot create file \"x\". "), "Cannot create file \"x\". ");
  EXPECT_EQ(ErrorBoxText("ends with '"), "ends with '");
  EXPECT_EQ(ErrorBoxText("ends with -"), "ends with -");
  EXPECT_EQ(ErrorBoxText("ends with /"), "ends with /.");
  EXPECT_EQ(ErrorBoxText("中文"), "中文.");
  EXPECT_EQ(ErrorBoxText(""), "");
}

}  // namespace
}  // namespace kelvora
