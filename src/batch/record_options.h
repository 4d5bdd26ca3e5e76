#pragma once
// What the commands that run the building through a ground-motion record
// share: the record's options (--dt, --scale, --record-format) and the series
// CSV file written step by step.
#include <cstdio>
#include <optional>
#include <string>

#include "batch/option_set.h"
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

// A CSV file written line by line into a temporary file beside the target,
// which Finish renames over the target; a run that fails leaves the target as
// it was and no temporary file behind.
class SeriesCsvFile {
 public:
  explicit SeriesCsvFile(std::string path);
  SeriesCsvFile(const SeriesCsvFile&) = delete;
  SeriesCsvFile& operator=(const SeriesCsvFile&) = delete;
  ~SeriesCsvFile();

  // Writes the bytes of one or more lines.
  void Put(const std::string& text);
  void Finish();

 private:
  std::string path_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
};

}  // namespace kelvora
