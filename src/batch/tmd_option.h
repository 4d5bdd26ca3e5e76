#pragma once
// The --tmd option of the commands that put a tuned mass damper on the roof.
// Its text gives either the damper's values,
//   mass=M,stiffness=K,damping=C   (m_d > 0, k_d > 0, c_d >= 0 in the story
//                                   data's units, all three),
// or a mass ratio to be tuned to the first mode (response/control/tmd_tuning.h),
//   mass-ratio=MU                  (0 < μ <= 1).
// Numbers are written with a full stop whatever the locale.
#include <optional>
#include <string>

#include "response/control/tmd_tuning.h"
#include "response/modal_model.h"
#include "response/nonlinear/devices.h"

namespace kelvora {

// The tuned mass damper of a --tmd text: its values, and the tuning when it
// was tuned from a mass ratio.
struct TmdOption {
  TunedMassDamper tmd;
  std::optional<TmdTuning> tuning;
};

// The damper of the --tmd text (none for an empty text), tuned to `model`'s
// first mode for a mass ratio. A text of neither form, an unknown, repeated
// or missing key, and a value out of range are a UsageFault naming --tmd.
std::optional<TmdOption> ParseTmdOption(const std::string& text, const ModalModel& model);

}  // namespace kelvora
