#include "files/nonlinear_series_csv.h"

#include <utility>

namespace kelvora {

NonlinearSeriesCsv::NonlinearSeriesCsv(std::string path, UnitSystem units) : file_(std::move(path)), units_(units) {}

void NonlinearSeriesCsv::Begin(const NonlinearLayout& layout) {
  const std::string_view length = LengthUnit(units_);
  const std::string_view force = ForceUnit(units_);
  line_ = CsvColumn(units_, "time", "s") + ',' + CsvColumn(units_, "ground_acceleration", "g");
  for (int i = 1; i <= layout.stories; ++i) line_ += ',' + CsvColumn(units_, "floor_" + std::to_string(i), length);
  line_ += ',' + CsvColumn(units_, "base_shear", force);
  for (int i = 1; i <= layout.stories; ++i) {
    line_ += ',' + CsvColumn(units_, "spring_force_" + std::to_string(i), force);
  }
  line_ += '\n';
  file_.Put(line_);
}

void NonlinearSeriesCsv::Step(const NonlinearStep& step) {
  line_ = FullPrecision(step.time);
  line_ += ',' + FullPrecision(step.groundAcceleration);
  for (double u : step.displacement) line_ += ',' + FullPrecision(u);
  line_ += ',' + FullPrecision(step.springForce.front());
  for (double v : step.springForce) line_ += ',' + FullPrecision(v);
  line_ += '\n';
  file_.Put(line_);
}

void NonlinearSeriesCsv::Finish() { file_.Finish(); }

}  // namespace kelvora
