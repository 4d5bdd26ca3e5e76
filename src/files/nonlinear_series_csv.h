#pragma once
// The series of a nonlinear time history as CSV, written sample by sample
// while the analysis runs (memory stays that of one sample): the file of
// kelvora-batch --nonlinear --series and of the nonlinear window's export.
//
// Heading row: time, ground_acceleration, floor_1 … floor_n, base_shear,
// spring_force_1 … spring_force_n, each with its unit ("time [s]") unless the
// unit system is none. Each sample: the time in s, the ground acceleration
// in g (scaled), each floor's displacement relative to the ground, the base
// shear (story 1's spring) and each story's spring shear.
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
