#pragma once
// CSV as the batch tool and the windows write it, so that a file exported
// from a window is byte for byte the batch tool's for the same analysis:
// numbers at full double precision with a full stop whatever the locale,
// headings "key [unit]", and files put in place only when complete.
#include <cstdio>
#include <string>
#include <string_view>

#include "response/units.h"

namespace kelvora {

// The shortest text that reads back as the same double ("." decimal point,
// whatever the locale); the value must be finite.
std::string FullPrecision(double value);

// A CSV heading: "key [unit]", or the key alone with UnitSystem::None.
std::string CsvColumn(UnitSystem system, const std::string& key, std::string_view unit);

// A text as one CSV field: as it is, or in double quotes (a quote doubled)
// when it holds a comma, a double quote or a line break.
std::string CsvField(std::string_view text);

// A CSV file written line by line into a temporary file beside the target,
// which Finish renames over the target; a run that fails leaves the target as
// it was and no temporary file behind. Throws FileError "Cannot create file
// "<path>". <reason>" when the file cannot be created or put in place,
// "Stream write error" when writing fails.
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
