// kelvora-batch --added-damping SPECTRUM [--combine srss|cqc] [--modes N]
//               [--heights H|LIST] [--g G] [--format text|json]
//               [--units kN|N|none] STORY_FILE
#include <ostream>

#include "batch/command.h"
#include "batch/report.h"
#include "batch/spectrum_report.h"
#include "platform/errors.h"
#include "response/control/added_damping.h"
#include "response/modal_model.h"
#include "response/nonlinear/devices.h"
#include "response/participation.h"
#include "response/response_spectrum.h"
#include "response/spectrum.h"

namespace kelvora {

namespace {

const char* KindName(DamperKind kind) { return kind == DamperKind::Yielding ? "yielding" : "viscous"; }

nlohmann::ordered_json AddedDampingJson(const AddedDampingResult& r) {
  nlohmann::ordered_json dampers = nlohmann::ordered_json::array();
  for (const DamperWork& d : r.dampers) {
    dampers.push_back({{"story", d.story}, {"drift", d.drift}, {"energy", d.energy}});
  }
  nlohmann::ordered_json json;
  json["inherent_damping"] = r.inherentDamping;
  json["added_damping"] = r.addedDamping;
  json["total_damping"] = r.totalDamping;
  json["iterations"] = r.iterations;
  json["period"] = r.period;
  json["strain_energy"] = r.strainEnergy;
  json["dampers"] = dampers;
  return json;
}

std::string AddedDampingText(const Spectrum& spectrum, const AddedDampingResult& r, const ReportUnits& units) {
  const std::string force = std::string(ForceUnit(units.system));
  const std::string energy = std::string(MomentUnit(units.system));
  std::string text = "Added damping ratio, GB 50011 12.3.4 (strain energy, the forces of 5.2.1)\n";
  text += "Spectrum " + spectrum.text + "\n";
  text += "Inherent damping " + Fixed(r.inherentDamping, 4) + ", added " + Fixed(r.addedDamping, 6) + ", total " +
          Fixed(r.totalDamping, 6) + "\n";
  if (r.limited) {
    text +=
        "Added damping " + Fixed(r.unlimitedDamping, 6) + " taken as " + Fixed(kAddedDampingLimit, 2) + " (12.3.4)\n";
  }
  text += "T1 " + Fixed(r.period, 4) + " s (of the building with its dampers), F_Ek " + Fixed(r.forces.baseShear, 3) +
          " " + force + ", W_s " + Fixed(r.strainEnergy, 6) + " " + energy + ", settled after " +
          std::to_string(r.iterations) + " rounds\n";
  text += units.Note();
  text += "\n";
  TextTable dampers(
      {"Story", "Damper", "Drift", "W_c", "Secant stiffness"},
      {"", "", units.Length(), Bracketed(MomentUnit(units.system)), Bracketed(StiffnessUnit(units.system))});
  for (const DamperWork& d : r.dampers) {
    dampers.AddRow({std::to_string(d.story), KindName(d.kind), Fixed(d.drift, 6), Fixed(d.energy, 6),
                    d.kind == DamperKind::Yielding ? Fixed(d.stiffness, 3) : ""});
  }
  text += dampers.Text();
  text += "\n";
  TextTable stories({"Story", "Force", "Shear", "Displacement", "Drift"},
                    {"", units.Force(), units.Force(), units.Length(), units.Length()});
  for (const ElfStory& s : r.forces.stories) {
    stories.AddRow(
        {std::to_string(s.story), Fixed(s.force, 3), Fixed(s.shear, 3), Fixed(s.displacement, 6), Fixed(s.drift, 6)});
  }
  text += stories.Text();
  return text;
}

class AddedDampingCommand : public BatchCommand {
 public:
  std::string Selector() const override { return "--added-damping"; }

  std::string Help() const override {
    return "Usage: kelvora-batch --added-damping SPECTRUM [--combine srss|cqc] [--modes N]\n"
           "                     [--heights H|h1,...,hn] [--g G] [--format text|json]\n"
           "                     [--units kN|N|none] STORY_FILE\n"
           "\n"
           "The effective damping ratio that the building's viscous and yielding\n"
           "dampers add, by the strain-energy method of GB 50011 12.3.4: the forces of\n"
           "the base-shear method (5.2.1) for the spectrum at the total damping, the\n"
           "strain energy W_s under them, each damper's loop area W_c at its story\n"
           "drift, xi_a = sum W_c / (4 pi W_s), at most 0.25, repeated until it\n"
           "settles. Yielding dampers add their secant stiffness at the drift to the\n"
           "story's, and T1 is the period of that building. Then the modal\n"
           "response-spectrum analysis (as --spectrum; --combine and --modes as there)\n"
           "at the total damping. SPECTRUM is a gb50011 spectrum as for --spectrum. The\n"
           "dampers come from the building file's story properties; a building\n"
           "without any is refused. The report needs every story's height (the\n"
           "building file's, or --heights).\n";
  }

  void AddOptions(OptionSet& opts) override {
    opts.Add("--added-damping", spectrumText_, "the design spectrum").Required();
    modesOption_ = AddResponseOptions(opts, options_);
    AddHeightsOption(opts, heights_);
    opts.Add("--g", options_.g, "the acceleration of gravity");
    opts.AddText(
            "--format", [this](const std::string& name) { json_ = name == "json"; }, "text or json")
        .OneOf({"text", "json"});
    AddUnitsOption(opts, units_);
    opts.Add("STORY_FILE", storyFile_).Required();
  }

  int Run(std::ostream& out, std::ostream& err) override {
    CheckModesOption(modesOption_, options_);
    const Spectrum spectrum = ParseSpectrum(spectrumText_);
    CalculatedStory story = Story(storyFile_, err);
    ApplyHeightsOption(story, heights_);
    const Devices devices = DevicesFromProperties(story.properties);
    if (!devices.HasViscous() && !devices.HasYielding()) {
      throw Error(
          "The building has no dampers: the added damping ratio needs a viscous or a yielding damper in "
          "some story of the building file");
    }
    const std::vector<double> heights = story.properties.Heights("The added damping ratio");
    const ModalModel model = MakeModalModel(story.data, story.stories);
    AddedDampingOptions options;
    options.g = options_.g;
    const AddedDampingResult result = AnalyseAddedDamping(model, heights, devices, spectrum, options);
    // The response-spectrum analysis of the damped building at its total
    // damping, with its heights.
    options_.heights = heights;
    const ParticipationTable table = ComputeParticipation(result.model);
    const ResponseSpectrumResult response = AnalyseResponseSpectrum(result.model, table, result.spectrum, options_);
    std::string report;
    if (json_) {
      nlohmann::ordered_json json = AddedDampingJson(result);
      json["spectrum"] = SpectrumJson(result.spectrum, response);
      report = JsonReport(std::move(json));
    } else {
      report = AddedDampingText(spectrum, result, units_) + "\n" + SpectrumText(result.spectrum, response, units_);
    }
    WriteOutput(out, report);
    WriteSummary(err, story);
    return 0;
  }

 private:
  std::string spectrumText_;
  ResponseOptions options_;
  OptionHandle modesOption_;
  bool json_ = false;
  ReportUnits units_;
  std::string heights_;
  std::string storyFile_;
};

}  // namespace

std::unique_ptr<BatchCommand> MakeAddedDampingCommand() { return std::make_unique<AddedDampingCommand>(); }

}  // namespace kelvora
