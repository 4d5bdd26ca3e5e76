#pragma once
// What the commands that run the building through a ground-motion record
// share: the record's options (--dt, --scale, --record-format) and the series
// CSV file written step by step (files/csv_file.h).
#include <optional>
#include <string>

#include "batch/option_set.h"
#include "files/csv_file.h"
#include "response/ground_motion.h"

namespace kelvora {

// The record file (the command's selector names it) and how to read it.
struct RecordArguments {
  std::string file;
  double dt = 0.0;
  double scale = 1.0;
  std::optional<RecordFormat> format;

  // Registers --dt, --scale and --record-format.
  void AddOptions(OptionSet& opts);
  // Refuses a given time step of 0 or less (before the story file is read).
  void Check() const;
  // Reads and parses the record.
  GroundMotion Load() const;

 private:
  bool dtGiven() const;
  OptionHandle dtOption_;
};

}  // namespace kelvora
