#include "response/modal_model.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/errors.h"

namespace kelvora {

double ModalModel::TotalMass() const {
  double total = 0.0;
  for (double m : mass) total += m;
  return total;
}

ModalModel MakeModalModel(const ModalData& data, int n) {
  RequireResultsOf(data, n, "There are no results; run Calculate first");

  ModalModel model;
  model.stories = n;
  const auto size = static_cast<std::size_t>(n);
  model.mass.resize(size);
  model.stiffness.resize(size);
  model.period.resize(size);
  model.omega.resize(size);
  model.shape.resize(size * size);
  for (int i = 1; i <= n; ++i) {
    model.mass[static_cast<std::size_t>(i - 1)] = data.mass[static_cast<std::size_t>(i)];
    model.stiffness[static_cast<std::size_t>(i - 1)] = data.stiff[static_cast<std::size_t>(i)];
  }
  for (int k = 1; k <= n; ++k) {
    const double t = data.periods[static_cast<std::size_t>(k)];
    if (!std::isfinite(t) || !(t > 0.0)) {
      throw Error("The period of mode " + std::to_string(k) + " is not a positive number; check the story data");
    }
    const auto kk = static_cast<std::size_t>(k - 1);
    model.period[kk] = t;
    model.omega[kk] = 2.0 * std::numbers::pi / t;
    const auto& row = data.modeShape[static_cast<std::size_t>(data.modeOrder[static_cast<std::size_t>(k)])];
    for (int i = 1; i <= n; ++i)
      model.shape[kk * size + static_cast<std::size_t>(i - 1)] = row[static_cast<std::size_t>(i)];
  }
  return model;
}

}  // namespace kelvora
