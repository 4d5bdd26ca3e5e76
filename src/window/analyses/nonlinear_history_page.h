#pragma once
// The 时程 page of the nonlinear window: the nonlinear time history of a
// ground-motion record, run in a worker through the window's RecordAnalysis.
// It plays the building with the stories that have yielded so far marked,
// draws the hysteresis loop of a chosen story up to the instant shown, the
// roof displacement, the base shear and the energy balance over time with a
// cursor, the peak drift (ratio) profile against the elastoplastic drift
// limit, and a table of the stories' results. A run that collapses is drawn
// and plotted up to the state it collapsed at.
//
// Memory: the recorder keeps eight doubles a sample and two per story of at
// most kMaxFrames frames; the hysteresis loop draws those frames.
#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/modal_data.h"
#include "response/ground_motion.h"
#include "response/nonlinear/nonlinear_history.h"
#include "response/nonlinear/nonlinear_recorder.h"
#include "response/story_properties.h"
#include "window/parts/dialogs.h"

class QChartView;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kelvora {

class BoundedDoubleSpinBox;
class CopyableTable;
class GrowingLoop;
class HandlerGuard;
class MessageLine;
class MotionBox;
class NonlinearOptionsBox;
class Playback;
class RecordAnalysis;
class RecordLoader;
class RunOptionsBox;

// What the calculation report needs to run an analysis as a window shows
// it: kelvora-batch's options for it and, for a time history, the record as
// the run took it (processed and scaled) under its file name.
struct ReportSettings {
  std::vector<std::string> options;
  std::shared_ptr<const GroundMotion> record;
  std::string recordName;
};

// kelvora-batch's options of a time history run with `options`, the
// hysteresis and P-delta (g only when it is not the default: it also sets
// the spectrum's displacements in the report).
std::vector<std::string> HistoryReportOptions(const NonlinearHistoryOptions& options, Hysteresis hysteresis,
                                              bool pDelta);

class NonlinearHistoryPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::size_t kMaxFrames = 20000;

  // The window's results, story properties, dialogs, guard and run, all
  // outliving the page.
  NonlinearHistoryPage(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs, HandlerGuard& guard,
                       RecordAnalysis& run);
  ~NonlinearHistoryPage() override;

  const GroundMotion* record() const;
  Playback* playback() const;
  // The time history shown, with what the recorder kept of it.
  const std::optional<NonlinearResult>& result() const { return result_; }
  const NonlinearRecorder* series() const { return series_.get(); }
  // The stories' table as tab-separated lines, a header line first.
  QString TableText() const;
  // The run shown, for the report; none before a run.
  std::optional<ReportSettings> ShownReportSettings() const;
  // The options of the run, whose hysteresis the pushover shares.
  NonlinearOptionsBox& options() const { return *Options; }
  // Focus on 载入记录…, the first thing to do.
  void FocusRecord();

  // Prepares a run (RecordAnalysis::Hooks::start); throws Error when the
  // stored results cannot be used.
  void StartComputation();
  // A run has started or stopped (RecordAnalysis::Hooks::busyChanged).
  void ShowBusy(bool busy);

 signals:
  // A record was loaded or chosen, and its run starts.
  void recordChosen();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Job;

  void BuildControls();
  void Retranslate();
  // Writes the series of the time history shown as CSV, the file of
  // kelvora-batch --nonlinear --series (files/nonlinear_series_csv.h): the
  // run shown is run again into the file, which holds every sample.
  void ExportButtonClick();
  void ShowRun(const std::shared_ptr<Job>& job);
  void ClearResults();
  void ShowResults();
  void ShowSummary();
  void ShowFrame(int frame);

  const ModalData& data_;
  const StoryProperties& properties_;
  Dialogs& dialogs_;
  HandlerGuard& guard_;
  RecordAnalysis& run_;

  std::optional<NonlinearResult> result_;
  std::unique_ptr<NonlinearRecorder> series_;
  // The inputs of the run shown, for its export.
  std::shared_ptr<const Job> shownRun_;
  FileDialogSettings seriesDialog_;
  // The heights of the run shown, when every story had one.
  std::optional<std::vector<double>> heights_;
  // The number of stories with a yield shear in the run shown.
  int yieldingStories_ = 0;

  // Controls, named as their object names.
  RunOptionsBox* OptionsBox;
  RecordLoader* Loader;
  NonlinearOptionsBox* Options;
  BoundedDoubleSpinBox* ScaleBox;
  QPushButton* ComputeButton;
  MessageLine* SummaryLabel;
  MotionBox* Motion;
  GrowingLoop* Loop;
  QLabel* EnergyLegend;
  QGroupBox* HistoryBox;
  QChartView* RoofChart;
  QChartView* ShearChart;
  QChartView* EnergyChart;
  QPushButton* ExportButton;
  QGroupBox* PeakBox;
  QChartView* DriftProfile;
  CopyableTable* ResultTable;
  QPushButton* CopyButton;
};

}  // namespace kelvora
