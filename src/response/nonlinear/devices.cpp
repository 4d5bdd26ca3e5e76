#include "response/nonlinear/devices.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/errors.h"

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

}  // namespace kelvora
