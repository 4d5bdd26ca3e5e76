#pragma once
// The series of a nonlinear time history as CSV, written sample by sample
// while the analysis runs (memory stays that of one sample): the file of
// kelvora-batch --nonlinear --series and of the nonlinear window's export.
//
// Heading row: time, ground_acceleration, floor_1 … floor_n, base_shear,
// spring_force_1 … spring_force_n, input_energy, stored_energy,
// damping_energy, hysteretic_energy, drift_1 … drift_n, each with its unit
// ("time [s]", "input_energy [kN·m]") unless the unit system is none. Each
// sample: the time in s, the ground acceleration in g (scaled), each floor's
// displacement relative to the ground, the base shear (story 1's spring),
// each story's spring shear, the energies from rest up to the sample as the
// engine gives them (input; kinetic plus recoverable strain, as the window's
// energy plot; damping; hysteretic) and each story's drift, floor i minus
// floor i−1 (the ground for story 1). Columns are only ever added at the end,
// so that a reader of an older file finds its columns where they were.
#include <string>

#include "files/csv_file.h"
#include "response/nonlinear/nonlinear_history.h"
#include "response/units.h"

namespace kelvora {

class NonlinearSeriesCsv : public NonlinearSink {
 public:
  // Creates the temporary file at once (FileError as SeriesCsvFile's).
  NonlinearSeriesCsv(std::string path, UnitSystem units);

  void Begin(const NonlinearLayout& layout) override;
  void Step(const NonlinearStep& step) override;
  // Puts the file in place; call it once the run has returned.
  void Finish();

 private:
  SeriesCsvFile file_;
  UnitSystem units_;
  std::string line_;
};

}  // namespace kelvora
