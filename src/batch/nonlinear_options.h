#pragma once
// The options of the nonlinear commands that describe the building beyond
// yield: --yield-shear, --post-yield-ratio, --hysteresis, --p-delta and the
// roof's tuned mass damper --tmd. The yield shears and ratios of a building
// file stay unless an option gives them; its dampers always come with it.
// Also the options of the nonlinear time history's runs, shared by the
// commands that run it.
//
// --tmd takes either the damper's physical values,
//   mass=M,stiffness=K,damping=C   (m_d > 0, k_d > 0, c_d >= 0 in the story
//                                   data's units, all three),
// or a mass ratio to be tuned to the first mode (response/control/tmd_tuning.h),
//   mass-ratio=MU                  (0 < μ <= 1).
#include <array>
#include <optional>
#include <string>

#include "batch/command.h"
#include "batch/option_set.h"
#include "response/control/tmd_tuning.h"
#include "response/nonlinear/nonlinear_history.h"
#include "response/nonlinear/story_spring.h"

namespace kelvora {

struct NonlinearOptions {
  std::string yieldShear;      // V|v1,…,vn; empty: the file's
  std::string postYieldRatio;  // A|a1,…,an; empty: the file's
  Hysteresis hysteresis = Hysteresis::Bilinear;
  bool pDelta = false;
  std::string tmd;  // the --tmd text; empty: none
};

// The tuned mass damper of a --tmd text: its values, and the tuning when it
// was tuned from a mass ratio.
struct TmdOption {
  TunedMassDamper tmd;
  std::optional<TmdTuning> tuning;
};

// Registers the five options.
void AddNonlinearOptions(OptionSet& opts, NonlinearOptions& options);

// The damper of the --tmd text (none for an empty text), tuned to `model`'s
// first mode for a mass ratio. A text of neither form, an unknown, repeated
// or missing key, and a value out of range are a UsageFault naming --tmd.
std::optional<TmdOption> ParseTmdOption(const std::string& text, const ModalModel& model);

// Sets the building's tuned mass damper from the options (ParseTmdOption);
// returns it.
std::optional<TmdOption> ApplyTmdOption(NonlinearBuilding& building, const ModalModel& model,
                                        const NonlinearOptions& options);

// Gives the story the yield shears (positive) and post-yield ratios (0 <= α < 1)
// of the options, one for every story or one per story; a wrong list is a
// UsageFault.
void ApplyNonlinearOptions(CalculatedStory& story, const NonlinearOptions& options);

// Registers --g, --damping, --damping-modes (its text into `dampingModes`, for
// ParseDampingModes after the parse), --substeps, --collapse-drift and
// --free-vibration.
// A command with its own --g passes `gravity` false and sets options.gravity.
void AddNonlinearHistoryOptions(OptionSet& opts, NonlinearHistoryOptions& options, std::string& dampingModes,
                                bool gravity = true);

// "i,j": two mode numbers; anything else is a UsageFault.
std::array<int, 2> ParseDampingModes(const std::string& text);

}  // namespace kelvora
