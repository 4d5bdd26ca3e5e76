#pragma once
// The exact step of a damped linear oscillator of unit mass
//   u'' + 2ζω u' + ω² u = p(t)
// under a force linear between p_i and p_{i+1} over the step Δt (Nigam and
// Jennings; Chopra, Dynamics of Structures, section 5.2):
//   u_{i+1} = A u_i + B v_i + C p_i + D p_{i+1}
//   v_{i+1} = A' u_i + B' v_i + C' p_i + D' p_{i+1}
// Shared by the modal time history and the response spectrum of a record, so
// that both integrate the record, linear between its samples, the same way.
namespace kelvora {

struct StepCoefficients {
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
  double a1 = 0.0, b1 = 0.0, c1 = 0.0, d1 = 0.0;
};

// The coefficients for ω > 0, 0 <= ζ < 1 and Δt > 0: the closed form where
// ωΔt >= 0.1 and a Taylor series of the exact solution below, where the
// closed form would cancel.
StepCoefficients OscillatorStepCoefficients(double omega, double zeta, double dt);

}  // namespace kelvora
