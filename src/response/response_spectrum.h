#pragma once
// The modal response-spectrum analysis of a shear building under a uniform
// horizontal ground motion (Chopra, Dynamics of Structures, 13.7). For
// sorted mode k with participation factor Γ_k, shape φ_k, circular frequency
// ω_k and modal acceleration A_k = Sa(T_k)·g·ForceFactor:
//   lateral force   F_ik = Γ_k m_i φ_ik A_k
//   story shear     V_ik = Σ_{j≥i} F_jk           (story i between floors i−1, i)
//   displacement    u_ik = Γ_k φ_ik A_k / ω_k² · DisplacementFactor
//   drift           d_ik = u_ik − u_(i−1)k        (u_0k = 0)
//   base shear      V_bk = V_1k
//   with story heights h_i (elevations H_i = h_1 + … + h_i, H_0 = 0):
//   overturning moment at the foot of story i
//                   M_ik = Σ_{j≥i} F_jk (H_j − H_{i−1})
//   drift ratio     the combined drift over h_i
// Every quantity is combined over the first N modes from its own modal
// values, never from combined ones, by SRSS or by CQC with equal modal
// damping ζ (Der Kiureghian's correlation coefficient; GB 50011-2010, 5.2.3).
//
// Units follow the story data: with masses in t, g in m/s² (9.80665, the
// default) and stiffnesses in kN/m, forces are in kN and lengths in m.
#include <optional>
#include <vector>

#include "response/modal_model.h"
#include "response/participation.h"
#include "response/spectrum.h"

namespace kelvora {

enum class Combination { Srss, Cqc };

struct ResponseOptions {
  Combination combination = Combination::Cqc;
  int modes = 0;       // combine modes 1..modes; 0 means all n
  double g = 9.80665;  // the acceleration of gravity in the data's units
  // Story heights, story 1 first, or none: with them the stories get drift
  // ratios and overturning moments.
  std::vector<double> heights;
};

struct ModeResponse {
  int mode = 0;               // sorted mode number, 1 = longest period
  double period = 0.0;        // s
  double sa = 0.0;            // Sa(T) in g, as the spectrum gives it
  double acceleration = 0.0;  // A_k = sa · g · ForceFactor
  double baseShear = 0.0;     // V_bk = M*_k A_k, ≥ 0
  bool beyondCurve = false;   // period > spectrum.CurveEnd()
};

struct StoryResponse {
  int story = 0;              // 1 = lowest
  double displacement = 0.0;  // combined floor displacement, ≥ 0
  double drift = 0.0;         // combined inter-story drift, ≥ 0
  double shear = 0.0;         // combined story shear, ≥ 0
  double force = 0.0;         // combined lateral floor force, ≥ 0
  double weightAbove = 0.0;   // g · Σ_{j≥i} m_j, the gravity load carried
  double shearRatio = 0.0;    // shear / weightAbove
  // With heights only: combined drift / h_i, and the combined overturning
  // moment at the story's foot (≥ 0).
  std::optional<double> driftRatio;
  std::optional<double> overturningMoment;
};

// GB 50011-2010, 5.2.5: every story's shear must reach λ · Σ_{j≥i} G_j, λ from
// the table by intensity and fundamental period (linear between 3.5 s and 5 s).
// Made for intensity-based gb50011 spectra of the frequent level and
// intensity 7 to 9 (the table has no column for 6).
struct MinimumShearCheck {
  double lambda = 0.0;            // the required shear-to-weight ratio
  std::vector<int> storiesShort;  // story numbers whose ratio is below λ
};

struct ResponseSpectrumResult {
  Combination combination = Combination::Cqc;
  int modesUsed = 0;  // N
  double g = 0.0;
  double damping = 0.0;      // ζ used by CQC
  double forceFactor = 1.0;  // as Spectrum::ForceFactor
  double displacementFactor = 1.0;
  double baseShear = 0.0;  // combined, ≥ 0
  double totalMass = 0.0;
  std::vector<ModeResponse> modes;     // modes 1..N
  std::vector<StoryResponse> stories;  // stories 1..n
  std::vector<int> modesBeyondCurve;   // mode numbers among 1..N
  std::optional<MinimumShearCheck> minimumShear;
};

// Runs the analysis. Refuses (kelvora::Error) g that is not finite and
// positive, N outside 1..n, heights that are not one finite positive number
// per story, and any modal or combined value that is not
// finite, so a result never holds NaN or infinity.
ResponseSpectrumResult AnalyseResponseSpectrum(const ModalModel& model, const ParticipationTable& participation,
                                               const Spectrum& spectrum, const ResponseOptions& options);

// Der Kiureghian's correlation coefficient for equal damping ζ of two modes
// with circular frequencies ωi, ωj, r = ωj/ωi:
//   ρ = 8ζ²(1+r)r^1.5 / ((1−r²)² + 4ζ²r(1+r)²);  ρ(r) = ρ(1/r), ρ(1) = 1.
double CqcCorrelation(double damping, double omegaI, double omegaJ);

// Combines modal values x_k (k = 0..N−1): SRSS √Σx², or CQC √ΣΣ ρ_kl x_k x_l
// with ρ from `rho` (N×N row-major, as CqcMatrix builds it). A negative
// double sum from rounding is taken as 0.
double CombineSrss(const double* values, int count);
double CombineCqc(const double* values, int count, const std::vector<double>& rho);
std::vector<double> CqcMatrix(const std::vector<double>& omega, int count, double damping);

// GB 50011-2010 (2016 edition), 5.2.5, table 5.2.5: λ for intensity 6, 7,
// 7.5, 8, 8.5 or 9 and the fundamental period T1 (s); other intensities are
// refused.
double MinimumShearRatio(double intensity, double fundamentalPeriod);

}  // namespace kelvora
