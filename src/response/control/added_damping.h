#pragma once
// The effective damping ratio that the dampers add to the building, by the
// strain-energy method of GB 50011-2010 12.3.4, with the base-shear method of
// 5.2.1 giving the forces:
//
//   ξ_a  = Σ W_cj / (4π·W_s)                                  (12.3.4-1)
//   W_s  = ½ Σ F_i·u_i                                          (12.3.4-2)
//   W_cj = (2π²/T1)·C_j·cos²θ_j·Δu_j²     linear viscous, α = 1 (12.3.4-3)
//   W_cj = A_j, the area of the damper's loop at Δu_j: yielding
//          (displacement-dependent) and nonlinear viscous dampers (12.3.4-4)
//
// F_i are the horizontal seismic forces of 5.2.1 for the spectrum at the
// building's total damping ζ = ζ_inherent + ξ_a (12.3.3: the seismic
// coefficient of 5.1.5 at the total damping), u_i the floor displacements
// under them and Δu_j the story drifts. The building's stiffness is that of
// the stories plus the dampers' effective stiffness, the secant stiffness of
// their loops at Δu_j (12.3.3, 12.3.4): a yielding damper's secant stiffness,
// zero for a viscous one. T1 is the fundamental period of the damped building
// of that total stiffness ("the fundamental period of the energy-dissipation
// structure", 12.3.4-3 and 12.3.3); with viscous dampers only it is the bare
// building's period.
//
// The forces depend on ξ_a (through the spectrum) and, with yielding dampers,
// on the drifts (through the secant stiffness and T1): the whole is repeated
// from ξ_a = 0 and the dampers' elastic stiffness until ξ_a and every secant
// stiffness change by less than the tolerance between two rounds. The story
// shears being statically determined, a story with a yielding damper takes
// in each round the drift at which story and damper carry its shear (loaded
// once, bilinear), so that the secant stiffness follows the forces at once. An added
// ratio above 25 % is taken as 25 % (12.3.4, its last item), in the rounds as
// in the result.
//
// A nonlinear viscous damper (α < 1) dissipates in a harmonic cycle of story
// drift amplitude Δ at ω1 = 2π/T1
//   A = λ·C·cos^(1+α)θ·ω1^α·Δ^(1+α),   λ = 2^(2+α)·Γ²(1+α/2)/Γ(2+α)
// (FEMA 274, commentary C9.3; FEMA 356, C9.3.4); λ(1) = π gives 12.3.4-3.
// A yielding damper with stiffness k_d, yield force F_y and post-yield ratio r
// (bilinear, kinematic hardening) traces a parallelogram at an amplitude Δ
// above its yield drift Δy = F_y/k_d: the sum of a linear spring r·k_d,
// which stores and returns, and an elastic-perfectly plastic spring of yield
// force (1 − r)·F_y with the same Δy, whose loop has the area
//   A = 4·(1 − r)·F_y·(Δ − Δy);   zero for Δ ≤ Δy.
//
// Units follow the story data (t, kN, m, s).
#include <vector>

#include "response/equivalent_lateral_force.h"
#include "response/modal_model.h"
#include "response/nonlinear/devices.h"
#include "response/spectrum.h"

namespace kelvora {

// GB 50011-2010 12.3.4: the largest added damping ratio taken.
inline constexpr double kAddedDampingLimit = 0.25;

struct AddedDampingOptions {
  double g = 9.80665;       // the acceleration of gravity in the data's units
  double tolerance = 1e-6;  // on ξ_a, and on each secant stiffness relative to k_d
  int maxIterations = 200;  // rounds before the analysis gives up
};

enum class DamperKind { Viscous, Yielding };

struct DamperWork {
  int story = 0;  // 1 = lowest
  DamperKind kind = DamperKind::Viscous;
  double drift = 0.0;      // Δu_j, the story drift under F_i
  double energy = 0.0;     // W_cj, the loop's area at Δu_j
  double stiffness = 0.0;  // effective (secant) stiffness at Δu_j; 0 for a viscous damper
};

struct AddedDampingResult {
  double inherentDamping = 0.0;     // the spectrum's own damping ratio
  double addedDamping = 0.0;        // ξ_a after the limit
  double unlimitedDamping = 0.0;    // Σ W_cj / (4π·W_s) before it
  bool limited = false;             // the limit was applied
  double totalDamping = 0.0;        // inherentDamping + addedDamping
  int iterations = 0;               // rounds of forces, drifts and energies
  double period = 0.0;              // T1 of the damped building, s
  double strainEnergy = 0.0;        // W_s of the last round
  std::vector<DamperWork> dampers;  // story order; within a story the viscous damper first
  ElfResult forces;                 // 5.2.1 forces, displacements and drifts of the last round
  ModalModel model;                 // the building with the dampers' effective stiffness
  Spectrum spectrum;                // the spectrum at totalDamping
};

// λ(α) of the loop of a viscous damper, 0 < α <= 1.
double ViscousLoopFactor(double exponent);
// The area of a viscous damper's loop at the story drift amplitude `drift`
// in harmonic motion of period `period`.
double ViscousLoopEnergy(const ViscousDamper& damper, double drift, double period);
// The area of a yielding damper's loop at the amplitude `drift`.
double YieldingLoopEnergy(const YieldingDamper& damper, double drift);
// The secant stiffness of its loop at the amplitude `drift` (k_d up to yield).
double YieldingSecantStiffness(const YieldingDamper& damper, double drift);

// The drift at which a story spring of stiffness k and a yielding damper in
// parallel carry the story shear V together, loaded once from rest.
double YieldingStoryDrift(double storyStiffness, const YieldingDamper& damper, double shear);

// The building of `model`'s masses with other story stiffnesses, its modes
// solved as the Calculate command solves them. Throws Error for a stiffness
// that is not finite and positive, or a solver that reports trouble.
ModalModel ModelWithStiffness(const ModalModel& model, const std::vector<double>& stiffness);

// Throws Error for a spectrum other than gb50011, a building whose devices
// hold no viscous or yielding damper, devices for another story count, and
// what AnalyseEquivalentLateralForce refuses (heights, g); and when the
// rounds do not settle within maxIterations.
AddedDampingResult AnalyseAddedDamping(const ModalModel& model, const std::vector<double>& heights,
                                       const Devices& devices, const Spectrum& spectrum,
                                       const AddedDampingOptions& options);

}  // namespace kelvora
