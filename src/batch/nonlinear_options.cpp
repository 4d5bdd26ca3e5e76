#include "batch/nonlinear_options.h"

#include <CLI/CLI.hpp>
#include <stdexcept>

namespace kelvora {

void AddNonlinearOptions(CLI::App& app, NonlinearOptions& options) {
  app.add_option("--yield-shear", options.yieldShear, "Story yield shears: one for all stories, or v1,v2,...,vn")
      ->type_name("V|LIST");
  app.add_option("--post-yield-ratio", options.postYieldRatio,
                 "Post-yield stiffness ratios: one for all stories, or a1,a2,...,an")
      ->type_name("A|LIST");
  app.add_option_function<std::string>(
         "--hysteresis",
         [&options](const std::string& name) {
           options.hysteresis = name == "clough" ? Hysteresis::Clough : Hysteresis::Bilinear;
         },
         "bilinear (kinematic hardening, the default) or clough (peak-oriented)")
      ->check(CLI::IsMember({"bilinear", "clough"}));
  app.add_flag("--p-delta", options.pDelta, "the geometric stiffness of the gravity loads (needs heights)");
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

void AddNonlinearHistoryOptions(CLI::App& app, NonlinearHistoryOptions& options, std::string& dampingModes) {
  app.add_option("--g", options.gravity, "the acceleration of gravity");
  app.add_option("--damping", options.damping, "the Rayleigh damping ratio");
  app.add_option("--damping-modes", dampingModes, "the two modes of the damping ratio");
  app.add_option("--substeps", options.substeps, "sub-steps per record step");
  app.add_option("--collapse-drift", options.collapseDrift, "the drift ratio of collapse");
  app.add_option("--free-vibration", options.freeVibration, "seconds without ground motion appended");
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
