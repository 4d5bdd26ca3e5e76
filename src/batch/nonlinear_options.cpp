#include "batch/nonlinear_options.h"

#include <stdexcept>

namespace kelvora {

void AddNonlinearOptions(OptionSet& opts, NonlinearOptions& options) {
  opts.Add("--yield-shear", options.yieldShear, "Story yield shears: one for all stories, or v1,v2,...,vn")
      .TypeName("V|LIST");
  opts.Add("--post-yield-ratio", options.postYieldRatio,
           "Post-yield stiffness ratios: one for all stories, or a1,a2,...,an")
      .TypeName("A|LIST");
  opts.AddText(
          "--hysteresis",
          [&options](const std::string& name) {
            options.hysteresis = name == "clough" ? Hysteresis::Clough : Hysteresis::Bilinear;
          },
          "bilinear (kinematic hardening, the default) or clough (peak-oriented)")
      .OneOf({"bilinear", "clough"});
  opts.AddFlag("--p-delta", options.pDelta, "the geometric stiffness of the gravity loads (needs heights)");
}

void ApplyNonlinearOptions(CalculatedStory& story, const NonlinearOptions& options) {
  story.properties.Resize(story.stories);
  if (!options.yieldShear.empty()) {
    const std::vector<double> values =
        ParseStoryList("--yield-shear", options.yieldShear, story.stories, "yield shears", "a positive number",
                       [](double v) { return v > 0.0; });
    for (std::size_t i = 0; i < values.size(); ++i) story.properties.yieldShear[i] = values[i];
  }
  if (!options.postYieldRatio.empty()) {
    const std::vector<double> values =
        ParseStoryList("--post-yield-ratio", options.postYieldRatio, story.stories, "ratios",
                       "a ratio from 0 up to but not including 1", [](double a) { return a >= 0.0 && a < 1.0; });
    for (std::size_t i = 0; i < values.size(); ++i) story.properties.postYieldRatio[i] = values[i];
  }
}

void AddNonlinearHistoryOptions(OptionSet& opts, NonlinearHistoryOptions& options, std::string& dampingModes) {
  opts.Add("--g", options.gravity, "the acceleration of gravity");
  opts.Add("--damping", options.damping, "the Rayleigh damping ratio");
  opts.Add("--damping-modes", dampingModes, "the two modes of the damping ratio");
  opts.Add("--substeps", options.substeps, "sub-steps per record step");
  opts.Add("--collapse-drift", options.collapseDrift, "the drift ratio of collapse");
  opts.Add("--free-vibration", options.freeVibration, "seconds without ground motion appended");
}

std::array<int, 2> ParseDampingModes(const std::string& text) {
  const std::size_t comma = text.find(',');
  std::array<int, 2> modes = {0, 0};
  try {
    std::size_t used = 0;
    if (comma == std::string::npos) throw std::invalid_argument(text);
    const std::string first = text.substr(0, comma), second = text.substr(comma + 1);
    modes[0] = std::stoi(first, &used);
    if (used != first.size()) throw std::invalid_argument(text);
    modes[1] = std::stoi(second, &used);
    if (used != second.size()) throw std::invalid_argument(text);
  } catch (const std::logic_error&) {
    throw UsageFault("--damping-modes: '" + text + "' is not two mode numbers i,j");
  }
  return modes;
}

}  // namespace kelvora
