#include "response/nonlinear/nonlinear_building.h"

#include <cmath>
#include <string>

#include "platform/errors.h"

namespace kelvora {

NonlinearBuilding MakeNonlinearBuilding(const ModalModel& model, const StoryProperties& properties,
                                        Hysteresis hysteresis, bool pDelta, double gravity) {
  const int n = model.stories;
  if (properties.stories() != n) {
    throw Error("The story properties hold " + std::to_string(properties.stories()) + " stories, the building " +
                std::to_string(n));
  }
  if (!std::isfinite(gravity) || !(gravity > 0.0)) throw Error("g must be a positive number");
  NonlinearBuilding building;
  building.stories = n;
  building.mass = model.mass;
  building.stiffness = model.stiffness;
  if (pDelta) {
    building.height = properties.Heights("P-delta");
  } else if (properties.HasHeights()) {
    building.height = properties.Heights("");
  }
  const auto size = static_cast<std::size_t>(n);
  building.geometric.assign(size, 0.0);
  if (pDelta) {
    double load = 0.0;
    for (std::size_t i = size; i-- > 0;) {
      load += gravity * model.mass[i];
      building.geometric[i] = load / building.height[i];
    }
  }
  building.springs.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    const std::optional<double>& vy = properties.yieldShear[i];
    if (vy) {
      building.springs.emplace_back(hysteresis, model.stiffness[i], *vy, properties.postYieldRatio[i].value_or(0.0));
    } else {
      building.springs.emplace_back(model.stiffness[i]);
    }
  }
  building.SetDevices(DevicesFromProperties(properties));
  return building;
}

void NonlinearBuilding::SetDevices(Devices d) {
  const auto size = static_cast<std::size_t>(stories);
  if (d.stories.empty()) d.stories.resize(size);
  if (d.stories.size() != size) {
    throw Error("The dampers are of " + std::to_string(d.stories.size()) + " stories, the building has " +
                std::to_string(stories));
  }
  const std::optional<TunedMassDamper> tmd = d.tmd;
  devices = std::move(d);
  devices.tmd.reset();
  damperSprings.assign(size, std::nullopt);
  for (std::size_t i = 0; i < size; ++i) {
    if (const std::optional<YieldingDamper>& y = devices.stories[i].yielding) {
      damperSprings[i].emplace(Hysteresis::Bilinear, y->stiffness, y->yieldForce, y->postYieldRatio);
    }
  }
  SetTmd(tmd);
}

void NonlinearBuilding::SetTmd(std::optional<TunedMassDamper> tmd) {
  if (tmd) {
    const auto finite = [](double x) { return std::isfinite(x); };
    if (!finite(tmd->mass) || !(tmd->mass > 0.0)) throw Error("The tuned mass must be a positive number");
    if (!finite(tmd->stiffness) || !(tmd->stiffness > 0.0)) {
      throw Error("The tuned mass damper's stiffness must be a positive number");
    }
    if (!finite(tmd->damping) || !(tmd->damping >= 0.0)) {
      throw Error("The tuned mass damper's damping must be zero or a positive number");
    }
  }
  devices.tmd = tmd;
}

}  // namespace kelvora
