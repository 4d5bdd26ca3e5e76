#include "response/control/added_damping.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <string_view>

#include "analysis/frequency.h"
#include "analysis/modal_data.h"
#include "analysis/mode_shapes.h"
#include "kernel/Unit2.h"
#include "kernel/message_box.h"
#include "platform/errors.h"
#include "platform/number_text.h"

namespace kelvora {

namespace {

// The solver's messages, kept to be raised as one Error: the analyses have
// no one to show a box to.
class KeptMessages : public IMessageBox {
 public:
  void Message(std::string_view text) override {
    if (!text_.empty()) text_ += "; ";
    text_ += std::string(text);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

bool FinitePositive(double value) { return std::isfinite(value) && value > 0.0; }

// The effective stiffness each story's dampers add at its drift (12.3.4: the
// secant stiffness of the loop; none for a viscous damper).
std::vector<double> DamperStiffness(const Devices& devices, const std::vector<double>& drifts) {
  std::vector<double> added(devices.stories.size(), 0.0);
  for (std::size_t i = 0; i < devices.stories.size(); ++i) {
    const auto& yielding = devices.stories[i].yielding;
    if (yielding) added[i] = drifts.empty() ? yielding->stiffness : YieldingSecantStiffness(*yielding, drifts[i]);
  }
  return added;
}

}  // namespace

double ViscousLoopFactor(double exponent) {
  // ∮ C·|v|^α·sign(v) du over u = Δ·sin ωt is C·ω^α·Δ^(1+α)·4·∫₀^{π/2} cos^(1+α)φ dφ,
  // which the duplication formula of Γ turns into λ.
  const double a = exponent;
  return std::pow(2.0, 2.0 + a) * std::tgamma(1.0 + a / 2.0) * std::tgamma(1.0 + a / 2.0) / std::tgamma(2.0 + a);
}

double ViscousLoopEnergy(const ViscousDamper& damper, double drift, double period) {
  const double omega = 2.0 * std::numbers::pi / period;
  const double amplitude = std::abs(drift);
  if (damper.exponent == 1.0) {
    // GB 50011-2010 12.3.4-3: W_c = (2π²/T1)·C·cos²θ·Δu², cos²θ being in the
    // story coefficient at α = 1.
    return 2.0 * std::numbers::pi * std::numbers::pi / period * damper.StoryCoefficient() * amplitude * amplitude;
  }
  return ViscousLoopFactor(damper.exponent) * damper.StoryCoefficient() * std::pow(omega, damper.exponent) *
         std::pow(amplitude, 1.0 + damper.exponent);
}

double YieldingLoopEnergy(const YieldingDamper& damper, double drift) {
  const double amplitude = std::abs(drift);
  const double yieldDrift = damper.yieldForce / damper.stiffness;
  if (!(amplitude > yieldDrift)) return 0.0;
  return 4.0 * (1.0 - damper.postYieldRatio) * damper.yieldForce * (amplitude - yieldDrift);
}

double YieldingSecantStiffness(const YieldingDamper& damper, double drift) {
  const double amplitude = std::abs(drift);
  const double yieldDrift = damper.yieldForce / damper.stiffness;
  if (!(amplitude > yieldDrift)) return damper.stiffness;
  const double force = damper.yieldForce + damper.postYieldRatio * damper.stiffness * (amplitude - yieldDrift);
  return force / amplitude;
}

double YieldingStoryDrift(double storyStiffness, const YieldingDamper& damper, double shear) {
  const double v = std::abs(shear);
  const double yieldDrift = damper.yieldForce / damper.stiffness;
  if (!(v > (storyStiffness + damper.stiffness) * yieldDrift)) return v / (storyStiffness + damper.stiffness);
  // k·Δ + F_y + r·k_d·(Δ − Δy) = V.
  return (v - (1.0 - damper.postYieldRatio) * damper.yieldForce) /
         (storyStiffness + damper.postYieldRatio * damper.stiffness);
}

ModalModel ModelWithStiffness(const ModalModel& model, const std::vector<double>& stiffness) {
  const int n = model.stories;
  if (n < kMinStories || n > kMaxStories || stiffness.size() != static_cast<std::size_t>(n)) {
    throw Error("The stiffened building needs one stiffness for each of its " + std::to_string(n) + " stories");
  }
  ModalData data;
  data.storyCount = n;
  for (int i = 1; i <= n; ++i) {
    const double k = stiffness[static_cast<std::size_t>(i - 1)];
    if (!FinitePositive(k)) throw Error("The stiffness of story " + std::to_string(i) + " must be a positive number");
    data.mass[static_cast<std::size_t>(i)] = model.mass[static_cast<std::size_t>(i - 1)];
    data.stiff[static_cast<std::size_t>(i)] = k;
  }
  // The steps of RunCalculation after the story table has been read.
  KeptMessages box;
  matrx2 work;
  ResizeResultStore(data, n, &work);
  AssembleSystemMatrix(data, n);
  int rotations = 0;
  JacobiEigen(data.sysMatrix, n, data.eigenValues, data.eigenVectors, rotations, box);
  ComputePeriods(data, n);
  SortModes(data, n);
  ShapeVector b{};
  ComputeModeShapes(data, n, work, b, box);
  NormaliseModeShapes(data, n);
  if (!box.text().empty()) throw Error("The modes of the building with its dampers: " + box.text());
  return MakeModalModel(data, n);
}

AddedDampingResult AnalyseAddedDamping(const ModalModel& model, const std::vector<double>& heights,
                                       const Devices& devices, const Spectrum& spectrum,
                                       const AddedDampingOptions& options) {
  if (spectrum.code != SpectrumCode::Gb50011) {
    throw Error(
        "The added damping ratio of GB 50011-2010 12.3.4 needs a gb50011 spectrum, whose curve follows the "
        "total damping (5.1.5)");
  }
  if (!devices.HasViscous() && !devices.HasYielding()) {
    throw Error("The building has no dampers: give some story a viscous or a yielding damper");
  }
  const auto n = static_cast<std::size_t>(model.stories);
  if (devices.stories.size() != n) {
    throw Error("The dampers are given for " + std::to_string(devices.stories.size()) + " stories, the building has " +
                std::to_string(n));
  }
  if (!(options.tolerance > 0.0) || options.maxIterations < 1) {
    throw Error("The added damping ratio needs a positive tolerance and at least one round");
  }

  AddedDampingResult result;
  result.inherentDamping = spectrum.damping;
  const bool stiffened = devices.HasYielding();
  ElfOptions elfOptions;
  elfOptions.g = options.g;

  double added = 0.0;  // ξ_a the round's spectrum is taken at
  std::vector<double> damperStiffness = DamperStiffness(devices, {});
  for (int round = 1; round <= options.maxIterations; ++round) {
    // The building of the round: the story springs and the dampers' secant
    // springs in parallel (12.3.3: total stiffness); only yielding dampers
    // change it, so a building with viscous dampers only keeps its modes.
    ModalModel building = model;
    if (stiffened) {
      std::vector<double> total(n);
      for (std::size_t i = 0; i < n; ++i) total[i] = model.stiffness[i] + damperStiffness[i];
      building = ModelWithStiffness(model, total);
    }
    const Spectrum damped = SpectrumWithDamping(spectrum, result.inherentDamping + added);
    ElfResult forces = AnalyseEquivalentLateralForce(building, heights, damped, elfOptions);
    const double period = forces.period;

    // The story shears follow from the forces alone; a story with a yielding
    // damper takes the drift at which its spring and the damper's bilinear
    // curve together carry its shear, rather than the shear over the secant
    // stiffness of the round before: only T1 and ξ_a are left to settle.
    std::vector<double> drifts(n);
    double displacement = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      ElfStory& s = forces.stories[i];
      const auto& yielding = devices.stories[i].yielding;
      if (yielding) {
        s.drift = YieldingStoryDrift(model.stiffness[i], *yielding, s.shear);
        s.driftRatio = s.drift / s.height;
      }
      displacement += s.drift;
      s.displacement = displacement;
      drifts[i] = s.drift;
    }

    // 12.3.4-2: W_s = ½ΣF_i·u_i.
    double strainEnergy = 0.0;
    for (const ElfStory& s : forces.stories) strainEnergy += s.force * s.displacement;
    strainEnergy *= 0.5;

    std::vector<DamperWork> dampers;
    double dissipated = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const StoryDevices& story = devices.stories[i];
      const int number = static_cast<int>(i) + 1;
      if (story.viscous) {
        const double energy = ViscousLoopEnergy(*story.viscous, drifts[i], period);
        dampers.push_back({number, DamperKind::Viscous, drifts[i], energy, 0.0});
        dissipated += energy;
      }
      if (story.yielding) {
        const double energy = YieldingLoopEnergy(*story.yielding, drifts[i]);
        dampers.push_back(
            {number, DamperKind::Yielding, drifts[i], energy, YieldingSecantStiffness(*story.yielding, drifts[i])});
        dissipated += energy;
      }
    }
    // 12.3.4-1, and the limit of its last item.
    const double unlimited = dissipated / (4.0 * std::numbers::pi * strainEnergy);
    const double next = std::min(unlimited, kAddedDampingLimit);
    const std::vector<double> nextStiffness = DamperStiffness(devices, drifts);
    double stiffnessChange = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& yielding = devices.stories[i].yielding;
      if (yielding) {
        stiffnessChange =
            std::max(stiffnessChange, std::abs(nextStiffness[i] - damperStiffness[i]) / yielding->stiffness);
      }
    }
    const double change = std::abs(next - added);
    if (!std::isfinite(unlimited)) throw Error("The added damping ratio is not a finite number; check the dampers");
    if (change < options.tolerance && stiffnessChange < options.tolerance) {
      result.addedDamping = next;
      result.unlimitedDamping = unlimited;
      result.limited = unlimited > kAddedDampingLimit;
      result.totalDamping = result.inherentDamping + next;
      result.iterations = round;
      result.period = period;
      result.strainEnergy = strainEnergy;
      result.dampers = std::move(dampers);
      result.forces = std::move(forces);
      result.model = std::move(building);
      result.spectrum = SpectrumWithDamping(spectrum, result.totalDamping);
      return result;
    }
    added = next;
    damperStiffness = nextStiffness;
  }
  throw Error("The added damping ratio did not settle within " + std::to_string(options.maxIterations) +
              " rounds; the last value was " + FormatFixed(added, 6, "."));
}

}  // namespace kelvora
