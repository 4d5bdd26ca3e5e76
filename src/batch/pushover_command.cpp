// kelvora-batch --pushover uniform|triangular|mode1 (--target-drift R | --target D)
//               [--steps N] [--p-delta] [--hysteresis bilinear|clough]
//               [--yield-shear V|LIST] [--post-yield-ratio A|LIST]
//               [--heights H|LIST] [--g G] [--format text|csv|json]
//               [--units kN|N|none] STORY_FILE
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "batch/command.h"
#include "batch/nonlinear_options.h"
#include "batch/report.h"
#include "platform/errors.h"
#include "response/modal_model.h"
#include "response/nonlinear/nonlinear_building.h"
#include "response/nonlinear/pushover.h"

namespace kelvora {

namespace {

nlohmann::ordered_json PushoverJson(const PushoverResult& r) {
  nlohmann::ordered_json points = nlohmann::ordered_json::array();
  for (const PushoverPoint& p : r.points) {
    points.push_back({{"step", p.step}, {"roof_displacement", p.roofDisplacement}, {"base_shear", p.baseShear}});
  }
  nlohmann::ordered_json stories = nlohmann::ordered_json::array();
  for (const PushoverStory& s : r.stories) {
    stories.push_back({{"story", s.story},
                       {"drift", s.drift},
                       {"drift_ratio", JsonOrNull(s.driftRatio)},
                       {"shear", s.shear},
                       {"ductility", JsonOrNull(s.ductility)}});
  }
  nlohmann::ordered_json json;
  json["points"] = points;
  if (r.firstYield) {
    json["first_yield"] = {{"story", r.firstYield->story},
                           {"roof_displacement", r.firstYield->roofDisplacement},
                           {"base_shear", r.firstYield->baseShear}};
  } else {
    json["first_yield"] = nullptr;
  }
  json["stories"] = stories;
  return json;
}

std::string OptionalFixed(const std::optional<double>& value, int decimals) {
  return value ? Fixed(*value, decimals) : "-";
}

std::string PushoverText(const std::string& pattern, const PushoverResult& r, const ReportUnits& units) {
  const std::string force = std::string(ForceUnit(units.system));
  const std::string length = std::string(LengthUnit(units.system));
  std::string text = "Pushover, " + pattern + " load pattern, to a roof displacement of " + Fixed(r.target, 6) + " " +
                     length + " in " + std::to_string(r.points.size() - 1) + " steps\n";
  text += units.Note();
  if (r.firstYield) {
    text += "First yield: story " + std::to_string(r.firstYield->story) + " at a roof displacement of " +
            Fixed(r.firstYield->roofDisplacement, 6) + " " + length + ", base shear " +
            Fixed(r.firstYield->baseShear, 3) + " " + force + "\n";
  } else {
    text += "No story yields\n";
  }
  text += "\n";
  TextTable stories({"Story", "Drift", "Drift ratio", "Shear", "Ductility"},
                    {"", units.Length(), "", units.Force(), ""});
  for (const PushoverStory& s : r.stories) {
    stories.AddRow({std::to_string(s.story), Fixed(s.drift, 6),
                    s.driftRatio ? DriftRatioText(*s.driftRatio) : std::string("-"), Fixed(s.shear, 3),
                    OptionalFixed(s.ductility, 3)});
  }
  text += "At the last point\n" + stories.Text() + "\n";
  TextTable points({"Step", "Roof displacement", "Base shear"}, {"", units.Length(), units.Force()});
  for (const PushoverPoint& p : r.points) {
    points.AddRow({std::to_string(p.step), Fixed(p.roofDisplacement, 6), Fixed(p.baseShear, 3)});
  }
  text += "Capacity curve\n" + points.Text();
  return text;
}

std::string PushoverCsv(const PushoverResult& r, const ReportUnits& units) {
  const std::string_view force = ForceUnit(units.system);
  const std::string_view length = LengthUnit(units.system);
  std::string csv =
      "step," + units.Column("roof_displacement", length) + ',' + units.Column("base_shear", force) + '\n';
  for (const PushoverPoint& p : r.points) {
    csv += std::to_string(p.step) + ',' + FullPrecision(p.roofDisplacement) + ',' + FullPrecision(p.baseShear) + '\n';
  }
  csv += "\nfirst_yield_story," + units.Column("roof_displacement", length) + ',' + units.Column("base_shear", force) +
         '\n';
  if (r.firstYield) {
    csv += std::to_string(r.firstYield->story) + ',' + FullPrecision(r.firstYield->roofDisplacement) + ',' +
           FullPrecision(r.firstYield->baseShear) + '\n';
  } else {
    csv += ",,\n";
  }
  csv += "\nstory," + units.Column("drift", length) + ",drift_ratio," + units.Column("shear", force) + ",ductility\n";
  for (const PushoverStory& s : r.stories) {
    csv += std::to_string(s.story) + ',' + FullPrecision(s.drift) + ',' +
           (s.driftRatio ? FullPrecision(*s.driftRatio) : std::string()) + ',' + FullPrecision(s.shear) + ',' +
           (s.ductility ? FullPrecision(*s.ductility) : std::string()) + '\n';
  }
  return csv;
}

class PushoverCommand : public BatchCommand {
 public:
  std::string Selector() const override { return "--pushover"; }

  std::string Help() const override {
    return "Usage: kelvora-batch --pushover uniform|triangular|mode1\n"
           "                     (--target-drift R | --target D) [--steps N] [--p-delta]\n"
           "                     [--hysteresis bilinear|clough] [--yield-shear V|v1,...,vn]\n"
           "                     [--post-yield-ratio A|a1,...,an] [--heights H|h1,...,hn]\n"
           "                     [--g G] [--tmd ...] [--format text|csv|json]\n"
           "                     [--units kN|N|none] STORY_FILE\n"
           "\n"
           "Pushes the building with lateral forces in proportion to the floor masses\n"
           "(uniform), to mass times elevation (triangular, needs heights) or to mass\n"
           "times the first mode (mode1), the roof displacement raised in N equal steps\n"
           "(200 by default) up to D, or to R times the total height (needs heights).\n"
           "Each story is a spring with the story's stiffness and, where a yield shear\n"
           "is given (building file or --yield-shear, one for all stories or one per\n"
           "story), the post-yield ratio (0 by default) and hysteresis (bilinear by\n"
           "default); --p-delta adds the gravity load's geometric stiffness -P/h (needs\n"
           "heights, g from --g). Reports the capacity curve (roof displacement, base\n"
           "shear = the sum of the lateral forces), the first yield and each story's\n"
           "drift, drift ratio, shear and ductility at the last point. Past a peak the\n"
           "curve goes on descending and unloading stories follow their hysteresis.\n"
           "The building file's yielding dampers push back beside their stories'\n"
           "springs; viscous dampers and a tuned mass (--tmd, checked as by\n"
           "--nonlinear) give no static force and have no part in it.\n";
  }

  void AddOptions(OptionSet& opts) override {
    opts.Add("--pushover", pattern_, "the lateral load pattern").Required().OneOf({"uniform", "triangular", "mode1"});
    targetDriftOption_ = opts.Add("--target-drift", targetDrift_, "the roof drift ratio aimed at").Positive();
    targetOption_ = opts.Add("--target", target_, "the roof displacement aimed at").Positive();
    opts.Add("--steps", steps_, "the number of equal roof displacement steps").Positive();
    AddNonlinearOptions(opts, nonlinear_);
    AddHeightsOption(opts, heights_);
    opts.Add("--g", g_, "the acceleration of gravity");
    AddFormatOption(opts, format_);
    AddUnitsOption(opts, units_);
    opts.Add("STORY_FILE", storyFile_).Required();
  }

  int Run(std::ostream& out, std::ostream& err) override {
    if ((targetOption_.Count() == 0) == (targetDriftOption_.Count() == 0)) {
      throw UsageFault("--pushover needs exactly one of --target-drift and --target");
    }
    CalculatedStory story = Story(storyFile_, err);
    ApplyHeightsOption(story, heights_);
    ApplyNonlinearOptions(story, nonlinear_);
    const ModalModel model = MakeModalModel(story.data, story.stories);
    const NonlinearBuilding building =
        MakeNonlinearBuilding(model, story.properties, nonlinear_.hysteresis, nonlinear_.pDelta, g_);
    // A tuned mass gives no static force: --tmd is checked, as by every
    // nonlinear command, and has no part in the pushover.
    (void)ParseTmdOption(nonlinear_.tmd, model);
    PushoverOptions options;
    options.pattern = pattern_ == "triangular" ? LoadPattern::Triangular
                      : pattern_ == "mode1"    ? LoadPattern::Mode1
                                               : LoadPattern::Uniform;
    if (targetOption_.Count() != 0) options.target = target_;
    if (targetDriftOption_.Count() != 0) options.targetDrift = targetDrift_;
    options.steps = steps_;
    const std::optional<PushoverResult> pushed = RunPushover(model, building, options, hooks().progress);
    if (!pushed) throw Cancelled();
    const PushoverResult& result = *pushed;
    std::string report;
    switch (format_) {
      case ReportFormat::Text:
        report = PushoverText(pattern_, result, units_);
        break;
      case ReportFormat::Csv:
        report = PushoverCsv(result, units_);
        break;
      case ReportFormat::Json:
        report = JsonReport(PushoverJson(result));
        break;
    }
    WriteOutput(out, report);
    if (!result.complete) {
      err << "The pushover found no equilibrium on its path in the step after a roof displacement of "
          << FullPrecision(result.points.back().roofDisplacement) << "; the curve ends there\n";
    }
    WriteSummary(err, story);
    return 0;
  }

 private:
  std::string pattern_;
  double target_ = 0.0;
  double targetDrift_ = 0.0;
  OptionHandle targetOption_;
  OptionHandle targetDriftOption_;
  int steps_ = 200;
  NonlinearOptions nonlinear_;
  std::string heights_;
  double g_ = 9.80665;
  ReportFormat format_ = ReportFormat::Text;
  ReportUnits units_;
  std::string storyFile_;
};

}  // namespace

std::unique_ptr<BatchCommand> MakePushoverCommand() { return std::make_unique<PushoverCommand>(); }

}  // namespace kelvora
