#include "window/parts/bounded_spin_box.h"

#include <QStyle>
#include <algorithm>
#include <cmath>

namespace kelvora {

namespace {

// Steps the box's value by `steps` single steps into [low, high]; a value
// outside the range steps to its nearer end first.
template <class Box, class T>
void StepWithin(Box* box, int steps, T low, T high) {
  box->interpretText();
  const T target = std::clamp(static_cast<T>(box->value() + steps * box->singleStep()), low, high);
  box->setValue(target);
  if (box->style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, box, nullptr)) box->selectAll();
}

template <class T>
QAbstractSpinBox::StepEnabled StepsWithin(T value, T low, T high) {
  QAbstractSpinBox::StepEnabled enabled = QAbstractSpinBox::StepNone;
  if (value < high) enabled |= QAbstractSpinBox::StepUpEnabled;
  if (value > low) enabled |= QAbstractSpinBox::StepDownEnabled;
  return enabled;
}

// How much wider the typing limits' texts make a box than its range's texts
// and two digits more, the room a value typed a little out of range needs to
// be seen whole.
int TypingExcess(const QAbstractSpinBox* box, const QString& lowest, const QString& highest, const QString& low,
                 const QString& high, const QString& affixes) {
  const QFontMetrics metrics = box->fontMetrics();
  const QString fixed = affixes + QChar(' ');
  const auto widest = [&](QString a, QString b) {
    a.truncate(18);
    b.truncate(18);
    return std::max(metrics.horizontalAdvance(a + fixed), metrics.horizontalAdvance(b + fixed));
  };
  return widest(lowest, highest) - widest(low, high) - metrics.horizontalAdvance(QStringLiteral("00"));
}

}  // namespace

BoundedSpinBox::BoundedSpinBox(QWidget* parent, const char* name, int low, int high)
    : QSpinBox(parent), low_(low), high_(high) {
  setObjectName(QString::fromLatin1(name));
  setRange(-kTypedLimit, kTypedLimit);
  setValue(low);
}

void BoundedSpinBox::SetAllowedRange(int low, int high) {
  low_ = low;
  high_ = high;
  Refresh();
}

void BoundedSpinBox::SetSpecialText(const QString& text) {
  special_ = text;
  Refresh();
}

void BoundedSpinBox::Refresh() {
  // The toolkit's own special text stays empty; setting it is what makes a
  // box write its text and measure its size anew.
  setSpecialValueText(QString());
  updateGeometry();
}

QString BoundedSpinBox::ValueText() const { return prefix() + textFromValue(value()) + suffix(); }
QString BoundedSpinBox::LowText() const { return prefix() + QSpinBox::textFromValue(low_) + suffix(); }
QString BoundedSpinBox::HighText() const { return prefix() + QSpinBox::textFromValue(high_) + suffix(); }

void BoundedSpinBox::stepBy(int steps) { StepWithin(this, steps, low_, high_); }

QAbstractSpinBox::StepEnabled BoundedSpinBox::stepEnabled() const { return StepsWithin(value(), low_, high_); }

QString BoundedSpinBox::textFromValue(int value) const {
  if (!special_.isEmpty() && value == low_) return special_;
  return QSpinBox::textFromValue(value);
}

int BoundedSpinBox::valueFromText(const QString& text) const {
  if (!special_.isEmpty() && text.trimmed() == special_) return low_;
  return QSpinBox::valueFromText(text);
}

QValidator::State BoundedSpinBox::validate(QString& input, int& position) const {
  if (!special_.isEmpty()) {
    const QString typed = input.trimmed();
    if (typed == special_) return QValidator::Acceptable;
    if (!typed.isEmpty() && special_.startsWith(typed)) return QValidator::Intermediate;
  }
  return QSpinBox::validate(input, position);
}

int BoundedSpinBox::ExcessWidth() const {
  return TypingExcess(this, QSpinBox::textFromValue(minimum()), QSpinBox::textFromValue(maximum()), textFromValue(low_),
                      textFromValue(high_), prefix() + suffix());
}

QSize BoundedSpinBox::sizeHint() const {
  QSize hint = QSpinBox::sizeHint();
  hint.rwidth() -= ExcessWidth();
  return hint;
}

QSize BoundedSpinBox::minimumSizeHint() const {
  QSize hint = QSpinBox::minimumSizeHint();
  hint.rwidth() -= ExcessWidth();
  return hint;
}

BoundedDoubleSpinBox::BoundedDoubleSpinBox(QWidget* parent, const char* name, int decimals, double low, double high)
    : QDoubleSpinBox(parent), low_(low), high_(high) {
  setObjectName(QString::fromLatin1(name));
  setDecimals(decimals);
  setRange(-kTypedLimit, kTypedLimit);
  setValue(low);
}

void BoundedDoubleSpinBox::SetAllowedRange(double low, double high) {
  low_ = low;
  high_ = high;
  // As BoundedSpinBox::Refresh.
  setSpecialValueText(QString());
  updateGeometry();
}

QString BoundedDoubleSpinBox::ValueText() const { return prefix() + textFromValue(value()) + suffix(); }
QString BoundedDoubleSpinBox::LowText() const { return prefix() + textFromValue(low_) + suffix(); }
QString BoundedDoubleSpinBox::HighText() const { return prefix() + textFromValue(high_) + suffix(); }

void BoundedDoubleSpinBox::stepBy(int steps) { StepWithin(this, steps, low_, high_); }

QAbstractSpinBox::StepEnabled BoundedDoubleSpinBox::stepEnabled() const { return StepsWithin(value(), low_, high_); }

int BoundedDoubleSpinBox::ExcessWidth() const {
  return TypingExcess(this, textFromValue(minimum()), textFromValue(maximum()), textFromValue(low_),
                      textFromValue(high_), prefix() + suffix());
}

QSize BoundedDoubleSpinBox::sizeHint() const {
  QSize hint = QDoubleSpinBox::sizeHint();
  hint.rwidth() -= ExcessWidth();
  return hint;
}

QSize BoundedDoubleSpinBox::minimumSizeHint() const {
  QSize hint = QDoubleSpinBox::minimumSizeHint();
  hint.rwidth() -= ExcessWidth();
  return hint;
}

std::optional<QString> RangeRefusal(const std::vector<std::pair<const BoundedBox*, QString>>& boxes) {
  for (const auto& [box, caption] : boxes) {
    if (box->InRange()) continue;
    return BoundedSpinBox::tr("%1为 %2，超出允许范围 %3 – %4，请改正后再计算。")
        .arg(caption, box->ValueText(), box->LowText(), box->HighText());
  }
  return std::nullopt;
}

}  // namespace kelvora
