#pragma once
// The devices and isolation window (减震与隔震): the building with its
// energy-dissipation devices, on four pages: 装置, the dampers of the story
// properties, the tuned mass damper on the roof and the damped modes
// (DevicesPage); 附加阻尼, the damping the dampers add by the strain-energy
// method of GB 50011 (AddedDampingPage); 时程对比, the building with and
// without its devices under a ground-motion record, with the isolation's β
// when story 1 is declared an isolation layer (ControlledHistoryPage); 隔震,
// the isolation's β over a suite of records (IsolationPage), whose
// 第 1 层为隔震层 is the declaration both pages follow.
//
// It follows the main window as the nonlinear window does: after a
// Calculate it shows the devices of the new results and computes again what
// it shows; after an edit of the story table, of an option, of the tuned
// mass or of the story properties, a banner says that the results describe
// what was computed. The pages share the window's message line and banner.
#include <QWidget>
#include <optional>

#include "analysis/modal_data.h"
#include "response/nonlinear/nonlinear_history.h"
#include "response/story_properties.h"
#include "window/parts/dialogs.h"
#include "window/parts/handler_guard.h"

class QTabWidget;

namespace kelvora {

class AddedDampingPage;
class ControlledHistoryPage;
class DevicesPage;
class IsolationPage;
class Playback;
class RecordAnalysis;

class DevicesWindow : public QWidget {
  Q_OBJECT

 public:
  // As the nonlinear window's: the main window's results, story properties
  // and dialogs, all outliving the window.
  DevicesWindow(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs, bool stale,
                QWidget* parent = nullptr);
  ~DevicesWindow() override;

  bool busy() const;
  Playback* playback() const;
  DevicesPage* devicesPage() const { return Devices; }
  AddedDampingPage* addedDampingPage() const { return Added; }
  ControlledHistoryPage* historyPage() const { return History; }
  IsolationPage* isolationPage() const { return Isolation; }

 public slots:
  void CalculationCompleted();
  void StoryDataEdited();
  void StoryPropertiesChanged();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void Retranslate();

  const ModalData& data_;
  const StoryProperties& properties_;
  Dialogs& dialogs_;
  HandlerGuard guard_;
  RecordAnalysis* run_ = nullptr;

  // Controls, named as their object names.
  QTabWidget* Tabs;
  DevicesPage* Devices;
  AddedDampingPage* Added;
  ControlledHistoryPage* History;
  IsolationPage* Isolation;
};

}  // namespace kelvora
