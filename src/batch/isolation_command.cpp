// kelvora-batch --isolation RECORD|SUITE.suite [--dt DT] [--scale S] [--record-format …]
//               [--baseline ORDER] [--filter LOW:HIGH] [--scale-to SPECTRUM [--scale-range A:B]]
//               [--g G] [--damping Z] [--damping-modes i,j] [--substeps N]
//               [--collapse-drift R] [--free-vibration SECONDS]
//               [--design-spectrum gb50011:…] [--bearing-class general|s-a] [--isolation-dampers]
//               [--high-rise]
//               [--format text|json] [--units kN|N|none] STORY_FILE
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "batch/command.h"
#include "batch/nonlinear_options.h"
#include "batch/record_options.h"
#include "batch/report.h"
#include "batch/suite_run.h"
#include "platform/errors.h"
#include "response/control/isolation.h"
#include "response/modal_model.h"
#include "response/record_suite.h"
#include "response/spectrum.h"

namespace kelvora {

namespace {

// What the design spectrum gives; all empty without one.
struct Reduction {
  std::optional<double> alphaMax;
  std::optional<double> fromBeta;  // β·α_max/ψ
  std::optional<double> reduced;   // not below the floor of item 3
  std::optional<bool> vertical;
};

struct RecordReport {
  std::string name;
  double scale = 1.0;         // the factor on the file's accelerations
  std::optional<double> fit;  // the part of it from --scale-to
  IsolationResult result;
};

// GB 50011 leaves "high-rise" to the building standards; above 24 m every
// kind of building is one (JGJ 3-2010, 2.1.1), so a taller superstructure
// run without --high-rise gets a note.
constexpr double kHighRiseHeight = 24.0;

nlohmann::ordered_json RecordJson(const RecordReport& r) {
  nlohmann::ordered_json stories = nlohmann::ordered_json::array();
  for (const IsolationStory& s : r.result.stories) {
    stories.push_back({{"story", s.story},
                       {"shear_isolated", s.shearIsolated},
                       {"shear_fixed", s.shearFixed},
                       {"ratio", s.ratio},
                       {"moment_isolated", JsonOrNull(s.momentIsolated)},
                       {"moment_fixed", JsonOrNull(s.momentFixed)},
                       {"moment_ratio", JsonOrNull(s.momentRatio)}});
  }
  nlohmann::ordered_json json;
  json["record"] = r.name;
  json["scale"] = r.scale;
  json["scale_factor"] = JsonOrNull(r.fit);
  json["beta"] = r.result.beta;
  json["beta_shear"] = r.result.betaShear;
  json["beta_moment"] = JsonOrNull(r.result.betaMoment);
  json["isolator_peak_displacement"] = r.result.isolatorDisplacement;
  json["isolator_equivalent_stiffness"] = r.result.isolatorStiffness;
  json["isolator_equivalent_damping"] = r.result.isolatorDamping;
  json["stories"] = stories;
  return json;
}

std::string RecordText(const RecordReport& r, const ReportUnits& units) {
  std::string text = "Record " + r.name;
  if (r.fit) text += ", scale " + FullPrecision(r.scale);
  text += "\n";
  const bool moments = r.result.betaMoment.has_value();
  std::vector<std::string> headings = {"Story", "Shear isolated", "Shear fixed", "Ratio"};
  std::vector<std::string> unitRow = {"", units.Force(), units.Force(), ""};
  if (moments) {
    const std::string moment = Bracketed(MomentUnit(units.system));
    headings.insert(headings.end(), {"Moment isolated", "Moment fixed", "Moment ratio"});
    unitRow.insert(unitRow.end(), {moment, moment, ""});
  }
  TextTable table(headings, unitRow);
  for (const IsolationStory& s : r.result.stories) {
    std::vector<std::string> row = {std::to_string(s.story), Fixed(s.shearIsolated, 3), Fixed(s.shearFixed, 3),
                                    Fixed(s.ratio, 4)};
    if (moments)
      row.insert(row.end(), {Fixed(*s.momentIsolated, 3), Fixed(*s.momentFixed, 3), Fixed(*s.momentRatio, 4)});
    table.AddRow(row);
  }
  text += table.Text();
  const std::string stiffnessUnit = units.system == UnitSystem::None ? "F/L"
                                                                     : std::string(ForceUnit(units.system)) + "/" +
                                                                           std::string(LengthUnit(units.system));
  text += "beta " + Fixed(r.result.beta, 4);
  if (moments) {
    text += " (shear " + Fixed(r.result.betaShear, 4) + ", moment " + Fixed(*r.result.betaMoment, 4) +
            (r.result.highRise ? "; the larger, high-rise building)" : "; the shears', not --high-rise)");
  }
  text += "; isolators: peak displacement " + Fixed(r.result.isolatorDisplacement, 6) + " " +
          std::string(LengthUnit(units.system)) + ", equivalent stiffness " + Fixed(r.result.isolatorStiffness, 3) +
          " " + stiffnessUnit + ", equivalent damping " + Fixed(r.result.isolatorDamping, 4) + "\n\n";
  return text;
}

class IsolationCommand : public BatchCommand {
 public:
  std::string Selector() const override { return "--isolation"; }

  std::string Help() const override {
    return "Usage: kelvora-batch --isolation RECORD [--dt DT] [--scale S]\n"
           "                     [--record-format peer|one-column|two-column] [--g G]\n"
           "                     [--baseline ORDER] [--filter LOW:HIGH]\n"
           "                     [--scale-to SPECTRUM [--scale-range A:B]]\n"
           "                     [--damping Z] [--damping-modes i,j] [--substeps N]\n"
           "                     [--collapse-drift R] [--free-vibration SECONDS]\n"
           "                     [--design-spectrum gb50011:...] [--bearing-class general|s-a]\n"
           "                     [--isolation-dampers] [--high-rise] [--format text|json]\n"
           "                     [--units kN|N|none] STORY_FILE\n"
           "\n"
           "The horizontal reduction coefficient beta of a base-isolated building\n"
           "(GB 50011-2010, 12.2). Story 1 is the isolation layer: its floor the base\n"
           "slab, its spring the isolators, bilinear with the story table's stiffness\n"
           "and the yield shear and post-yield ratio of the building file's story 1\n"
           "(required). RECORD (or each record of a suite file, as for --nonlinear) is\n"
           "run through the isolated building and through the superstructure fixed at\n"
           "the isolation floor (stories 2..n on the ground), each with Rayleigh\n"
           "damping Z from its own modes, by the nonlinear time history with the same\n"
           "options. Per record: each superstructure story's peak shear in both, their\n"
           "ratio and beta, the largest ratio (12.2.5); the isolators' peak\n"
           "displacement D and their equivalent stiffness F(D)/D and damping\n"
           "2Qd(D-Dy)/(pi Keff D^2). A suite's beta takes per story the mean ratio of\n"
           "seven or more records, else the largest (5.1.2). With --design-spectrum\n"
           "(a gb50011 frequent-earthquake spectrum) the reduced alpha_max1 =\n"
           "beta alpha_max / psi (12.2.5-1), psi 0.80 for general rubber bearings,\n"
           "0.85 for --bearing-class s-a, 0.05 less with --isolation-dampers or when\n"
           "story 1 has a damper in the building file; alpha_max1 is not taken below\n"
           "0.04, intensity 6's alpha_max (12.2.5, item 3).\n"
           "\n"
           "With the heights of stories 2..n each superstructure story's peak\n"
           "overturning moment at its foot, sum over the stories j above of V_j h_j,\n"
           "in both and their ratio are reported too; --high-rise (a high-rise\n"
           "building, which 12.2.5 leaves to the building standards, e.g. taller\n"
           "than 24 m) takes beta as the larger of the largest shear ratio and the\n"
           "largest moment ratio, and needs the heights.\n"
           "\n"
           "A suite's records are scaled by --scale-to and --scale-range as for\n"
           "--nonlinear, at T1 of the isolated building (the isolators at their\n"
           "initial stiffness); both buildings run the same scaled records.\n" +
           RecordProcessingHelp();
  }

  void AddOptions(OptionSet& opts) override {
    opts.Add("--isolation", record_.file, "the ground-motion record or suite").Required();
    record_.AddOptions(opts);
    suite_.AddScalingOptions(opts);
    AddNonlinearHistoryOptions(opts, options_, dampingModes_);
    opts.Add("--design-spectrum", spectrumText_, "gb50011 spectrum of the frequent earthquake, for alpha_max");
    opts.Add("--bearing-class", bearingClass_, "general rubber bearings, or s-a: shear property deviation class S-A")
        .OneOf({"general", "s-a"});
    opts.AddFlag("--isolation-dampers", dampers_, "the isolation layer has dampers (psi 0.05 less)");
    opts.AddFlag("--high-rise", highRise_, "a high-rise building: beta takes the overturning moment ratios too");
    opts.AddText(
            "--format", [this](const std::string& name) { json_ = name == "json"; }, "text (aligned tables) or json")
        .OneOf({"text", "json"});
    AddUnitsOption(opts, units_);
    opts.Add("STORY_FILE", storyFile_).Required();
  }

  int Run(std::ostream& out, std::ostream& err) override {
    record_.Check();
    const bool isSuite = IsSuiteFileName(record_.file);
    suite_.Check(isSuite);
    std::optional<Spectrum> spectrum;
    if (!spectrumText_.empty()) {
      spectrum = ParseSpectrum(spectrumText_);
      if (spectrum->code != SpectrumCode::Gb50011) {
        throw UsageFault("--design-spectrum: alpha_max of GB 50011 12.2.5 needs a gb50011 spectrum");
      }
      if (spectrum->rare) {
        throw UsageFault(
            "--design-spectrum: alpha_max of GB 50011 12.2.5 is the frequent earthquake's, not level=rare");
      }
    }
    if (!dampingModes_.empty()) options_.dampingModes = ParseDampingModes(dampingModes_);
    const CalculatedStory story = Story(storyFile_, err);
    (void)KnownHeights(story, "The isolation analysis");
    const ModalModel model = MakeModalModel(story.data, story.stories);
    IsolatedBuilding building = MakeIsolatedBuilding(model, story.properties, options_.gravity);
    if (highRise_ && building.superstructureHeights.empty()) {
      throw UsageFault("--high-rise: the overturning moments need the heights of stories 2.." +
                       std::to_string(story.stories));
    }
    building.highRise = highRise_;
    const bool dampers = dampers_ || story.properties.viscousCoefficient.front().has_value() ||
                         story.properties.damperStiffness.front().has_value();

    std::vector<RecordReport> reports;
    std::optional<Suite> suite;
    if (isSuite) {
      suite = LoadSuite(record_, suite_, model);
      for (const SuiteRecord& r : suite->records) {
        reports.push_back(RunRecord(building, r.entry.path, r.motion));
        reports.back().scale = r.scale;
        reports.back().fit = r.fit;
      }
    } else {
      reports.push_back(RunRecord(building, record_.file, record_.Load(HeldRecord(record_.file))));
      reports.back().scale = record_.scale;
    }
    std::vector<IsolationResult> results;
    for (const RecordReport& r : reports) results.push_back(r.result);
    const SuiteBeta beta = CombineBeta(results);
    const double psi =
        AdjustmentCoefficient(bearingClass_ == "s-a" ? BearingClass::SA : BearingClass::General, dampers);
    Reduction reduction;
    if (spectrum) {
      reduction.alphaMax = spectrum->alphaMax;
      reduction.fromBeta = ReducedAlphaMax(beta.beta, spectrum->alphaMax, psi);
      reduction.reduced = std::max(*reduction.fromBeta, ReducedAlphaMaxFloor());
      reduction.vertical = VerticalActionRequired(spectrum->intensity, beta.beta);
    }

    if (json_) {
      nlohmann::ordered_json records = nlohmann::ordered_json::array();
      for (const RecordReport& r : reports) records.push_back(RecordJson(r));
      nlohmann::ordered_json json;
      json["records"] = records;
      json["scaling"] = suite ? SuiteScalingJson(*suite) : nlohmann::ordered_json();
      json["beta"] = beta.beta;
      json["beta_shear"] = beta.betaShear;
      json["beta_moment"] = JsonOrNull(beta.betaMoment);
      json["high_rise"] = highRise_;
      json["beta_rule"] = BetaRuleName(beta.rule);
      json["psi"] = psi;
      json["alpha_max"] = JsonOrNull(reduction.alphaMax);
      json["alpha_max_reduced"] = JsonOrNull(reduction.reduced);
      json["alpha_max_from_beta"] = JsonOrNull(reduction.fromBeta);
      json["vertical_action_required"] =
          reduction.vertical ? nlohmann::ordered_json(*reduction.vertical) : nlohmann::ordered_json();
      WriteOutput(out, JsonReport(std::move(json)));
    } else {
      WriteOutput(out, Text(suite, reports, beta, psi, reduction, building.superstructureHeights));
    }
    WriteSummary(err, story);
    return 0;
  }

 private:
  RecordReport RunRecord(const IsolatedBuilding& building, const std::string& name, const GroundMotion& motion) const {
    std::optional<IsolationResult> result;
    try {
      result = RunIsolation(building, motion, options_, hooks().progress);
    } catch (const IncompleteRun& error) {
      throw Error(name + ": " + error.what());
    }
    if (!result) throw Cancelled();
    RecordReport report;
    report.name = name;
    report.result = std::move(*result);
    return report;
  }

  std::string Text(const std::optional<Suite>& suite, const std::vector<RecordReport>& reports, const SuiteBeta& beta,
                   double psi, const Reduction& reduction, const std::vector<double>& heights) const {
    std::string text = "Base isolation (GB 50011-2010, 12.2): " + std::to_string(reports.size()) +
                       (reports.size() == 1 ? " record" : " records") + ", Rayleigh damping " +
                       Fixed(options_.damping, 3) + " of each building's own modes\n";
    text += units_.Note();
    if (suite) text += SuiteScalingText(*suite);
    text += "\n";
    for (const RecordReport& r : reports) text += RecordText(r, units_);
    const bool moments = beta.betaMoment.has_value();
    if (reports.size() > 1) {
      const std::string combined = beta.rule == BetaRule::Mean ? "Mean" : "Largest";
      std::vector<std::string> headings = {"Story", combined + " ratio"};
      if (moments) headings.push_back(combined + " moment ratio");
      TextTable table(headings, std::vector<std::string>(headings.size()));
      for (std::size_t i = 0; i < beta.ratio.size(); ++i) {
        std::vector<std::string> row = {std::to_string(reports.front().result.stories[i].story),
                                        Fixed(beta.ratio[i], 4)};
        if (moments) row.push_back(Fixed(beta.momentRatio[i], 4));
        table.AddRow(row);
      }
      text += table.Text() + "\n";
    }
    text += "beta " + Fixed(beta.beta, 4) + " (" + BetaRuleName(beta.rule) + " over " + std::to_string(reports.size()) +
            (reports.size() == 1 ? " record" : " records") + "), psi " + Fixed(psi, 2) + "\n";
    if (moments) {
      text += "beta of the shears " + Fixed(beta.betaShear, 4) + ", of the overturning moments " +
              Fixed(*beta.betaMoment, 4) +
              (highRise_ ? ": the larger (12.2.5, high-rise building)\n" : ": the shears' (not --high-rise)\n");
      double height = 0.0;
      for (const double h : heights) height += h;
      // Heights in metres only where the units name them.
      if (!highRise_ && units_.system != UnitSystem::None && height > kHighRiseHeight) {
        text += "The superstructure is " + Fixed(height, 2) +
                " m tall, above 24 m: a high-rise building takes the larger beta (--high-rise)\n";
      }
    }
    if (reduction.alphaMax) {
      text += "alpha_max " + Fixed(*reduction.alphaMax, 4) + ", beta alpha_max / psi " + Fixed(*reduction.fromBeta, 4) +
              ", reduced alpha_max1 " + Fixed(*reduction.reduced, 4);
      if (*reduction.reduced > *reduction.fromBeta) text += " (not below intensity 6's, 12.2.5, item 3)";
      text += "\n";
    }
    if (reduction.vertical && *reduction.vertical) {
      text += "The superstructure needs the vertical earthquake action (12.2.5, item 4)\n";
    }
    return text;
  }

  RecordArguments record_;
  NonlinearHistoryOptions options_;
  std::string dampingModes_;
  std::string spectrumText_;
  std::string bearingClass_ = "general";
  SuiteArguments suite_;
  bool dampers_ = false;
  bool highRise_ = false;
  bool json_ = false;
  ReportUnits units_;
  std::string storyFile_;
};

}  // namespace

std::unique_ptr<BatchCommand> MakeIsolationCommand() { return std::make_unique<IsolationCommand>(); }

}  // namespace kelvora
