#pragma once
// The results of the last Calculate in the form the response analyses use:
// plain doubles, modes in period order (longest first), each shape a
// contiguous row so that the per-mode loops run over adjacent memory.
#include <cstddef>
#include <vector>

#include "analysis/modal_data.h"

namespace kelvora {

struct ModalModel {
  int stories = 0;                // n
  std::vector<double> mass;       // mass[i], i = 0..n-1, story 1 first
  std::vector<double> stiffness;  // stiffness[i]: story i+1, as calculated
  std::vector<double> period;     // period[k], sorted mode k+1
  std::vector<double> omega;      // circular frequency 2π/period[k]
  std::vector<double> shape;      // shape[k*n + i]: sorted mode k+1 at story i+1,
                                  // largest positive component 1 (as stored)

  int modes() const { return stories; }
  double Shape(int k, int i) const {
    return shape[static_cast<std::size_t>(k) * static_cast<std::size_t>(stories) + static_cast<std::size_t>(i)];
  }
  const double* ShapeRow(int k) const {
    return shape.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(stories);
  }
  double TotalMass() const;
};

// Takes the stored results of a Calculate of n stories. Refuses, with the
// results file's messages, a store that does not hold complete results of n
// stories, and a period that is not finite and positive.
ModalModel MakeModalModel(const ModalData& data, int n);

}  // namespace kelvora
