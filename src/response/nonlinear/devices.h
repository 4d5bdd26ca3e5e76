#pragma once
// Energy-dissipation devices of the shear building and the tuned mass damper
// on its roof. Units follow the story data (t, kN, m, s).
//
// A viscous damper across story i acts on the story's drift velocity
// v = u̇_i − u̇_{i−1}. Mounted in a diagonal brace at an angle θ to the floor,
// the damper stretches at v·cosθ and its axial force C·|v·cosθ|^α has the
// horizontal component cosθ times that, so the story sees
//   F = C·cos^(1+α)θ · sign(v)·|v|^α
// (Constantinou, Symans, Tsopelas and Taylor, "Fluid viscous dampers in
// applications of seismic energy dissipation and seismic isolation", ATC-17-1,
// 1993; for α = 1 the cos²θ of GB 50011-2010 formula 12.3.4-3).
//
// A yielding (metallic) damper across story i is a bilinear spring with
// kinematic hardening in parallel with the story spring, on the story drift.
//
// The tuned mass damper is one more mass above the roof, tied to the roof by
// its own linear spring and dashpot only, loaded by the ground motion like
// every floor.
#include <optional>
#include <vector>

#include "response/story_properties.h"

namespace kelvora {

struct ViscousDamper {
  double coefficient = 0.0;  // C along the brace, kN·(s/m)^α
  double exponent = 1.0;     // α, 0.2 <= α <= 1
  double angle = 0.0;        // θ in degrees, 0 <= θ < 90

  // C·cos^(1+α)θ: the coefficient on the story's drift velocity.
  double StoryCoefficient() const;
};

struct YieldingDamper {
  double stiffness = 0.0;       // k_d > 0
  double yieldForce = 0.0;      // F_y > 0
  double postYieldRatio = 0.0;  // 0 <= r < 1
};

struct TunedMassDamper {
  double mass = 0.0;       // m_d > 0, t
  double stiffness = 0.0;  // k_d > 0, kN/m
  double damping = 0.0;    // c_d >= 0, kN·s/m
};

struct StoryDevices {
  std::optional<ViscousDamper> viscous;
  std::optional<YieldingDamper> yielding;
};

struct Devices {
  std::vector<StoryDevices> stories;  // one per story, story 1 first; may be empty for none
  std::optional<TunedMassDamper> tmd;

  // No damper in any story and no tuned mass.
  bool Empty() const;
  bool HasViscous() const;
  bool HasYielding() const;
};

// The dampers of the story properties (no tuned mass). A story with a
// viscous coefficient has a viscous damper (α 1 and θ 0 when not given), a
// story with a damper stiffness a yielding damper (it then needs a yield
// force; r 0 when not given). Throws Error naming the story for values out of
// the ranges above, an exponent, angle or ratio without its damper, and a
// stiffness without a yield force or the reverse.
Devices DevicesFromProperties(const StoryProperties& properties);

}  // namespace kelvora
