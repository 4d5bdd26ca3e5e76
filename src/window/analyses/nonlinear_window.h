#pragma once
// The nonlinear-analysis window (弹塑性分析): the building past yield, with
// the story springs of the story properties (yield shear, post-yield ratio;
// a story without a yield shear stays elastic).
//
// Tab 时程: the nonlinear time history of a ground-motion record, run in a
// worker with a progress bar and a Cancel button. It plays the building
// with the stories that have yielded so far marked, draws the hysteresis
// loop of a chosen story up to the instant shown, the roof displacement, the
// base shear and the energy balance over time with a cursor, the peak drift
// (ratio) profile against the elastoplastic drift limit, and a table of the
// stories' results. A run that collapses is drawn and plotted up to the
// state it collapsed at.
//
// Tab 推覆: the pushover of the same building under a load pattern up to a
// target, computed at once: the capacity curve with its first yield, a
// chosen point of it and the drift profile there, and the curve's table.
//
// It follows the main window as the time-history window does: after a
// Calculate it computes again what it shows (the time history when a record
// is loaded, the pushover when one is shown); after an edit of the story
// table, a change of an option or of the story properties, a banner says
// that the results describe what was computed, until 计算 is pressed.
//
// Memory: the recorder keeps eight doubles a sample and two per story of at
// most kMaxFrames frames; the hysteresis loop draws those frames.
#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/modal_data.h"
#include "response/ground_motion.h"
#include "response/nonlinear/nonlinear_history.h"
#include "response/nonlinear/nonlinear_recorder.h"
#include "response/nonlinear/pushover.h"
#include "response/story_properties.h"
#include "window/parts/dialogs.h"
#include "window/parts/handler_guard.h"

class QChartView;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace kelvora {

class BoundedDoubleSpinBox;
class BoundedSpinBox;
class BuildingView;
class CopyableTable;
class MessageLine;
class NonlinearOptionsBox;
class Playback;
class PlaybackBar;
class RecordAnalysis;
class RecordLoader;

// The elastoplastic drift limit of a reinforced-concrete frame, GB 50011
// 5.5.5 (table 5.5.5): [θp] = 1/50.
inline constexpr double kElastoplasticDriftLimit = 1.0 / 50.0;

class NonlinearWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::size_t kMaxFrames = 20000;

  // As the time-history window's: the main window's results, story
  // properties and dialogs, all outliving the window.
  NonlinearWindow(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs, bool stale,
                  QWidget* parent = nullptr);
  ~NonlinearWindow() override;

  // Handlers.
  void LoadButtonClick();
  void ComputeButtonClick();
  void PushoverButtonClick();
  // Writes the series of the time history shown as CSV, the file of
  // kelvora-batch --nonlinear --series (files/nonlinear_series_csv.h): the
  // run shown is run again into the file, which holds every sample.
  void ExportButtonClick();

  bool busy() const;
  const GroundMotion* record() const;
  Playback* playback() const;
  // The time history shown, with what the recorder kept of it.
  const std::optional<NonlinearResult>& result() const { return result_; }
  const NonlinearRecorder* series() const { return series_.get(); }
  const std::optional<PushoverResult>& pushover() const { return pushover_; }
  // The stories' table and the capacity curve as tab-separated lines, a
  // header line first.
  QString TableText() const;
  QString PushoverText() const;

 public slots:
  void CalculationCompleted();
  void StoryDataEdited();
  void StoryPropertiesChanged();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Job;

  void BuildControls();
  QWidget* BuildHistoryTab();
  QWidget* BuildPushoverTab();
  void Retranslate();
  // Prepares a run (RecordAnalysis::Hooks::start).
  void StartComputation();
  void ShowRun(const std::shared_ptr<Job>& job);
  void ClearResults();
  void ShowResults();
  void ShowSummary();
  void ShowHysteresisRange();
  void ShowFrame(int frame);

  void ComputePushover();
  void ClearPushover();
  void ShowPushover();
  void ShowPushoverPoint(int point);

  const ModalData& data_;
  const StoryProperties& properties_;
  Dialogs& dialogs_;
  HandlerGuard guard_;
  // The run, the message line and the banner.
  RecordAnalysis* run_ = nullptr;

  std::optional<NonlinearResult> result_;
  std::unique_ptr<NonlinearRecorder> series_;
  // The inputs of the run shown, for its export.
  std::shared_ptr<const Job> shownRun_;
  FileDialogSettings seriesDialog_;
  // The heights of the run shown, when every story had one.
  std::optional<std::vector<double>> heights_;
  // The number of stories with a yield shear in the run shown.
  int yieldingStories_ = 0;
  std::optional<PushoverResult> pushover_;
  std::optional<std::vector<double>> pushoverHeights_;

  // Controls, named as their object names.
  QTabWidget* Tabs;

  QGroupBox* OptionsBox;
  RecordLoader* Loader;
  NonlinearOptionsBox* Options;
  BoundedDoubleSpinBox* ScaleBox;
  QLabel* ScaleCaption;
  QPushButton* ComputeButton;
  MessageLine* SummaryLabel;
  QGroupBox* MotionBox;
  BuildingView* Building;
  PlaybackBar* Player;
  QGroupBox* LoopBox;
  QComboBox* StoryBox;
  QLabel* StoryCaption;
  QLabel* EnergyLegend;
  QChartView* HysteresisChart;
  QGroupBox* HistoryBox;
  QChartView* RoofChart;
  QChartView* ShearChart;
  QChartView* EnergyChart;
  QPushButton* ExportButton;
  QGroupBox* PeakBox;
  QChartView* DriftProfile;
  CopyableTable* ResultTable;
  QPushButton* CopyButton;

  QGroupBox* PushoverOptionsBox;
  QComboBox* PatternBox;
  QComboBox* TargetKindBox;
  BoundedDoubleSpinBox* TargetBox;
  BoundedSpinBox* StepsBox;
  QCheckBox* PushoverPDeltaBox;
  BoundedDoubleSpinBox* PushoverGravityBox;
  QPushButton* PushoverButton;
  std::vector<std::pair<QLabel*, const char*>> pushoverCaptions_;
  MessageLine* PushoverSummary;
  QChartView* CapacityChart;
  QSlider* PointSlider;
  QLabel* PointLabel;
  QChartView* PushoverDriftProfile;
  CopyableTable* CurveTable;
  QPushButton* PushoverCopyButton;
};

}  // namespace kelvora
