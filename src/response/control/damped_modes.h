#pragma once
// The complex (damped) modes of the linear building with its linear devices.
//
// Degrees of freedom: the floors, story 1 first, and the tuned mass damper's
// mass as one more above the roof when there is one.
//   M  the floor masses and the damper's mass.
//   K  the story stiffnesses, each yielding damper's elastic stiffness k_d in
//      parallel with its story's spring (the devices before they yield), and
//      the tuned mass damper's spring between the roof and its mass.
//   C  the bare building's inherent damping over the floors only: Rayleigh
//      a0·M + a1·K0 (K0 the story stiffnesses alone, a0 and a1 as the
//      nonlinear history chooses them) or modal M·Φ·diag(2ζω_k/M_k)·Φᵀ·M over
//      the bare building's modes; plus each linear viscous damper's story
//      coefficient C·cos²θ as a dashpot across its story, plus the tuned mass
//      damper's dashpot. A viscous damper with α < 1 is not linear: it is left
//      out and its story named in the result.
// The eigenvalues λ of the state matrix [[0, I], [−M⁻¹K, −M⁻¹C]] come as
// complex-conjugate pairs, one pair a mode of period 2π/|λ|, frequency
// |λ|/2π and damping ratio −Re λ/|λ| (so that with proportional damping the
// periods are the undamped ones), and as real roots −r where a mode is
// overdamped (r > 0, the decay rate), reported apart.
#include <array>
#include <vector>

#include "response/modal_model.h"
#include "response/nonlinear/devices.h"

namespace kelvora {

enum class InherentDamping { Rayleigh, Modal };

struct DampedModesOptions {
  double damping = 0.05;              // ζ of the bare building: 0 <= ζ < 1
  std::array<int, 2> dampingModes{};  // Rayleigh's two modes; {0, 0}: DefaultDampingModes
  InherentDamping model = InherentDamping::Rayleigh;
};

struct DampedMode {
  int mode = 0;               // 1-based, in period order
  double period = 0.0;        // 2π/|λ|, s
  double frequency = 0.0;     // |λ|/2π, Hz
  double dampingRatio = 0.0;  // −Re λ/|λ|
  double real = 0.0;          // Re λ, 1/s
  double imaginary = 0.0;     // Im λ > 0, rad/s
};

struct DampedModesResult {
  int degreesOfFreedom = 0;  // stories, plus 1 with a tuned mass damper
  InherentDamping model = InherentDamping::Rayleigh;
  double damping = 0.0;
  std::array<int, 2> dampingModes{};  // the Rayleigh modes used; {0, 0} for modal damping
  double a0 = 0.0;                    // Rayleigh coefficients; 0 for modal damping
  double a1 = 0.0;
  std::vector<DampedMode> modes;     // longest period first
  std::vector<double> overdamped;    // decay rates r of the real roots, 1/s, smallest first
  std::vector<int> excludedDampers;  // stories (1-based) whose viscous damper has α < 1
};

// Throws Error for a model without modes, a damping ratio outside [0, 1),
// Rayleigh modes that RayleighCoefficients refuses, devices of another story
// count, a tuned mass damper without positive mass and stiffness or with a
// negative dashpot, and an eigenvalue solver that does not converge. The
// result does not depend on the thread count.
DampedModesResult ComputeDampedModes(const ModalModel& model, const Devices& devices,
                                     const DampedModesOptions& options = {});

}  // namespace kelvora
