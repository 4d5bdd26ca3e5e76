// kelvora-batch --elf SPECTRUM [--period T] [--checks] [check options]
//               [--heights H|LIST] [--g G] [--format text|csv|json]
//               [--units kN|N|none] STORY_FILE
#include <ostream>

#include "batch/checks_report.h"
#include "batch/command.h"
#include "batch/report.h"
#include "response/design_checks.h"
#include "response/equivalent_lateral_force.h"
#include "response/modal_model.h"
#include "response/spectrum.h"

namespace kelvora {

namespace {

// The clause of the method, as the text report names it.
const char* MethodClause(SpectrumCode code) {
  switch (code) {
    case SpectrumCode::Asce7:
      return "ASCE 7 12.8";
    case SpectrumCode::Ec8:
      return "EN 1998-1 4.3.3.2";
    default:
      return "GB 50011 5.2.1";
  }
}

nlohmann::ordered_json ElfJson(const ElfResult& r) {
  nlohmann::ordered_json stories = nlohmann::ordered_json::array();
  for (const ElfStory& s : r.stories) {
    stories.push_back({{"story", s.story},
                       {"height", s.height},
                       {"elevation", s.elevation},
                       {"force", s.force},
                       {"shear", s.shear},
                       {"overturning_moment", s.overturningMoment},
                       {"displacement", s.displacement},
                       {"drift", s.drift},
                       {"drift_ratio", s.driftRatio}});
  }
  nlohmann::ordered_json json;
  json["period"] = r.period;
  json["coefficient"] = r.coefficient;
  json["base_shear"] = r.baseShear;
  json["total_weight"] = r.totalWeight;
  json["stories"] = stories;
  return json;
}

std::string ElfText(const Spectrum& spectrum, const ElfResult& r, bool periodGiven, const ReportUnits& units) {
  const std::string force = std::string(ForceUnit(units.system));
  std::string text = std::string("Equivalent lateral force method, ") + MethodClause(r.code) + "\n";
  text += "Spectrum " + spectrum.text + "\n";
  text += "Period " + Fixed(r.period, 4) + " s (" + (periodGiven ? "given" : "the fundamental period") +
          "), total weight " + Fixed(r.totalWeight, 3) + " " + force + "\n";
  switch (r.code) {
    case SpectrumCode::Gb50011:
      text += "alpha1 " + Fixed(r.coefficient, 5) + ", F_Ek = alpha1 x 0.85 x total weight = " + Fixed(r.baseShear, 3) +
              " " + force + "\n";
      text += "delta_n " + Fixed(r.deltaN, 4) + ", top force " + Fixed(r.topForce, 3) + " " + force + "\n";
      break;
    case SpectrumCode::Asce7:
      text += "C_s " + Fixed(r.coefficient, 5) + ", V = C_s x W = " + Fixed(r.baseShear, 3) + " " + force + ", k " +
              Fixed(r.exponent, 3) + "\n";
      break;
    default:
      text += "S_d(T1) " + Fixed(r.coefficient, 5) + " g, lambda " + Fixed(r.lambda, 2) +
              ", F_b = S_d x m x lambda = " + Fixed(r.baseShear, 3) + " " + force + "\n";
      break;
  }
  if (r.displacementFactor != 1.0) text += "Displacements x " + FullPrecision(r.displacementFactor) + "\n";
  text += units.Note();
  text += "\n";
  TextTable stories(
      {"Story", "Height", "Elevation", "Force", "Shear", "Moment", "Displacement", "Drift", "Drift ratio"},
      {"", units.Length(), units.Length(), units.Force(), units.Force(), Bracketed(MomentUnit(units.system)),
       units.Length(), units.Length(), ""});
  for (const ElfStory& s : r.stories) {
    stories.AddRow({std::to_string(s.story), Fixed(s.height, 3), Fixed(s.elevation, 3), Fixed(s.force, 3),
                    Fixed(s.shear, 3), Fixed(s.overturningMoment, 3), Fixed(s.displacement, 6), Fixed(s.drift, 6),
                    Fixed(s.driftRatio, 6)});
  }
  text += stories.Text();
  text += "Moment: the overturning moment at the story's foot\n";
  return text;
}

std::string ElfCsv(const ElfResult& r, const ReportUnits& units) {
  const std::string_view force = ForceUnit(units.system);
  const std::string_view length = LengthUnit(units.system);
  std::string csv = units.Column("period", "s") + ",coefficient," + units.Column("base_shear", force) + ',' +
                    units.Column("total_weight", force) + '\n';
  csv += FullPrecision(r.period) + ',' + FullPrecision(r.coefficient) + ',' + FullPrecision(r.baseShear) + ',' +
         FullPrecision(r.totalWeight) + "\n\n";
  csv += "story," + units.Column("height", length) + ',' + units.Column("elevation", length) + ',' +
         units.Column("force", force) + ',' + units.Column("shear", force) + ',' +
         units.Column("overturning_moment", MomentUnit(units.system)) + ',' + units.Column("displacement", length) +
         ',' + units.Column("drift", length) + ",drift_ratio\n";
  for (const ElfStory& s : r.stories) {
    csv += std::to_string(s.story) + ',' + FullPrecision(s.height) + ',' + FullPrecision(s.elevation) + ',' +
           FullPrecision(s.force) + ',' + FullPrecision(s.shear) + ',' + FullPrecision(s.overturningMoment) + ',' +
           FullPrecision(s.displacement) + ',' + FullPrecision(s.drift) + ',' + FullPrecision(s.driftRatio) + '\n';
  }
  return csv;
}

class ElfCommand : public BatchCommand {
 public:
  std::string Selector() const override { return "--elf"; }

  std::string Help() const override {
    return "Usage: kelvora-batch --elf SPECTRUM [--period T] [--checks]\n"
           "                     [--structure frame|frame-wall|wall|steel]\n"
           "                     [--risk-category I|II|III|IV]\n"
           "                     [--nonstructural brittle|ductile|none] [--drift-limit X]\n"
           "                     [--heights H|h1,...,hn] [--g G] [--format text|csv|json]\n"
           "                     [--units kN|N|none] STORY_FILE\n"
           "\n"
           "The equivalent lateral force method of the spectrum's code (gb50011,\n"
           "asce7 or ec8; SPECTRUM as for --spectrum) on the fundamental period, or on\n"
           "T when --period gives it: the base shear, and per story the height, the\n"
           "elevation, the force, the shear, the overturning moment at the story's\n"
           "foot, the floor displacement, the drift and the drift ratio. asce7 takes R,\n"
           "I_e and C_d as 1 when the spectrum gives none, and s1=S1 in the spectrum\n"
           "text for the lower bound on C_s where S1 >= 0.6. The report needs every\n"
           "story's height: from a building file or --heights (one height for every\n"
           "story, or one per story, story 1 first; it overrides the file's).\n"
           "--checks adds the code's checks: drift limit, soft story, weak story (with\n"
           "yield shears), mass irregularity and stability, each with its value, its\n"
           "limit and its clause. The drift limit follows --structure (GB 50011,\n"
           "frame by default), --risk-category (ASCE 7, II by default), --nonstructural\n"
           "(EN 1998-1, brittle by default) or --drift-limit.\n";
  }

  void AddOptions(OptionSet& opts) override {
    opts.Add("--elf", spectrumText_, "the design spectrum").Required();
    periodOption_ = opts.Add("--period", period_, "the period in place of the fundamental period").Positive();
    AddCheckOptions(opts, checkOptions_, checks_);
    AddHeightsOption(opts, heights_);
    opts.Add("--g", options_.g, "the acceleration of gravity");
    AddFormatOption(opts, format_);
    AddUnitsOption(opts, units_);
    opts.Add("STORY_FILE", storyFile_).Required();
  }

  int Run(std::ostream& out, std::ostream& err) override {
    const Spectrum spectrum = ParseSpectrum(spectrumText_);
    CalculatedStory story = Story(storyFile_, err);
    ApplyHeightsOption(story, heights_);
    const ModalModel model = MakeModalModel(story.data, story.stories);
    if (periodOption_.Count() != 0) options_.period = period_;
    const ElfResult result = AnalyseEquivalentLateralForce(
        model, story.properties.Heights("The equivalent lateral force method"), spectrum, options_);
    std::vector<CheckItem> checks;
    if (checks_) {
      checkOptions_.g = options_.g;
      checks = RunDesignChecks(model, story.properties, spectrum, ResponseOf(result), checkOptions_);
    }
    std::string report;
    switch (format_) {
      case ReportFormat::Text:
        report = ElfText(spectrum, result, options_.period.has_value(), units_);
        if (checks_) report += "\n" + ChecksText(checks);
        break;
      case ReportFormat::Csv:
        report = ElfCsv(result, units_);
        if (checks_) report += "\n" + ChecksCsv(checks);
        break;
      case ReportFormat::Json: {
        nlohmann::ordered_json json = ElfJson(result);
        if (checks_) json["checks"] = ChecksJson(checks);
        report = JsonReport(std::move(json));
        break;
      }
    }
    WriteOutput(out, report);
    WriteSummary(err, story);
    return 0;
  }

 private:
  std::string spectrumText_;
  double period_ = 0.0;
  OptionHandle periodOption_;
  ElfOptions options_;
  CheckOptions checkOptions_;
  bool checks_ = false;
  std::string heights_;
  ReportFormat format_ = ReportFormat::Text;
  ReportUnits units_;
  std::string storyFile_;
};

}  // namespace

std::unique_ptr<BatchCommand> MakeElfCommand() { return std::make_unique<ElfCommand>(); }

}  // namespace kelvora
