#pragma once
// What a window keeps of a run with devices beyond a NonlinearRecorder: the
// devices' dissipated energy at every sample and each damper's story force
// at every frame, for its loop against the story drift.
//
// The engine hands its sink the displacements of each sample, not the
// velocities. A yielding damper's force follows from its drift alone: a copy
// of its spring is driven through the sampled drifts (exact at the samples
// of a run of one sub-step; with several, a reversal between two samples is
// smoothed over). A viscous damper's force needs the drift velocity, taken
// as the central difference of the sampled drifts, (Δ_{n+1} − Δ_{n−1}) /
// (t_{n+1} − t_{n−1}), the backward difference at the last sample and 0 at
// rest at the first: second-order accurate in the step, and a picture of the
// loop, never a reported figure (the peaks are the engine's).
//
// Memory: two doubles a damper a frame beyond the NonlinearRecorder's.
#include <cstddef>
#include <optional>
#include <vector>

#include "response/nonlinear/nonlinear_building.h"
#include "response/nonlinear/nonlinear_history.h"
#include "response/nonlinear/nonlinear_recorder.h"
#include "response/nonlinear/story_spring.h"

namespace kelvora {

class DeviceRecorder : public NonlinearRecorder {
 public:
  struct Damper {
    int story = 0;  // 0-based
    DeviceKind kind = DeviceKind::Viscous;
    double coefficient = 0.0;  // on the story's drift velocity
    double exponent = 1.0;
    std::optional<StorySpring> spring;
  };

  // The dampers of `building`'s stories, viscous before yielding in each.
  DeviceRecorder(const NonlinearBuilding& building, std::size_t maxFrames);

  void Step(const NonlinearStep& step) override;

  // Damper d's story force at frame f.
  double Force(std::size_t frame, std::size_t d) const { return forces[frame * dampers.size() + d]; }

  std::vector<Damper> dampers;
  std::vector<double> devicesEnergy;  // every sample, from rest
  std::vector<double> forces;         // forces[f × dampers + d]

 private:
  static double ViscousForce(const Damper& d, double velocity);

  std::optional<std::size_t> pending_;
  std::vector<double> lastDrift_;
  double lastTime_ = 0.0;
  std::vector<double> beforeDrift_;
  double beforeTime_ = 0.0;
};

}  // namespace kelvora
