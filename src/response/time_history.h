#pragma once
// Modal time-history analysis of the shear building under a ground-motion
// record.
//
// Each of the first N modes (period order) is a damped oscillator
//   D_k'' + 2 ζ ω_k D_k' + ω_k² D_k = −a_g(t),
// integrated from rest by the exact solution for an excitation that is linear
// within each step (Nigam and Jennings; Chopra, Dynamics of Structures,
// section 5.2), so any time step gives the exact response to the record
// interpolated linearly between its samples, with no stability limit. From the
// modal displacements, with Γ_k the participation factor and φ_ik the shape:
//   floor displacement (relative to the ground)  u_i = Σ_k Γ_k φ_ik D_k
//   inter-story drift                            δ_i = u_i − u_{i−1}, u_0 = 0
//   equivalent static floor force                f_i = Σ_k Γ_k m_i φ_ik ω_k² D_k
//   story shear                                  V_i = Σ_{j ≥ i} f_j, V_1 the base shear
//   with story heights h_i (elevations H_i, H_0 = 0):
//   overturning moment at the foot of story i    M_i = Σ_{j ≥ i} f_j (H_j − H_{i−1})
//   drift ratio                                  δ_i / h_i
// Story 1 is the lowest. a_g is the record's acceleration (g, scaled) times
// the gravity option, so with masses in t, stiffnesses in kN/m and gravity
// 9.80665 m/s², displacements come out in m and shears in kN.
//
// The run keeps one step's state (O(modes + stories) doubles besides the
// O(modes × stories) precomputed coefficients), whatever the record's length;
// whatever else is kept over time is the sink's choice.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "response/ground_motion.h"
#include "response/modal_model.h"

namespace kelvora {

struct HistoryOptions {
  double damping = 0.05;     // ζ of every mode: 0 <= ζ < 1
  int modes = 0;             // the first N modes, 1 <= N <= stories; 0 = all
  double gravity = 9.80665;  // the record's unit g in the story data's units; finite, > 0
  // Story heights, story 1 first, or none: with them the peaks include drift
  // ratios and overturning moments.
  std::vector<double> heights;
};

// What a sink learns before the first step.
struct HistoryLayout {
  int stories = 0;
  int modes = 0;  // the modes used
  std::size_t steps = 0;
  double dt = 0.0;
  double start = 0.0;
};

// The response at one sample of the record. The spans hold one value per
// story, story 1 first, and are valid only during the sink's Step call.
struct HistoryStep {
  std::size_t index = 0;            // 0 .. steps − 1
  double time = 0.0;                // record.Time(index)
  double groundAcceleration = 0.0;  // in g, scaled: the record's sample
  std::span<const double> displacement;
  std::span<const double> drift;
  std::span<const double> shear;  // shear[0] is the base shear
};

// Receives the response step by step, in order, on the thread that runs the
// analysis. An exception thrown by the sink ends the run and propagates.
class HistorySink {
 public:
  virtual ~HistorySink() = default;
  virtual void Begin(const HistoryLayout& layout) { (void)layout; }
  virtual void Step(const HistoryStep& step) = 0;
};

// Called on the analysis thread with the number of steps done out of the
// total: about every 1/256 of the record (never more than once per 1024
// steps) and once at the end. Returning false cancels the run.
using HistoryProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Peaks of absolute values over the record, each with the time at which it
// first occurs.
struct StoryPeaks {
  int story = 0;  // 1 = lowest
  double displacement = 0.0;
  double displacementTime = 0.0;
  double drift = 0.0;
  double driftTime = 0.0;
  double shear = 0.0;
  double shearTime = 0.0;
  // With heights only: the peak drift over h_i (at driftTime), and the peak
  // overturning moment at the story's foot with its time.
  std::optional<double> driftRatio;
  std::optional<double> overturningMoment;
  std::optional<double> overturningMomentTime;
};

struct HistoryResult {
  std::size_t steps = 0;
  double dt = 0.0;
  double start = 0.0;
  double duration = 0.0;  // (steps − 1) dt
  int modes = 0;          // the modes used
  double damping = 0.0;
  double peakBaseShear = 0.0;
  double peakBaseShearTime = 0.0;
  std::vector<StoryPeaks> stories;  // story 1 first
};

// Runs the analysis. Checks the options first and throws Error, before any
// step, for a damping ratio outside [0, 1) ("The damping ratio must be at
// least 0 and less than 1"), a mode count outside 0..stories ("The number
// of modes 13 is outside 1 to 12"), a gravity that is not finite and positive
// ("g must be a positive number"), heights that are not one finite positive
// number per story, and a record without samples or with a time
// step that is not finite and positive. Returns nothing when the progress
// callback cancels the run (the sink has then seen only some of the steps).
std::optional<HistoryResult> RunTimeHistory(const ModalModel& model, const GroundMotion& record,
                                            const HistoryOptions& options, HistorySink* sink = nullptr,
                                            const HistoryProgress& progress = {});

// A sink that keeps what a viewer needs to plot and play the response: the
// ground acceleration, roof displacement and base shear of every step, and
// the floor displacements of every frameStride-th step, the stride chosen so
// that at most maxFrames frames are kept (all steps when the record is short).
class SeriesRecorder : public HistorySink {
 public:
  explicit SeriesRecorder(std::size_t maxFrames = 20000) : maxFrames_(maxFrames == 0 ? 1 : maxFrames) {}

  void Begin(const HistoryLayout& layout) override;
  void Step(const HistoryStep& step) override;

  int stories = 0;
  double dt = 0.0;
  double start = 0.0;
  std::vector<double> time;                // every step
  std::vector<double> groundAcceleration;  // every step, g
  std::vector<double> roofDisplacement;    // every step
  std::vector<double> baseShear;           // every step
  std::size_t frameStride = 1;             // frame f is step f × frameStride
  std::vector<double> frames;              // frames[f × stories + i]: floor i+1 in frame f

  std::size_t frameCount() const { return stories == 0 ? 0 : frames.size() / static_cast<std::size_t>(stories); }
  std::span<const double> Frame(std::size_t f) const {
    return {frames.data() + f * static_cast<std::size_t>(stories), static_cast<std::size_t>(stories)};
  }

 private:
  std::size_t maxFrames_;
};

}  // namespace kelvora
