#include "response/control/damped_modes.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <string>

#include "platform/errors.h"
#include "response/nonlinear/nonlinear_history.h"

namespace kelvora {

namespace {

using Eigen::Index;
using Eigen::MatrixXd;

// Adds a spring (or dashpot) of `value` between degrees of freedom `lower`
// (−1: the ground) and `upper`.
void AddLink(MatrixXd& matrix, Index lower, Index upper, double value) {
  matrix(upper, upper) += value;
  if (lower < 0) return;
  matrix(lower, lower) += value;
  matrix(lower, upper) -= value;
  matrix(upper, lower) -= value;
}

void CheckTmd(const TunedMassDamper& tmd) {
  if (!(std::isfinite(tmd.mass) && tmd.mass > 0.0)) throw Error("The tuned mass damper's mass must be positive");
  if (!(std::isfinite(tmd.stiffness) && tmd.stiffness > 0.0)) {
    throw Error("The tuned mass damper's stiffness must be positive");
  }
  if (!(std::isfinite(tmd.damping) && tmd.damping >= 0.0)) {
    throw Error("The tuned mass damper's damping must be zero or positive");
  }
}

}  // namespace

DampedModesResult ComputeDampedModes(const ModalModel& model, const Devices& devices,
                                     const DampedModesOptions& options) {
  const int n = model.stories;
  const auto nn = static_cast<std::size_t>(n);
  if (n < 1 || model.mass.size() != nn || model.stiffness.size() != nn || model.omega.size() != nn ||
      model.shape.size() != nn * nn) {
    throw Error("The damped modes need the building's modes: calculate them first");
  }
  if (!(std::isfinite(options.damping) && options.damping >= 0.0 && options.damping < 1.0)) {
    throw Error("The damping ratio must be from 0 up to but not including 1");
  }
  if (!devices.stories.empty() && devices.stories.size() != nn) {
    throw Error("The devices are given for " + std::to_string(devices.stories.size()) + " stories, the building has " +
                std::to_string(n));
  }
  if (devices.tmd) CheckTmd(*devices.tmd);

  DampedModesResult result;
  result.model = options.model;
  result.damping = options.damping;
  const Index floors = n;
  const Index dofs = floors + (devices.tmd ? 1 : 0);
  result.degreesOfFreedom = static_cast<int>(dofs);

  Eigen::VectorXd mass(dofs);
  for (Index i = 0; i < floors; ++i) mass(i) = model.mass[static_cast<std::size_t>(i)];
  MatrixXd stiffness = MatrixXd::Zero(dofs, dofs);
  MatrixXd damping = MatrixXd::Zero(dofs, dofs);

  // The bare building's springs, then its inherent damping from them.
  for (Index i = 0; i < floors; ++i) AddLink(stiffness, i - 1, i, model.stiffness[static_cast<std::size_t>(i)]);
  if (options.model == InherentDamping::Rayleigh) {
    const std::array<int, 2> modes =
        options.dampingModes == std::array<int, 2>{0, 0} ? DefaultDampingModes(n) : options.dampingModes;
    const std::array<double, 2> a = RayleighCoefficients(model, options.damping, modes);
    result.dampingModes = modes;
    result.a0 = a[0];
    result.a1 = a[1];
    damping.topLeftCorner(floors, floors) = a[1] * stiffness.topLeftCorner(floors, floors);
    for (Index i = 0; i < floors; ++i) damping(i, i) += a[0] * mass(i);
  } else {
    for (int k = 0; k < n; ++k) {
      Eigen::VectorXd mphi(floors);
      double modalMass = 0.0;
      for (Index i = 0; i < floors; ++i) {
        const double phi = model.Shape(k, static_cast<int>(i));
        mphi(i) = mass(i) * phi;
        modalMass += mass(i) * phi * phi;
      }
      const double factor = 2.0 * options.damping * model.omega[static_cast<std::size_t>(k)] / modalMass;
      damping.topLeftCorner(floors, floors) += factor * (mphi * mphi.transpose());
    }
  }

  for (std::size_t i = 0; i < devices.stories.size(); ++i) {
    const StoryDevices& story = devices.stories[i];
    const auto upper = static_cast<Index>(i);
    if (story.yielding) AddLink(stiffness, upper - 1, upper, story.yielding->stiffness);
    if (story.viscous) {
      if (story.viscous->exponent == 1.0) {
        AddLink(damping, upper - 1, upper, story.viscous->StoryCoefficient());
      } else {
        result.excludedDampers.push_back(static_cast<int>(i) + 1);
      }
    }
  }
  if (devices.tmd) {
    mass(floors) = devices.tmd->mass;
    AddLink(stiffness, floors - 1, floors, devices.tmd->stiffness);
    AddLink(damping, floors - 1, floors, devices.tmd->damping);
  }

  // The state matrix in the symmetric coordinates x = M^½·u, with the
  // velocity part divided by s (a similarity, the eigenvalues unchanged):
  //   [[0, s·I], [−K̃/s, −C̃]],  K̃ = M^-½·K·M^-½,  C̃ = M^-½·C·M^-½.
  // s² the largest diagonal term of K̃ brings both off-diagonal blocks to the
  // same size, so that the QR iteration loses no accuracy on the long periods.
  const Eigen::VectorXd root = mass.cwiseSqrt().cwiseInverse();
  const MatrixXd kTilde = root.asDiagonal() * stiffness * root.asDiagonal();
  const MatrixXd cTilde = root.asDiagonal() * damping * root.asDiagonal();
  const double s = std::sqrt(kTilde.diagonal().maxCoeff());
  MatrixXd state = MatrixXd::Zero(2 * dofs, 2 * dofs);
  state.topRightCorner(dofs, dofs) = s * MatrixXd::Identity(dofs, dofs);
  state.bottomLeftCorner(dofs, dofs) = -kTilde / s;
  state.bottomRightCorner(dofs, dofs) = -cTilde;

  const Eigen::EigenSolver<MatrixXd> solver(state, false);
  if (solver.info() != Eigen::Success) throw Error("The eigenvalues of the damped building did not converge");
  // The solver gives a complex pair as exact conjugates and a real root with
  // an imaginary part of exactly zero.
  for (const std::complex<double>& lambda : solver.eigenvalues()) {
    if (lambda.imag() > 0.0) {
      DampedMode mode;
      const double size = std::abs(lambda);
      mode.period = 2.0 * std::numbers::pi / size;
      mode.frequency = size / (2.0 * std::numbers::pi);
      mode.dampingRatio = -lambda.real() / size;
      mode.real = lambda.real();
      mode.imaginary = lambda.imag();
      result.modes.push_back(mode);
    } else if (lambda.imag() == 0.0) {
      result.overdamped.push_back(-lambda.real());
    }
  }
  std::sort(result.modes.begin(), result.modes.end(), [](const DampedMode& a, const DampedMode& b) {
    if (a.period != b.period) return a.period > b.period;
    return a.dampingRatio < b.dampingRatio;
  });
  for (std::size_t k = 0; k < result.modes.size(); ++k) result.modes[k].mode = static_cast<int>(k) + 1;
  std::sort(result.overdamped.begin(), result.overdamped.end());
  return result;
}

}  // namespace kelvora
