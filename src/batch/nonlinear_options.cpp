#include "batch/nonlinear_options.h"

#include <CLI/CLI.hpp>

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

}  // namespace kelvora
