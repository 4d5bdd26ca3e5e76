// kelvora-batch --spectrum SPECTRUM [--combine srss|cqc] [--modes N] [--g G]
//               [--format text|csv|json] [--units kN|N|none] STORY_FILE
#include <cmath>
#include <ostream>

#include "batch/checks_report.h"
#include "batch/command.h"
#include "batch/report.h"
#include "platform/errors.h"
#include "response/design_checks.h"
#include "response/modal_model.h"
#include "response/participation.h"
#include "response/response_spectrum.h"
#include "response/spectrum.h"

namespace kelvora {

namespace {

const char* CombinationName(Combination combination) { return combination == Combination::Cqc ? "cqc" : "srss"; }

std::string NumberList(const std::vector<int>& numbers) {
  std::string text;
  for (int number : numbers) text += (text.empty() ? "" : ", ") + std::to_string(number);
  return text;
}

nlohmann::ordered_json SpectrumJson(const Spectrum& spectrum, const ResponseSpectrumResult& r) {
  nlohmann::ordered_json modes = nlohmann::ordered_json::array();
  for (const ModeResponse& m : r.modes) {
    modes.push_back({{"mode", m.mode},
                     {"period", m.period},
                     {"sa", m.sa},
                     {"acceleration", m.acceleration},
                     {"base_shear", m.baseShear},
                     {"beyond_curve", m.beyondCurve}});
  }
  nlohmann::ordered_json stories = nlohmann::ordered_json::array();
  for (const StoryResponse& s : r.stories) {
    stories.push_back({{"story", s.story},
                       {"displacement", s.displacement},
                       {"drift", s.drift},
                       {"shear", s.shear},
                       {"force", s.force},
                       {"weight_above", s.weightAbove},
                       {"shear_ratio", s.shearRatio},
                       {"drift_ratio", JsonOrNull(s.driftRatio)},
                       {"overturning_moment", JsonOrNull(s.overturningMoment)}});
  }
  nlohmann::ordered_json json;
  json["text"] = spectrum.text;
  json["combination"] = CombinationName(r.combination);
  json["modes_used"] = r.modesUsed;
  json["g"] = r.g;
  json["damping"] = r.damping;
  json["force_factor"] = r.forceFactor;
  json["displacement_factor"] = r.displacementFactor;
  json["curve_end"] = std::isfinite(spectrum.CurveEnd()) ? nlohmann::ordered_json(spectrum.CurveEnd()) : nullptr;
  json["base_shear"] = r.baseShear;
  json["modes"] = modes;
  json["stories"] = stories;
  json["modes_beyond_curve"] = r.modesBeyondCurve;
  if (r.minimumShear) {
    json["minimum_shear"] = {{"lambda", r.minimumShear->lambda}, {"stories_short", r.minimumShear->storiesShort}};
  } else {
    json["minimum_shear"] = nullptr;
  }
  return json;
}

std::string SpectrumText(const Spectrum& spectrum, const ResponseSpectrumResult& r, const ReportUnits& units) {
  std::string text = "Response spectrum " + spectrum.text + "\n" +
                     (r.combination == Combination::Cqc ? "CQC" : "SRSS") + " of modes 1 to " +
                     std::to_string(r.modesUsed) + ", damping " + Fixed(r.damping, 3) + ", g = " + FullPrecision(r.g);
  if (r.forceFactor != 1.0) text += ", forces x " + FullPrecision(r.forceFactor);
  if (r.displacementFactor != 1.0) text += ", displacements x " + FullPrecision(r.displacementFactor);
  text += "\n";
  text += units.Note();
  text += "\n";

  TextTable modes({"Mode", "Period", "Sa", "Base shear", ""}, {"", "[s]", "[g]", units.Force(), ""});
  for (const ModeResponse& m : r.modes) {
    modes.AddRow(
        {std::to_string(m.mode), Fixed(m.period, 4), Fixed(m.sa, 5), Fixed(m.baseShear, 3), m.beyondCurve ? "*" : ""});
  }
  text += modes.Text();
  if (!r.modesBeyondCurve.empty()) {
    text += "* beyond the curve's end at " + FullPrecision(spectrum.CurveEnd()) + " s" +
            (spectrum.code == SpectrumCode::Gb50011 ? ", the 6 s value held" : ", the last branch continued") +
            ": modes " + NumberList(r.modesBeyondCurve) + "\n";
  }
  text += "\n";

  const bool withHeights = r.stories.front().overturningMoment.has_value();
  std::vector<std::string> names = {"Story", "Displacement", "Drift", "Shear", "Shear/weight"};
  std::vector<std::string> unitRow = {"", units.Length(), units.Length(), units.Force(), ""};
  if (withHeights) {
    names.insert(names.end(), {"Drift ratio", "Overturning moment"});
    unitRow.insert(unitRow.end(), {"", Bracketed(MomentUnit(units.system))});
  }
  TextTable stories(names, unitRow);
  for (const StoryResponse& s : r.stories) {
    std::vector<std::string> row = {std::to_string(s.story), Fixed(s.displacement, 6), Fixed(s.drift, 6),
                                    Fixed(s.shear, 3), Fixed(s.shearRatio, 4)};
    if (withHeights) row.insert(row.end(), {DriftRatioText(*s.driftRatio), Fixed(*s.overturningMoment, 3)});
    stories.AddRow(row);
  }
  text += stories.Text() + "\n";
  text += "Base shear " + Fixed(r.baseShear, 3) + " " + std::string(ForceUnit(units.system)) + "\n";
  if (r.minimumShear) {
    text +=
        "GB 50011 5.2.5 minimum shear-to-weight ratio " + Fixed(r.minimumShear->lambda, 4) + ": " +
        (r.minimumShear->storiesShort.empty() ? "every story reaches it"
                                              : "stories " + NumberList(r.minimumShear->storiesShort) + " fall short") +
        "\n";
  }
  return text;
}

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
    opts.AddText(
            "--combine",
            [this](const std::string& name) {
              options_.combination = name == "srss" ? Combination::Srss : Combination::Cqc;
            },
            "srss or cqc")
        .OneOf({"srss", "cqc"});
    opts.Add("--modes", options_.modes, "combine the first N modes");
    opts.Add("--g", options_.g, "the acceleration of gravity");
    AddFormatOption(opts, format_);
    AddUnitsOption(opts, units_);
    AddHeightsOption(opts, heights_);
    opts.Add("STORY_FILE", storyFile_).Required();
    modesOption_ = opts.Get("--modes");
    // The design checks on the combined response.
    AddCheckOptions(opts, checkOptions_, checks_);
  }

  int Run(std::ostream& out, std::ostream& err) override {
    // A given N of 0 is a number of modes like any other, not "all".
    if (modesOption_.Count() != 0 && options_.modes == 0) {
      throw Error("The number of modes 0 is outside 1 to the story count");
    }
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
