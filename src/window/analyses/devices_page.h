#pragma once
// The 装置 page of the devices window: what the building holds to control
// its response. The dampers across the stories come from the story
// properties (edited in the story properties window, shown here in a table
// that copies); the tuned mass damper on the roof is chosen here: none, one
// of a physical mass, stiffness and damping, or one of a mass ratio μ tuned
// to the first mode, whose tuned frequency and damping ratios are shown.
// With devices present, the damped modes of the building with them (period,
// frequency and damping ratio of each complex mode) fill a second table.
#include <QWidget>
#include <optional>

#include "analysis/modal_data.h"
#include "response/modal_model.h"
#include "response/nonlinear/devices.h"
#include "response/story_properties.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kelvora {

class BoundedDoubleSpinBox;
class CopyableTable;
class HandlerGuard;
class MessageLine;
class RecordAnalysis;

class DevicesPage : public QWidget {
  Q_OBJECT

 public:
  // The TMD box's choices, in the order of its entries.
  enum class TmdChoice { None = 0, Physical = 1, Tuned = 2 };

  // The window's results, story properties, guard and run, all outliving
  // the page.
  DevicesPage(const ModalData& store, const StoryProperties& properties, HandlerGuard& guard, RecordAnalysis& run);
  ~DevicesPage() override;

  TmdChoice tmdChoice() const;
  // The refusal of a TMD value outside its range, naming it; nothing when
  // the values chosen lie within.
  std::optional<QString> TmdRefusal() const;
  // The tuned mass damper chosen, for the building of `model`; none for
  // 无. Throws Error when the tuning refuses the model.
  std::optional<TunedMassDamper> Tmd(const ModalModel& model) const;
  // The dampers of the story properties with the tuned mass chosen. Throws
  // Error for bad properties or TMD values.
  Devices BuildingDevices(const ModalModel& model) const;

  // Shows the devices, the tuning and the damped modes of the building as
  // the last Calculate and the properties give them; a refusal goes to the
  // message line.
  void Refresh();
  QString DeviceTableText() const;
  QString ModesTableText() const;

 signals:
  // The tuned mass damper chosen changed.
  void tmdChanged();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void Retranslate();
  void ShowDevices();
  void ShowTuning();
  void ShowModes();
  void TmdEdited();

  const ModalData& data_;
  const StoryProperties& properties_;
  HandlerGuard& guard_;
  RecordAnalysis& run_;
  // The refusal shown by the devices table's line, in the engine's words.
  std::string devicesFailure_;
  // What the damped modes line says, composed again on a change of language.
  std::function<QString()> modesNote_;

  // Controls, named as their object names.
  QGroupBox* DevicesBox;
  CopyableTable* DeviceTable;
  MessageLine* DevicesNote;
  QPushButton* CopyDevicesButton;
  QGroupBox* TmdBox;
  QLabel* TmdCaption;
  QComboBox* TmdKindBox;
  QLabel* MassCaption;
  BoundedDoubleSpinBox* TmdMassBox;
  QLabel* StiffnessCaption;
  BoundedDoubleSpinBox* TmdStiffnessBox;
  QLabel* DampingCaption;
  BoundedDoubleSpinBox* TmdDampingBox;
  QLabel* RatioCaption;
  BoundedDoubleSpinBox* MassRatioBox;
  MessageLine* TuningLabel;
  QGroupBox* ModesBox;
  CopyableTable* ModesTable;
  MessageLine* ModesNote;
  QPushButton* CopyModesButton;
};

}  // namespace kelvora
