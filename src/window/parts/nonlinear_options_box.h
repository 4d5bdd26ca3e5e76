#pragma once
// The options of a nonlinear time history as the analysis windows that run
// one show them: Rayleigh damping and its two modes, the hysteresis model,
// P-Δ, sub-steps, the collapse drift ratio, the free vibration appended and
// g. Two rows of boxes captioned in the window's options box, which refuses
// a value out of range (RunOptionsBox::RangeRefusal); the window adds its own
// controls (a scale, a Compute button) at the ends of the rows.
#include <QWidget>
#include <vector>

#include "response/modal_model.h"
#include "response/nonlinear/nonlinear_building.h"
#include "response/nonlinear/nonlinear_history.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;

namespace kelvora {

class BoundedDoubleSpinBox;
class BoundedSpinBox;
class RunOptionsBox;

class NonlinearOptionsBox : public QWidget {
  Q_OBJECT

 public:
  explicit NonlinearOptionsBox(RunOptionsBox* parent);

  // The options of a run on `model`; damping modes left automatic take their
  // defaults for its number of stories.
  NonlinearHistoryOptions Options(const ModalModel& model) const;
  Hysteresis hysteresis() const;
  bool pDelta() const;
  double gravity() const;
  // The damping modes go up to the building's number of stories.
  void SetStories(int stories);

  // Row 0 or 1, for the window's own controls.
  QHBoxLayout* row(int index) const { return index == 0 ? firstRow_ : secondRow_; }
  // The boxes in their order along the rows, for the window's tab order,
  // with the window's `firstRowEnd` after those of row 0.
  std::vector<QWidget*> tabOrder(QWidget* firstRowEnd) const;

 signals:
  // Any option changed by the user or a program.
  void changed();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Retranslate();

  QHBoxLayout* firstRow_;
  QHBoxLayout* secondRow_;
  BoundedDoubleSpinBox* DampingBox;
  BoundedSpinBox* ModeIBox;
  BoundedSpinBox* ModeJBox;
  QComboBox* HysteresisBox;
  QCheckBox* PDeltaBox;
  BoundedSpinBox* SubstepsBox;
  BoundedDoubleSpinBox* CollapseBox;
  BoundedDoubleSpinBox* FreeVibrationBox;
  BoundedDoubleSpinBox* GravityBox;
};

}  // namespace kelvora
