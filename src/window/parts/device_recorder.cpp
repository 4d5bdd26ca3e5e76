#include "window/parts/device_recorder.h"

#include <cmath>
#include <utility>

#include "response/nonlinear/devices.h"

namespace kelvora {

DeviceRecorder::DeviceRecorder(const NonlinearBuilding& building, std::size_t maxFrames)
    : NonlinearRecorder(building, maxFrames) {
  for (std::size_t i = 0; i < building.devices.stories.size(); ++i) {
    const StoryDevices& s = building.devices.stories[i];
    if (s.viscous) {
      dampers.push_back(
          {static_cast<int>(i), DeviceKind::Viscous, s.viscous->StoryCoefficient(), s.viscous->exponent, std::nullopt});
    }
    if (s.yielding && i < building.damperSprings.size() && building.damperSprings[i]) {
      dampers.push_back({static_cast<int>(i), DeviceKind::Yielding, 0.0, 1.0, *building.damperSprings[i]});
    }
  }
}

void DeviceRecorder::Step(const NonlinearStep& step) {
  const std::size_t framesBefore = frameCount();
  NonlinearRecorder::Step(step);
  devicesEnergy.push_back(step.energy.devices);
  std::vector<double> drift(dampers.size());
  for (std::size_t d = 0; d < dampers.size(); ++d) {
    const auto i = static_cast<std::size_t>(dampers[d].story);
    drift[d] = step.displacement[i] - (i == 0 ? 0.0 : step.displacement[i - 1]);
  }
  // The frame waiting for this sample's drifts to know its velocities.
  if (pending_) {
    for (std::size_t d = 0; d < dampers.size(); ++d) {
      if (dampers[d].kind != DeviceKind::Viscous) continue;
      const double span = step.time - beforeTime_;
      const double v = span > 0.0 ? (drift[d] - beforeDrift_[d]) / span : 0.0;
      forces[*pending_ * dampers.size() + d] = ViscousForce(dampers[d], v);
    }
    pending_.reset();
  }
  const bool frame = frameCount() > framesBefore;
  if (frame) {
    for (std::size_t d = 0; d < dampers.size(); ++d) {
      double force = 0.0;
      if (dampers[d].kind == DeviceKind::Yielding) {
        force = dampers[d].spring->Trial(drift[d]).shear;
        dampers[d].spring->Commit();
      } else if (!lastDrift_.empty()) {
        // The backward difference, until the next sample gives the central one.
        const double span = step.time - lastTime_;
        force = ViscousForce(dampers[d], span > 0.0 ? (drift[d] - lastDrift_[d]) / span : 0.0);
      }
      forces.push_back(force);
    }
    if (!lastDrift_.empty()) pending_ = frameCount() - 1;
  } else {
    for (Damper& d : dampers) {
      if (d.kind == DeviceKind::Yielding) {
        d.spring->Trial(drift[static_cast<std::size_t>(&d - dampers.data())]);
        d.spring->Commit();
      }
    }
  }
  beforeDrift_ = lastDrift_.empty() ? drift : lastDrift_;
  beforeTime_ = lastDrift_.empty() ? step.time : lastTime_;
  lastDrift_ = std::move(drift);
  lastTime_ = step.time;
}

double DeviceRecorder::ViscousForce(const Damper& d, double velocity) {
  return d.coefficient * std::copysign(std::pow(std::fabs(velocity), d.exponent), velocity);
}

}  // namespace kelvora
