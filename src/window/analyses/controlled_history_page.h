#pragma once
// The 时程对比 page of the devices window: the nonlinear time history of a
// ground-motion record on the building with its devices (the dampers of the
// story properties and the tuned mass of the 装置 page) and on the same
// building without them, run one after the other in a worker through the
// window's RecordAnalysis. It shows both side by side: the peak drift and
// shear profiles overlaid, the roof displacement of both over time, the
// controlled building playing with the force–drift loop of a chosen damper
// growing up to the instant shown, the shares of the dissipated energy
// (inherent damping, hysteresis of the stories, devices) stacked over time,
// and tables of the stories and of the devices' peaks. When story 1 is
// declared an isolation layer (GB 50011 12.2), by the story properties or on
// the 隔震 page, the isolated building and its superstructure fixed at the
// isolation floor are run too, and the page shows the story-shear ratios and
// the isolation's β (isolation_comparison.h); a yield shear alone declares
// nothing.
//
// Memory: each recorder keeps eight doubles a sample and two per story of
// at most kMaxFrames frames; the loop keeps two doubles a damper a frame.
#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/modal_data.h"
#include "response/ground_motion.h"
#include "response/nonlinear/nonlinear_history.h"
#include "response/nonlinear/nonlinear_recorder.h"
#include "response/story_properties.h"
#include "window/analyses/nonlinear_history_page.h"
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
class DevicesPage;
class DeviceRecorder;
class HandlerGuard;
class IsolationComparisonBox;
class MessageLine;
class MotionBox;
class NonlinearOptionsBox;
class Playback;
class RecordAnalysis;
class RecordLoader;
class RunOptionsBox;

class ControlledHistoryPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::size_t kMaxFrames = 20000;

  // The window's results, story properties, dialogs, guard, run and devices
  // page (whose tuned mass the runs take), all outliving the page;
  // `isolationLayer` says whether story 1 is declared an isolation layer.
  ControlledHistoryPage(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs,
                        HandlerGuard& guard, RecordAnalysis& run, const DevicesPage& devices,
                        std::function<bool()> isolationLayer);
  ~ControlledHistoryPage() override;

  const GroundMotion* record() const;
  Playback* playback() const;
  // The runs shown: with the devices, and without them.
  const std::optional<NonlinearResult>& controlled() const { return controlled_; }
  const std::optional<NonlinearResult>& uncontrolled() const { return uncontrolled_; }
  // The stories' and the devices' tables as tab-separated lines, a header
  // line first.
  QString StoryTableText() const;
  QString DeviceTableText() const;
  NonlinearOptionsBox& options() const { return *Options; }
  // The calculation report's settings of the runs shown (the record as they
  // took it, their options, the tuned mass and --uncontrolled for the
  // comparison); nothing before a run.
  const std::optional<ReportSettings>& ShownReportSettings() const { return shownSettings_; }
  void FocusRecord();

  // Prepares both runs (RecordAnalysis::Hooks::start); throws Error when
  // the stored results or the devices cannot be used.
  void StartComputation();
  void ShowBusy(bool busy);

 signals:
  void recordChosen();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Job;

  void BuildControls();
  void Retranslate();
  void ShowRuns(const std::shared_ptr<Job>& job);
  void ClearResults();
  void ShowResults();
  void ShowSummary();
  void ShowFrame(int frame);

  const ModalData& data_;
  const StoryProperties& properties_;
  Dialogs& dialogs_;
  HandlerGuard& guard_;
  RecordAnalysis& run_;
  const DevicesPage& devices_;
  std::function<bool()> isolationLayer_;

  std::optional<NonlinearResult> controlled_;
  std::optional<NonlinearResult> uncontrolled_;
  std::optional<ReportSettings> shownSettings_;
  std::unique_ptr<DeviceRecorder> series_;
  std::unique_ptr<NonlinearRecorder> bareSeries_;
  // The heights of the runs shown, when every story had one.
  std::optional<std::vector<double>> heights_;
  bool hasTmd_ = false;

  // Controls, named as their object names.
  RunOptionsBox* OptionsBox;
  RecordLoader* Loader;
  NonlinearOptionsBox* Options;
  BoundedDoubleSpinBox* ScaleBox;
  QPushButton* ComputeButton;
  MessageLine* SummaryLabel;
  MotionBox* Motion;
  GrowingLoop* Loop;
  QGroupBox* CompareBox;
  QChartView* DriftProfile;
  QChartView* ShearProfile;
  QChartView* RoofChart;
  QLabel* CompareLegend;
  QGroupBox* EnergyBox;
  QChartView* EnergyChart;
  QLabel* EnergyLegend;
  QGroupBox* TablesBox;
  CopyableTable* StoryTable;
  CopyableTable* DeviceTable;
  QPushButton* CopyStoriesButton;
  QPushButton* CopyDevicesButton;
  IsolationComparisonBox* Isolation;
};

}  // namespace kelvora
