#include "response/control/damped_modes.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

#include "platform/errors.h"
#include "response/nonlinear/nonlinear_history.h"

namespace kelvora {

namespace {

using Eigen::Index;
using Eigen::MatrixXd;

// Adds a spring or dashpot of constant `value` between degrees of freedom a
// and b (b < 0: the ground).
void Connect(MatrixXd& matrix, Index a, Index b, double value) {
  matrix(a, a) += value;
  if (b < 0) return;
  matrix(b, b) += value;
  matrix(a, b) -= value;
  matrix(b, a) -= value;
}

// The inherent damping of the bare building on its n floors.
MatrixXd InherentDampingMatrix(const ModalModel& model, const DampedModesOptions& options, DampedModesResult& result) {
  const int n = model.stories;
  const auto size = static_cast<Index>(n);
  MatrixXd c = MatrixXd::Zero(size, size);
  if (options.inherent == InherentDamping::Rayleigh) {
    const std::array<int, 2> modes =
        options.dampingModes == std::array<int, 2>{0, 0} ? DefaultDampingModes(n) : options.dampingModes;
    const std::array<double, 2> rayleigh = RayleighCoefficients(model, options.damping, modes);
    result.dampingModes = modes;
    result.a0 = rayleigh[0];
    result.a1 = rayleigh[1];
    for (Index i = 0; i < size; ++i) {
      c(i, i) += rayleigh[0] * model.mass[static_cast<std::size_t>(i)];
      Connect(c, i, i - 1, rayleigh[1] * model.stiffness[static_cast<std::size_t>(i)]);
    }
    return c;
  }
  // C0 = Σ_k (2ζω_k/M_k)·(Mφ_k)(Mφ_k)ᵀ: every mode, its own ratio ζ.
  for (int k = 0; k < model.modes(); ++k) {
    Eigen::VectorXd mphi(size);
    double modalMass = 0.0;
    for (int i = 0; i < n; ++i) {
      const double m = model.mass[static_cast<std::size_t>(i)];
      const double phi = model.Shape(k, i);
      mphi(i) = m * phi;
      modalMass += m * phi * phi;
    }
    const double factor = 2.0 * options.damping * model.omega[static_cast<std::size_t>(k)] / modalMass;
    c.noalias() += factor * mphi * mphi.transpose();
  }
  return c;
}

}  // namespace

DampedModesResult AnalyseDampedModes(const ModalModel& model, const Devices& devices,
                                     const DampedModesOptions& options) {
  const int n = model.stories;
  if (n < 1 || model.omega.size() != static_cast<std::size_t>(n) ||
      model.shape.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n)) {
    throw Error("The damped modes need the building's modes");
  }
  if (!devices.stories.empty() && devices.stories.size() != static_cast<std::size_t>(n)) {
    throw Error("The devices are given for " + std::to_string(devices.stories.size()) + " stories, the building has " +
                std::to_string(n));
  }
  if (!std::isfinite(options.damping) || !(options.damping >= 0.0) || !(options.damping < 1.0)) {
    throw Error("The damping ratio must be at least 0 and below 1");
  }
  const std::optional<TunedMassDamper>& tmd = devices.tmd;
  if (tmd) {
    if (!std::isfinite(tmd->mass) || !(tmd->mass > 0.0)) throw Error("The tuned mass damper needs a positive mass");
    if (!std::isfinite(tmd->stiffness) || !(tmd->stiffness > 0.0)) {
      throw Error("The tuned mass damper needs a positive stiffness");
    }
    if (!std::isfinite(tmd->damping) || !(tmd->damping >= 0.0)) {
      throw Error("The tuned mass damper needs a damping of zero or more");
    }
  }

  DampedModesResult result;
  result.inherent = options.inherent;
  const auto floors = static_cast<Index>(n);
  const Index size = floors + (tmd ? 1 : 0);
  result.degrees = static_cast<int>(size);

  Eigen::VectorXd mass(size);
  MatrixXd k = MatrixXd::Zero(size, size);
  MatrixXd c = MatrixXd::Zero(size, size);
  c.topLeftCorner(floors, floors) = InherentDampingMatrix(model, options, result);
  for (Index i = 0; i < floors; ++i) {
    const auto s = static_cast<std::size_t>(i);
    mass(i) = model.mass[s];
    double stiffness = model.stiffness[s];
    if (!devices.stories.empty()) {
      const StoryDevices& story = devices.stories[s];
      if (story.yielding) stiffness += story.yielding->stiffness;
      if (story.viscous) {
        if (story.viscous->exponent == 1.0) {
          Connect(c, i, i - 1, story.viscous->StoryCoefficient());
        } else {
          result.excludedDampers.push_back(static_cast<int>(i) + 1);
        }
      }
    }
    Connect(k, i, i - 1, stiffness);
  }
  if (tmd) {
    mass(floors) = tmd->mass;
    Connect(k, floors, floors - 1, tmd->stiffness);
    Connect(c, floors, floors - 1, tmd->damping);
  }

  // A is similar to  [[0, s·I], [−K̃/s, −C̃]]  with K̃ = M^(−1/2)·K·M^(−1/2),
  // C̃ likewise (the state scaled to (s·M^(1/2)·u, M^(1/2)·u̇)): both blocks
  // then are of the size of the largest frequency when s = √max K̃_ii, where
  // A's own blocks differ by its square. The solver's error, a few units in
  // the last place of the largest entry, so stays small against the
  // longest mode's frequency.
  const Eigen::VectorXd root = mass.cwiseSqrt().cwiseInverse();
  const MatrixXd kt = root.asDiagonal() * k * root.asDiagonal();
  const MatrixXd ct = root.asDiagonal() * c * root.asDiagonal();
  const double scale = std::sqrt(kt.diagonal().maxCoeff());
  MatrixXd a = MatrixXd::Zero(2 * size, 2 * size);
  a.topRightCorner(size, size) = scale * MatrixXd::Identity(size, size);
  a.bottomLeftCorner(size, size) = -kt / scale;
  a.bottomRightCorner(size, size) = -ct;

  const Eigen::EigenSolver<MatrixXd> solver(a, false);
  if (solver.info() != Eigen::Success) throw Error("The eigenvalues of the damped building did not converge");
  const Eigen::VectorXcd& values = solver.eigenvalues();
  for (Index e = 0; e < values.size(); ++e) {
    const std::complex<double> lambda = values(e);
    // A real eigenvalue comes from a 1×1 block of the real Schur form, whose
    // imaginary part is exactly zero; each pair gives one λ with Im λ > 0.
    if (lambda.imag() == 0.0) {
      result.overdamped.push_back(-lambda.real());
      continue;
    }
    if (lambda.imag() < 0.0) continue;
    DampedMode mode;
    mode.eigenvalue = lambda;
    mode.omega = std::abs(lambda);
    mode.period = 2.0 * std::numbers::pi / mode.omega;
    mode.frequency = mode.omega / (2.0 * std::numbers::pi);
    mode.dampingRatio = -lambda.real() / mode.omega;
    result.modes.push_back(mode);
  }
  std::sort(result.modes.begin(), result.modes.end(), [](const DampedMode& x, const DampedMode& y) {
    if (x.period != y.period) return x.period > y.period;
    return x.dampingRatio < y.dampingRatio;
  });
  for (std::size_t m = 0; m < result.modes.size(); ++m) result.modes[m].mode = static_cast<int>(m) + 1;
  std::sort(result.overdamped.begin(), result.overdamped.end());
  return result;
}

}  // namespace kelvora
