#pragma once
// Numbers as the analysis windows show them, and as they copy them.
//
// Shown, a figure has kShownDigits significant digits in plain notation with
// the locale's decimal separator (0.01949, 12.65, 3699): more digits than a
// model of lumped masses and story springs is worth only hide the figure. A
// table column shows all its numbers to one count of decimals, the one that
// gives its largest magnitude kShownDigits significant digits, so that its
// figures line up and compare at a glance. Every figure names its unit:
// a table in its column's heading, a text line after the number.
//
// Copied (a table to the clipboard, for a spreadsheet), a number keeps every
// digit: the shortest text that reads back as the same double. A cell keeps
// its copied text in kCopiedTextRole when it differs from the one shown.
#include <QString>
#include <Qt>
#include <span>
#include <string_view>

class QTableWidgetItem;

namespace kelvora {

inline constexpr int kShownDigits = 4;
// A column's decimals at most, for its smallest largest magnitudes.
inline constexpr int kMaxColumnDecimals = 8;

// `value` to `digits` significant digits, "0" for zero; a magnitude below
// 10^-4 or of 10^15 or more with an exponent (1.235e-05).
QString ShownNumber(double value, int digits = kShownDigits);
// ShownNumber and its unit after a no-break space ("0.01949 m"), so that a
// wrapped line keeps them together; nothing after the number for an empty
// unit. The unit is one piece (UnbrokenUnit).
QString ShownQuantity(double value, std::string_view unit, int digits = kShownDigits);
// The space between a number and its unit: no line breaks there.
inline constexpr char16_t kUnitSpace = u'\u00A0';
// `unit` as a line shows it, in one piece that a wrapped line does not
// break: a word joiner after each slash, where a line may otherwise break
// ("kN·s/" | "m").
QString UnbrokenUnit(std::string_view unit);

// The decimals of a column holding `values`: those that give its largest
// magnitude `digits` significant digits, from 0 (a column of whole figures,
// or of zeros) to kMaxColumnDecimals.
int ColumnDecimals(std::span<const double> values, int digits = kShownDigits);
// `value` with `decimals` decimals, no minus sign on a value that rounds to 0.
QString FixedNumber(double value, int decimals);

// Qt's text of a number (which has a full stop) with the locale's decimal
// separator, as the story table and every figure of the windows have it.
QString WithLocaleSeparator(QString text);

// Every digit of `value`.
QString CopiedNumber(double value);

// The role of a table cell's copied text.
inline constexpr int kCopiedTextRole = Qt::UserRole + 1;
// The text `item` copies: its kCopiedTextRole text, or the text it shows.
QString CopiedCellText(const QTableWidgetItem* item);

}  // namespace kelvora
