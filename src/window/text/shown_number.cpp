#include "window/text/shown_number.h"

#include <QLocale>
#include <QTableWidgetItem>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/locale_info.h"
#include "platform/number_text.h"

namespace kelvora {

namespace {

// The power of ten of the leading digit of a magnitude > 0.
int LeadingPower(double magnitude) { return static_cast<int>(std::floor(std::log10(magnitude))); }

}  // namespace

QString ShownNumber(double value, int digits) {
  if (!std::isfinite(value)) return QString::number(value);
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0) return QStringLiteral("0");
  if (magnitude < 1e-4 || magnitude >= 1e15) return WithLocaleSeparator(QString::number(value, 'e', digits - 1));
  // Rounding may carry into a new leading digit (9999.6 → 10000): the
  // decimals of the rounded figure are one fewer then.
  int decimals = std::max(0, digits - 1 - LeadingPower(magnitude));
  // Read back in any locale: the text has a full stop.
  const std::string text = FormatFixed(value, decimals, ".");
  double rounded = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  rounded = std::fabs(rounded);
  if (rounded > 0.0) decimals = std::max(0, digits - 1 - LeadingPower(rounded));
  return QString::fromStdString(FormatFixed(value, decimals, LocaleDecimalSeparator()));
}

QString ShownQuantity(double value, std::string_view unit, int digits) {
  QString text = ShownNumber(value, digits);
  if (!unit.empty()) text += QChar(kUnitSpace) + UnbrokenUnit(unit);
  return text;
}

QString UnbrokenUnit(std::string_view unit) {
  QString text = QString::fromUtf8(unit.data(), static_cast<qsizetype>(unit.size()));
  text.replace(QChar('/'), QStringLiteral("/\u2060"));
  return text;
}

int ColumnDecimals(std::span<const double> values, int digits) {
  double largest = 0.0;
  for (double v : values) {
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  }
  if (largest == 0.0) return 0;
  return std::clamp(digits - 1 - LeadingPower(largest), 0, kMaxColumnDecimals);
}

QString WithLocaleSeparator(QString text) {
  const std::string separator = LocaleDecimalSeparator();
  if (separator != ".") text.replace(QChar('.'), QString::fromStdString(separator));
  return text;
}

QString FixedNumber(double value, int decimals) {
  if (!std::isfinite(value)) return QString::number(value);
  return QString::fromStdString(FormatFixed(value, decimals, LocaleDecimalSeparator()));
}

QString CopiedNumber(double value) {
  return WithLocaleSeparator(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

QString CopiedCellText(const QTableWidgetItem* item) {
  if (item == nullptr) return {};
  const QVariant copied = item->data(kCopiedTextRole);
  return copied.isValid() ? copied.toString() : item->text();
}

}  // namespace kelvora
