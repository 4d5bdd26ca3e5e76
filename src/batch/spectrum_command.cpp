// kelvora-batch --spectrum SPECTRUM [--combine srss|cqc] [--modes N] [--g G]
//               [--format text|csv|json] [--units kN|N|none] STORY_FILE
#include <cmath>
#include <ostream>

#include "batch/checks_report.h"
#include "batch/command.h"
#include "batch/report.h"
#include "batch/spectrum_report.h"
#include "platform/errors.h"
#include "response/design_checks.h"
#include "response/modal_model.h"
#include "response/participation.h"
#include "response/response_spectrum.h"
#include "response/spectrum.h"

namespace kelvora {

namespace {

std::string SpectrumCsv(const ParticipationTable& table, const ResponseSpectrumResult& r, const ReportUnits& units) {
  const std::string_view force = ForceUnit(units.system);
  const std::string_view length = LengthUnit(units.system);
  const std::string acceleration = std::string(length) + "/s^2";
  std::string csv = "mode," + units.Column("period", "s") + ',' + units.Column("frequency", "Hz") +
                    ",participation_factor," + units.Column("effective_mass", MassUnit(units.system)) +
                    ",mass_ratio,cumulative_ratio," + units.Column("sa", "g") + ',' +
                    units.Column("acceleration", acceleration) + ',' + units.Column("base_shear", force) +
                    ",beyond_curve\n";
  for (const ModeResponse& m : r.modes) {
    const ModeParticipation& p = table.modes[static_cast<std::size_t>(m.mode - 1)];
    csv += std::to_string(m.mode) + ',' + FullPrecision(p.period) + ',' + FullPrecision(p.frequency) + ',' +
           FullPrecision(p.factor) + ',' + FullPrecision(p.effectiveMass) + ',' + FullPrecision(p.massRatio) + ',' +
           FullPrecision(p.cumulativeRatio) + ',' + FullPrecision(m.sa) + ',' + FullPrecision(m.acceleration) + ',' +
           FullPrecision(m.baseShear) + ',' + (m.beyondCurve ? "1" : "0") + '\n';
  }
  const bool withHeights = r.stories.front().overturningMoment.has_value();
  csv += "\nstory," + units.Column("displacement", length) + ',' + units.Column("drift", length) + ',' +
         units.Column("shear", force) + ',' + units.Column("force", force) + ',' + units.Column("weight_above", force) +
         ",shear_ratio";
  if (withHeights) csv += ",drift_ratio," + units.Column("overturning_moment", MomentUnit(units.system));
  csv += '\n';
  for (const StoryResponse& s : r.stories) {
    csv += std::to_string(s.story) + ',' + FullPrecision(s.displacement) + ',' + FullPrecision(s.drift) + ',' +
           FullPrecision(s.shear) + ',' + FullPrecision(s.force) + ',' + FullPrecision(s.weightAbove) + ',' +
           FullPrecision(s.shearRatio);
    if (withHeights) csv += ',' + FullPrecision(*s.driftRatio) + ',' + FullPrecision(*s.overturningMoment);
    csv += '\n';
  }
  return csv;
}

class SpectrumCommand : public BatchCommand {
 public:
  std::string Selector() const override { return "--spectrum"; }

  std::string Help() const override {
    return "Usage: kelvora-batch --spectrum SPECTRUM [--combine srss|cqc] [--modes N]\n"
           "                     [--g G] [--format text|csv|json] [--units kN|N|none]\n"
           "                     [--heights H|h1,...,hn] STORY_FILE\n"
           "\n"
           "Adds to the participation report the modal response-spectrum analysis for\n"
           "the design spectrum SPECTRUM: per mode Sa and the base shear, per story the\n"
           "displacement, the drift and the shear, combined over modes 1 to N (all by\n"
           "default) by CQC (the default) or SRSS. SPECTRUM is one of\n"
           "  gb50011:intensity=6|7|7.5|8|8.5|9,site=I0|I1|II|III|IV,group=1|2|3\n"
           "          [,level=frequent|rare][,damping=0.05]\n"
           "  gb50011:alpha_max=A,tg=T[,damping=0.05]\n"
           "  asce7:sds=S,sd1=S,tl=T[,r=R,ie=I,cd=C]\n"
           "  ec8:ag=A,ground=A|B|C|D|E[,type=1|2][,q=Q][,damping=0.05]\n"
           "  table:FILE            (lines \"T Sa\", seconds and g)\n"
           "Damping is a ratio of critical damping for every code (0.05 for 5 %).\n"
           "G is the acceleration of gravity in the data's units (9.80665: masses in t\n"
           "and stiffnesses in kN/m give forces in kN and lengths in m). --units names\n"
           "the units in the report: kN (the default), N (kg, N/m) or none. With story\n"
           "heights (a building file's, or --heights: one for every story or one per\n"
           "story, story 1 first) each story also gets its drift ratio and the\n"
           "overturning moment at its foot.\n"
           "--checks, with the options of the limits and the heights as for --elf,\n"
           "adds the design checks of the combined response, minimum shear included.\n";
  }

  void AddOptions(OptionSet& opts) override {
    opts.Add("--spectrum", spectrumText_, "the design spectrum").Required();
    modesOption_ = AddResponseOptions(opts, options_);
    opts.Add("--g", options_.g, "the acceleration of gravity");
    AddFormatOption(opts, format_);
    AddUnitsOption(opts, units_);
    AddHeightsOption(opts, heights_);
    opts.Add("STORY_FILE", storyFile_).Required();
    // The design checks on the combined response.
    AddCheckOptions(opts, checkOptions_, checks_);
  }

  int Run(std::ostream& out, std::ostream& err) override {
    CheckModesOption(modesOption_, options_);
    const Spectrum spectrum = ParseSpectrum(spectrumText_);
    CalculatedStory story = Story(storyFile_, err);
    ApplyHeightsOption(story, heights_);
    options_.heights = KnownHeights(story, "The response spectrum report");
    const ModalModel model = MakeModalModel(story.data, story.stories);
    const ParticipationTable table = ComputeParticipation(model);
    const ResponseSpectrumResult result = AnalyseResponseSpectrum(model, table, spectrum, options_);
    // The design checks: a list "checks" in the JSON beside the
    // minimum_shear object, a table after the text, a section after the CSV.
    std::vector<CheckItem> checks;
    if (checks_) {
      checkOptions_.g = options_.g;
      checks = RunDesignChecks(model, story.properties, spectrum, ResponseOf(result), checkOptions_);
    }
    std::string report;
    switch (format_) {
      case ReportFormat::Text:
        report = ParticipationText(table, units_) + "\n" + SpectrumText(spectrum, result, units_);
        if (checks_) report += "\n" + ChecksText(checks);
        break;
      case ReportFormat::Csv:
        report = SpectrumCsv(table, result, units_);
        if (checks_) report += "\n" + ChecksCsv(checks);
        break;
      case ReportFormat::Json: {
        nlohmann::ordered_json json = ParticipationJson(table, units_);
        json["spectrum"] = SpectrumJson(spectrum, result);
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
  ResponseOptions options_;
  ReportFormat format_ = ReportFormat::Text;
  ReportUnits units_;
  std::string storyFile_;
  std::string heights_;
  OptionHandle modesOption_;
  CheckOptions checkOptions_;
  bool checks_ = false;
};

}  // namespace

std::unique_ptr<BatchCommand> MakeSpectrumCommand() { return std::make_unique<SpectrumCommand>(); }

}  // namespace kelvora
