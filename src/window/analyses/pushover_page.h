#pragma once
// The 推覆 page of the nonlinear window: the pushover of the last calculated
// building under a load pattern up to a target, computed at once with the
// hysteresis of the time history's options: the capacity curve with its
// first yield, a chosen point of it and the drift profile there, and the
// curve's table. Its messages and its changed options go to the window's
// RecordAnalysis, which the time history shares.
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "analysis/modal_data.h"
#include "response/nonlinear/pushover.h"
#include "response/story_properties.h"

class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace kelvora {

class BoundedDoubleSpinBox;
class BoundedSpinBox;
class CopyableTable;
class HandlerGuard;
class MessageLine;
class NonlinearOptionsBox;
class RecordAnalysis;
class RunOptionsBox;

class PushoverPage : public QWidget {
  Q_OBJECT

 public:
  // The window's results, story properties, guard and run, and the time
  // history's options whose hysteresis the pushover uses, all outliving the
  // page.
  PushoverPage(const ModalData& store, const StoryProperties& properties, HandlerGuard& guard, RecordAnalysis& run,
               const NonlinearOptionsBox& historyOptions);
  ~PushoverPage() override;

  const std::optional<PushoverResult>& pushover() const { return pushover_; }
  // The capacity curve as tab-separated lines, a header line first.
  QString CurveText() const;
  // kelvora-batch's --pushover and its options as the page shows them, for
  // the report; empty before a curve.
  std::vector<std::string> ShownReportOptions() const;
  // Pushes the building with the options shown; a refused option leaves the
  // curve shown as it is. Throws Error when the stored results cannot be
  // used.
  void ComputePushover();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void Retranslate();
  void ClearPushover();
  void ShowPushover();
  void ShowPushoverPoint(int point);

  const ModalData& data_;
  const StoryProperties& properties_;
  HandlerGuard& guard_;
  RecordAnalysis& run_;
  const NonlinearOptionsBox& historyOptions_;

  std::optional<PushoverResult> pushover_;
  std::optional<std::vector<double>> pushoverHeights_;

  // Controls, named as their object names.
  RunOptionsBox* PushoverOptionsBox;
  QComboBox* PatternBox;
  QComboBox* TargetKindBox;
  BoundedDoubleSpinBox* TargetBox;
  BoundedSpinBox* StepsBox;
  QCheckBox* PushoverPDeltaBox;
  BoundedDoubleSpinBox* PushoverGravityBox;
  QPushButton* PushoverButton;
  MessageLine* PushoverSummary;
  QChartView* CapacityChart;
  QSlider* PointSlider;
  QLabel* PointLabel;
  QChartView* PushoverDriftProfile;
  CopyableTable* CurveTable;
  QPushButton* PushoverCopyButton;
};

}  // namespace kelvora
