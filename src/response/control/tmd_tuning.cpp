#include "response/control/tmd_tuning.h"

#include <cmath>
#include <string>

#include "platform/errors.h"

namespace kelvora {

// Warburton's optimum for an undamped main system under harmonic ground
// acceleration, minimising the main mass's displacement relative to the
// ground (G. B. Warburton, "Optimum absorber parameters for various
// combinations of response and excitation parameters", Earthquake
// Engineering and Structural Dynamics 10 (1982) 381–401, Table I):
//   f = √(1 − μ/2) / (1 + μ),   ζ_d = √(3μ / (8(1 + μ)(1 − μ/2))),
// at which the two fixed points of the response curve, whose height does
// not depend on ζ_d, are equal at (1 + μ)·√(2/μ) times the static response
// to the ground acceleration. With the ground acceleration the absorber's own
// mass is loaded too, so this differs from Den Hartog's optimum for a force
// on the main mass (f = 1/(1 + μ)).
TmdTuning TuneTmd(const ModalModel& model, double massRatio) {
  if (model.stories < 1 || model.omega.empty()) throw Error("The tuned mass damper needs the building's modes");
  if (!std::isfinite(massRatio) || !(massRatio > 0.0) || massRatio > 1.0) {
    throw Error("The mass ratio of the tuned mass damper must be above 0 and at most 1");
  }
  const int n = model.stories;
  const double roof = model.Shape(0, n - 1);
  if (!(std::fabs(roof) > 0.0)) throw Error("The first mode does not move the roof");
  double modalMass = 0.0;
  for (int i = 0; i < n; ++i) {
    const double phi = model.Shape(0, i) / roof;
    modalMass += model.mass[static_cast<std::size_t>(i)] * phi * phi;
  }
  const double mu = massRatio;
  TmdTuning t;
  t.massRatio = mu;
  t.modalMass = modalMass;
  t.frequencyRatio = std::sqrt(1.0 - 0.5 * mu) / (1.0 + mu);
  t.dampingRatio = std::sqrt(3.0 * mu / (8.0 * (1.0 + mu) * (1.0 - 0.5 * mu)));
  const double omega = t.frequencyRatio * model.omega[0];
  t.tmd.mass = mu * modalMass;
  t.tmd.stiffness = t.tmd.mass * omega * omega;
  t.tmd.damping = 2.0 * t.dampingRatio * t.tmd.mass * omega;
  return t;
}

}  // namespace kelvora
