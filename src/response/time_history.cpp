#include "response/time_history.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/errors.h"
#include "response/oscillator_step.h"
#include "response/participation.h"
#include "response/spectrum.h"
#include "response/story_properties.h"

namespace kelvora {

namespace {

// The per-step kernels come in versions for wider vector units, picked when
// the program loads. Every version adds the same terms in the same order
// (contraction into fused multiply-adds stays off), so all give the same bits.
#if defined(__x86_64__) && defined(__ELF__)
#define KELVORA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KELVORA_VECTOR_CLONES
#endif

// One step of every mode. coefficients holds eight rows of m: A, B, C, D,
// A', B', C', D'.
KELVORA_VECTOR_CLONES void StepModes(std::size_t m, const double* __restrict coefficients, double p0, double p1,
                                     double* __restrict d, double* __restrict v) {
  const double* a = coefficients;
  const double* b = a + m;
  const double* c = b + m;
  const double* e = c + m;
  const double* a1 = e + m;
  const double* b1 = a1 + m;
  const double* c1 = b1 + m;
  const double* e1 = c1 + m;
  for (std::size_t k = 0; k < m; ++k) {
    const double dk = d[k];
    const double vk = v[k];
    d[k] = a[k] * dk + b[k] * vk + c[k] * p0 + e[k] * p1;
    v[k] = a1[k] * dk + b1[k] * vk + c1[k] * p0 + e1[k] * p1;
  }
}

// u_i = Σ_k rowsU[k n + i] d_k and V_i = Σ_k rowsV[k n + i] d_k, the modes
// added in order. The stories are the inner, contiguous loop, so the partial
// sums vectorise without any reordering of a sum.
KELVORA_VECTOR_CLONES void Combine(std::size_t m, std::size_t n, const double* __restrict rowsU,
                                   const double* __restrict rowsV, const double* __restrict d, double* __restrict u,
                                   double* __restrict shear) {
  for (std::size_t i = 0; i < n; ++i) {
    u[i] = 0.0;
    shear[i] = 0.0;
  }
  for (std::size_t k = 0; k < m; ++k) {
    const double dk = d[k];
    const double* __restrict rowU = rowsU + k * n;
    const double* __restrict rowV = rowsV + k * n;
    for (std::size_t i = 0; i < n; ++i) {
      u[i] += rowU[i] * dk;
      shear[i] += rowV[i] * dk;
    }
  }
}

// x_i = Σ_k rows[k n + i] d_k, the modes added in order, as Combine does.
KELVORA_VECTOR_CLONES void CombineRows(std::size_t m, std::size_t n, const double* __restrict rows,
                                       const double* __restrict d, double* __restrict x) {
  for (std::size_t i = 0; i < n; ++i) x[i] = 0.0;
  for (std::size_t k = 0; k < m; ++k) {
    const double dk = d[k];
    const double* __restrict row = rows + k * n;
    for (std::size_t i = 0; i < n; ++i) x[i] += row[i] * dk;
  }
}

// Peaks of |x| over time for one quantity at every story, the step of each
// first kept as an index.
struct Envelope {
  std::vector<double> peak;
  std::vector<std::size_t> at;

  explicit Envelope(std::size_t n) : peak(n, 0.0), at(n, 0) {}
  void Update(const double* x, std::size_t step) {
    const std::size_t n = peak.size();
    for (std::size_t i = 0; i < n; ++i) {
      const double magnitude = std::fabs(x[i]);
      if (magnitude > peak[i]) {
        peak[i] = magnitude;
        at[i] = step;
      }
    }
  }
};

}  // namespace

std::optional<HistoryResult> RunTimeHistory(const ModalModel& model, const GroundMotion& record,
                                            const HistoryOptions& options, HistorySink* sink,
                                            const HistoryProgress& progress) {
  const int stories = model.stories;
  if (options.damping >= 1.0) {
    char given[32];
    const auto written = std::to_chars(given, given + sizeof given, options.damping);
    throw DampingNotRatio(DampingNotRatioText(std::string_view(given, static_cast<std::size_t>(written.ptr - given))));
  }
  if (!(options.damping >= 0.0 && options.damping < 1.0)) {
    throw Error("The damping ratio must be at least 0 and less than 1");
  }
  if (options.modes < 0 || options.modes > stories) {
    throw Error("The number of modes " + std::to_string(options.modes) + " is outside 1 to " + std::to_string(stories));
  }
  if (!std::isfinite(options.gravity) || !(options.gravity > 0.0)) {
    throw Error("g must be a positive number");
  }
  const bool withHeights = !options.heights.empty();
  if (withHeights) {
    if (options.heights.size() != static_cast<std::size_t>(stories)) {
      throw Error("Story heights: " + std::to_string(options.heights.size()) + " given for " + std::to_string(stories) +
                  " stories");
    }
    for (double h : options.heights) {
      if (!std::isfinite(h) || !(h > 0.0)) throw Error("A story height is not a positive number");
    }
  }
  if (record.acceleration.empty()) throw Error("The record holds no accelerations");
  if (!std::isfinite(record.dt) || !(record.dt > 0.0)) throw Error("The time step must be a positive number");

  const int modes = options.modes == 0 ? stories : options.modes;
  const auto n = static_cast<std::size_t>(stories);
  const auto m = static_cast<std::size_t>(modes);
  const ParticipationTable participation = ComputeParticipation(model);

  // Per mode: the step coefficients, and the rows that turn its displacement
  // into floor displacements (Γ_k φ_ik) and story shears
  // (Γ_k ω_k² Σ_{j ≥ i} m_j φ_jk). Structure of arrays, rows contiguous, so
  // that the per-step loops run over adjacent memory and vectorise.
  std::vector<double> coefficients(8 * m);
  std::vector<double> toDisplacement(m * n), toShear(m * n);
  // With heights, the rows of the overturning moments:
  // Γ_k ω_k² Σ_{j ≥ i} m_j φ_jk (H_j − H_{i−1}).
  std::vector<double> toMoment(withHeights ? m * n : 0);
  const std::vector<double> elevation = withHeights ? Elevations(options.heights) : std::vector<double>{};
  for (std::size_t k = 0; k < m; ++k) {
    const double omega = model.omega[k];
    const StepCoefficients s = OscillatorStepCoefficients(omega, options.damping, record.dt);
    const double row[8] = {s.a, s.b, s.c, s.d, s.a1, s.b1, s.c1, s.d1};
    for (std::size_t r = 0; r < 8; ++r) coefficients[r * m + k] = row[r];
    const double gamma = participation.modes[k].factor;
    const double* phi = model.ShapeRow(static_cast<int>(k));
    double* toU = toDisplacement.data() + k * n;
    double* toV = toShear.data() + k * n;
    double above = 0.0;
    for (std::size_t i = n; i-- > 0;) {
      toU[i] = gamma * phi[i];
      above += model.mass[i] * phi[i];
      toV[i] = gamma * omega * omega * above;
    }
    if (withHeights) {
      for (std::size_t i = 0; i < n; ++i) {
        const double foot = i == 0 ? 0.0 : elevation[i - 1];
        double arm = 0.0;
        for (std::size_t j = n; j-- > i;) arm += model.mass[j] * phi[j] * (elevation[j] - foot);
        toMoment[k * n + i] = gamma * omega * omega * arm;
      }
    }
  }

  std::vector<double> modal(m, 0.0), velocity(m, 0.0);
  std::vector<double> displacement(n, 0.0), drift(n, 0.0), shear(n, 0.0);
  Envelope uPeak(n), driftPeak(n), shearPeak(n), momentPeak(withHeights ? n : 0);
  std::vector<double> moment(withHeights ? n : 0, 0.0);

  const std::size_t steps = record.acceleration.size();
  if (sink != nullptr) sink->Begin({stories, modes, steps, record.dt, record.start});
  const std::size_t report = std::max<std::size_t>(1024, (steps + 255) / 256);
  const double* ground = record.acceleration.data();
  const double toForce = -options.gravity;  // p = −a_g per unit modal mass; Γ is in the rows

  for (std::size_t step = 0; step < steps; ++step) {
    if (step > 0) {
      const double p0 = toForce * ground[step - 1];
      const double p1 = toForce * ground[step];
      StepModes(m, coefficients.data(), p0, p1, modal.data(), velocity.data());
      Combine(m, n, toDisplacement.data(), toShear.data(), modal.data(), displacement.data(), shear.data());
      const double* u = displacement.data();
      const double* shearOut = shear.data();
      drift[0] = u[0];
      for (std::size_t i = 1; i < n; ++i) drift[i] = u[i] - u[i - 1];
      uPeak.Update(u, step);
      driftPeak.Update(drift.data(), step);
      shearPeak.Update(shearOut, step);
      if (withHeights) {
        CombineRows(m, n, toMoment.data(), modal.data(), moment.data());
        momentPeak.Update(moment.data(), step);
      }
    }
    if (sink != nullptr) {
      sink->Step({step, record.Time(step), ground[step], displacement, drift, shear});
    }
    if (progress && (step + 1) % report == 0 && step + 1 < steps && !progress(step + 1, steps)) return std::nullopt;
  }
  if (progress && !progress(steps, steps)) return std::nullopt;

  HistoryResult result;
  result.steps = steps;
  result.dt = record.dt;
  result.start = record.start;
  result.duration = record.duration();
  result.modes = modes;
  result.damping = options.damping;
  result.peakBaseShear = shearPeak.peak[0];
  result.peakBaseShearTime = record.Time(shearPeak.at[0]);
  result.stories.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    StoryPeaks& s = result.stories[i];
    s.story = static_cast<int>(i) + 1;
    s.displacement = uPeak.peak[i];
    s.displacementTime = record.Time(uPeak.at[i]);
    s.drift = driftPeak.peak[i];
    s.driftTime = record.Time(driftPeak.at[i]);
    s.shear = shearPeak.peak[i];
    s.shearTime = record.Time(shearPeak.at[i]);
    if (withHeights) {
      s.driftRatio = s.drift / options.heights[i];
      s.overturningMoment = momentPeak.peak[i];
      s.overturningMomentTime = record.Time(momentPeak.at[i]);
    }
  }
  return result;
}

void SeriesRecorder::Begin(const HistoryLayout& layout) {
  stories = layout.stories;
  dt = layout.dt;
  start = layout.start;
  frameStride = (layout.steps + maxFrames_ - 1) / maxFrames_;
  if (frameStride == 0) frameStride = 1;
  time.clear();
  groundAcceleration.clear();
  roofDisplacement.clear();
  baseShear.clear();
  frames.clear();
  time.reserve(layout.steps);
  groundAcceleration.reserve(layout.steps);
  roofDisplacement.reserve(layout.steps);
  baseShear.reserve(layout.steps);
  frames.reserve(((layout.steps + frameStride - 1) / frameStride) * static_cast<std::size_t>(layout.stories));
}

void SeriesRecorder::Step(const HistoryStep& step) {
  time.push_back(step.time);
  groundAcceleration.push_back(step.groundAcceleration);
  roofDisplacement.push_back(step.displacement.empty() ? 0.0 : step.displacement.back());
  baseShear.push_back(step.shear.empty() ? 0.0 : step.shear.front());
  if (step.index % frameStride == 0) frames.insert(frames.end(), step.displacement.begin(), step.displacement.end());
}

}  // namespace kelvora
