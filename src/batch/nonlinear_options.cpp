#include "batch/nonlinear_options.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/number_text.h"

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
  opts.Add("--tmd", options.tmd,
           "a tuned mass damper on the roof: mass=M,stiffness=K,damping=C, or mass-ratio=MU tuned to mode 1")
      .TypeName("KEY=VALUE,...");
}

std::optional<TmdOption> ParseTmdOption(const std::string& text, const ModalModel& model) {
  if (text.empty()) return std::nullopt;
  const auto refuse = [&](const std::string& why) -> UsageFault {
    return UsageFault("--tmd: '" + text + "' " + why + "; give mass=M,stiffness=K,damping=C or mass-ratio=MU");
  };
  std::map<std::string, double> values;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos) throw refuse("has '" + item + "' without a value");
    const std::string key = item.substr(0, equals);
    if (key != "mass" && key != "stiffness" && key != "damping" && key != "mass-ratio") {
      throw refuse("has the unknown key '" + key + "'");
    }
    // A full stop as every number of the batch tool's options.
    const std::optional<ext> value = ParseNumber(item.substr(equals + 1), ".");
    const double x = value ? static_cast<double>(*value) : 0.0;
    if (!value || !std::isfinite(x)) throw refuse("gives " + key + " a value that is not a number");
    if (!values.emplace(key, x).second) throw refuse("gives " + key + " twice");
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  TmdOption option;
  if (values.count("mass-ratio") != 0) {
    if (values.size() != 1) throw refuse("mixes mass-ratio with physical values");
    const double mu = values["mass-ratio"];
    if (!(mu > 0.0 && mu <= 1.0)) throw refuse("needs a mass ratio above 0 and at most 1");
    option.tuning = TuneTmd(model, mu);
    option.tmd = option.tuning->tmd;
    return option;
  }
  if (values.size() != 3) throw refuse("needs all of mass, stiffness and damping");
  option.tmd = {values["mass"], values["stiffness"], values["damping"]};
  if (!(option.tmd.mass > 0.0)) throw refuse("needs a positive mass");
  if (!(option.tmd.stiffness > 0.0)) throw refuse("needs a positive stiffness");
  if (!(option.tmd.damping >= 0.0)) throw refuse("needs a damping of zero or more");
  return option;
}

std::optional<TmdOption> ApplyTmdOption(NonlinearBuilding& building, const ModalModel& model,
                                        const NonlinearOptions& options) {
  std::optional<TmdOption> option = ParseTmdOption(options.tmd, model);
  building.SetTmd(option ? std::optional<TunedMassDamper>(option->tmd) : std::nullopt);
  return option;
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

void AddNonlinearHistoryOptions(OptionSet& opts, NonlinearHistoryOptions& options, std::string& dampingModes,
                                bool gravity) {
  if (gravity) opts.Add("--g", options.gravity, "the acceleration of gravity");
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
