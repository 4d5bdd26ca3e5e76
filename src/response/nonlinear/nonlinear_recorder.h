#pragma once
// What a window keeps of a nonlinear run to draw and play it: the series of
// every sample (ground acceleration, roof displacement, base shear and the
// energies), the story drifts and spring shears of at most maxFrames frames
// (every sample of a run up to that length, every k-th sample of a longer
// one), and the sample at which each story is first seen to have yielded.
// A run that stops early (a collapse) adds the state it stopped at as its
// last sample and its last frame, one beyond maxFrames at most, so that the
// picture ends where the results do.
//
// A story has yielded by a sample when its drift has reached the yield drift
// V_y/k, or when its spring shear has left the elastic line k·Δ (a yield
// between two samples leaves a plastic offset behind).
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "response/nonlinear/nonlinear_building.h"
#include "response/nonlinear/nonlinear_history.h"

namespace kelvora {

class NonlinearRecorder : public NonlinearSink {
 public:
  static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

  // The springs of `building` tell which stories yield and at what drift.
  NonlinearRecorder(const NonlinearBuilding& building, std::size_t maxFrames);

  void Begin(const NonlinearLayout& layout) override;
  void Step(const NonlinearStep& step) override;

  int stories = 0;
  double dt = 0.0;
  std::vector<double> time;                // every sample
  std::vector<double> groundAcceleration;  // every sample, g
  std::vector<double> roofDisplacement;    // every sample
  std::vector<double> baseShear;           // every sample: story 1's spring shear
  // Every sample's energies from rest: input, kinetic plus recoverable
  // strain, damping, hysteretic.
  std::vector<double> inputEnergy;
  std::vector<double> storedEnergy;
  std::vector<double> dampingEnergy;
  std::vector<double> hystereticEnergy;
  std::size_t frameStride = 1;           // frame f is sample FrameSample(f)
  std::vector<double> drifts;            // drifts[f × stories + i]: story i+1 in frame f
  std::vector<double> springShears;      // as drifts
  std::vector<std::size_t> yieldSample;  // per story; kNever when it has not yielded

  std::size_t frameCount() const { return stories == 0 ? 0 : drifts.size() / static_cast<std::size_t>(stories); }
  // The sample of frame `frame`: f × frameStride, the last sample for the
  // state of an early stop.
  std::size_t FrameSample(std::size_t frame) const;
  std::span<const double> Drifts(std::size_t frame) const;
  std::span<const double> Shears(std::size_t frame) const;
  // The floor displacements of a frame, floor 1 first.
  std::vector<double> Displacements(std::size_t frame) const;
  // Story `story` (0-based) has yielded by frame `frame`.
  bool YieldedBy(int story, std::size_t frame) const;

 private:
  std::size_t maxFrames_;
  std::vector<double> stiffness_;
  std::vector<double> yieldDrift_;  // 0 for an elastic story
  std::vector<double> yieldShear_;
};

}  // namespace kelvora
