#pragma once
// The options of a ground-motion record as the windows that run one show
// them: the scale factor of its accelerations and its unit g in the story
// data's units.
#include "window/parts/bounded_spin_box.h"

class QWidget;

namespace kelvora {

// The scale factor, 1 at first, -1000 to 1000 (bounded_spin_box.h: a value
// typed outside is refused when the window computes).
BoundedDoubleSpinBox* MakeScaleBox(QWidget* parent, const char* name);

// g follows the application's unit system: kN and N have a standard g, which
// the box shows disabled; with the unit system none it is the user's own, and
// the value last given comes back when that system does. Its range is
// 0.001 to 100000, as a bounded box.
class GravitySpinBox : public BoundedDoubleSpinBox {
  Q_OBJECT

 public:
  GravitySpinBox(QWidget* parent, const char* name);

 private:
  void FollowUnits();

  double userGravity_;
};

}  // namespace kelvora
