#include "response/equivalent_lateral_force.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/errors.h"
#include "response/story_properties.h"

namespace kelvora {

namespace {

bool FinitePositive(double value) { return std::isfinite(value) && value > 0.0; }

// GB 50011-2010, 5.2.1, table 5.2.1: the top-floor coefficient δn of
// multi-storey concrete and steel buildings, by the characteristic period Tg
// of the curve the building was designed with (for rare earthquakes the
// increased Tg, as the curve uses it); 0 unless T1 > 1.4·Tg. The table's
// bounds are decimal values and a stored Tg of 0.3 + 0.05 lies within
// rounding of them, hence the tolerance.
double TopCoefficient(double period, double tg) {
  constexpr double kTolerance = 1e-9;
  if (!(period > 1.4 * tg)) return 0.0;
  if (tg <= 0.35 + kTolerance) return 0.08 * period + 0.07;
  if (tg <= 0.55 + kTolerance) return 0.08 * period + 0.01;
  return 0.08 * period - 0.02;
}

// ASCE 7-16, 12.8.1.1: C_s = S_DS/(R/I_e) (12.8-2), at most S_D1/(T·R/I_e)
// up to T_L (12.8-3) and S_D1·T_L/(T²·R/I_e) beyond (12.8-4), at least
// max(0.044·S_DS·I_e, 0.01) (12.8-5) and, where S1 ≥ 0.6 g, 0.5·S1/(R/I_e)
// (12.8-6). R and I_e are 1 when the spectrum gives none.
double ResponseCoefficient(const Spectrum& s, double period) {
  const double r = s.r > 0.0 ? s.r : 1.0;
  const double ie = s.ie > 0.0 ? s.ie : 1.0;
  const double reduction = r / ie;
  double cs = s.sds / reduction;
  const double upper = period <= s.tl ? s.sd1 / (period * reduction) : s.sd1 * s.tl / (period * period * reduction);
  cs = std::min(cs, upper);
  double lower = std::max(0.044 * s.sds * ie, 0.01);
  if (s.s1 >= 0.6) lower = std::max(lower, 0.5 * s.s1 / reduction);
  return std::max(cs, lower);
}

// ASCE 7-16, 12.8.3: the distribution exponent k, 1 up to 0.5 s, 2 from
// 2.5 s, linear between.
double DistributionExponent(double period) {
  if (period <= 0.5) return 1.0;
  if (period >= 2.5) return 2.0;
  return 1.0 + (period - 0.5) / 2.0;
}

// F_i = base · w_i / Σ w_j for the weights of the distribution.
std::vector<double> Distribute(const std::vector<double>& weights, double base) {
  double sum = 0.0;
  for (double w : weights) sum += w;
  std::vector<double> forces;
  forces.reserve(weights.size());
  for (double w : weights) forces.push_back(base * (w / sum));
  return forces;
}

}  // namespace

ElfResult AnalyseEquivalentLateralForce(const ModalModel& model, const std::vector<double>& heights,
                                        const Spectrum& spectrum, const ElfOptions& options) {
  if (spectrum.code == SpectrumCode::Table) {
    throw Error("The equivalent lateral force method needs a code's spectrum (gb50011, asce7 or ec8), not a table");
  }
  if (!FinitePositive(options.g)) throw Error("The acceleration of gravity g must be a positive number");
  if (options.period && !FinitePositive(*options.period)) {
    throw Error("The period for the equivalent lateral force method must be a positive number of seconds");
  }
  const auto n = static_cast<std::size_t>(model.stories);
  if (heights.size() != n) {
    throw Error("The equivalent lateral force method has " + std::to_string(heights.size()) + " heights for " +
                std::to_string(n) + " stories");
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!FinitePositive(heights[i])) {
      throw Error("The height of story " + std::to_string(i + 1) + " must be a positive number");
    }
  }

  ElfResult result;
  result.code = spectrum.code;
  result.period = options.period ? *options.period : model.period.at(0);
  const double t = result.period;
  const std::vector<double> elevation = Elevations(heights);
  std::vector<double> weight(n);
  for (std::size_t i = 0; i < n; ++i) {
    weight[i] = model.mass[i] * options.g;
    result.totalWeight += weight[i];
  }

  // The share of each floor: G_i·H_i (GB 50011 5.2.1-2), w_x·h_x^k (ASCE 7
  // 12.8-12), z_i·m_i (EN 1998-1 4.11); the weight stands for the mass, g
  // being common to all floors.
  std::vector<double> share(n);
  std::vector<double> forces;
  switch (spectrum.code) {
    case SpectrumCode::Gb50011: {
      // GB 50011-2010, 5.2.1: F_Ek = α1·G_eq (5.2.1-1), G_eq = 0.85·ΣG_i.
      result.coefficient = spectrum.Sa(t);
      result.baseShear = result.coefficient * 0.85 * result.totalWeight;
      result.deltaN = TopCoefficient(t, spectrum.tg);
      result.topForce = result.deltaN * result.baseShear;
      for (std::size_t i = 0; i < n; ++i) share[i] = weight[i] * elevation[i];
      forces = Distribute(share, result.baseShear * (1.0 - result.deltaN));
      forces.back() += result.topForce;  // 5.2.1-3
      break;
    }
    case SpectrumCode::Asce7: {
      result.coefficient = ResponseCoefficient(spectrum, t);
      result.baseShear = result.coefficient * result.totalWeight;  // 12.8-1
      result.exponent = DistributionExponent(t);
      for (std::size_t i = 0; i < n; ++i) share[i] = weight[i] * std::pow(elevation[i], result.exponent);
      forces = Distribute(share, result.baseShear);
      break;
    }
    case SpectrumCode::Ec8: {
      // EN 1998-1, 4.3.3.2.2: F_b = S_d(T1)·m·λ (4.5), λ = 0.85 where
      // T1 ≤ 2·T_C and the building has more than two storeys.
      result.coefficient = spectrum.Sa(t);
      result.lambda = (t <= 2.0 * spectrum.tc && n > 2) ? 0.85 : 1.0;
      result.baseShear = result.coefficient * result.totalWeight * result.lambda;
      for (std::size_t i = 0; i < n; ++i) share[i] = weight[i] * elevation[i];
      forces = Distribute(share, result.baseShear);
      break;
    }
    case SpectrumCode::Table:
      break;
  }
  // ASCE 7 12.8.6 (C_d/I_e, 1 without R) and EN 1998-1 4.3.4 (q) scale the
  // elastic displacements; GB 50011 keeps them elastic.
  result.displacementFactor = spectrum.DisplacementFactor();

  result.stories.resize(n);
  double shear = 0.0;
  for (std::size_t i = n; i-- > 0;) {
    shear += forces[i];
    ElfStory& s = result.stories[i];
    s.story = static_cast<int>(i) + 1;
    s.height = heights[i];
    s.elevation = elevation[i];
    s.force = forces[i];
    s.shear = shear;
    const double foot = i == 0 ? 0.0 : elevation[i - 1];
    for (std::size_t j = i; j < n; ++j) s.overturningMoment += forces[j] * (elevation[j] - foot);
  }
  double displacement = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    ElfStory& s = result.stories[i];
    s.drift = s.shear / model.stiffness[i] * result.displacementFactor;
    displacement += s.drift;
    s.displacement = displacement;
    s.driftRatio = s.drift / s.height;
  }
  return result;
}

}  // namespace kelvora
