#pragma once
// The 隔震 page of the devices window: the horizontal reduction coefficient β
// of GB 50011-2010 12.2 over a suite of records. Story 1 is the isolation
// layer (its yield shear and post-yield ratio the isolators') when the user
// says so: the story properties' isolation layer checks 第 1 层为隔震层,
// which the user may also check here; without it 计算 refuses. Each record
// runs through the isolated building and its superstructure fixed at the
// isolation floor (response/control/isolation.h) in a worker through the
// window's RecordAnalysis, with the nonlinear options of the page. It shows
// each record's β and isolator displacement, the story-shear ratios of every
// record with their combination over the suite (the mean of seven or more,
// else the largest, 5.1.2), the suite's β, ψ of the bearings chosen and the
// reduced α_max1 = β·α_max/ψ at the intensity chosen (12.2.5).
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "analysis/modal_data.h"
#include "response/control/isolation.h"
#include "response/story_properties.h"
#include "window/parts/dialogs.h"

class QChartView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace kelvora {

class CopyableTable;
class HandlerGuard;
class MessageLine;
class NonlinearOptionsBox;
class RecordAnalysis;
class RecordSuiteBox;
class RunOptionsBox;

class IsolationPage : public QWidget {
  Q_OBJECT

 public:
  // The window's results, story properties, dialogs, guard and run, all
  // outliving the page.
  IsolationPage(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs, HandlerGuard& guard,
                RecordAnalysis& run);
  ~IsolationPage() override;

  // What was computed last: each record's result and their combination.
  struct Shown {
    std::vector<std::string> names;
    std::vector<IsolationResult> results;
    SuiteBeta suite;
  };
  const std::optional<Shown>& shown() const { return shown_; }
  RecordSuiteBox& suite() const { return *Suite; }
  // Runs the suite through the window's run, whatever ran before (a run
  // going is cancelled first), or refuses in the message line.
  void Compute();
  // Story 1 is declared an isolation layer, for every page of the window.
  bool layerDeclared() const;
  // The story properties have changed: a new isolation layer property sets
  // the declaration.
  void FollowProperties();
  // A run of the window has started or stopped.
  void ShowBusy(bool busy);
  // The results shown no longer answer the building.
  void ClearResults();
  QString RecordTableText() const;
  QString StoryTableText() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Job;

  void BuildControls();
  void Retranslate();
  // Prepares the suite's run and Launches it; throws Error when the
  // building cannot be isolated.
  void StartComputation();
  void ShowResults();
  void ShowSummary();

  const ModalData& data_;
  const StoryProperties& properties_;
  HandlerGuard& guard_;
  RecordAnalysis& run_;
  std::optional<Shown> shown_;
  // The story properties' isolation layer as last followed.
  bool propertyLayer_ = false;

  // Controls, named as their object names.
  RecordSuiteBox* Suite;
  RunOptionsBox* OptionsBox;
  NonlinearOptionsBox* Options;
  QCheckBox* LayerBox;
  QComboBox* BearingBox;
  QCheckBox* LayerDampersBox;
  QComboBox* IntensityBox;
  QPushButton* ComputeButton;
  MessageLine* SummaryLabel;
  QGroupBox* ResultsBox;
  QChartView* RatioProfile;
  CopyableTable* RecordTable;
  CopyableTable* StoryTable;
  QPushButton* CopyRecordsButton;
  QPushButton* CopyStoriesButton;
};

}  // namespace kelvora
