#include "response/nonlinear/devices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/errors.h"
#include "response/nonlinear/nonlinear_history.h"

namespace kelvora {

double ViscousDamper::StoryCoefficient() const {
  const double c = std::cos(angle * std::numbers::pi / 180.0);
  return coefficient * std::pow(c, 1.0 + exponent);
}

bool Devices::Empty() const { return !tmd && !HasViscous() && !HasYielding(); }

bool Devices::HasViscous() const {
  for (const StoryDevices& s : stories) {
    if (s.viscous) return true;
  }
  return false;
}

bool Devices::HasYielding() const {
  for (const StoryDevices& s : stories) {
    if (s.yielding) return true;
  }
  return false;
}

namespace {

[[noreturn]] void Refuse(std::size_t story, const std::string& what) {
  throw Error("Story " + std::to_string(story + 1) + ": " + what);
}

}  // namespace

Devices DevicesFromProperties(const StoryProperties& p) {
  Devices devices;
  const auto n = static_cast<std::size_t>(p.stories());
  devices.stories.resize(n);
  const auto at = [](const std::vector<std::optional<double>>& column, std::size_t i) {
    return i < column.size() ? column[i] : std::nullopt;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = at(p.viscousCoefficient, i), alpha = at(p.viscousExponent, i), theta = at(p.damperAngle, i);
    if (c) {
      ViscousDamper d;
      d.coefficient = *c;
      d.exponent = alpha.value_or(1.0);
      d.angle = theta.value_or(0.0);
      if (!std::isfinite(d.coefficient) || !(d.coefficient > 0.0)) {
        Refuse(i, "the viscous coefficient must be a positive number");
      }
      if (!(d.exponent >= 0.2 && d.exponent <= 1.0)) Refuse(i, "the viscous exponent must be from 0.2 to 1");
      if (!(d.angle >= 0.0 && d.angle < 90.0))
        Refuse(i, "the damper angle must be at least 0 and less than 90 degrees");
      devices.stories[i].viscous = d;
    } else if (alpha || theta) {
      Refuse(i, "a viscous exponent or damper angle needs a viscous coefficient");
    }
    const auto k = at(p.damperStiffness, i), fy = at(p.damperYieldForce, i), r = at(p.damperPostYieldRatio, i);
    if (k && fy) {
      YieldingDamper d{*k, *fy, r.value_or(0.0)};
      if (!std::isfinite(d.stiffness) || !(d.stiffness > 0.0)) {
        Refuse(i, "the damper stiffness must be a positive number");
      }
      if (!std::isfinite(d.yieldForce) || !(d.yieldForce > 0.0)) {
        Refuse(i, "the damper yield force must be a positive number");
      }
      if (!(d.postYieldRatio >= 0.0 && d.postYieldRatio < 1.0)) {
        Refuse(i, "the damper post-yield ratio must be at least 0 and less than 1");
      }
      devices.stories[i].yielding = d;
    } else if (k || fy || r) {
      Refuse(i, "a yielding damper needs both a stiffness and a yield force");
    }
  }
  return devices;
}

// One log and one exp, (|f|/c)^(1/α) = exp((log|f| − log c)/α), cheaper than
// a pow and without its division; dF/dv = α|f|/|v| needs no second power.
void DeviceForces::Law::Inverse(double f, double& velocity, double& derivative) const {
  const double magnitude = std::fabs(f);
  if (magnitude < f0) {
    velocity = f / slope;
    derivative = slope;
    return;
  }
  const double speed = std::exp(inverseAlpha * (std::log(magnitude) - logC));
  velocity = f < 0.0 ? -speed : speed;
  derivative = alpha * magnitude / speed;
}

DeviceForces::DeviceForces(const Devices& d, const std::vector<std::optional<StorySpring>>& yieldingDampers,
                           std::size_t stories, double v0)
    : n_(stories), m_(stories + (d.tmd ? 1 : 0)) {
  viscous_.assign(m_, Law{});
  for (std::size_t i = 0; i < n_ && i < d.stories.size(); ++i) {
    if (const std::optional<ViscousDamper>& damper = d.stories[i].viscous) {
      Law& law = viscous_[i];
      law.c = damper->StoryCoefficient();
      law.alpha = damper->exponent;
      law.inverseAlpha = 1.0 / law.alpha;
      law.slope = law.alpha == 1.0 ? law.c : law.c * std::pow(v0, law.alpha - 1.0);
      law.f0 = law.slope * v0;
      law.logC = std::log(law.c);
      (law.linear() ? linearViscous_ : nonlinearViscous_).push_back(i);
    }
  }
  dampers_ = yieldingDampers;
  dampers_.resize(n_);
  for (std::size_t i = 0; i < n_; ++i) {
    if (dampers_[i]) yieldingStories_.push_back(i);
  }
  if (d.tmd) {
    tmdMass_ = d.tmd->mass;
    tmdStiffness_ = d.tmd->stiffness;
    if (d.tmd->damping > 0.0) {
      viscous_[n_] = {d.tmd->damping, 1.0, 1.0, 0.0, d.tmd->damping, std::log(d.tmd->damping)};
      linearViscous_.push_back(n_);
    }
  }
  for (std::vector<double>* links :
       {&viscousForce_, &trialViscous_, &viscousSlope_, &secondOrder_, &previousViscous_, &iterateForce_,
        &iterateVelocity_, &iterateSlope_, &viscousWork_, &peakViscousForce_, &peakViscousVelocity_}) {
    links->assign(m_, 0.0);
  }
  moved_.assign(m_, 0);
  for (std::vector<double>* story :
       {&damperShear_, &trialDamperShear_, &trialDamperWork_, &damperWork_, &peakDamperShear_}) {
    story->assign(n_, 0.0);
  }
}

void DeviceForces::AddInitialTangents(std::span<double> tangent) const {
  for (std::size_t i : yieldingStories_) tangent[i] += dampers_[i]->stiffness();
}

void DeviceForces::TrialYielding(int iteration, std::span<const double> x, std::span<double> force,
                                 std::span<double> tangent) {
  if (iteration == 0) {
    for (std::size_t i : yieldingStories_) {
      trialDamperShear_[i] = damperShear_[i];
      trialDamperWork_[i] = 0.0;
    }
    return;
  }
  for (std::size_t i : yieldingStories_) {
    const SpringTrial y = dampers_[i]->Trial(x[i] - (i == 0 ? 0.0 : x[i - 1]));
    trialDamperShear_[i] = y.shear;
    trialDamperWork_[i] = y.work;
    force[i] += y.shear;
    tangent[i] += y.tangent;
  }
}

void DeviceForces::TrialViscous(int iteration, double c2, std::span<const double> x, std::span<const double> u,
                                std::span<const double> v, std::span<const double> vNew, double skip,
                                double& unbalanced, double& rounding) {
  for (std::size_t i : linearViscous_) {
    const double c = viscous_[i].c;
    trialViscous_[i] = c * (vNew[i] - (i == 0 ? 0.0 : vNew[i - 1]));
    viscousSlope_[i] = c;
  }
  for (std::size_t i : nonlinearViscous_) {
    const Law& law = viscous_[i];
    const double rate = vNew[i] - (i == 0 ? 0.0 : vNew[i - 1]);
    // The force the last solution's linearisation gives at this rate (at
    // the start, the committed forces extrapolated), then the law's velocity
    // and slope at that force, which linearise it again.
    const double f = iteration == 0 ? viscousForce_[i] + (viscousForce_[i] - previousViscous_[i]) * stepRatio_
                                    : iterateForce_[i] + iterateSlope_[i] * (rate - iterateVelocity_[i]);
    double velocity = 0.0, slope = 0.0;
    // Where the force has hardly moved, the linearisation is the law:
    // φ(F + ΔF) − (v* + φ'ΔF) is ½φ''ΔF², which is (1/α − 1)·ΔF²/(2F) in
    // force. Below `skip` the law is not evaluated again and its slope
    // kept; both forces on the same side of f0, where φ is smooth.
    const double change = f - iterateForce_[i];
    const bool moved = moved_[i] != 0;
    moved_[i] = 0;
    if (iteration > 0 && !moved && 0.5 * (law.inverseAlpha - 1.0) * change * change <= skip * std::fabs(f) &&
        std::fabs(change) <= 1e-3 * std::fabs(f) && (std::fabs(f) < law.f0) == (std::fabs(iterateForce_[i]) < law.f0)) {
      velocity = rate;
      slope = iterateSlope_[i];
    } else {
      law.Inverse(f, velocity, slope);
    }
    iterateForce_[i] = f;
    iterateVelocity_[i] = velocity;
    iterateSlope_[i] = slope;
    const double gap = slope * (rate - velocity);
    unbalanced = std::max(unbalanced, std::fabs(gap));
    // The rate is a difference of floor velocities, each from the
    // displacements: near zero force the slope multiplies their rounding,
    // which bounds how well the gap and the residual can be known.
    const double lowerMotion = i == 0 ? 0.0 : c2 * (std::fabs(x[i - 1]) + std::fabs(u[i - 1])) + std::fabs(v[i - 1]);
    const double motion = c2 * (std::fabs(x[i]) + std::fabs(u[i])) + std::fabs(v[i]) + lowerMotion;
    rounding = std::max(rounding, slope * motion + std::fabs(f));
    trialViscous_[i] = f + gap;
    viscousSlope_[i] = slope;
  }
}

// Each damper's force moves along the line of its law's last linearisation,
// F = F_k + k·(v − φ(F_k)), and the law curves away from it by the gap
// −(1/α − 1)·ΔF²/(2F_k) in force (the first term of the series of φ about
// F_k). Solving once more with the same factors for the floor forces of
// those gaps, and moving each force by its gap, puts the next iterate where
// Newton's step would have put it one iteration later: the error falls with
// its cube instead of its square. Only where the series holds: both forces
// on the power law's side of f0, of one sign, and the move at most half the
// force. The next evaluation evaluates the law of every moved damper again
// (the line no longer touches it).
bool DeviceForces::SecondOrder(double c2, std::span<const double> x, std::span<const double> u,
                               std::span<const double> v, double skip, std::span<double> residual) {
  if (nonlinearViscous_.empty()) return false;
  bool any = false;
  for (std::size_t i : nonlinearViscous_) {
    secondOrder_[i] = 0.0;
    const Law& law = viscous_[i];
    const double force = iterateForce_[i];
    const double lower = i == 0 ? 0.0 : c2 * (x[i - 1] - u[i - 1]) - v[i - 1];
    const double rate = (c2 * (x[i] - u[i]) - v[i]) - lower;
    const double change = iterateSlope_[i] * (rate - iterateVelocity_[i]);
    const double next = force + change;
    if (!(std::fabs(force) >= law.f0) || !(std::fabs(next) >= law.f0) || (next > 0.0) != (force > 0.0) ||
        !(std::fabs(change) <= 0.5 * std::fabs(force))) {
      continue;
    }
    const double gap = -0.5 * (law.inverseAlpha - 1.0) * change * change / force;
    // A gap the next evaluation would take as nil (its skip test) is left
    // out, so that the law need not be evaluated again.
    if (!(std::fabs(gap) > skip)) continue;
    secondOrder_[i] = gap;
    any = true;
  }
  if (!any) return false;
  // A story force larger by g unbalances its upper floor by −g and its
  // lower floor by +g.
  for (std::size_t i = 0; i < m_; ++i) residual[i] = (i + 1 < m_ ? secondOrder_[i + 1] : 0.0) - secondOrder_[i];
  return true;
}

void DeviceForces::TakeSecondOrder() {
  for (std::size_t i : nonlinearViscous_) {
    if (secondOrder_[i] != 0.0) {
      iterateForce_[i] += secondOrder_[i];
      moved_[i] = 1;
    }
  }
}

void DeviceForces::Retrial(std::span<const double> u) {
  for (std::size_t i : yieldingStories_) dampers_[i]->Trial(u[i] - (i == 0 ? 0.0 : u[i - 1]));
}

void DeviceForces::Commit(double h, std::span<const double> u, std::span<const double> x) {
  lastStep_ = h;
  for (std::size_t i = 0; i < m_; ++i) {
    if (viscous_[i].c == 0.0) continue;
    const double before = u[i] - (i == 0 ? 0.0 : u[i - 1]);
    const double after = x[i] - (i == 0 ? 0.0 : x[i - 1]);
    viscousWork_[i] += 0.5 * (viscousForce_[i] + trialViscous_[i]) * (after - before);
    previousViscous_[i] = viscousForce_[i];
    viscousForce_[i] = trialViscous_[i];
  }
  for (std::size_t i : yieldingStories_) {
    dampers_[i]->Commit();
    damperWork_[i] += trialDamperWork_[i];
    damperShear_[i] = trialDamperShear_[i];
  }
}

void DeviceForces::Record(std::span<const double> u, std::span<const double> v, double baseShear, double tmdShear) {
  // damperShear_ holds 0 where a story has no yielding damper.
  peakTotalBaseShear_ = std::max(peakTotalBaseShear_, std::fabs(baseShear + viscousForce_[0] + damperShear_[0]));
  for (std::size_t i = 0; i < m_; ++i) {
    if (viscous_[i].c == 0.0) continue;
    peakViscousForce_[i] = std::max(peakViscousForce_[i], std::fabs(viscousForce_[i]));
    peakViscousVelocity_[i] = std::max(peakViscousVelocity_[i], std::fabs(v[i] - (i == 0 ? 0.0 : v[i - 1])));
  }
  for (std::size_t i : yieldingStories_)
    peakDamperShear_[i] = std::max(peakDamperShear_[i], std::fabs(damperShear_[i]));
  if (m_ > n_) {
    peakStroke_ = std::max(peakStroke_, std::fabs(u[n_] - u[n_ - 1]));
    peakTmdForce_ = std::max(peakTmdForce_, std::fabs(tmdShear + viscousForce_[n_]));
  }
}

void DeviceForces::AddEnergies(NonlinearEnergy& e, std::span<const double> v, std::span<const double> shear) const {
  for (std::size_t i = 0; i < m_; ++i) e.devices += viscousWork_[i];
  for (std::size_t i : yieldingStories_) {
    const double recoverable = damperShear_[i] * damperShear_[i] / (2.0 * dampers_[i]->stiffness());
    e.strain += recoverable;
    e.devices += damperWork_[i] - recoverable;
  }
  if (m_ > n_) {
    e.kinetic += 0.5 * tmdMass_ * v[n_] * v[n_];
    e.strain += shear[n_] * shear[n_] / (2.0 * tmdStiffness_);
  }
}

void DeviceForces::Fill(NonlinearResult& r) const {
  for (std::size_t i = 0; i < n_; ++i) {
    const int story = static_cast<int>(i) + 1;
    if (viscous_[i].c != 0.0) {
      r.devices.push_back({story, DeviceKind::Viscous, peakViscousForce_[i], peakViscousVelocity_[i], viscousWork_[i]});
    }
    if (dampers_[i]) {
      const double recoverable = damperShear_[i] * damperShear_[i] / (2.0 * dampers_[i]->stiffness());
      r.devices.push_back(
          {story, DeviceKind::Yielding, peakDamperShear_[i], std::nullopt, damperWork_[i] - recoverable});
    }
  }
  if (m_ > n_) r.tmd = NonlinearTmdResult{peakStroke_, peakTmdForce_, viscousWork_[n_]};
  r.peakTotalBaseShear = peakTotalBaseShear_;
}

}  // namespace kelvora
