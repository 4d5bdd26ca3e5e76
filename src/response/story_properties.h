#pragma once
// What a building holds beyond the story table's masses and stiffnesses:
// per story its height, and the yield shear and post-yield stiffness ratio of
// its spring (used by the nonlinear analyses). Plain numbers, story 1 first;
// a value not given is an empty optional. Story i lies between floor i−1 and
// floor i, floor 0 being the ground. Units follow the story data: with masses
// in t and stiffnesses in kN/m, heights are in m and yield shears in kN.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace kelvora {

// A report or check that needs every story's height and does not have them.
// The batch tool exits with status 1 for it.
class MissingHeights : public Error {
 public:
  using Error::Error;
};

struct StoryProperties {
  std::vector<std::optional<double>> height;          // h_i > 0
  std::vector<std::optional<double>> yieldShear;      // V_y,i > 0
  std::vector<std::optional<double>> postYieldRatio;  // 0 <= α_i < 1

  // n stories with nothing given.
  static StoryProperties None(int stories);

  int stories() const { return static_cast<int>(height.size()); }
  // Every story has a height.
  bool HasHeights() const;
  // The story numbers (1-based) without a height, in order.
  std::vector<int> StoriesWithoutHeight() const;

  // Every story's height, story 1 first. Throws MissingHeights when a story
  // has none; `report` names what needs them ("The equivalent lateral force
  // method").
  std::vector<double> Heights(std::string_view report) const;

  // Follows a change of the story count: stories beyond `stories` are
  // dropped, a new story takes the values of the story below it (nothing for
  // the first story of an empty building).
  void Resize(int stories);
};

// Elevations of the floors above the ground: H_i = h_1 + … + h_i, summed in
// story order.
std::vector<double> Elevations(const std::vector<double>& heights);

}  // namespace kelvora
