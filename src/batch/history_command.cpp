// kelvora-batch --history RECORD [--dt DT] [--scale S] [--damping Z] [--modes N]
//               [--g G] [--record-format peer|one-column|two-column]
//               [--baseline ORDER] [--filter LOW:HIGH]
//               [--format text|csv|json] [--units kN|N|none] [--series FILE.csv]
//               STORY_FILE
// kelvora-batch --history SUITE.suite [the options above but --series]
//               [--scale-to SPECTRUM [--scale-range A:B]]
//               [--reference-spectrum SPECTRUM [--combine srss|cqc]] STORY_FILE
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "batch/command.h"
#include "batch/record_options.h"
#include "batch/report.h"
#include "batch/suite_check.h"
#include "batch/suite_run.h"
#include "platform/errors.h"
#include "response/ground_motion.h"
#include "response/modal_model.h"
#include "response/record_suite.h"
#include "response/spectrum.h"
#include "response/time_history.h"

namespace kelvora {

namespace {

// Writes the series as the analysis produces it.
class SeriesFile : public HistorySink {
 public:
  SeriesFile(std::string path, const ReportUnits& units) : file_(std::move(path)), units_(units) {}

  void Begin(const HistoryLayout& layout) override {
    const std::string_view length = LengthUnit(units_.system);
    line_ = units_.Column("time", "s") + ',' + units_.Column("ground_acceleration", "g");
    for (int i = 1; i <= layout.stories; ++i) line_ += ',' + units_.Column("floor_" + std::to_string(i), length);
    line_ += ',' + units_.Column("base_shear", ForceUnit(units_.system)) + '\n';
    file_.Put(line_);
  }

  void Step(const HistoryStep& step) override {
    line_ = FullPrecision(step.time);
    line_ += ',' + FullPrecision(step.groundAcceleration);
    for (double u : step.displacement) line_ += ',' + FullPrecision(u);
    line_ += ',' + FullPrecision(step.shear.front());
    line_ += '\n';
    file_.Put(line_);
  }

  void Finish() { file_.Finish(); }

 private:
  SeriesCsvFile file_;
  ReportUnits units_;
  std::string line_;
};

// The peaks that the suite's report sums up over its records.
std::vector<SuiteColumn> HistoryColumns(const ReportUnits& units) {
  return {{"peak_displacement", "Displacement", units.Length(), 6},
          {"peak_drift", "Drift", units.Length(), 6},
          {"peak_shear", "Shear", units.Force(), 3},
          {"peak_drift_ratio", "Drift ratio", "", 0},
          {"peak_overturning_moment", "Overturning moment", Bracketed(MomentUnit(units.system)), 3}};
}

std::string HistoryText(const std::string& recordFile, const GroundMotion& record, const HistoryResult& r, int stories,
                        double g, double scale, const std::string& processing, const ReportUnits& units) {
  std::string text = "Time history " + recordFile + ": " + std::to_string(r.steps) + " steps of " +
                     FullPrecision(r.dt) + " s, " + FullPrecision(r.duration) + " s";
  if (scale != 1.0) text += ", accelerations x " + FullPrecision(scale);
  text += "\n";
  if (!record.title.empty()) text += record.title + "\n";
  text += processing;
  text += "Modes 1 to " + std::to_string(r.modes) + " of " + std::to_string(stories) + ", damping " +
          Fixed(r.damping, 3) + ", g = " + FullPrecision(g) + "\n";
  text += units.Note();
  text += "\n";
  const bool withHeights = r.stories.front().overturningMoment.has_value();
  std::vector<std::string> names = {"Story", "Displacement", "at", "Drift", "at", "Shear", "at"};
  std::vector<std::string> unitRow = {"", units.Length(), "[s]", units.Length(), "[s]", units.Force(), "[s]"};
  if (withHeights) {
    names.insert(names.end(), {"Drift ratio", "Overturning moment", "at"});
    unitRow.insert(unitRow.end(), {"", Bracketed(MomentUnit(units.system)), "[s]"});
  }
  TextTable table(names, unitRow);
  for (const StoryPeaks& s : r.stories) {
    std::vector<std::string> row = {std::to_string(s.story), Fixed(s.displacement, 6), Fixed(s.displacementTime, 3),
                                    Fixed(s.drift, 6),       Fixed(s.driftTime, 3),    Fixed(s.shear, 3),
                                    Fixed(s.shearTime, 3)};
    if (withHeights) {
      row.insert(row.end(),
                 {DriftRatioText(*s.driftRatio), Fixed(*s.overturningMoment, 3), Fixed(*s.overturningMomentTime, 3)});
    }
    table.AddRow(row);
  }
  text += table.Text() + "\n";
  text += "Peak base shear " + Fixed(r.peakBaseShear, 3) + " " + std::string(ForceUnit(units.system)) + " at " +
          Fixed(r.peakBaseShearTime, 3) + " s\n";
  return text;
}

std::string HistoryCsv(const HistoryResult& r, const ReportUnits& units) {
  const std::string_view length = LengthUnit(units.system);
  std::string csv = "story," + units.Column("peak_displacement", length) + ',' +
                    units.Column("peak_displacement_time", "s") + ',' + units.Column("peak_drift", length) + ',' +
                    units.Column("peak_drift_time", "s") + ',' + units.Column("peak_shear", ForceUnit(units.system)) +
                    ',' + units.Column("peak_shear_time", "s");
  const bool withHeights = r.stories.front().overturningMoment.has_value();
  if (withHeights) {
    csv += ",peak_drift_ratio," + units.Column("peak_overturning_moment", MomentUnit(units.system)) + ',' +
           units.Column("peak_overturning_moment_time", "s");
  }
  csv += '\n';
  for (const StoryPeaks& s : r.stories) {
    csv += std::to_string(s.story) + ',' + FullPrecision(s.displacement) + ',' + FullPrecision(s.displacementTime) +
           ',' + FullPrecision(s.drift) + ',' + FullPrecision(s.driftTime) + ',' + FullPrecision(s.shear) + ',' +
           FullPrecision(s.shearTime);
    if (withHeights) {
      csv += ',' + FullPrecision(*s.driftRatio) + ',' + FullPrecision(*s.overturningMoment) + ',' +
             FullPrecision(*s.overturningMomentTime);
    }
    csv += '\n';
  }
  return csv;
}

nlohmann::ordered_json HistoryJson(const HistoryResult& r, const ReportUnits& units) {
  nlohmann::ordered_json stories = nlohmann::ordered_json::array();
  for (const StoryPeaks& s : r.stories) {
    stories.push_back({{"story", s.story},
                       {"peak_displacement", s.displacement},
                       {"peak_displacement_time", s.displacementTime},
                       {"peak_drift", s.drift},
                       {"peak_drift_time", s.driftTime},
                       {"peak_shear", s.shear},
                       {"peak_shear_time", s.shearTime},
                       {"peak_drift_ratio", JsonOrNull(s.driftRatio)},
                       {"peak_overturning_moment", JsonOrNull(s.overturningMoment)},
                       {"peak_overturning_moment_time", JsonOrNull(s.overturningMomentTime)}});
  }
  nlohmann::ordered_json json;
  json["steps"] = r.steps;
  json["dt"] = r.dt;
  json["duration"] = r.duration;
  json["peak_base_shear"] = r.peakBaseShear;
  json["peak_base_shear_time"] = r.peakBaseShearTime;
  json["stories"] = stories;
  json["units"] = std::string(UnitSystemName(units.system));
  return json;
}

class HistoryCommand : public BatchCommand {
 public:
  std::string Selector() const override { return "--history"; }

  std::string Help() const override {
    return "Usage: kelvora-batch --history RECORD [--dt DT] [--scale S] [--damping Z] [--modes N]\n"
           "                     [--g G] [--record-format peer|one-column|two-column]\n"
           "                     [--baseline ORDER] [--filter LOW:HIGH]\n"
           "                     [--format text|csv|json] [--units kN|N|none]\n"
           "                     [--heights H|h1,...,hn] [--series FILE.csv]\n"
           "                     [--scale-to SPECTRUM [--scale-range A:B]]\n"
           "                     [--reference-spectrum SPECTRUM [--combine srss|cqc]]\n"
           "                     [--suite-check SPECTRUM [--code C] [--period-range A:B]]\n"
           "                     STORY_FILE\n"
           "\n"
           "Runs the building through the ground-motion record RECORD by modal\n"
           "superposition over modes 1 to N (all by default), each damped with the\n"
           "ratio Z (0.05 for 5 %, below 1), and writes each story's peak displacement, drift and shear\n"
           "with the time of each peak, and the peak base shear. RECORD is a PEER .AT2\n"
           "file, one acceleration per line (time step DT), or time and acceleration\n"
           "per line; the format is detected from the name and content unless\n"
           "--record-format names it. Accelerations are in g, multiplied by S; G is\n"
           "the acceleration of gravity in the data's units (9.80665: masses in t and\n"
           "stiffnesses in kN/m give forces in kN and lengths in m). --series writes\n"
           "every step as CSV: time, ground acceleration (g), each floor's displacement\n"
           "and the base shear. --units names the units in the report and the series:\n"
           "kN (the default), N (kg, N/m) or none. With story heights (a building\n"
           "file's, or --heights) each story also gets its peak drift ratio and its\n"
           "peak overturning moment with its time.\n"
           "\n"
           "RECORD may be a suite file, told apart by its name ending in .suite: one\n"
           "record per line, a path relative to the suite file then optionally\n"
           "scale=S, dt=DT and format=F (# starts a comment; quote a path with\n"
           "blanks). --scale multiplies every record, --dt and --record-format apply\n"
           "to lines that give none. Each record is reported, then per story the\n"
           "mean and the maximum of each peak over the suite.\n" +
           RecordProcessingHelp() + SuiteHelp() + SuiteCommandCheckHelp();
  }

  void AddOptions(OptionSet& opts) override {
    opts.Add("--history", record_.file, "the ground-motion record").Required();
    record_.AddOptions(opts);
    opts.Add("--damping", options_.damping, "the damping ratio of every mode");
    modesOption_ = opts.Add("--modes", options_.modes, "use the first N modes");
    opts.Add("--g", options_.gravity, "the acceleration of gravity");
    AddFormatOption(opts, format_);
    AddUnitsOption(opts, units_);
    AddHeightsOption(opts, heights_);
    opts.Add("--series", seriesFile_, "write the time series to this CSV file");
    suite_.AddOptions(opts);
    check_.AddSuiteCommandOptions(opts);
    opts.Add("STORY_FILE", storyFile_).Required();
  }

  int Run(std::ostream& out, std::ostream& err) override {
    // A given N of 0 or step of 0 is a value like any other, not "all" or
    // "not given".
    if (modesOption_.Count() != 0 && options_.modes == 0) {
      throw Error("The number of modes 0 is outside 1 to the story count");
    }
    record_.Check();
    if (options_.damping >= 1.0) throw DampingNotRatio("--" + DampingNotRatioText(FullPrecision(options_.damping)));
    const bool suite = IsSuiteFileName(record_.file);
    suite_.Check(suite);
    (void)check_.CheckOnSuiteCommand(suite);
    if (suite && !seriesFile_.empty()) throw UsageFault("--series writes the steps of one record, not of a suite");
    CalculatedStory story = Story(storyFile_, err);
    ApplyHeightsOption(story, heights_);
    options_.heights = KnownHeights(story, "The time-history report");
    const ModalModel model = MakeModalModel(story.data, story.stories);
    if (suite) {
      WriteOutput(out, RunSuite(model, story.stories));
      WriteSummary(err, story);
      return 0;
    }
    const GroundMotion record = record_.Load(HeldRecord(record_.file));
    std::optional<HistoryResult> result;
    if (seriesFile_.empty()) {
      result = RunTimeHistory(model, record, options_, hooks().historySeries, hooks().progress);
    } else {
      SeriesFile series(seriesFile_, units_);
      result = RunTimeHistory(model, record, options_, &series, hooks().progress);
      if (result) series.Finish();
    }
    if (!result) throw Cancelled();
    std::string report;
    switch (format_) {
      case ReportFormat::Text:
        report = HistoryText(record_.file, record, *result, story.stories, options_.gravity, record_.scale,
                             record_.ProcessingLine(record, options_.gravity, units_), units_);
        break;
      case ReportFormat::Csv:
        report = HistoryCsv(*result, units_);
        break;
      case ReportFormat::Json:
        report = JsonReport(HistoryJson(*result, units_));
        break;
    }
    WriteOutput(out, report);
    WriteSummary(err, story);
    return 0;
  }

 private:
  std::string RunSuite(const ModalModel& model, int stories) const {
    const Suite suite = LoadSuite(record_, suite_, model);
    std::vector<SuiteRun> runs;
    std::vector<double> shears;
    for (const SuiteRecord& r : suite.records) {
      const std::optional<HistoryResult> result = RunTimeHistory(model, r.motion, options_, nullptr, hooks().progress);
      if (!result) throw Cancelled();
      runs.push_back({HistoryText(r.entry.path, r.motion, *result, stories, options_.gravity, r.scale,
                                  record_.ProcessingLine(r.motion, options_.gravity, units_), units_),
                      HistoryCsv(*result, units_), HistoryJson(*result, units_), result->peakBaseShear});
      shears.push_back(result->peakBaseShear);
    }
    std::optional<SuiteCheck> check;
    if (!suite_.reference.empty()) {
      check = CheckSuite(suite_, model, options_.modes, options_.gravity, shears, false);
    }
    const std::string report = SuiteReport(format_, "Time-history", suite, runs, HistoryColumns(units_), check, units_);
    if (check_.spectrum.empty()) return report;
    SuiteCheckArguments acceptance = check_;
    acceptance.combine = suite_.combine;
    acceptance.gravity = options_.gravity;
    return acceptance.AppendTo(format_, report, suite, acceptance.Assess(suite, model));
  }

  RecordArguments record_;
  SuiteArguments suite_;
  SuiteCheckArguments check_;
  HistoryOptions options_;
  ReportFormat format_ = ReportFormat::Text;
  ReportUnits units_;
  std::string seriesFile_;
  std::string storyFile_;
  std::string heights_;
  OptionHandle modesOption_;
};

}  // namespace

std::unique_ptr<BatchCommand> MakeHistoryCommand() { return std::make_unique<HistoryCommand>(); }

}  // namespace kelvora
