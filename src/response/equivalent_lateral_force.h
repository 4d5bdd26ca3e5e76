#pragma once
// The equivalent lateral force method of the spectrum's code, on the
// fundamental period T1 of the calculation or a period given in its place:
//   gb50011  GB 50011-2010 5.2.1: F_Ek = α1·G_eq, G_eq = 0.85·ΣG_i,
//            F_i = G_i·H_i / ΣG_j·H_j · F_Ek·(1 − δn), ΔF_n = δn·F_Ek at the
//            top floor, δn from table 5.2.1 when T1 > 1.4·Tg (the curve's Tg,
//            the rare level's included); displacements elastic;
//   asce7    ASCE 7 12.8: V = C_s·W with the bounds of 12.8.1.1 (that of
//            S1 ≥ 0.6 g when the spectrum gives s1), R, I_e and C_d taken as
//            1 when the spectrum has none; F_x = w_x·h_x^k / Σw_i·h_i^k · V
//            (12.8.3), δ_x = C_d·δ_xe / I_e;
//   ec8      EN 1998-1 4.3.3.2: F_b = S_d(T1)·m·λ, F_i = F_b·z_i·m_i / Σz_j·m_j,
//            displacements × q (4.3.4).
// A table spectrum has no such method and is refused.
//
// Weights G_i = m_i·g; H_i the elevation of floor i; story drifts are the
// story shear over the story stiffness, times the code's displacement factor.
#include <optional>
#include <vector>

#include "response/modal_model.h"
#include "response/spectrum.h"

namespace kelvora {

struct ElfOptions {
  double g = 9.80665;            // the acceleration of gravity in the data's units
  std::optional<double> period;  // in place of T1 when given; finite, > 0
};

struct ElfStory {
  int story = 0;  // 1 = lowest
  double height = 0.0;
  double elevation = 0.0;          // H_i of the floor at the story's top
  double force = 0.0;              // lateral force at floor i (ΔF_n included at the top)
  double shear = 0.0;              // Σ_{j≥i} F_j
  double overturningMoment = 0.0;  // Σ_{j≥i} F_j·(H_j − H_{i−1}), at the story's foot
  double displacement = 0.0;       // floor displacement, displacement factor applied
  double drift = 0.0;              // shear / stiffness × displacement factor
  double driftRatio = 0.0;         // drift / height
};

struct ElfResult {
  SpectrumCode code = SpectrumCode::Gb50011;
  double period = 0.0;       // the period used
  double coefficient = 0.0;  // α1, C_s, or S_d(T1) in g
  double baseShear = 0.0;    // F_Ek, V or F_b
  double totalWeight = 0.0;  // ΣG_i
  double displacementFactor = 1.0;
  double topForce = 0.0;          // gb50011: ΔF_n = δn·F_Ek (0 otherwise)
  double deltaN = 0.0;            // gb50011: δn
  double exponent = 0.0;          // asce7: k (0 otherwise)
  double lambda = 0.0;            // ec8: λ (0 otherwise)
  std::vector<ElfStory> stories;  // story 1 first
};

// Throws Error for a table spectrum, a period or g that is not finite and
// positive, and heights whose count is not the story count or that are not
// finite and positive.
ElfResult AnalyseEquivalentLateralForce(const ModalModel& model, const std::vector<double>& heights,
                                        const Spectrum& spectrum, const ElfOptions& options);

}  // namespace kelvora
