#pragma once
// The code's verdicts on a building and on the results of an equivalent
// lateral force or response-spectrum analysis. Each check is a list of items
// with a value, a limit and a verdict; the clause it follows is named in the
// item so that reports and windows can show it.
//
//   drift_limit        each story's drift ratio against the code's limit:
//                      GB 50011 5.5.1 by structure type, ASCE 7 table 12.12-1
//                      ("all other structures") by risk category, EN 1998-1
//                      4.4.3.2 (d_r·ν/h, ν = 0.5) by non-structural elements,
//                      or a limit given;
//   soft_story         story stiffness against the story above (< 70 % fails)
//                      and the mean of the three above (< 80 % fails), GB 50011
//                      3.4.3 table 3.4.3-2, ASCE 7 table 12.3-2 type 1a; one
//                      item per rule and story;
//   weak_story         story yield shear against the story above (< 80 % fails),
//                      when yield shears are known;
//   mass_irregularity  a floor mass over 150 % of an adjacent floor's, the roof
//                      excepted (ASCE 7 table 12.3-2 type 2);
//   stability          θ = P_i·Δ_i / (V_i·h_i) (ASCE 7 12.8.7 with I_e/C_d and
//                      θ_max = 0.5/C_d ≤ 0.25; EN 1998-1 4.4.2.2 and GB 50011
//                      3.6.3, 0.10);
//   minimum_shear      GB 50011 5.2.5 (response spectrum only).
//
// The limits follow the spectrum's code. A table spectrum belongs to no code
// and takes GB 50011's. The stiffness and strength rules name GB 50011 3.4.3
// under a GB spectrum and ASCE 7 table 12.3-2 otherwise (EN 1998-1 4.2.3.3
// asks for regularity in elevation without numbers). A given drift limit
// replaces the code's; the value checked stays the code's measure.
#include <optional>
#include <string>
#include <vector>

#include "response/equivalent_lateral_force.h"
#include "response/response_spectrum.h"
#include "response/story_properties.h"

namespace kelvora {

enum class StructureType { Frame, FrameWall, Wall, Steel };  // GB 50011 5.5.1
enum class RiskCategory { I, II, III, IV };                  // ASCE 7 1.5
enum class Nonstructural { Brittle, Ductile, None };         // EN 1998-1 4.4.3.2

struct CheckOptions {
  StructureType structure = StructureType::Frame;
  RiskCategory riskCategory = RiskCategory::II;
  Nonstructural nonstructural = Nonstructural::Brittle;
  std::optional<double> driftLimit;  // in place of the code's, when given
  double g = 9.80665;
};

struct CheckItem {
  std::string check;         // "drift_limit", "soft_story", …
  std::optional<int> story;  // nothing for a whole-building check
  double value = 0.0;
  double limit = 0.0;
  bool ok = true;
  std::string clause;  // "GB 50011 5.5.1", "ASCE 7 12.8.7", …
  std::string rule;    // what the item compares, in a few words ("stiffness / story above")
};

// What the checks read from an analysis: per story (story 1 first) the drift
// (displacement factor applied), the shear and the drift ratio.
struct CheckedResponse {
  std::vector<double> drift;
  std::vector<double> shear;
  std::optional<MinimumShearCheck> minimumShear;  // response spectrum only
};
CheckedResponse ResponseOf(const ElfResult& elf);
CheckedResponse ResponseOf(const ResponseSpectrumResult& result);

// Runs every check that applies, in the order listed above, stories bottom up.
// Needs the heights (MissingHeights otherwise); weak_story is left out when
// some story has no yield shear.
std::vector<CheckItem> RunDesignChecks(const ModalModel& model, const StoryProperties& properties,
                                       const Spectrum& spectrum, const CheckedResponse& response,
                                       const CheckOptions& options);

}  // namespace kelvora
