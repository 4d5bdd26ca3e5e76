// The locale's decimal separator, and the scope in which one thread converts
// numbers as the C locale does while the others keep the user's locale.
#include "platform/locale_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/german_locale.h"

namespace kelvora::testing {
namespace {

std::string Written(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

class ClassicNumbersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = (std::filesystem::temp_directory_path() / ("kelvora-locale-" + std::to_string(::getpid()))).string();
    if (!MakeGermanLocale(folder_)) GTEST_SKIP() << "localedef or the de_DE locale source is missing";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string folder_;
};

TEST_F(ClassicNumbersTest, OnlyTheThreadInsideTheScopeUsesAFullStop) {
  const GermanLocale german(folder_);
  ASSERT_TRUE(german.active());
  EXPECT_EQ(LocaleDecimalSeparator(), ",");
  EXPECT_EQ(Written(2.5), "2,50");
  {
    const ClassicNumbers numbers;
    EXPECT_EQ(LocaleDecimalSeparator(), ".");
    EXPECT_EQ(Written(2.5), "2.50");
    char* end = nullptr;
    EXPECT_EQ(std::strtod("0.25", &end), 0.25);
    EXPECT_EQ(*end, '\0');
    // Another thread meanwhile writes as the user's locale says.
    std::string other;
    std::thread([&other] { other = Written(2.5); }).join();
    EXPECT_EQ(other, "2,50");
    {
      const ClassicNumbers nested;
      EXPECT_EQ(Written(1.0), "1.00");
    }
    EXPECT_EQ(Written(1.0), "1.00");
  }
  EXPECT_EQ(LocaleDecimalSeparator(), ",");
  EXPECT_EQ(Written(2.5), "2,50");
}

}  // namespace
}  // namespace kelvora::testing
