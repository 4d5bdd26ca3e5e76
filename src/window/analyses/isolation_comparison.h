#pragma once
// The isolation's part of the 时程对比 page, for a building whose story 1 is
// declared an isolation layer (GB 50011 12.2): the record run, after the
// building with and without its devices, through the isolated building and
// its superstructure fixed at the isolation floor (IsolationRun, in the
// worker), and the box that shows its story-shear ratios and β, or why the
// run gave none (IsolationComparisonBox). Nothing of it is built or shown
// for a building without the declaration.
#include <QGroupBox>
#include <cstddef>
#include <optional>
#include <string>

#include "response/control/isolation.h"
#include "response/ground_motion.h"
#include "response/nonlinear/nonlinear_history.h"

namespace kelvora {

class CopyableTable;
class HandlerGuard;
class MessageLine;

// One record through both buildings, on copies.
struct IsolationRun {
  IsolatedBuilding building;
  std::optional<IsolationResult> result;
  // The refusal of a run that does not reach the end of the record (English).
  std::string failure;

  // Runs `record` with `options`, each building taking its own default
  // damping modes (the superstructure has a story less); `progress` as the
  // engine's. A refusal is kept in `failure`. False when cancelled.
  bool Run(const GroundMotion& record, NonlinearHistoryOptions options, const NonlinearProgress& progress);
};

class IsolationComparisonBox : public QGroupBox {
  Q_OBJECT

 public:
  // `guard` is the window's and outlives the box.
  IsolationComparisonBox(HandlerGuard& guard, QWidget* parent);

  // Shows the run's result (a table row per superstructure story) or its
  // failure; hidden without a run.
  void Show(const std::optional<IsolationRun>& run);
  void Clear();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Retranslate();
  void ShowSummary();

  HandlerGuard& guard_;
  std::optional<IsolationResult> result_;
  std::string failure_;
  bool shown_ = false;

  // Controls, named as their object names.
  MessageLine* IsolationLabel;
  CopyableTable* IsolationTable;
};

}  // namespace kelvora
