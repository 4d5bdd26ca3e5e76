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
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "response/nonlinear/story_spring.h"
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

struct NonlinearEnergy;
struct NonlinearResult;

// The devices' side of a nonlinear time history (nonlinear_history.h): their
// forces at a Newton iterate, the commitment of a converged step, their peaks
// and their energies, for the integrator of a chain of `links` floors: the
// building's n floors and, with a tuned mass, the mass as floor n. Link i
// joins floor i − 1 (the ground for i = 0) and floor i; link n is the tuned
// mass's spring and dashpot, whose spring the integrator carries as one of
// its story springs. Every array is sized at construction; nothing allocates
// during a run. The spans given are the integrator's, one value per floor:
// u the committed displacements, v the committed velocities, x the iterate's
// displacements and vNew the iterate's velocities.
//
// A viscous damper of exponent α < 1 is iterated on its force (see
// nonlinear_history.h): its force is an unknown beside the floors', moved by
// each solution along the last linearisation of the inverse law, and the
// gap between that line and the law enters the convergence test.
class DeviceForces {
 public:
  // v0: the drift velocity below which a damper of α < 1 is taken linear.
  DeviceForces(const Devices& devices, const std::vector<std::optional<StorySpring>>& yieldingDampers,
               std::size_t stories, double v0);

  // The yielding dampers' initial stiffnesses, added to the story tangents.
  void AddInitialTangents(std::span<double> tangent) const;
  // At a step of length h: the ratio to the last step, which extrapolates
  // the nonlinear dampers' forces at the first iterate.
  void BeginStep(double h) { stepRatio_ = lastStep_ > 0.0 ? h / lastStep_ : 0.0; }
  // The yielding dampers at the iterate: at iteration 0 the committed state
  // (already in the committed static forces), later their trials at x, whose
  // shears and tangents are added to `force` and `tangent`.
  void TrialYielding(int iteration, std::span<const double> x, std::span<double> force, std::span<double> tangent);
  // The viscous forces and their slopes dF/dv at the iterate (viscousForce(),
  // viscousSlope()); raises `unbalanced` to the largest gap of a nonlinear
  // damper and `rounding` to the rounding that gap may carry. c2 = 2/h;
  // `skip` the gap below which a law is not evaluated again.
  void TrialViscous(int iteration, double c2, std::span<const double> x, std::span<const double> u,
                    std::span<const double> v, std::span<const double> vNew, double skip, double& unbalanced,
                    double& rounding);
  std::span<const double> viscousForce() const { return trialViscous_; }
  std::span<const double> viscousSlope() const { return viscousSlope_; }
  // After a solution that moved x: the nonlinear dampers' second-order
  // gaps. True when any is kept; `residual` then holds their floor forces,
  // to be solved with the same factors and added to x, after which
  // TakeSecondOrder moves the forces by their gaps.
  bool SecondOrder(double c2, std::span<const double> x, std::span<const double> u, std::span<const double> v,
                   double skip, std::span<double> residual);
  void TakeSecondOrder();
  // A step that converged without moving: the yielding dampers' last trials
  // become the committed drifts again.
  void Retrial(std::span<const double> u);
  // Before the integrator's committed state u takes the converged x: the
  // work over the step and the committed state.
  void Commit(double h, std::span<const double> u, std::span<const double> x);
  // The peaks at the committed state; baseShear story 1's spring shear,
  // tmdShear the tuned mass spring's.
  void Record(std::span<const double> u, std::span<const double> v, double baseShear, double tmdShear);
  // Adds the devices' energies: the dampers' work, the yielding dampers'
  // recoverable parts, the tuned mass's kinetic and spring energy (v and
  // shear at floor and link n).
  void AddEnergies(NonlinearEnergy& e, std::span<const double> v, std::span<const double> shear) const;
  // The dampers' and the tuned mass's results, and the peak total base
  // shear.
  void Fill(NonlinearResult& r) const;

 private:
  // The law of a viscous damper: the story force c·sign(v)·|v|^α at drift
  // velocity v, linear with slope `slope` = c·v0^(α−1) below v0, i.e. below
  // the force f0 = c·v0^α.
  struct Law {
    double c = 0.0;  // 0: no damper
    double alpha = 1.0;
    double inverseAlpha = 1.0;
    double f0 = 0.0;
    double slope = 0.0;
    double logC = 0.0;  // log c

    bool linear() const { return alpha == 1.0; }
    // The velocity of force f and dF/dv there.
    void Inverse(double f, double& velocity, double& derivative) const;
  };

  std::size_t n_;
  std::size_t m_;
  double tmdMass_ = 0.0, tmdStiffness_ = 0.0;
  // The viscous laws and their arrays per link, the yielding dampers per
  // story; the links of each kind of damper, in order.
  std::vector<Law> viscous_;
  std::vector<std::size_t> linearViscous_, nonlinearViscous_, yieldingStories_;
  std::vector<std::optional<StorySpring>> dampers_;
  std::vector<double> viscousForce_, trialViscous_, viscousWork_, peakViscousForce_, peakViscousVelocity_;
  // A nonlinear damper's force iterate, the law's velocity at it and dF/dv
  // there (the linearisation of the last iteration).
  std::vector<double> iterateForce_, iterateVelocity_, iterateSlope_;
  std::vector<double> previousViscous_;  // the committed force of the step before
  std::vector<double> viscousSlope_;     // the trial's dF/dv, 0 without a damper
  // Each nonlinear damper's second-order gap, and whether it moved the
  // damper's force off its linearisation.
  std::vector<double> secondOrder_;
  std::vector<char> moved_;
  double stepRatio_ = 0.0, lastStep_ = 0.0;
  std::vector<double> damperShear_, trialDamperShear_, trialDamperWork_, damperWork_, peakDamperShear_;
  double peakStroke_ = 0.0, peakTmdForce_ = 0.0, peakTotalBaseShear_ = 0.0;
};

}  // namespace kelvora
