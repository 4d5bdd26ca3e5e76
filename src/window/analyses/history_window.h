#pragma once
// The time-history window (时程分析): the building under a ground-motion
// record. It loads a record, runs the modal time-history analysis of the
// last Calculate's results in a worker thread (a progress bar and a Cancel
// button while it runs), shows the ground acceleration, roof displacement
// and base shear over time, the peak responses per story as profiles and a
// table, and plays the building's motion with a cursor on the time plots.
// A second tab shows the record's response spectrum over a design spectrum
// (RecordSpectrumPage), which follows the options at once.
//
// It follows the main window: after every completed Calculate it computes
// again (when a record is loaded); after an edit of the story table it says,
// in a banner, that its results describe the last Calculate, not the table.
// A changed option (damping, modes, scale, g) computes nothing by itself: the
// banner says the results are those of the options last computed until
// 计算 is pressed. Closing the window cancels a running computation.
//
// Memory for playing: the recorder keeps the ground acceleration, roof
// displacement and base shear of every step (four doubles a step with the
// time) and the floor displacements of at most kMaxFrames frames (every step
// of a record up to that length, every k-th step of a longer one). The plots
// draw at most about kMaxPlotPoints points a series: a longer series is cut
// into buckets and each bucket keeps its lowest and highest point, so no peak
// is lost from the picture.
#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/modal_data.h"
#include "response/ground_motion.h"
#include "response/story_properties.h"
#include "response/time_history.h"
#include "window/parts/dialogs.h"
#include "window/parts/handler_guard.h"
#include "window/parts/time_plot.h"

class QChartView;
class QGroupBox;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kelvora {

class BoundedDoubleSpinBox;
class BoundedSpinBox;
class MotionBox;
class RecordLoader;
class RecordSpectrumPage;
class Playback;
class RecordAnalysis;
class RunOptionsBox;

class HistoryWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::size_t kMaxFrames = 20000;
  static constexpr std::size_t kMaxPlotPoints = ::kelvora::kMaxPlotPoints;

  // `store` is the main window's story model and result store and `dialogs`
  // its boxes and dialogs; both outlive the window. `stale`: the story table
  // has been edited since the last Calculate. `properties` are the main
  // window's story properties: with every story's height the drifts are
  // shown as drift ratios.
  HistoryWindow(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs, bool stale,
                QWidget* parent = nullptr);
  ~HistoryWindow() override;

  // True while a computation runs in the worker.
  bool busy() const;
  // The response shown, when there is one: the engine's result and what the
  // recorder kept of it.
  const std::optional<HistoryResult>& result() const { return result_; }
  const SeriesRecorder* series() const { return series_.get(); }
  const GroundMotion* record() const;
  Playback* playback() const;
  // The envelope table as tab-separated lines, a header line first.
  QString TableText() const;

 public slots:
  // Connected to the main window's signals.
  void CalculationCompleted();
  void StoryDataEdited();
  // The heights may have come or gone: the peaks shown are shown again, as
  // drifts or drift ratios; nothing is computed anew.
  void StoryPropertiesChanged();

 protected:
  // A change of language names every caption again (Retranslate).
  void changeEvent(QEvent* event) override;

 private:
  struct Job;

  void BuildControls();
  // Gives every caption its text in the current language, the record line
  // and the message line composed again from what they show. It computes
  // nothing and touches no control's value, so a change of language keeps
  // the record, the options, the results and the instant shown.
  void Retranslate();
  // Starts the analysis of the loaded record on the stored results in the
  // worker (RecordAnalysis::Hooks::start); throws Error when the stored
  // results cannot be used.
  void StartComputation();
  void ShowRun(Job& job);
  void ClearResults();
  void ShowResults();
  void FitTableWidth();
  // The drift profile's and the table's drift captions, for drifts or drift
  // ratios as heights_ says.
  void NameDrifts();
  void ShowFrame(int frame);
  // The record spectrum page follows the loaded record and the options as
  // they stand, and the periods of the last Calculate.
  void ShowRecordSpectrum();
  void ShowModePeriods();

  const ModalData& data_;
  const StoryProperties& properties_;
  // The heights of the drift ratios shown, when every story has one.
  std::optional<std::vector<double>> heights_;
  Dialogs& dialogs_;
  HandlerGuard guard_;
  // The run, the message line and the banner.
  RecordAnalysis* run_ = nullptr;

  std::optional<HistoryResult> result_;
  std::unique_ptr<SeriesRecorder> series_;

  // Controls, named as their object names.
  RunOptionsBox* OptionsBox;
  RecordLoader* Loader;
  BoundedDoubleSpinBox* DampingBox;
  BoundedSpinBox* ModesBox;
  BoundedDoubleSpinBox* ScaleBox;
  BoundedDoubleSpinBox* GravityBox;
  QPushButton* ComputeButton;
  MotionBox* Motion;
  QGroupBox* HistoryBox;
  QChartView* GroundChart;
  QChartView* RoofChart;
  QChartView* ShearChart;
  QGroupBox* PeakBox;
  QChartView* DisplacementProfile;
  QChartView* DriftProfile;
  QChartView* ShearProfile;
  QTableWidget* PeakTable;
  QPushButton* CopyButton;
  QTabWidget* Tabs;
  RecordSpectrumPage* SpectrumPage;
};

}  // namespace kelvora
