#pragma once
// The complex (damped) modes of the linear building with its devices.
//
// Degrees of freedom: the floors, story 1 first, and with a tuned mass damper
// one more above the roof (the damper's mass). The matrices:
//   M  the floor masses, and the damper's mass;
//   K  the story stiffnesses with each yielding damper's elastic stiffness
//      k_d in parallel (the damper before it yields), and the damper's spring
//      between the roof and its mass;
//   C  the inherent damping of the bare building on the floors alone, plus
//      the linear viscous dampers (α = 1: the story coefficient C·cos²θ as a
//      dashpot between the floors below and above the story), plus the
//      damper's dashpot between the roof and its mass.
// The inherent damping is built from the bare building's modes (no devices):
//   Rayleigh  C0 = a0·M + a1·K0, K0 the story stiffnesses alone, with a0 and
//             a1 as the nonlinear history takes them (RayleighCoefficients at
//             the modes of DefaultDampingModes unless given), so that mode k
//             has ζ_k = a0/(2ω_k) + a1·ω_k/2;
//   modal     C0 = M·Φ·diag(2ζω_k/M_k)·Φᵀ·M over every mode, M_k = φ_kᵀMφ_k,
//             so that every mode has ζ.
// A viscous damper with α < 1 is not linear: it is left out and its story is
// listed in `excludedDampers`.
//
// The eigenvalues λ of the first-order form ẏ = A·y, A = [[0, I], [−M⁻¹K,
// −M⁻¹C]] (2N of them for N degrees of freedom), are computed on a similar
// matrix of like-sized entries (see damped_modes.cpp). An underdamped mode is
// a complex-conjugate pair; of it the report takes λ with Im λ > 0:
//   natural frequency ω = |λ|, period 2π/|λ|, frequency |λ|/(2π),
//   damping ratio ζ = −Re λ/|λ|, damped frequency Im λ = ω·√(1 − ζ²).
// With classical damping (C0 alone) ω is the undamped mode's. An overdamped
// mode gives two real eigenvalues instead; their decay rates −λ are listed
// apart (`overdamped`, ascending), not counted as modes. The modes are
// numbered 1… in the order of their periods, longest first.
//
// The computation is single-threaded and depends on nothing but its inputs.
#include <array>
#include <complex>
#include <vector>

#include "response/modal_model.h"
#include "response/nonlinear/devices.h"

namespace kelvora {

enum class InherentDamping { Rayleigh, Modal };

struct DampedModesOptions {
  double damping = 0.05;  // ζ of the inherent damping: 0 <= ζ < 1
  // Rayleigh only: the modes (1-based) at which ζ is exact; {0, 0} for
  // DefaultDampingModes.
  std::array<int, 2> dampingModes = {0, 0};
  InherentDamping inherent = InherentDamping::Rayleigh;
};

struct DampedMode {
  int mode = 0;                     // 1-based, longest period first
  std::complex<double> eigenvalue;  // λ, Im λ > 0
  double omega = 0.0;               // |λ|
  double period = 0.0;              // 2π/|λ|
  double frequency = 0.0;           // |λ|/(2π)
  double dampingRatio = 0.0;        // −Re λ/|λ|
};

struct DampedModesResult {
  int degrees = 0;  // N: the floors, and the tuned mass
  InherentDamping inherent = InherentDamping::Rayleigh;
  std::array<int, 2> dampingModes = {0, 0};  // Rayleigh: the modes used; modal: {0, 0}
  double a0 = 0.0;                           // Rayleigh only
  double a1 = 0.0;
  std::vector<DampedMode> modes;
  std::vector<double> overdamped;    // −λ of each real eigenvalue, ascending
  std::vector<int> excludedDampers;  // stories of the viscous dampers with α < 1
};

// `devices` holds one entry per story or none, and the roof's tuned mass
// damper, if any. Throws Error for a model without
// modes, devices of another story count, ζ out of range, damping modes out of
// range (as RayleighCoefficients), a tuned mass damper without a positive
// mass and stiffness or with a negative damping, and an eigenvalue solver
// that does not converge.
DampedModesResult AnalyseDampedModes(const ModalModel& model, const Devices& devices,
                                     const DampedModesOptions& options);

}  // namespace kelvora
