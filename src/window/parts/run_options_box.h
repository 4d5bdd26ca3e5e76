#pragma once
// The options box of the windows that run a record's analysis: a group box
// "OptionsBox", titled by its window, of lines: the record's loader first when
// the window runs one record, then the window's captioned options, with 计算
// at the end of a row. A record loaded or chosen in another window clears the
// message line and starts the run, as 计算 does; a change of the record's
// processing, of its scale or of an option the window passes on
// (OptionChanged) goes to the run's banner and the record's measures.
#include <QGroupBox>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kelvora {

class BoundedBox;
class BoundedDoubleSpinBox;
class Dialogs;
class HandlerGuard;
class RecordAnalysis;
class RecordLoader;

class RunOptionsBox : public QGroupBox {
  Q_OBJECT

 public:
  // `run` and `guard` are the window's and outlive the box.
  RunOptionsBox(RecordAnalysis& run, HandlerGuard& guard, QWidget* parent);

  QVBoxLayout* lines() const { return lines_; }
  // The record's loader on the next line; `gravity` is the g of the run, for
  // the record's measures.
  RecordLoader* AddLoader(Dialogs& dialogs, std::function<double()> gravity);
  // `box` after its caption, which `caption` gives in the current language,
  // at the end of `row`; a refusal names the box by `name` when there is one.
  void AddOption(QHBoxLayout* row, QWidget* box, const QString& tip, std::function<QString()> caption,
                 std::function<QString()> name = {});
  // The record's scale factor, captioned 比例, at the end of `row`.
  BoundedDoubleSpinBox* AddScale(QHBoxLayout* row);
  // 计算 at the end of `row`, after a stretch: it starts the run's analysis
  // (RecordAnalysis::Start), or calls `compute` when given, for a page
  // whose analysis is not the run's.
  QPushButton* AddComputeButton(QHBoxLayout* row, const QString& tip, std::function<void()> compute = {});
  // The refusal of the first box whose value lies outside its range
  // (bounded_spin_box.h), `first` and then the captioned ones, each named by
  // its caption as shown; nothing when all lie within.
  std::optional<QString> RangeRefusal(std::vector<std::pair<const BoundedBox*, QString>> first = {}) const;

  // The record's measures follow the scale and g.
  void FollowRunOptions();
  void OptionChanged();

 signals:
  // A record was loaded or chosen; its run starts once the receivers return.
  void recordChosen();
  // The processing or an option changed, and the measures have followed.
  void optionChanged();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  RecordAnalysis& run_;
  HandlerGuard& guard_;
  QVBoxLayout* lines_;
  std::function<double()> gravity_;
  RecordLoader* loader_ = nullptr;
  BoundedDoubleSpinBox* scale_ = nullptr;
  QPushButton* compute_ = nullptr;
  struct Captioned {
    QLabel* label;
    std::function<QString()> text;
    std::function<QString()> name;
  };
  std::vector<Captioned> captions_;
};

}  // namespace kelvora
