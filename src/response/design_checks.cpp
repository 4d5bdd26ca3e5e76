#include "response/design_checks.h"

#include <algorithm>
#include <cstddef>

namespace kelvora {

namespace {

// The code whose limits apply. A table spectrum belongs to no code; its
// checks follow GB 50011, the code of the program's default spectrum.
SpectrumCode Governing(const Spectrum& spectrum) {
  return spectrum.code == SpectrumCode::Table ? SpectrumCode::Gb50011 : spectrum.code;
}

// GB 50011-2010, 5.5.1, table 5.5.1: the elastic drift ratio limit by
// structure type (multi-storey and high-rise steel for steel).
double GbDriftLimit(StructureType type) {
  switch (type) {
    case StructureType::Frame:
      return 1.0 / 550.0;
    case StructureType::FrameWall:
      return 1.0 / 800.0;
    case StructureType::Wall:
      return 1.0 / 1000.0;
    case StructureType::Steel:
      return 1.0 / 250.0;
  }
  return 1.0 / 550.0;
}

// ASCE 7-16, table 12.12-1, "all other structures": Δa/h_sx by risk
// category, I and II sharing a column.
double AsceDriftLimit(RiskCategory category) {
  switch (category) {
    case RiskCategory::I:
    case RiskCategory::II:
      return 0.020;
    case RiskCategory::III:
      return 0.015;
    case RiskCategory::IV:
      return 0.010;
  }
  return 0.020;
}

// EN 1998-1, 4.4.3.2 (1): d_r·ν ≤ 0.005h (brittle non-structural elements
// attached), 0.0075h (ductile), 0.010h (none, or fixed so as not to
// interfere).
double Ec8DriftLimit(Nonstructural elements) {
  switch (elements) {
    case Nonstructural::Brittle:
      return 0.005;
    case Nonstructural::Ductile:
      return 0.0075;
    case Nonstructural::None:
      return 0.010;
  }
  return 0.005;
}

// EN 1998-1, 4.4.3.2 (2): the recommended reduction factor ν for importance
// classes I and II.
constexpr double kEc8Nu = 0.5;

void DriftLimit(const std::vector<double>& heights, const Spectrum& spectrum, const CheckedResponse& response,
                const CheckOptions& options, std::vector<CheckItem>& items) {
  const SpectrumCode code = Governing(spectrum);
  double limit = 0.0;
  double scale = 1.0;
  std::string clause;
  std::string rule = "drift / height";
  switch (code) {
    case SpectrumCode::Asce7:
      limit = AsceDriftLimit(options.riskCategory);
      clause = "ASCE 7 12.12.1";
      break;
    case SpectrumCode::Ec8:
      limit = Ec8DriftLimit(options.nonstructural);
      scale = kEc8Nu;
      clause = "EN 1998-1 4.4.3.2";
      rule = "drift x nu / height";
      break;
    default:
      limit = GbDriftLimit(options.structure);
      clause = "GB 50011 5.5.1";
      break;
  }
  if (options.driftLimit) limit = *options.driftLimit;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const double value = response.drift[i] * scale / heights[i];
    items.push_back({"drift_limit", static_cast<int>(i) + 1, value, limit, value <= limit, clause, rule});
  }
}

// Vertical regularity of stiffness (GB 50011-2010 3.4.3, table 3.4.3-2;
// ASCE 7-16 table 12.3-2 type 1a): below 70 % of the story above, or below
// 80 % of the mean of the three stories above.
void SoftStory(const ModalModel& model, SpectrumCode code, std::vector<CheckItem>& items) {
  const std::string clause = code == SpectrumCode::Gb50011 ? "GB 50011 3.4.3" : "ASCE 7 table 12.3-2 type 1a";
  const auto n = static_cast<std::size_t>(model.stories);
  const std::vector<double>& k = model.stiffness;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double above = k[i] / k[i + 1];
    items.push_back(
        {"soft_story", static_cast<int>(i) + 1, above, 0.70, above >= 0.70, clause, "stiffness / story above"});
    if (i + 3 < n) {
      const double mean = (k[i + 1] + k[i + 2] + k[i + 3]) / 3.0;
      const double ratio = k[i] / mean;
      items.push_back({"soft_story", static_cast<int>(i) + 1, ratio, 0.80, ratio >= 0.80, clause,
                       "stiffness / mean of three above"});
    }
  }
}

// Story strength (GB 50011-2010 3.4.3, table 3.4.3-2; ASCE 7-16 table
// 12.3-2 type 5a): the yield shear below 80 % of the story above's.
void WeakStory(const StoryProperties& properties, SpectrumCode code, std::vector<CheckItem>& items) {
  const std::vector<std::optional<double>>& vy = properties.yieldShear;
  if (vy.empty() || std::any_of(vy.begin(), vy.end(), [](const std::optional<double>& v) { return !v; })) return;
  const std::string clause = code == SpectrumCode::Gb50011 ? "GB 50011 3.4.3" : "ASCE 7 table 12.3-2 type 5a";
  for (std::size_t i = 0; i + 1 < vy.size(); ++i) {
    const double ratio = *vy[i] / *vy[i + 1];
    items.push_back(
        {"weak_story", static_cast<int>(i) + 1, ratio, 0.80, ratio >= 0.80, clause, "yield shear / story above"});
  }
}

// ASCE 7-16, table 12.3-2 type 2: a floor's mass over 150 % of an adjacent
// floor's. A roof lighter than the floor below is not irregular, so the roof
// never serves as the lighter neighbour; a roof heavier than the floor below
// is.
void MassIrregularity(const ModalModel& model, std::vector<CheckItem>& items) {
  const auto n = static_cast<std::size_t>(model.stories);
  const std::vector<double>& m = model.mass;
  for (std::size_t i = 0; i < n; ++i) {
    double ratio = 0.0;
    if (i > 0) ratio = std::max(ratio, m[i] / m[i - 1]);
    if (i + 2 < n) ratio = std::max(ratio, m[i] / m[i + 1]);
    items.push_back({"mass_irregularity", static_cast<int>(i) + 1, ratio, 1.50, ratio <= 1.50,
                     "ASCE 7 table 12.3-2 type 2", "mass / adjacent floor"});
  }
}

// θ = P·Δ/(V·h) with P the weight at and above the story's top floor. ASCE
// 7-16 12.8.7 (12.8-16) takes the design drift times I_e/C_d, the elastic
// drift, and θ_max = 0.5/(β·C_d) ≤ 0.25 (12.8-17) with β = 1; EN 1998-1
// 4.4.2.2 (2) the design drift and 0.10; GB 50011-2010 3.6.3 the elastic
// drift and 0.10.
void Stability(const ModalModel& model, const std::vector<double>& heights, const Spectrum& spectrum,
               const CheckedResponse& response, const CheckOptions& options, std::vector<CheckItem>& items) {
  const SpectrumCode code = Governing(spectrum);
  double driftScale = 1.0;
  double limit = 0.10;
  std::string clause = code == SpectrumCode::Ec8 ? "EN 1998-1 4.4.2.2" : "GB 50011 3.6.3";
  if (code == SpectrumCode::Asce7) {
    const double cd = spectrum.cd > 0.0 ? spectrum.cd : 1.0;
    const double ie = spectrum.ie > 0.0 ? spectrum.ie : 1.0;
    driftScale = ie / cd;
    limit = std::min(0.5 / cd, 0.25);
    clause = "ASCE 7 12.8.7";
  }
  const auto n = static_cast<std::size_t>(model.stories);
  double weight = 0.0;
  std::vector<double> value(n);
  for (std::size_t i = n; i-- > 0;) {
    weight += model.mass[i] * options.g;
    const double shear = response.shear[i];
    value[i] = shear > 0.0 ? weight * response.drift[i] * driftScale / (shear * heights[i]) : 0.0;
  }
  for (std::size_t i = 0; i < n; ++i) {
    items.push_back({"stability", static_cast<int>(i) + 1, value[i], limit, value[i] <= limit, clause,
                     "stability coefficient theta"});
  }
}

// GB 50011-2010 5.2.5, as the response-spectrum analysis found it.
void MinimumShear(const ModalModel& model, const CheckedResponse& response, const CheckOptions& options,
                  std::vector<CheckItem>& items) {
  if (!response.minimumShear) return;
  const MinimumShearCheck& check = *response.minimumShear;
  const auto n = static_cast<std::size_t>(model.stories);
  std::vector<double> ratio(n);
  double weight = 0.0;
  for (std::size_t i = n; i-- > 0;) {
    weight += model.mass[i] * options.g;
    ratio[i] = response.shear[i] / weight;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const int story = static_cast<int>(i) + 1;
    const bool shortOf =
        std::find(check.storiesShort.begin(), check.storiesShort.end(), story) != check.storiesShort.end();
    items.push_back(
        {"minimum_shear", story, ratio[i], check.lambda, !shortOf, "GB 50011 5.2.5", "shear / weight above"});
  }
}

}  // namespace

CheckedResponse ResponseOf(const ElfResult& elf) {
  CheckedResponse response;
  for (const ElfStory& s : elf.stories) {
    response.drift.push_back(s.drift);
    response.shear.push_back(s.shear);
  }
  return response;
}

CheckedResponse ResponseOf(const ResponseSpectrumResult& result) {
  CheckedResponse response;
  for (const StoryResponse& s : result.stories) {
    response.drift.push_back(s.drift);
    response.shear.push_back(s.shear);
  }
  response.minimumShear = result.minimumShear;
  return response;
}

std::vector<CheckItem> RunDesignChecks(const ModalModel& model, const StoryProperties& properties,
                                       const Spectrum& spectrum, const CheckedResponse& response,
                                       const CheckOptions& options) {
  const std::vector<double> heights = properties.Heights("Checking the design");
  const auto n = static_cast<std::size_t>(model.stories);
  if (heights.size() != n || response.drift.size() != n || response.shear.size() != n) {
    throw Error("The design checks have stories that do not match the building's " + std::to_string(n));
  }
  const SpectrumCode code = Governing(spectrum);
  std::vector<CheckItem> items;
  DriftLimit(heights, spectrum, response, options, items);
  SoftStory(model, code, items);
  WeakStory(properties, code, items);
  MassIrregularity(model, items);
  Stability(model, heights, spectrum, response, options, items);
  MinimumShear(model, response, options, items);
  return items;
}

}  // namespace kelvora
