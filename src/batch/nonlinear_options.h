#pragma once
// The options of the nonlinear commands that describe the building beyond
// yield: --yield-shear, --post-yield-ratio, --hysteresis and --p-delta. The
// yield shears and ratios of a building file stay unless an option gives
// them.
#include <string>

#include "batch/command.h"
#include "response/nonlinear/story_spring.h"

namespace CLI {
class App;
}

namespace kelvora {

struct NonlinearOptions {
  std::string yieldShear;      // V|v1,…,vn; empty: the file's
  std::string postYieldRatio;  // A|a1,…,an; empty: the file's
  Hysteresis hysteresis = Hysteresis::Bilinear;
  bool pDelta = false;
};

// Registers the four options.
void AddNonlinearOptions(CLI::App& app, NonlinearOptions& options);

// Gives the story the yield shears (positive) and post-yield ratios (0 <= α < 1)
// of the options, one for every story or one per story; a wrong list is a
// UsageFault.
void ApplyNonlinearOptions(CalculatedStory& story, const NonlinearOptions& options);

}  // namespace kelvora
