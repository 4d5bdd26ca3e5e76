#include "response/control/tmd_tuning.h"

#include <cmath>
#include <cstddef>

#include "platform/errors.h"

namespace kelvora {

TmdTuning TuneTmd(const ModalModel& model, double massRatio) {
  if (!(massRatio > 0.0 && massRatio <= 1.0)) {
    throw Error("The tuned mass damper's mass ratio must be above 0 and at most 1 (a ratio, not a percentage)");
  }
  if (model.stories < 1 || model.omega.empty() || model.shape.size() < static_cast<std::size_t>(model.stories) ||
      model.mass.size() < static_cast<std::size_t>(model.stories)) {
    throw Error("The tuned mass damper is tuned to the first mode: calculate the modes first");
  }
  const int n = model.stories;
  const double roof = model.Shape(0, n - 1);
  if (!(std::isfinite(roof) && roof != 0.0)) {
    throw Error("The first mode does not move the roof: a tuned mass damper on the roof cannot be tuned to it");
  }
  // The first mode scaled to 1 at the roof, where the damper sits: its
  // generalised mass is the mass the damper works against.
  double modalMass = 0.0;
  for (int i = 0; i < n; ++i) {
    const double phi = model.Shape(0, i) / roof;
    modalMass += model.mass[static_cast<std::size_t>(i)] * phi * phi;
  }
  const double omega1 = model.omega[0];

  // Den Hartog's optimum for a damped absorber on an undamped main system
  // under a harmonic force (J. P. Den Hartog, Mechanical Vibrations, 4th ed.,
  // 1956, §3.3): the tuning f = 1/(1+μ) makes the two invariant points of the
  // main mass's response curve equally high, √(1 + 2/μ) times the static
  // deflection, and ζ = √(3μ/(8(1+μ)³)) puts the curve's peaks close to them.
  // Under a ground acceleration the damper's own mass is loaded too and the
  // equal-height tuning lies a little lower, so this tuning leaves the roof's
  // resonant peak somewhat above the least one reachable.
  const double mu = massRatio;
  const double f = 1.0 / (1.0 + mu);
  const double zeta = std::sqrt(3.0 * mu / (8.0 * (1.0 + mu) * (1.0 + mu) * (1.0 + mu)));

  TmdTuning t;
  t.massRatio = mu;
  t.modalMass = modalMass;
  t.frequencyRatio = f;
  t.dampingRatio = zeta;
  const double md = mu * modalMass;
  const double wd = f * omega1;
  t.tmd.mass = md;
  t.tmd.stiffness = md * wd * wd;
  t.tmd.damping = 2.0 * zeta * md * wd;
  return t;
}

}  // namespace kelvora
