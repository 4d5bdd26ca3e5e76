#pragma once
// What the commands that run the building through a ground-motion record
// share: the record's options (--dt, --scale, --record-format, --baseline,
// --filter) and the series CSV file written step by step (files/csv_file.h).
#include <optional>
#include <string>

#include "batch/option_set.h"
#include "batch/report.h"
#include "files/csv_file.h"
#include "response/ground_motion.h"
#include "response/record_processing.h"

namespace kelvora {

// The record file (the command's selector names it) and how to read it.
struct RecordArguments {
  std::string file;
  double dt = 0.0;
  double scale = 1.0;
  std::optional<RecordFormat> format;
  // --baseline and --filter, once Check has read them.
  RecordProcessing processing;

  // Registers --dt, --scale, --record-format, --baseline ORDER (0 to 3) and
  // --filter LOW:HIGH.
  void AddOptions(OptionSet& opts);
  // Refuses (UsageFault) a given time step of 0 or less and a --filter text
  // that is not LOW:HIGH with 0 < LOW < HIGH, and reads the processing
  // (before the story file is read).
  void Check();
  // Reads and parses the record, scales it and processes it; `read`, when
  // given, is the record as read and scaled, which is then only processed.
  GroundMotion Load(const GroundMotion* read = nullptr) const;
  // A record read and scaled, processed as the options say (the record
  // itself without processing).
  GroundMotion Process(const GroundMotion& record) const;
  // What the processing does, as a report names it ("baseline correction of
  // order 1, band-pass 0.1 to 25 Hz ..."); empty without processing.
  std::string ProcessingText() const;
  // A report's line on the processing and the PGA, PGV and PGD of the
  // processed record; empty without processing.
  std::string ProcessingLine(const GroundMotion& processed, double gravity, const ReportUnits& units) const;

 private:
  bool dtGiven() const;
  OptionHandle dtOption_;
  OptionHandle baselineOption_;
  int baselineOrder_ = 0;
  std::string filter_;
};

// The paragraph of the usage text on --baseline and --filter.
std::string RecordProcessingHelp();

}  // namespace kelvora
