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
  return building;
}

}  // namespace kelvora
