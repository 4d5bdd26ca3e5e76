#pragma once
// A tuned mass damper on the roof tuned to the building's first mode.
//
// The building is reduced to its first mode with the shape scaled to 1 at the
// roof, φ_n = 1: modal mass M1 = Σ m_i·φ_i², stiffness M1·ω1². The damper's
// mass is m_d = μ·M1; its frequency ratio f = ω_d/ω1 and damping ratio ζ_d
// follow the published optimum for an undamped main system under harmonic
// ground acceleration (the optimum and its source are named in
// tmd_tuning.cpp), and then
// k_d = m_d·(f·ω1)², c_d = 2·ζ_d·m_d·f·ω1.
#include "response/modal_model.h"
#include "response/nonlinear/devices.h"

namespace kelvora {

struct TmdTuning {
  double massRatio = 0.0;       // μ
  double modalMass = 0.0;       // M1, roof component 1
  double frequencyRatio = 0.0;  // f
  double dampingRatio = 0.0;    // ζ_d
  TunedMassDamper tmd;
};

// Throws Error for μ not in (0, 1] (a ratio, not a percentage) or a model
// without modes.
TmdTuning TuneTmd(const ModalModel& model, double massRatio);

}  // namespace kelvora
