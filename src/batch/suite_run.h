#pragma once
// What --history and --nonlinear share when RECORD is a suite file (a name
// ending in ".suite", see response/record_suite.h): the suite's options
// (--scale-to, --scale-range, --reference-spectrum, --combine), loading and
// scaling the records, and the suite's report around each record's own.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/option_set.h"
#include "batch/record_options.h"
#include "batch/report.h"
#include "response/ground_motion.h"
#include "response/modal_model.h"
#include "response/record_scaling.h"
#include "response/record_suite.h"

namespace kelvora {

struct SuiteArguments {
  std::string scaleTo;     // a spectrum text; empty: no scaling
  std::string scaleRange;  // "A:B"; empty: each record at T1
  std::string reference;   // a gb50011 spectrum text; empty: no check
  std::string combine = "cqc";

  // Registers --scale-to, --scale-range, --reference-spectrum and --combine.
  void AddOptions(OptionSet& opts);
  // Registers --scale-to and --scale-range alone, for a command whose
  // suites are scaled but not checked against a reference spectrum.
  void AddScalingOptions(OptionSet& opts);
  // Refuses (UsageFault) the suite's options for a single record, and
  // --scale-range without --scale-to or with a text that is not A:B with
  // 0 < A <= B.
  void Check(bool suite) const;
};

// The paragraph of the usage text on the suite's options.
std::string SuiteHelp();

// A range "A:B" with 0 < A <= B, numbers with a full stop; nothing for any
// other text.
std::optional<std::pair<double, double>> ParseRange(const std::string& text);

struct SuiteRecord {
  SuiteEntry entry;
  GroundMotion motion;        // scaled by everything below
  double scale = 1.0;         // the factor on the file's accelerations
  std::optional<double> fit;  // the factor of --scale-to, a part of scale
};

struct Suite {
  std::string file;
  std::vector<SuiteRecord> records;
  double period = 0.0;  // T1 of the building
  // With --scale-to: the spectrum, its Sa(T1), and with --scale-range the
  // range and the suite's factor.
  std::string scaleTo;
  double targetSa = 0.0;
  std::optional<double> rangeFrom, rangeTo;
  std::optional<RangeScaling> range;
};

// Reads the suite file named by `record` and each of its records (a line's
// scale multiplied by --scale; --dt and --record-format for lines that give
// none), processes each as --baseline and --filter say (a refusal names the
// suite's line), then scales the records as the arguments ask.
Suite LoadSuite(const RecordArguments& record, const SuiteArguments& arguments, const ModalModel& model);

// The line on the scaling of the report's text (empty without --scale-to),
// and its JSON object "scaling" (null without).
std::string SuiteScalingText(const Suite& suite);
nlohmann::ordered_json SuiteScalingJson(const Suite& suite);

// One record's run as its single-record report would show it, and its peak
// base shear.
struct SuiteRun {
  std::string text;
  std::string csv;
  nlohmann::ordered_json json;
  double peakBaseShear = 0.0;
};

// A per-story peak of the record reports (a key of their JSON "stories"),
// summarised over the suite: its text heading, unit and decimals (0 for a
// drift ratio, written as 1/n).
struct SuiteColumn {
  std::string key;
  std::string title;
  std::string unit;
  int decimals = 3;
};

// The base shear check against the reference spectrum, with the shears it
// compared (the elastic time history's, for the nonlinear runs).
struct SuiteCheck {
  std::string spectrum;
  std::string combination;
  bool elastic = false;  // the shears are of elastic runs beside nonlinear ones
  std::vector<double> shears;
  BaseShearCheck check;
};

// The response-spectrum base shear of the reference spectrum (which must be
// a gb50011 one) and the check of `shears`.
SuiteCheck CheckSuite(const SuiteArguments& arguments, const ModalModel& model, int modes, double gravity,
                      std::vector<double> shears, bool elastic);

// The report: the scaling, each record's report, the mean and maximum of
// each peak per story and of the peak base shear, and the check.
std::string SuiteReport(ReportFormat format, const std::string& title, const Suite& suite,
                        const std::vector<SuiteRun>& runs, const std::vector<SuiteColumn>& columns,
                        const std::optional<SuiteCheck>& check, const ReportUnits& units);

}  // namespace kelvora
