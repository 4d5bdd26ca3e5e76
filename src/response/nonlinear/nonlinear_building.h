#pragma once
// The shear building beyond yield: story i is a hysteretic spring between
// floor i−1 and floor i (floor 0 the ground) with the initial stiffness k_i of
// the story table, the yield shear V_y,i and post-yield ratio α_i of the story
// properties. A story without a yield shear stays elastic; a yield shear
// without a ratio means α = 0 (elastic-perfectly plastic).
//
// With P-Δ, the gravity load P_i = g·(m_i + … + m_n) carried by story i acts
// through its drift: the story's force is the spring's shear minus
// P_i·Δ_i/h_i, i.e. a geometric stiffness −P_i/h_i added to the spring's. It
// needs the story heights.
//
// Units follow the story data (t, kN/m, m, kN with g = 9.80665).
#include <vector>

#include "response/modal_model.h"
#include "response/nonlinear/story_spring.h"
#include "response/story_properties.h"

namespace kelvora {

struct NonlinearBuilding {
  int stories = 0;
  std::vector<double> mass;       // floor i+1
  std::vector<double> stiffness;  // story i+1, initial
  std::vector<double> height;     // story i+1; empty when the heights are not known
  std::vector<double> geometric;  // P_i/h_i with P-Δ, else 0
  std::vector<StorySpring> springs;

  // The force of story i at drift Δ from its spring's trial: shear − P_i·Δ/h_i.
  double StoryForce(int i, double springShear, double drift) const {
    return springShear - geometric[static_cast<std::size_t>(i)] * drift;
  }
  bool HasHeights() const { return !height.empty(); }
};

// Builds the springs from the calculated model and the properties (one entry
// per story). Throws Error for properties of another story count, and
// MissingHeights for P-Δ without every story's height.
NonlinearBuilding MakeNonlinearBuilding(const ModalModel& model, const StoryProperties& properties,
                                        Hysteresis hysteresis, bool pDelta, double gravity);

}  // namespace kelvora
