#include "files/nonlinear_series_csv.h"

#include <initializer_list>
#include <string>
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
  // Work: force times length, written as the window's energy axis names it.
  const std::string energy = std::string(force) + "·" + std::string(length);
  for (const char* key : {"input_energy", "stored_energy", "damping_energy", "hysteretic_energy"}) {
    line_ += ',' + CsvColumn(units_, key, energy);
  }
  for (int i = 1; i <= layout.stories; ++i) line_ += ',' + CsvColumn(units_, "drift_" + std::to_string(i), length);
  line_ += '\n';
  file_.Put(line_);
}

void NonlinearSeriesCsv::Step(const NonlinearStep& step) {
  line_ = FullPrecision(step.time);
  line_ += ',' + FullPrecision(step.groundAcceleration);
  for (double u : step.displacement) line_ += ',' + FullPrecision(u);
  line_ += ',' + FullPrecision(step.springForce.front());
  for (double v : step.springForce) line_ += ',' + FullPrecision(v);
  const NonlinearEnergy& e = step.energy;
  for (double w : {e.input, e.Stored(), e.damping, e.hysteretic}) line_ += ',' + FullPrecision(w);
  double below = 0.0;
  for (double u : step.displacement) {
    line_ += ',' + FullPrecision(u - below);
    below = u;
  }
  line_ += '\n';
  file_.Put(line_);
}

void NonlinearSeriesCsv::Finish() { file_.Finish(); }

}  // namespace kelvora
