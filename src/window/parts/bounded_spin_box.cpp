#include "window/parts/bounded_spin_box.h"

#include <QStyle>
#include <algorithm>
#include <type_traits>

namespace kelvora {

template <class Spin>
BoundedNumberBox<Spin>::BoundedNumberBox(QWidget* parent, const char* name, int decimals, Number low, Number high)
    : Spin(parent), low_(low), high_(high) {
  this->setObjectName(QString::fromLatin1(name));
  if constexpr (std::is_same_v<Spin, QDoubleSpinBox>) {
    this->setDecimals(decimals);
  } else {
    (void)decimals;
  }
  this->setRange(-kTypedLimit, kTypedLimit);
  this->setValue(low);
}

template <class Spin>
void BoundedNumberBox<Spin>::SetAllowedRange(Number low, Number high) {
  low_ = low;
  high_ = high;
  Refresh();
}

template <class Spin>
void BoundedNumberBox<Spin>::Refresh() {
  // The toolkit's own special text stays empty; setting it is what makes a
  // box write its text and measure its size anew.
  this->setSpecialValueText(QString());
  this->updateGeometry();
}

// The value as the box shows it; the range's ends as numbers, never as a
// special text standing for one.
template <class Spin>
QString BoundedNumberBox<Spin>::ValueText() const {
  return this->prefix() + this->textFromValue(this->value()) + this->suffix();
}
template <class Spin>
QString BoundedNumberBox<Spin>::LowText() const {
  return this->prefix() + Spin::textFromValue(low_) + this->suffix();
}
template <class Spin>
QString BoundedNumberBox<Spin>::HighText() const {
  return this->prefix() + Spin::textFromValue(high_) + this->suffix();
}

template <class Spin>
void BoundedNumberBox<Spin>::stepBy(int steps) {
  // A value outside the range steps to its nearer end first.
  this->interpretText();
  this->setValue(std::clamp(static_cast<Number>(this->value() + steps * this->singleStep()), low_, high_));
  if (this->style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this, nullptr)) this->selectAll();
}

template <class Spin>
QAbstractSpinBox::StepEnabled BoundedNumberBox<Spin>::stepEnabled() const {
  QAbstractSpinBox::StepEnabled enabled = QAbstractSpinBox::StepNone;
  if (this->value() < high_) enabled |= QAbstractSpinBox::StepUpEnabled;
  if (this->value() > low_) enabled |= QAbstractSpinBox::StepDownEnabled;
  return enabled;
}

// How much wider the typing limits' texts make the box than its range's
// texts and two digits more, the room a value typed a little out of range
// needs to be seen whole.
template <class Spin>
int BoundedNumberBox<Spin>::ExcessWidth() const {
  const QFontMetrics metrics = this->fontMetrics();
  const QString fixed = this->prefix() + this->suffix() + QChar(' ');
  const auto widest = [&](QString a, QString b) {
    a.truncate(18);
    b.truncate(18);
    return std::max(metrics.horizontalAdvance(a + fixed), metrics.horizontalAdvance(b + fixed));
  };
  return widest(Spin::textFromValue(this->minimum()), Spin::textFromValue(this->maximum())) -
         widest(this->textFromValue(low_), this->textFromValue(high_)) -
         metrics.horizontalAdvance(QStringLiteral("00"));
}

template <class Spin>
QSize BoundedNumberBox<Spin>::sizeHint() const {
  QSize hint = Spin::sizeHint();
  hint.rwidth() -= ExcessWidth();
  return hint;
}

template <class Spin>
QSize BoundedNumberBox<Spin>::minimumSizeHint() const {
  QSize hint = Spin::minimumSizeHint();
  hint.rwidth() -= ExcessWidth();
  return hint;
}

template class BoundedNumberBox<QSpinBox>;
template class BoundedNumberBox<QDoubleSpinBox>;

BoundedSpinBox::BoundedSpinBox(QWidget* parent, const char* name, int low, int high)
    : BoundedNumberBox(parent, name, 0, low, high) {}

void BoundedSpinBox::SetSpecialText(const QString& text) {
  special_ = text;
  Refresh();
}

QString BoundedSpinBox::textFromValue(int value) const {
  if (!special_.isEmpty() && value == low()) return special_;
  return QSpinBox::textFromValue(value);
}

int BoundedSpinBox::valueFromText(const QString& text) const {
  if (!special_.isEmpty() && text.trimmed() == special_) return low();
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

BoundedDoubleSpinBox::BoundedDoubleSpinBox(QWidget* parent, const char* name, int decimals, double low, double high)
    : BoundedNumberBox(parent, name, decimals, low, high) {}

std::optional<QString> RangeRefusal(const std::vector<std::pair<const BoundedBox*, QString>>& boxes) {
  for (const auto& [box, caption] : boxes) {
    if (box->InRange()) continue;
    return BoundedSpinBox::tr("%1为 %2，超出允许范围 %3 – %4，请改正后再计算。")
        .arg(caption, box->ValueText(), box->LowText(), box->HighText());
  }
  return std::nullopt;
}

}  // namespace kelvora
