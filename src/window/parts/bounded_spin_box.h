#pragma once
// The number boxes of the analysis windows' options. A box takes whatever
// number is typed into it, also one outside its range, and shows it as
// typed: no key is dropped and no value is clamped behind the user's back
// (1000 typed where 64 is the most must not become 10 or 64). The window
// refuses a value outside the range when it would compute with it
// (RangeRefusal), naming the box, the value and the range. The arrows, the
// arrow keys and the wheel step within the range.
//
// Typing is held to ±kTypedLimit, far beyond any range of the windows; a
// box is as wide as its range's texts and two digits more need, not as that
// limit's.
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QString>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelvora {

// What the windows ask of a bounded box, whatever its number type.
class BoundedBox {
 public:
  virtual ~BoundedBox() = default;
  virtual bool InRange() const = 0;
  // The value and the range's ends as the box writes them, unit included.
  virtual QString ValueText() const = 0;
  virtual QString LowText() const = 0;
  virtual QString HighText() const = 0;
};

// The range, its refusal and its stepping, written once for both number
// types: `Spin` is QSpinBox or QDoubleSpinBox.
template <class Spin>
class BoundedNumberBox : public Spin, public BoundedBox {
 public:
  using Number = decltype(std::declval<const Spin&>().value());
  static constexpr Number kTypedLimit = 999999999;

  // The range allowed; the value stays as it is, in it or not.
  void SetAllowedRange(Number low, Number high);
  Number low() const { return low_; }
  Number high() const { return high_; }

  bool InRange() const override { return this->value() >= low_ && this->value() <= high_; }
  QString ValueText() const override;
  QString LowText() const override;
  QString HighText() const override;

  void stepBy(int steps) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  // `decimals` are set before the range, whose ends are written with them;
  // a box of whole numbers has none.
  BoundedNumberBox(QWidget* parent, const char* name, int decimals, Number low, Number high);

  QAbstractSpinBox::StepEnabled stepEnabled() const override;
  // Makes the box write its text and measure its size anew.
  void Refresh();

 private:
  // How much narrower than the typing limits' texts the box is made.
  int ExcessWidth() const;

  Number low_;
  Number high_;
};

extern template class BoundedNumberBox<QSpinBox>;
extern template class BoundedNumberBox<QDoubleSpinBox>;

class BoundedSpinBox : public BoundedNumberBox<QSpinBox> {
  Q_OBJECT

 public:
  BoundedSpinBox(QWidget* parent, const char* name, int low, int high);

  // Shown instead of the lowest value of the range ("自动"), and taken for it.
  void SetSpecialText(const QString& text);
  const QString& specialText() const { return special_; }

 protected:
  QString textFromValue(int value) const override;
  int valueFromText(const QString& text) const override;
  QValidator::State validate(QString& input, int& position) const override;

 private:
  QString special_;
};

class BoundedDoubleSpinBox : public BoundedNumberBox<QDoubleSpinBox> {
  Q_OBJECT

 public:
  // Set the decimals before the range: the range's ends are written with them.
  BoundedDoubleSpinBox(QWidget* parent, const char* name, int decimals, double low, double high);
};

// The refusal of the first of `boxes` whose value lies outside its range,
// each named by its caption, in the current language:
// "子步为 1000，超出允许范围 1 – 64。"; nothing when every value lies in range.
std::optional<QString> RangeRefusal(const std::vector<std::pair<const BoundedBox*, QString>>& boxes);

}  // namespace kelvora
