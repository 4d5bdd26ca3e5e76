// kelvora-batch --damped-modes [--damping Z] [--damping-modes i,j]
//               [--damping-model rayleigh|modal]
//               [--tmd mass=M,stiffness=K,damping=C | --tmd mass-ratio=MU]
//               [--format text|json] STORY_FILE
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "batch/command.h"
#include "batch/nonlinear_options.h"
#include "batch/report.h"
#include "platform/errors.h"
#include "response/control/damped_modes.h"
#include "response/modal_model.h"
#include "response/nonlinear/devices.h"

namespace kelvora {

namespace {

nlohmann::ordered_json TmdJson(const std::optional<TmdOption>& tmd) {
  if (!tmd) return nullptr;
  nlohmann::ordered_json json;
  json["mass"] = tmd->tmd.mass;
  json["stiffness"] = tmd->tmd.stiffness;
  json["damping"] = tmd->tmd.damping;
  if (tmd->tuning) {
    json["mass_ratio"] = tmd->tuning->massRatio;
    json["frequency_ratio"] = tmd->tuning->frequencyRatio;
    json["damping_ratio"] = tmd->tuning->dampingRatio;
  }
  return json;
}

nlohmann::ordered_json DampedModesJson(const DampedModesResult& r, const std::optional<TmdOption>& tmd) {
  nlohmann::ordered_json modes = nlohmann::ordered_json::array();
  for (const DampedMode& m : r.modes) {
    modes.push_back(
        {{"mode", m.mode}, {"period", m.period}, {"frequency", m.frequency}, {"damping_ratio", m.dampingRatio}});
  }
  nlohmann::ordered_json json;
  json["modes"] = modes;
  json["damping_model"] = r.inherent == InherentDamping::Modal ? "modal" : "rayleigh";
  json["excluded_dampers"] = r.excludedDampers;
  json["overdamped"] = r.overdamped;
  json["tmd"] = TmdJson(tmd);
  return json;
}

std::string StoryList(const std::vector<int>& stories) {
  std::string text;
  for (int story : stories) text += (text.empty() ? "" : ", ") + std::to_string(story);
  return text;
}

std::string DampedModesText(const DampedModesResult& r, const std::optional<TmdOption>& tmd, double damping) {
  std::string text = "Damped modes (complex eigenvalues of the building with its linear devices)\n";
  if (r.inherent == InherentDamping::Modal) {
    text += "Inherent damping: modal, ratio " + Fixed(damping, 4) + " in every mode\n";
  } else {
    text += "Inherent damping: Rayleigh, ratio " + Fixed(damping, 4) + " at modes " +
            std::to_string(r.dampingModes[0]) + " and " + std::to_string(r.dampingModes[1]) + "\n";
  }
  if (tmd) {
    text += "Tuned mass damper: mass " + Fixed(tmd->tmd.mass, 4) + ", stiffness " + Fixed(tmd->tmd.stiffness, 3) +
            ", damping " + Fixed(tmd->tmd.damping, 3);
    if (tmd->tuning) {
      text += " (mass ratio " + Fixed(tmd->tuning->massRatio, 4) + ", frequency ratio " +
              Fixed(tmd->tuning->frequencyRatio, 4) + ", damping ratio " + Fixed(tmd->tuning->dampingRatio, 4) + ")";
    }
    text += "\n";
  }
  if (!r.excludedDampers.empty()) {
    text += "Left out, not linear (exponent below 1): the viscous dampers of stories " + StoryList(r.excludedDampers) +
            "\n";
  }
  if (!r.overdamped.empty()) {
    text += "Overdamped: " + std::to_string(r.overdamped.size()) + " real eigenvalues, decay rates";
    for (double rate : r.overdamped) text += " " + Fixed(rate, 4);
    text += " 1/s\n";
  }
  text += "\n";
  TextTable table({"Mode", "Period", "Frequency", "Damping ratio"}, {"", "[s]", "[Hz]", ""});
  for (const DampedMode& m : r.modes) {
    table.AddRow({std::to_string(m.mode), Fixed(m.period, 6), Fixed(m.frequency, 6), Fixed(m.dampingRatio, 6)});
  }
  text += table.Text();
  return text;
}

class DampedModesCommand : public BatchCommand {
 public:
  std::string Selector() const override { return "--damped-modes"; }

  std::string Help() const override {
    return "Usage: kelvora-batch --damped-modes [--damping Z] [--damping-modes i,j]\n"
           "                     [--damping-model rayleigh|modal]\n"
           "                     [--tmd mass=M,stiffness=K,damping=C | --tmd mass-ratio=MU]\n"
           "                     [--format text|json] STORY_FILE\n"
           "\n"
           "The complex modes of the linear building with its devices: the floor\n"
           "masses, the story stiffnesses with each yielding damper's elastic\n"
           "stiffness beside them, the inherent damping of the bare building, the\n"
           "linear viscous dampers (exponent 1, C cos^2 theta across the story) and\n"
           "--tmd's tuned mass damper on the roof (one more mass, its spring and\n"
           "dashpot to the roof). The inherent damping is Rayleigh damping with the\n"
           "ratio Z (0.05) at modes i and j (1,3; 1,2 for two stories), as for\n"
           "--nonlinear, or with --damping-model modal the ratio Z in every mode of\n"
           "the bare building. Viscous dampers with an exponent below 1 are not\n"
           "linear: they are left out and their stories named. --tmd gives the\n"
           "damper's mass, stiffness and damping (all three, in the story data's\n"
           "units), or a mass ratio MU (0 < MU <= 1) of the first mode's modal mass,\n"
           "the damper then tuned to mode 1 for ground acceleration (Warburton).\n"
           "Writes each mode's period 2 pi/|lambda|, frequency and damping ratio\n"
           "-Re lambda/|lambda|, longest period first; an overdamped mode has two\n"
           "real eigenvalues instead, whose decay rates -lambda are listed apart.\n";
  }

  void AddOptions(OptionSet& opts) override {
    opts.AddFlag("--damped-modes");
    opts.Add("--damping", options_.damping, "the inherent damping ratio");
    opts.Add("--damping-modes", dampingModes_, "the two modes of the Rayleigh damping ratio");
    opts.AddText(
            "--damping-model",
            [this](const std::string& name) {
              options_.inherent = name == "modal" ? InherentDamping::Modal : InherentDamping::Rayleigh;
            },
            "rayleigh (a0 M + a1 K) or modal (the ratio in every mode)")
        .OneOf({"rayleigh", "modal"});
    opts.Add("--tmd", tmdText_,
             "a tuned mass damper on the roof: mass=M,stiffness=K,damping=C, or mass-ratio=MU tuned to mode 1")
        .TypeName("KEY=VALUE,...");
    opts.AddText(
            "--format", [this](const std::string& name) { json_ = name == "json"; }, "text or json")
        .OneOf({"text", "json"});
    opts.Add("STORY_FILE", storyFile_).Required();
  }

  int Run(std::ostream& out, std::ostream& err) override {
    if (!(options_.damping >= 0.0 && options_.damping < 1.0)) {
      throw UsageFault("--damping: the damping ratio must be at least 0 and below 1");
    }
    if (!dampingModes_.empty()) {
      if (options_.inherent == InherentDamping::Modal) {
        throw UsageFault("--damping-modes: modal damping has the ratio in every mode; give it with Rayleigh damping");
      }
      options_.dampingModes = ParseDampingModes(dampingModes_);
    }
    CalculatedStory story = Story(storyFile_, err);
    const ModalModel model = MakeModalModel(story.data, story.stories);
    const std::optional<TmdOption> tmd = ParseTmdOption(tmdText_, model);
    Devices devices = DevicesFromProperties(story.properties);
    if (tmd) devices.tmd = tmd->tmd;
    const DampedModesResult result = AnalyseDampedModes(model, devices, options_);
    const std::string report =
        json_ ? JsonReport(DampedModesJson(result, tmd)) : DampedModesText(result, tmd, options_.damping);
    WriteOutput(out, report);
    WriteSummary(err, story);
    return 0;
  }

 private:
  DampedModesOptions options_;
  std::string dampingModes_;
  std::string tmdText_;
  bool json_ = false;
  std::string storyFile_;
};

}  // namespace

std::unique_ptr<BatchCommand> MakeDampedModesCommand() { return std::make_unique<DampedModesCommand>(); }

}  // namespace kelvora
