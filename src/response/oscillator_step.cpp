#include "response/oscillator_step.h"

#include <cmath>

namespace kelvora {

namespace {

// Chopra, Dynamics of Structures, section 5.2, Table 5.2.1 (ζ < 1), for a unit
// mass (k = ω²). Evaluated in extended precision: C, D and C' are small
// differences of terms of size 2ζ/(ωΔt), and with ωΔt >= 0.1 the cancellation
// costs fewer digits than the extended format carries beyond double.
StepCoefficients ChopraCoefficients(long double omega, long double zeta, long double dt) {
  const long double root = std::sqrt(1.0L - zeta * zeta);
  const long double wd = omega * root;
  const long double k = omega * omega;
  const long double e = std::exp(-zeta * omega * dt);
  const long double s = std::sin(wd * dt);
  const long double co = std::cos(wd * dt);
  const long double z = zeta / root;
  const long double wdt = omega * dt;
  StepCoefficients r;
  r.a = static_cast<double>(e * (z * s + co));
  r.b = static_cast<double>(e * (s / wd));
  r.c = static_cast<double>(
      (2.0L * zeta / wdt + e * (((1.0L - 2.0L * zeta * zeta) / (wd * dt) - z) * s - (1.0L + 2.0L * zeta / wdt) * co)) /
      k);
  r.d = static_cast<double>(
      (1.0L - 2.0L * zeta / wdt + e * ((2.0L * zeta * zeta - 1.0L) / (wd * dt) * s + 2.0L * zeta / wdt * co)) / k);
  r.a1 = static_cast<double>(-e * (omega / root * s));
  r.b1 = static_cast<double>(e * (co - z * s));
  r.c1 = static_cast<double>((-1.0L / dt + e * ((omega / root + z / dt) * s + co / dt)) / k);
  r.d1 = static_cast<double>((1.0L - e * (z * s + co)) / (k * dt));
  return r;
}

// The same coefficients for ωΔt < 0.1, where the closed form would cancel:
// the Taylor series in Δt of the exact solution over one step. With
// y = (u, v) and y' = F y + (0, p), every derivative of u follows from
// u^(j+2) = p^(j) − 2ζω u^(j+1) − ω² u^(j), p'' = 0; the terms fall off like
// (ωΔt)^j / j!, so 30 of them leave nothing above the rounding.
StepCoefficients SeriesCoefficients(long double omega, long double zeta, long double dt) {
  // Response over one step from (u0, v0) under p(t) = p0 + (p1 − p0) t/Δt.
  const auto respond = [&](long double u0, long double v0, long double p0, long double p1, long double& u,
                           long double& v) {
    constexpr int kTerms = 30;
    long double deriv[kTerms + 2] = {};
    deriv[0] = u0;
    deriv[1] = v0;
    const long double slope = (p1 - p0) / dt;
    for (int j = 0; j < kTerms; ++j) {
      const long double p = j == 0 ? p0 : (j == 1 ? slope : 0.0L);
      deriv[j + 2] = p - 2.0L * zeta * omega * deriv[j + 1] - omega * omega * deriv[j];
    }
    u = 0.0L;
    v = 0.0L;
    long double power = 1.0L;  // Δt^j / j!
    for (int j = 0; j < kTerms; ++j) {
      u += deriv[j] * power;
      v += deriv[j + 1] * power;
      power *= dt / static_cast<long double>(j + 1);
    }
  };
  StepCoefficients r;
  long double u = 0.0L, v = 0.0L;
  respond(1.0L, 0.0L, 0.0L, 0.0L, u, v);
  r.a = static_cast<double>(u);
  r.a1 = static_cast<double>(v);
  respond(0.0L, 1.0L, 0.0L, 0.0L, u, v);
  r.b = static_cast<double>(u);
  r.b1 = static_cast<double>(v);
  respond(0.0L, 0.0L, 1.0L, 0.0L, u, v);
  r.c = static_cast<double>(u);
  r.c1 = static_cast<double>(v);
  respond(0.0L, 0.0L, 0.0L, 1.0L, u, v);
  r.d = static_cast<double>(u);
  r.d1 = static_cast<double>(v);
  return r;
}

}  // namespace

StepCoefficients OscillatorStepCoefficients(double omega, double zeta, double dt) {
  if (omega * dt < 0.1) return SeriesCoefficients(omega, zeta, dt);
  return ChopraCoefficients(omega, zeta, dt);
}

}  // namespace kelvora
