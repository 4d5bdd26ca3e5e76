#pragma once
// Base isolation after GB 50011-2010, 12.2: the horizontal reduction
// coefficient β of a base-isolated shear building from time histories.
//
// Story 1 is the isolation layer: its floor (floor 1) is the base slab, its
// spring the isolators, bilinear with the story table's stiffness as their
// initial stiffness k1 and the yield shear V_y and post-yield ratio α of the
// story properties. Stories 2..n are the superstructure, as their properties
// say (elastic without a yield shear).
//
// Each record is run through two buildings with the same options:
//   isolated  all n stories, story 1 bilinear (kinematic hardening);
//   fixed     the superstructure alone, fixed at the isolation floor: stories
//             2..n as a building of n−1 stories on the ground.
// Each building's Rayleigh damping comes from its own elastic modes (the
// isolated building's mode 1 is the isolation mode): the damping modes are
// those of the options, or each building's default.
//
// β of a record is the largest ratio, over the superstructure's stories, of
// the peak story shear of the isolated building to that of the fixed one
// (12.2.5: for multistory buildings the largest ratio of the story shears,
// isolated to non-isolated). For high-rise buildings 12.2.5 also takes the
// largest ratio of the stories' overturning moments, and β is the larger of
// the two ratios. The code leaves "high-rise" to the building standards (JGJ
// 3-2010, 2.1.1: ten stories or more, or taller than 28 m, for dwellings;
// taller than 24 m for other buildings), which a story table cannot tell
// apart, so the caller says it (IsolatedBuilding::highRise).
//
// The overturning moment at the foot of superstructure story i (2..n) is
// that of the floor forces above it about that level,
//   M_i(t) = Σ_{j≥i} f_j(t)·(H_j − H_{i−1}),
// with H_j the height of floor j above the isolation floor and f_j the floor
// forces that the story shears carry, f_j = V_j − V_{j+1} (V_{n+1} = 0).
// Summation by parts turns it into the story shears' form
//   M_i(t) = Σ_{j≥i} V_j(t)·h_j,          h_j = H_j − H_{j−1},
// which is what is computed, from the same spring shears V_j the shear
// ratios compare, so that the two ratios describe one set of forces (the
// floors' absolute inertial forces would add the Rayleigh damping's
// mass-proportional part, which no story carries). The peak is |M_i| over
// the samples of the record and its free vibration. Both buildings measure
// from the isolation floor with the same story heights; at the top story
// M = V·h, so its moment ratio is its shear ratio.
//
// Over a suite, per story the ratios are combined as 5.1.2 allows (the mean
// of seven or more records, else the maximum, the envelope 12.2.2 asks for
// by default), the moment ratios alike, and β is the largest combined ratio
// (of either kind for a high-rise building).
//
// The isolators' equivalent linear properties at their peak displacement D
// (story 1's peak drift) are those of the bilinear loop of amplitude D
// (Naeim and Kelly, Design of Seismic Isolated Structures, 1999, ch. 4;
// ASCE 7-16 defines effective stiffness and damping in 17.1.1, as force over
// displacement and as the equivalent viscous damping of the loop's energy;
// its test-loop formulas of 17.8.5 reduce to these for a symmetric loop):
//   Q_d   = (1 − α)·V_y           characteristic strength (force at zero drift)
//   D_y   = V_y / k1              yield displacement
//   K_eff = F(D)/D = Q_d/D + α·k1  for D ≥ D_y (k1 below)
//   ζ_eq  = E_loop / (2π·K_eff·D²) = 2·Q_d·(D − D_y) / (π·K_eff·D²)
// with E_loop = 4·Q_d·(D − D_y), the area of the loop; 0 below yield.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "response/ground_motion.h"
#include "response/modal_model.h"
#include "response/nonlinear/nonlinear_building.h"
#include "response/nonlinear/nonlinear_history.h"
#include "response/story_properties.h"

namespace kelvora {

// The isolators' bilinear backbone: k1 > 0, V_y > 0, 0 <= α < 1.
struct BilinearIsolator {
  double stiffness = 0.0;       // k1
  double yieldShear = 0.0;      // V_y
  double postYieldRatio = 0.0;  // α

  double CharacteristicStrength() const { return (1.0 - postYieldRatio) * yieldShear; }
  double YieldDisplacement() const { return yieldShear / stiffness; }
  // F(D) on the backbone, D >= 0.
  double Force(double displacement) const;
  // K_eff = F(D)/D; k1 at D = 0.
  double EquivalentStiffness(double displacement) const;
  // ζ_eq of the loop of amplitude D; 0 up to the yield displacement.
  double EquivalentDamping(double displacement) const;
};

// The two buildings of an isolated shear building, ready to run.
struct IsolatedBuilding {
  ModalModel model;  // all n stories
  NonlinearBuilding building;
  ModalModel fixedModel;  // stories 2..n on the ground
  NonlinearBuilding fixedBuilding;
  BilinearIsolator isolator;
  // Heights of stories 2..n when every story has one, for the collapse check
  // of the isolated superstructure and the overturning moments; else empty.
  std::vector<double> superstructureHeights;
  // The overturning moment ratios enter β (12.2.5, high-rise buildings);
  // they need superstructureHeights.
  bool highRise = false;
};

// The superstructure's modal model: stories 2..n of `model` as a building of
// n−1 stories, calculated as the batch tool calculates a story file
// (RunCalculation on the stories' masses and stiffnesses), or for one story
// in closed form (T = 2π·√(m/k), shape 1). Throws Error for fewer than two
// stories, and when the modal calculation reports a fault.
ModalModel SuperstructureModel(const ModalModel& model);

// Properties of stories first..n (1-based) as those of a building of
// n−first+1 stories.
StoryProperties PropertiesFrom(const StoryProperties& properties, int first);

// The overturning moments M_i = Σ_{j≥i} V_j·h_j at the feet of the stories
// of `shears` (V_j) and `heights` (h_j), of equal size.
std::vector<double> OverturningMoments(std::span<const double> shears, std::span<const double> heights);

// Builds both buildings (not high-rise). Throws Error for a building of fewer than two
// stories, properties of another story count, and a story 1 without a yield
// shear (the isolation layer must be the bilinear isolators).
IsolatedBuilding MakeIsolatedBuilding(const ModalModel& model, const StoryProperties& properties, double gravity);

// A run that gives no β: one that stopped before the end of the record, or
// a superstructure story without shear in the fixed building.
class IncompleteRun : public Error {
 public:
  using Error::Error;
};

struct IsolationStory {
  int story = 0;  // the building's story number, 2..n
  double shearIsolated = 0.0;
  double shearFixed = 0.0;
  double ratio = 0.0;  // isolated / fixed
  // Peak overturning moments at the story's foot and their ratio; with the
  // superstructure's heights only.
  std::optional<double> momentIsolated;
  std::optional<double> momentFixed;
  std::optional<double> momentRatio;
};

struct IsolationResult {
  std::vector<IsolationStory> stories;
  double beta = 0.0;                  // betaShear, or the larger of both for a high-rise building
  double betaShear = 0.0;             // the largest shear ratio
  std::optional<double> betaMoment;   // the largest moment ratio, with heights
  bool highRise = false;              // the building's highRise
  double isolatorDisplacement = 0.0;  // D, story 1's peak drift
  double isolatorStiffness = 0.0;     // K_eff at D
  double isolatorDamping = 0.0;       // ζ_eq at D
  NonlinearResult isolated;
  NonlinearResult fixed;
};

// Runs one record through both buildings. Throws Error for the options'
// faults (see RunNonlinearHistory), damping modes beyond either building's
// mode count and a high-rise building without the superstructure's heights,
// and IncompleteRun for a run that does not reach the
// end of the record (a step that does not converge, a story of the fixed
// building or of the isolated superstructure past the collapse drift ratio):
// β needs complete runs.
// Returns nothing when the progress callback cancels.
std::optional<IsolationResult> RunIsolation(const IsolatedBuilding& building, const GroundMotion& record,
                                            const NonlinearHistoryOptions& options,
                                            const NonlinearProgress& progress = {});

enum class BetaRule : std::uint8_t { Mean, Maximum };
// Mean for seven records or more, else Maximum (GB 50011-2010, 5.1.2).
BetaRule SuiteBetaRule(std::size_t records);
std::string BetaRuleName(BetaRule rule);  // "mean", "maximum"

struct SuiteBeta {
  BetaRule rule = BetaRule::Maximum;
  std::vector<double> ratio;  // per superstructure story, combined over the records
  // Likewise the moment ratios, when every result has them; else empty.
  std::vector<double> momentRatio;
  double beta = 0.0;  // as IsolationResult::beta, of the combined ratios
  double betaShear = 0.0;
  std::optional<double> betaMoment;
};
// Throws Error for no results, or results of different story counts, of
// moments in some but not all, or of high-rise and not.
SuiteBeta CombineBeta(const std::vector<IsolationResult>& results);

enum class BearingClass : std::uint8_t { General, SA };
// ψ of 12.2.5: 0.80 for general rubber bearings, 0.85 for bearings whose
// shear property deviation is of class S-A, each 0.05 less when the
// isolation layer has dampers.
double AdjustmentCoefficient(BearingClass bearing, bool dampers);
// α_max1 = β·α_max/ψ (12.2.5-1).
double ReducedAlphaMax(double beta, double alphaMax, double psi);
// The least α_max1 of 12.2.5, item 3: the superstructure's total horizontal
// action may not fall below the non-isolated building's at intensity 6. The
// superstructure is designed on the curve of 5.1.5 at its own period with
// α_max1 in place of α_max, so that bound is α_max1 >= the frequent α_max of
// intensity 6 (table 5.1.4-1, 0.04).
double ReducedAlphaMaxFloor();
// 12.2.5, item 4: at intensity 9, and at intensity 8 with β <= 0.3, the
// superstructure needs the vertical earthquake action. Intensity 0 (unknown)
// gives nothing.
std::optional<bool> VerticalActionRequired(double intensity, double beta);

}  // namespace kelvora
