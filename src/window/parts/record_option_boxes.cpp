#include "window/parts/record_option_boxes.h"

#include <optional>

#include "response/units.h"
#include "window/text/unit_setting.h"

namespace kelvora {

BoundedDoubleSpinBox* MakeScaleBox(QWidget* parent, const char* name) {
  auto* box = new BoundedDoubleSpinBox(parent, name, 3, -1000.0, 1000.0);
  box->setSingleStep(0.1);
  box->setValue(1.0);
  return box;
}

GravitySpinBox::GravitySpinBox(QWidget* parent, const char* name)
    : BoundedDoubleSpinBox(parent, name, 5, 0.001, 100000.0), userGravity_(kStandardGravity) {
  setValue(kStandardGravity);
  connect(this, &QDoubleSpinBox::valueChanged, this, [this](double g) {
    if (isEnabled()) userGravity_ = g;
  });
  connect(&Units(), &UnitSetting::changed, this, [this] { FollowUnits(); });
  FollowUnits();
}

void GravitySpinBox::FollowUnits() {
  const std::optional<double> standard = StandardGravity(Units().current());
  // Disabled first, so that the standard value is not taken for the user's.
  setEnabled(!standard);
  setValue(standard.value_or(userGravity_));
}

}  // namespace kelvora
