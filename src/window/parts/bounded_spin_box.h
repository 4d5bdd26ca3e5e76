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

class BoundedSpinBox : public QSpinBox, public BoundedBox {
  Q_OBJECT

 public:
  static constexpr int kTypedLimit = 999999999;

  BoundedSpinBox(QWidget* parent, const char* name, int low, int high);

  // The range allowed; the value stays as it is, in it or not.
  void SetAllowedRange(int low, int high);
  int low() const { return low_; }
  int high() const { return high_; }
  // Shown instead of the lowest value of the range ("自动"), and taken for it.
  void SetSpecialText(const QString& text);
  const QString& specialText() const { return special_; }

  bool InRange() const override { return value() >= low_ && value() <= high_; }
  QString ValueText() const override;
  QString LowText() const override;
  QString HighText() const override;

  void stepBy(int steps) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  StepEnabled stepEnabled() const override;
  QString textFromValue(int value) const override;
  int valueFromText(const QString& text) const override;
  QValidator::State validate(QString& input, int& position) const override;

 private:
  // How much narrower than the typing limits' texts the box is made.
  int ExcessWidth() const;
  void Refresh();

  int low_;
  int high_;
  QString special_;
};

class BoundedDoubleSpinBox : public QDoubleSpinBox, public BoundedBox {
  Q_OBJECT

 public:
  static constexpr double kTypedLimit = 999999999.0;

  // Set the decimals before the range: the range's ends are written with them.
  BoundedDoubleSpinBox(QWidget* parent, const char* name, int decimals, double low, double high);

  void SetAllowedRange(double low, double high);
  double low() const { return low_; }
  double high() const { return high_; }

  bool InRange() const override { return value() >= low_ && value() <= high_; }
  QString ValueText() const override;
  QString LowText() const override;
  QString HighText() const override;

  void stepBy(int steps) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int ExcessWidth() const;

  double low_;
  double high_;
};

// The refusal of the first of `boxes` whose value lies outside its range,
// each named by its caption, in the current language:
// "子步为 1000，超出允许范围 1 – 64。"; nothing when every value lies in range.
std::optional<QString> RangeRefusal(const std::vector<std::pair<const BoundedBox*, QString>>& boxes);

}  // namespace kelvora
