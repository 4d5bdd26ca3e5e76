// The figures of the analysis windows: four significant digits shown, one
// count of decimals a column, every digit copied.
#include "window/text/shown_number.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QTableWidgetItem>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "support/german_locale.h"

namespace kelvora::testing {
namespace {

struct Shown {
  double value;
  const char* shown;
};
const Shown kCases[] = {Shown{0.0194932, "0.01949"}, Shown{12.6534, "12.65"}, Shown{3699.01, "3699"},
                        Shown{3000.0, "3000"}, Shown{-0.0632512, "-0.06325"}, Shown{123456.7, "123457"},
                        // A rounding that carries into a new leading digit.
                        Shown{9999.6, "10000"}, Shown{0.099996, "0.1000"}, Shown{0.0, "0"},
                        // A figure that rounds to zero has no sign.
                        Shown{-0.0, "0"}, Shown{1.5e-5, "1.500e-05"}, Shown{2.5e16, "2.500e+16"}};

TEST(ShownNumber, RoundsToFourSignificantDigitsInPlainNotation) {
  for (const Shown& c : kCases) EXPECT_EQ(ShownNumber(c.value).toStdString(), c.shown) << c.value;
  EXPECT_EQ(ShownNumber(0.0194932, 2).toStdString(), "0.019");
  // A no-break space before the unit, a word joiner after its slash: a
  // wrapped line keeps the quantity whole.
  EXPECT_EQ(ShownQuantity(0.0194932, "m").toStdString(), "0.01949\u00A0m");
  EXPECT_EQ(ShownQuantity(3000.0, "kN").toStdString(), "3000\u00A0kN");
  EXPECT_EQ(ShownQuantity(37.99, "kN·s/m").toStdString(), "37.99\u00A0kN·s/\u2060m");
  EXPECT_EQ(ShownQuantity(3000.0, "").toStdString(), "3000");
}

TEST(ShownNumber, UnderADecimalCommaTheSameDigitsWithAComma) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kelvora-shown-" + std::to_string(::getpid()));
  if (!MakeGermanLocale(folder.string())) GTEST_SKIP() << "localedef or the de_DE locale source is missing";
  {
    const GermanLocale german(folder.string());
    ASSERT_TRUE(german.active());
    for (const Shown& c : kCases) {
      std::string shown = c.shown;
      std::replace(shown.begin(), shown.end(), '.', ',');
      EXPECT_EQ(ShownNumber(c.value).toStdString(), shown) << c.value;
    }
  }
  std::filesystem::remove_all(folder);
}

TEST(ShownNumber, AColumnTakesTheDecimalsOfItsLargestFigure) {
  struct Case {
    std::vector<double> values;
    int decimals;
  };
  for (const Case& c : {Case{{0.0632512, 0.001, -0.00002}, 5}, Case{{3699.01, 12.65, 0.5}, 0}, Case{{12.65, -80.1}, 2},
                        Case{{0.5}, 4}, Case{{}, 0}, Case{{0.0, 0.0}, 0}, Case{{1e-12}, kMaxColumnDecimals}}) {
    EXPECT_EQ(ColumnDecimals(c.values), c.decimals) << (c.values.empty() ? 0.0 : c.values.front());
  }
  EXPECT_EQ(FixedNumber(0.001, 5).toStdString(), "0.00100");
  EXPECT_EQ(FixedNumber(-0.000001, 5).toStdString(), "0.00000");
  EXPECT_EQ(FixedNumber(3699.5, 0).toStdString(), "3700");
}

// Copied, a figure reads back as the very same double.
TEST(ShownNumber, ACopiedFigureReadsBackExactly) {
  for (double value : {0.1, 1.0 / 3.0, -2.0 / 7.0, 3699.0123456789, 6.02214076e23, 1e-300, 5e-324, 0.0,
                       std::numeric_limits<double>::max(), 0.019493000000000001}) {
    const QString copied = CopiedNumber(value);
    bool ok = false;
    EXPECT_EQ(copied.toDouble(&ok), value) << copied.toStdString();
    EXPECT_TRUE(ok) << copied.toStdString();
  }
  EXPECT_EQ(CopiedNumber(0.25).toStdString(), "0.25");
  // A cell copies its copied text, or what it shows.
  QTableWidgetItem rounded(QStringLiteral("0.3333"));
  rounded.setData(kCopiedTextRole, CopiedNumber(1.0 / 3.0));
  EXPECT_EQ(CopiedCellText(&rounded).toDouble(), 1.0 / 3.0);
  const QTableWidgetItem plain(QStringLiteral("1/550"));
  EXPECT_EQ(CopiedCellText(&plain), QStringLiteral("1/550"));
  EXPECT_EQ(CopiedCellText(nullptr), QString());
}

}  // namespace
}  // namespace kelvora::testing
