#include "response/response_spectrum.h"

#include <cmath>
#include <string>

#include "platform/errors.h"
#include "response/story_properties.h"

namespace kelvora {

namespace {

void RequireFinite(double value, const std::string& what) {
  if (!std::isfinite(value)) throw Error("The " + what + " is not a finite number; check the spectrum and g");
}

}  // namespace

double CqcCorrelation(double damping, double omegaI, double omegaJ) {
  // Der Kiureghian (1981) for equal damping; GB 50011-2010, 5.2.3, formula
  // (5.2.3-6) with ζj = ζk = ζ reduces to the same expression. The ratio is
  // taken at most 1 so that ρ(i, j) and ρ(j, i) are the same number.
  if (omegaI == omegaJ) return 1.0;
  const double r = omegaI < omegaJ ? omegaI / omegaJ : omegaJ / omegaI;
  const double z2 = damping * damping;
  const double oneMinusR2 = 1.0 - r * r;
  return 8.0 * z2 * (1.0 + r) * r * std::sqrt(r) / (oneMinusR2 * oneMinusR2 + 4.0 * z2 * r * (1.0 + r) * (1.0 + r));
}

std::vector<double> CqcMatrix(const std::vector<double>& omega, int count, double damping) {
  const auto n = static_cast<std::size_t>(count);
  std::vector<double> rho(n * n);
  for (std::size_t k = 0; k < n; ++k) {
    rho[k * n + k] = 1.0;
    for (std::size_t l = k + 1; l < n; ++l) {
      const double value = CqcCorrelation(damping, omega[k], omega[l]);
      rho[k * n + l] = value;
      rho[l * n + k] = value;
    }
  }
  return rho;
}

double CombineSrss(const double* values, int count) {
  double sum = 0.0;
  for (int k = 0; k < count; ++k) sum += values[k] * values[k];
  return std::sqrt(sum);
}

double CombineCqc(const double* values, int count, const std::vector<double>& rho) {
  const auto n = static_cast<std::size_t>(count);
  double sum = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    const double* row = rho.data() + k * n;
    // The symmetric double sum: the diagonal once, each pair twice.
    double cross = 0.0;
    for (std::size_t l = k + 1; l < n; ++l) cross += row[l] * values[l];
    sum += values[k] * (values[k] + 2.0 * cross);
  }
  return sum > 0.0 ? std::sqrt(sum) : 0.0;
}

double MinimumShearRatio(double intensity, double fundamentalPeriod) {
  // GB 50011-2010 (2016 edition), 5.2.5, table 5.2.5: λ for structures with
  // a fundamental period below 3.5 s and above 5.0 s, 7 (0.15 g) and 8
  // (0.30 g) in the brackets; straight-line between 3.5 s and 5 s (note 1).
  // The column for intensity 6 came with the 2016 revision.
  struct Row {
    double intensity;
    double shortPeriod;
    double longPeriod;
  };
  constexpr Row kRows[] = {{6.0, 0.008, 0.006}, {7.0, 0.016, 0.012}, {7.5, 0.024, 0.018},
                           {8.0, 0.032, 0.024}, {8.5, 0.048, 0.036}, {9.0, 0.064, 0.048}};
  for (const Row& row : kRows) {
    if (row.intensity != intensity) continue;
    if (fundamentalPeriod <= 3.5) return row.shortPeriod;
    if (fundamentalPeriod >= 5.0) return row.longPeriod;
    return row.shortPeriod + (row.longPeriod - row.shortPeriod) * ((fundamentalPeriod - 3.5) / 1.5);
  }
  throw Error("There is no minimum shear ratio for intensity " + std::to_string(intensity));
}

ResponseSpectrumResult AnalyseResponseSpectrum(const ModalModel& model, const ParticipationTable& participation,
                                               const Spectrum& spectrum, const ResponseOptions& options) {
  const int n = model.stories;
  if (!std::isfinite(options.g) || !(options.g > 0.0)) throw Error("g must be a positive number");
  const int modes = options.modes == 0 ? n : options.modes;
  if (modes < 1 || modes > n) {
    throw Error("The number of modes " + std::to_string(options.modes) + " is outside 1 to " + std::to_string(n));
  }
  if (participation.modes.size() != static_cast<std::size_t>(n)) {
    throw Error("The participation table does not belong to these results");
  }

  const bool withHeights = !options.heights.empty();
  if (withHeights) {
    if (options.heights.size() != static_cast<std::size_t>(n)) {
      throw Error("Story heights: " + std::to_string(options.heights.size()) + " given for " + std::to_string(n) +
                  " stories");
    }
    for (double h : options.heights) {
      if (!std::isfinite(h) || !(h > 0.0)) throw Error("A story height is not a positive number");
    }
  }
  const std::vector<double> elevation = withHeights ? Elevations(options.heights) : std::vector<double>{};

  ResponseSpectrumResult result;
  result.combination = options.combination;
  result.modesUsed = modes;
  result.g = options.g;
  result.damping = spectrum.damping;
  result.forceFactor = spectrum.ForceFactor();
  result.displacementFactor = spectrum.DisplacementFactor();
  result.totalMass = participation.totalMass;

  const auto sn = static_cast<std::size_t>(n);
  const auto sm = static_cast<std::size_t>(modes);
  // Modal values stored quantity by quantity, story-major: value[i*N + k],
  // so each story's modal values lie side by side for the combination.
  std::vector<double> force(sn * sm), shear(sn * sm), displacement(sn * sm), drift(sn * sm);
  std::vector<double> moment(withHeights ? sn * sm : 0);
  for (std::size_t k = 0; k < sm; ++k) {
    ModeResponse mode;
    mode.mode = static_cast<int>(k) + 1;
    mode.period = model.period[k];
    mode.sa = spectrum.Sa(mode.period);
    RequireFinite(mode.sa, "spectral acceleration of mode " + std::to_string(mode.mode));
    mode.acceleration = mode.sa * options.g * result.forceFactor;
    RequireFinite(mode.acceleration, "modal acceleration of mode " + std::to_string(mode.mode));
    mode.beyondCurve = mode.period > spectrum.CurveEnd();
    if (mode.beyondCurve) result.modesBeyondCurve.push_back(mode.mode);

    const double gamma = participation.modes[k].factor;
    const double omega = model.omega[k];
    const double* phi = model.ShapeRow(static_cast<int>(k));
    // Displacement over the modal acceleration: Γ φ / ω² (Chopra 13.7.1).
    const double displacementScale = gamma * mode.acceleration / (omega * omega) * result.displacementFactor;
    double above = 0.0;
    for (std::size_t i = sn; i-- > 0;) {
      const double f = gamma * model.mass[i] * phi[i] * mode.acceleration;
      above += f;
      force[i * sm + k] = f;
      shear[i * sm + k] = above;
      displacement[i * sm + k] = displacementScale * phi[i];
    }
    if (withHeights) {
      // M_ik = Σ_{j≥i} F_jk (H_j − H_{i−1}), summed from the top down as the
      // lever arms are taken about each story's own foot.
      for (std::size_t i = 0; i < sn; ++i) {
        const double foot = i == 0 ? 0.0 : elevation[i - 1];
        double m = 0.0;
        for (std::size_t j = sn; j-- > i;) m += force[j * sm + k] * (elevation[j] - foot);
        moment[i * sm + k] = m;
      }
    }
    for (std::size_t i = 0; i < sn; ++i) {
      drift[i * sm + k] = displacement[i * sm + k] - (i == 0 ? 0.0 : displacement[(i - 1) * sm + k]);
    }
    mode.baseShear = shear[k];
    RequireFinite(mode.baseShear, "base shear of mode " + std::to_string(mode.mode));
    result.modes.push_back(mode);
  }

  std::vector<double> rho;
  if (options.combination == Combination::Cqc) rho = CqcMatrix(model.omega, modes, spectrum.damping);
  const auto combine = [&](const std::vector<double>& values, std::size_t i) {
    const double* row = values.data() + i * sm;
    return options.combination == Combination::Cqc ? CombineCqc(row, modes, rho) : CombineSrss(row, modes);
  };

  double weightAbove = 0.0;
  result.stories.resize(sn);
  for (std::size_t i = sn; i-- > 0;) {
    StoryResponse& story = result.stories[i];
    story.story = static_cast<int>(i) + 1;
    story.force = combine(force, i);
    story.shear = combine(shear, i);
    story.displacement = combine(displacement, i);
    story.drift = combine(drift, i);
    weightAbove += model.mass[i] * options.g;
    story.weightAbove = weightAbove;
    story.shearRatio = story.shear / weightAbove;
    const std::string where = " of story " + std::to_string(story.story);
    RequireFinite(story.force, "combined floor force" + where);
    RequireFinite(story.shear, "combined story shear" + where);
    RequireFinite(story.displacement, "combined displacement" + where);
    RequireFinite(story.drift, "combined drift" + where);
    RequireFinite(story.shearRatio, "shear-to-weight ratio" + where);
    if (withHeights) {
      story.driftRatio = story.drift / options.heights[i];
      story.overturningMoment = combine(moment, i);
      RequireFinite(*story.driftRatio, "drift ratio" + where);
      RequireFinite(*story.overturningMoment, "combined overturning moment" + where);
    }
  }
  result.baseShear = result.stories.front().shear;

  // GB 50011-2010, 5.2.5: the minimum shear of frequent earthquakes, for
  // every intensity of the table (6 to 9).
  if (spectrum.code == SpectrumCode::Gb50011 && spectrum.intensity >= 6.0 && !spectrum.rare) {
    MinimumShearCheck check;
    check.lambda = MinimumShearRatio(spectrum.intensity, model.period.front());
    for (const StoryResponse& story : result.stories) {
      if (story.shearRatio < check.lambda) check.storiesShort.push_back(story.story);
    }
    result.minimumShear = check;
  }
  return result;
}

}  // namespace kelvora
