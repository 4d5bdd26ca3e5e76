#pragma once
// The modal model of a building given by its floor masses and story
// stiffnesses (story 1 first), calculated as the window's Calculate does:
// from their texts at 17 significant digits, which bring every double back
// unchanged. The numerical routines' messages go to a recording box.
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/calculation.h"
#include "response/modal_model.h"
#include "support/recording_box.h"

namespace kelvora::testing {

inline ModalModel CalculateModel(const std::vector<double>& mass, const std::vector<double>& stiffness) {
  const int n = static_cast<int>(mass.size());
  ModalData data;
  RecordingBox box;
  RunCalculation(
      data, n,
      [&](int column, int row) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", (column == 1 ? mass : stiffness)[static_cast<std::size_t>(row - 1)]);
        return std::string(text);
      },
      ".", box);
  return MakeModalModel(data, n);
}

}  // namespace kelvora::testing
