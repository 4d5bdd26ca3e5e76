#include "response/nonlinear/nonlinear_recorder.h"

#include <algorithm>
#include <cmath>

namespace kelvora {

namespace {

// The share of the yield drift (and shear) below which a story counts as
// elastic: the springs' own rounding, not a yield.
constexpr double kYieldSlack = 1e-9;

}  // namespace

NonlinearRecorder::NonlinearRecorder(const NonlinearBuilding& building, std::size_t maxFrames)
    : maxFrames_(maxFrames == 0 ? 1 : maxFrames) {
  for (const StorySpring& spring : building.springs) {
    stiffness_.push_back(spring.stiffness());
    yieldDrift_.push_back(spring.yieldDrift());
    yieldShear_.push_back(spring.yieldDrift() * spring.stiffness());
  }
}

void NonlinearRecorder::Begin(const NonlinearLayout& layout) {
  stories = layout.stories;
  dt = layout.dt;
  frameStride = std::max<std::size_t>((layout.steps + maxFrames_ - 1) / maxFrames_, 1);
  for (std::vector<double>* series : {&time, &groundAcceleration, &roofDisplacement, &baseShear, &inputEnergy,
                                      &storedEnergy, &dampingEnergy, &hystereticEnergy}) {
    series->clear();
    series->reserve(layout.steps);
  }
  const std::size_t frameValues = ((layout.steps + frameStride - 1) / frameStride) * static_cast<std::size_t>(stories);
  drifts.clear();
  springShears.clear();
  drifts.reserve(frameValues);
  springShears.reserve(frameValues);
  yieldSample.assign(static_cast<std::size_t>(stories), kNever);
}

void NonlinearRecorder::Step(const NonlinearStep& step) {
  time.push_back(step.time);
  groundAcceleration.push_back(step.groundAcceleration);
  roofDisplacement.push_back(step.displacement.empty() ? 0.0 : step.displacement.back());
  baseShear.push_back(step.springForce.empty() ? 0.0 : step.springForce.front());
  inputEnergy.push_back(step.energy.input);
  storedEnergy.push_back(step.energy.Stored());
  dampingEnergy.push_back(step.energy.damping);
  hystereticEnergy.push_back(step.energy.hysteretic);
  const bool frame = step.index % frameStride == 0 || step.stopped;
  double below = 0.0;
  for (std::size_t i = 0; i < step.displacement.size(); ++i) {
    const double drift = step.displacement[i] - below;
    below = step.displacement[i];
    const double shear = step.springForce[i];
    if (frame) {
      drifts.push_back(drift);
      springShears.push_back(shear);
    }
    if (yieldSample[i] == kNever && yieldDrift_[i] > 0.0 &&
        (std::fabs(drift) >= yieldDrift_[i] * (1.0 - kYieldSlack) ||
         std::fabs(shear - stiffness_[i] * drift) > kYieldSlack * yieldShear_[i])) {
      yieldSample[i] = step.index;
    }
  }
}

std::span<const double> NonlinearRecorder::Drifts(std::size_t frame) const {
  return {drifts.data() + frame * static_cast<std::size_t>(stories), static_cast<std::size_t>(stories)};
}

std::span<const double> NonlinearRecorder::Shears(std::size_t frame) const {
  return {springShears.data() + frame * static_cast<std::size_t>(stories), static_cast<std::size_t>(stories)};
}

std::vector<double> NonlinearRecorder::Displacements(std::size_t frame) const {
  std::vector<double> floors;
  double sum = 0.0;
  for (double drift : Drifts(frame)) floors.push_back(sum += drift);
  return floors;
}

std::size_t NonlinearRecorder::FrameSample(std::size_t frame) const {
  return time.empty() ? 0 : std::min(frame * frameStride, time.size() - 1);
}

bool NonlinearRecorder::YieldedBy(int story, std::size_t frame) const {
  return yieldSample[static_cast<std::size_t>(story)] <= FrameSample(frame);
}

}  // namespace kelvora
