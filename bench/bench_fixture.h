#pragma once
// The buildings and records the benchmarks share.
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <string_view>

#include "analysis/calculation.h"
#include "response/ground_motion.h"
#include "response/modal_model.h"

namespace kelvora::bench {

class SilentBox : public IMessageBox {
 public:
  void Message(std::string_view) override {}
};

constexpr int kStories = 100;
constexpr double kMass = 700.0;

// A uniform 100-story building (700 t floors, 7.418E+05 kN/m stories) from a
// real Calculate.
inline ModalModel HundredStories() {
  ModalData data;
  SilentBox box;
  RunCalculation(
      data, kStories, [](int column, int) { return std::string(column == 1 ? "700.0" : "7.418E+05"); }, ".", box);
  return MakeModalModel(data, kStories);
}

// A decaying sine sweep, 0.5 to 10 Hz over the record, sampled at 0.005 s.
inline GroundMotion Sweep(std::size_t steps) {
  GroundMotion record;
  record.dt = 0.005;
  record.acceleration.resize(steps);
  const double duration = static_cast<double>(steps) * record.dt;
  for (std::size_t i = 0; i < steps; ++i) {
    const double t = static_cast<double>(i) * record.dt;
    const double phase = 2.0 * std::numbers::pi * (0.5 * t + 9.5 * t * t / (2.0 * duration));
    record.acceleration[i] = 0.3 * std::exp(-t / duration) * std::sin(phase);
  }
  return record;
}

}  // namespace kelvora::bench
