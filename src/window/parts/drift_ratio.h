#pragma once
// Drift ratios as the analysis windows show them: drift over the story
// height, written the way codes state their limits (1/550).
#include <QString>
#include <optional>
#include <vector>

#include "response/story_properties.h"

namespace kelvora {

// Every story's height when the properties give one to each of `stories`
// stories; nothing otherwise (the windows then show drifts).
std::optional<std::vector<double>> KnownHeights(const StoryProperties& properties, int stories);

// "1/x" with x = 1/ratio rounded to a whole number ("1/550"); "0" for no
// drift. A ratio of 1 or more is written as a plain number: such a story has
// failed long before any limit applies.
QString DriftRatioText(double ratio);

}  // namespace kelvora
