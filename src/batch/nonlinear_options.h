#pragma once
// The options of the nonlinear commands that describe the building beyond
// yield: --yield-shear, --post-yield-ratio, --hysteresis and --p-delta. The
// yield shears and ratios of a building file stay unless an option gives
// them. Also the options of the nonlinear time history's runs, shared by the
// commands that run it.
#include <array>
#include <string>

#include "batch/command.h"
#include "batch/option_set.h"
#include "response/nonlinear/nonlinear_history.h"
#include "response/nonlinear/story_spring.h"

namespace kelvora {

struct NonlinearOptions {
  std::string yieldShear;      // V|v1,…,vn; empty: the file's
  std::string postYieldRatio;  // A|a1,…,an; empty: the file's
  Hysteresis hysteresis = Hysteresis::Bilinear;
  bool pDelta = false;
};

// Registers the four options.
void AddNonlinearOptions(OptionSet& opts, NonlinearOptions& options);

// Gives the story the yield shears (positive) and post-yield ratios (0 <= α < 1)
// of the options, one for every story or one per story; a wrong list is a
// UsageFault.
void ApplyNonlinearOptions(CalculatedStory& story, const NonlinearOptions& options);

// Registers --g, --damping, --damping-modes (its text into `dampingModes`, for
// ParseDampingModes after the parse), --substeps, --collapse-drift and
// --free-vibration.
void AddNonlinearHistoryOptions(OptionSet& opts, NonlinearHistoryOptions& options, std::string& dampingModes);

// "i,j": two mode numbers; anything else is a UsageFault.
std::array<int, 2> ParseDampingModes(const std::string& text);

}  // namespace kelvora
