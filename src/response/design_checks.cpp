#include "response/design_checks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "platform/number_text.h"

namespace kelvora {

namespace {

Verdict Judge(bool ok) { return ok ? Verdict::Pass : Verdict::Fail; }

CheckItem Item(std::string check, std::optional<int> story, double value, double limit, Verdict verdict,
               std::string clause, std::string rule) {
  CheckItem item;
  item.check = std::move(check);
  item.story = story;
  item.value = value;
  item.limit = limit;
  item.verdict = verdict;
  item.clause = std::move(clause);
  item.rule = std::move(rule);
  return item;
}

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
  std::string rule = "drift / story height";
  switch (code) {
    case SpectrumCode::Asce7:
      limit = AsceDriftLimit(options.riskCategory);
      clause = "ASCE 7 12.12.1";
      break;
    case SpectrumCode::Ec8:
      limit = Ec8DriftLimit(options.nonstructural);
      scale = kEc8Nu;
      clause = "EN 1998-1 4.4.3.2";
      rule = "nu x drift / story height, nu = 0.5";
      break;
    default:
      limit = GbDriftLimit(options.structure);
      clause = "GB 50011 5.5.1";
      break;
  }
  if (options.driftLimit) limit = *options.driftLimit;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const double value = response.drift[i] * scale / heights[i];
    items.push_back(Item("drift_limit", static_cast<int>(i) + 1, value, limit, Judge(value <= limit), clause, rule));
  }
}

// GB 50011-2010, table 5.5.5: the elastoplastic drift ratio limit [θ_p] by
// structure type. The table's note raises a concrete frame's limit for low
// axial load ratios and dense hoops (by 10 % and 20 %, 25 % at most); the
// model knows neither, so the plain value stands.
double GbElastoplasticLimit(StructureType type) {
  switch (type) {
    case StructureType::Frame:
      return 1.0 / 50.0;
    case StructureType::FrameWall:
      return 1.0 / 100.0;
    case StructureType::Wall:
      return 1.0 / 120.0;
    case StructureType::Steel:
      return 1.0 / 50.0;
  }
  return 1.0 / 50.0;
}

// GB 50011-2010, table 5.5.4, multi-story uniform frames: η_p at ξ_y = 0.5,
// 0.4 and 0.3 for 2–4, 5–7 and 8–12 stories.
constexpr std::array<std::array<double, 3>, 3> kEtaP = {{
    {1.30, 1.40, 1.60},
    {1.50, 1.65, 1.80},
    {1.80, 2.00, 2.20},
}};

// η_p of the table for `stories` stories (2 to 12) at ξ_y ≥ 0.3, linear
// between the columns; a ξ_y above 0.5 takes the 0.5 column (5.5.2 does not
// ask for the check there; the smallest amplification is the table's own).
double TableEtaP(int stories, double xiY) {
  const std::array<double, 3>& row = kEtaP[stories <= 4 ? 0 : stories <= 7 ? 1 : 2];
  if (xiY >= 0.5) return row[0];
  if (xiY >= 0.4) return row[1] + (row[0] - row[1]) * (xiY - 0.4) / 0.1;
  return row[2] + (row[1] - row[2]) * (xiY - 0.3) / 0.1;
}

// 5.5.4 (2), η_p: the table's value where the weak story's ξ_y is at least
// 0.8 of the mean of the adjacent stories', 1.5 times it at 0.5 or less,
// linear between.
double WeaknessRaise(double neighbourRatio) {
  if (neighbourRatio >= 0.8) return 1.0;
  if (neighbourRatio <= 0.5) return 1.5;
  return 1.0 + 0.5 * (0.8 - neighbourRatio) / 0.3;
}

// Whether a story's stiffness drops abruptly: the rules of SoftStory
// (GB 50011 3.4.3, table 3.4.3-2).
bool AbruptStiffness(const std::vector<double>& k) {
  for (std::size_t i = 0; i + 1 < k.size(); ++i) {
    if (k[i] < 0.70 * k[i + 1]) return true;
    if (i + 3 < k.size() && k[i] < 0.80 * (k[i + 1] + k[i + 2] + k[i + 3]) / 3.0) return true;
  }
  return false;
}

// GB 50011-2010 5.5.2 to 5.5.5: under the rare earthquake the code checks the
// elastoplastic drift of the weak stories, not the elastic drift of 5.5.1.
// The simplified method of 5.5.4, which 5.5.3 (1) allows for concrete frames
// of at most 12 stories without abrupt changes of stiffness:
//   ξ_y,i = V_y,i / V_e,i, the yield shear over the elastic story shear of
//           the rare earthquake (5.5.2, note);
//   the weak stories (5.5.4 (1)): story 1 where ξ_y is uniform up the
//           building; otherwise the story of the smallest ξ_y and the others
//           that are relatively weak, three at most. Uniform here means every
//           story's ξ_y is at least 0.8 of the mean of its neighbours' (the
//           single neighbour at the bottom and the top), the measure 5.5.4
//           (2) uses; the relatively weak stories are those below it;
//   Δu_p = η_p·Δu_e (5.5.4-1), η_p from table 5.5.4 and its raise for a much
//           weaker story (TableEtaP, WeaknessRaise);
//   Δu_p ≤ [θ_p]·h (5.5.5-1), [θ_p] from table 5.5.5.
// Outside the method's reach an item says why and gives no number: a
// structure other than a concrete frame, more than 12 stories, an abrupt
// change of stiffness, a story without a yield shear, or a weak story whose
// ξ_y is below the table's 0.3.
void ElastoplasticDrift(const ModalModel& model, const StoryProperties& properties, const std::vector<double>& heights,
                        const CheckedResponse& response, const CheckOptions& options, std::vector<CheckItem>& items) {
  const double limit = options.driftLimit.value_or(GbElastoplasticLimit(options.structure));
  const std::string rule = "eta_p x elastic drift / story height";
  const auto notAssessed = [&](std::optional<int> story, NotAssessedReason reason, const char* clause) {
    CheckItem item = Item("elastoplastic_drift", story, 0.0, limit, Verdict::NotAssessed, clause, rule);
    item.reason = reason;
    items.push_back(std::move(item));
  };
  const int n = model.stories;
  if (options.structure != StructureType::Frame) {
    notAssessed(std::nullopt, NotAssessedReason::NotAFrame, "GB 50011 5.5.3");
    return;
  }
  if (n > 12) {
    notAssessed(std::nullopt, NotAssessedReason::TooManyStories, "GB 50011 5.5.3");
    return;
  }
  if (AbruptStiffness(model.stiffness)) {
    notAssessed(std::nullopt, NotAssessedReason::IrregularStiffness, "GB 50011 5.5.3");
    return;
  }
  const std::vector<std::optional<double>>& vy = properties.yieldShear;
  if (vy.size() != static_cast<std::size_t>(n) ||
      std::any_of(vy.begin(), vy.end(), [](const std::optional<double>& v) { return !v; })) {
    notAssessed(std::nullopt, NotAssessedReason::MissingYieldShear, "GB 50011 5.5.4");
    return;
  }
  const auto count = static_cast<std::size_t>(n);
  std::vector<double> xi(count);
  for (std::size_t i = 0; i < count; ++i) xi[i] = *vy[i] / response.shear[i];
  std::vector<double> neighbourRatio(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double mean = count == 1       ? xi[0]
                        : i == 0         ? xi[1]
                        : i + 1 == count ? xi[i - 1]
                                         : (xi[i - 1] + xi[i + 1]) / 2.0;
    neighbourRatio[i] = xi[i] / mean;
  }
  std::vector<std::size_t> weak;
  for (std::size_t i = 0; i < count; ++i) {
    if (neighbourRatio[i] < 0.8) weak.push_back(i);
  }
  if (weak.empty()) {
    weak.push_back(0);
  } else {
    const std::size_t weakest = static_cast<std::size_t>(std::min_element(xi.begin(), xi.end()) - xi.begin());
    if (std::find(weak.begin(), weak.end(), weakest) == weak.end()) weak.push_back(weakest);
    std::stable_sort(weak.begin(), weak.end(), [&xi](std::size_t a, std::size_t b) { return xi[a] < xi[b]; });
    if (weak.size() > 3) weak.resize(3);
    std::sort(weak.begin(), weak.end());
  }
  for (std::size_t i : weak) {
    const int story = static_cast<int>(i) + 1;
    if (xi[i] < 0.3) {
      notAssessed(story, NotAssessedReason::BelowTable, "GB 50011 5.5.4");
      items.back().factors = ElastoplasticFactors{xi[i], neighbourRatio[i], 0.0};
      continue;
    }
    const double etaP = TableEtaP(n, xi[i]) * WeaknessRaise(neighbourRatio[i]);
    const double value = etaP * response.drift[i] / heights[i];
    CheckItem item = Item("elastoplastic_drift", story, value, limit, Judge(value <= limit), "GB 50011 5.5.5", rule);
    item.factors = ElastoplasticFactors{xi[i], neighbourRatio[i], etaP};
    items.push_back(std::move(item));
  }
}

// EN 1998-1 4.2.3.3 asks that stiffness, strength and mass do not change
// abruptly up the building but gives no number: its rows cite that clause
// and name the ASCE 7 definition whose limit they use.
struct Clause {
  std::string clause;
  std::string limitFrom;
};
Clause RegularityClause(SpectrumCode code, const std::string& asce) {
  if (code == SpectrumCode::Gb50011) return {"GB 50011 3.4.3", ""};
  if (code == SpectrumCode::Ec8) return {"EN 1998-1 4.2.3.3", asce};
  return {asce, ""};
}

// Vertical regularity of stiffness (GB 50011-2010 3.4.3, table 3.4.3-2;
// ASCE 7-16 table 12.3-2 type 1a): below 70 % of the story above, or below
// 80 % of the mean of the three stories above.
void SoftStory(const ModalModel& model, SpectrumCode code, std::vector<CheckItem>& items) {
  const Clause clause = RegularityClause(code, "ASCE 7 table 12.3-2 type 1a");
  const auto n = static_cast<std::size_t>(model.stories);
  const std::vector<double>& k = model.stiffness;
  const auto add = [&](std::size_t i, double value, double limit, const char* rule) {
    CheckItem item =
        Item("soft_story", static_cast<int>(i) + 1, value, limit, Judge(value >= limit), clause.clause, rule);
    item.limitFrom = clause.limitFrom;
    items.push_back(std::move(item));
  };
  for (std::size_t i = 0; i + 1 < n; ++i) {
    add(i, k[i] / k[i + 1], 0.70, "stiffness / story above");
    if (i + 3 < n) add(i, k[i] / ((k[i + 1] + k[i + 2] + k[i + 3]) / 3.0), 0.80, "stiffness / mean of three above");
  }
}

// Story strength (GB 50011-2010 3.4.3, table 3.4.3-2; ASCE 7-16 table
// 12.3-2 type 5a): the yield shear below 80 % of the story above's.
void WeakStory(const StoryProperties& properties, SpectrumCode code, std::vector<CheckItem>& items) {
  const std::vector<std::optional<double>>& vy = properties.yieldShear;
  if (vy.empty() || std::any_of(vy.begin(), vy.end(), [](const std::optional<double>& v) { return !v; })) return;
  const Clause clause = RegularityClause(code, "ASCE 7 table 12.3-2 type 5a");
  for (std::size_t i = 0; i + 1 < vy.size(); ++i) {
    const double ratio = *vy[i] / *vy[i + 1];
    CheckItem item = Item("weak_story", static_cast<int>(i) + 1, ratio, 0.80, Judge(ratio >= 0.80), clause.clause,
                          "yield shear / story above");
    item.limitFrom = clause.limitFrom;
    items.push_back(std::move(item));
  }
}

// ASCE 7-16, table 12.3-2 type 2: a floor's mass over 150 % of an adjacent
// floor's. A roof lighter than the floor below is not irregular, so the roof
// never serves as the lighter neighbour; a roof heavier than the floor below
// is.
void MassIrregularity(const ModalModel& model, SpectrumCode code, std::vector<CheckItem>& items) {
  // GB 50011 3.4.3 limits stiffness and strength, not mass: its rows, like
  // ASCE 7's own, cite the ASCE 7 type and say that GB 50011 sets none;
  // EN 1998-1 rows cite 4.2.3.3.
  const Clause clause = code == SpectrumCode::Ec8 ? RegularityClause(code, "ASCE 7 table 12.3-2 type 2")
                                                  : Clause{"ASCE 7 table 12.3-2 type 2", ""};
  const std::string silent = code == SpectrumCode::Gb50011 ? "GB 50011" : "";
  const auto n = static_cast<std::size_t>(model.stories);
  const std::vector<double>& m = model.mass;
  for (std::size_t i = 0; i < n; ++i) {
    double ratio = 0.0;
    if (i > 0) ratio = std::max(ratio, m[i] / m[i - 1]);
    if (i + 2 < n) ratio = std::max(ratio, m[i] / m[i + 1]);
    CheckItem item = Item("mass_irregularity", static_cast<int>(i) + 1, ratio, 1.50, Judge(ratio <= 1.50),
                          clause.clause, "mass / adjacent floor");
    item.limitFrom = clause.limitFrom;
    item.codeWithoutLimit = silent;
    items.push_back(std::move(item));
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
    items.push_back(Item("stability", static_cast<int>(i) + 1, value[i], limit, Judge(value[i] <= limit), clause,
                         "stability coefficient theta = P x drift / (V x h)"));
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
    items.push_back(Item("minimum_shear", story, ratio[i], check.lambda, Judge(!shortOf), "GB 50011 5.2.5",
                         "shear / weight above"));
  }
}

std::string Fixed(double value, int decimals) { return FormatFixed(value, decimals, "."); }

// FEMA 356 (2000), table C1-3 "Structural performance levels and damage,
// vertical elements": the transient drift of each level. The program's
// structure types read as the table's rows: a concrete frame as "concrete
// frames" (1 %, 2 %, 4 %), a wall and a frame-wall as "concrete walls"
// (0.5 %, 1 %, 2 %; the table has no dual system and the walls' row is the
// stricter), steel as "steel moment frames" (0.7 %, 2.5 %, 5 %). The table
// belongs to the commentary: the limits are informative.
struct TransientDrift {
  double limit = 0.0;
  const char* row = "";
};
TransientDrift FemaTransientDrift(StructureType type, PerformanceLevel level) {
  const std::size_t column = level == PerformanceLevel::ImmediateOccupancy ? 0
                             : level == PerformanceLevel::LifeSafety       ? 1
                                                                           : 2;
  switch (type) {
    case StructureType::Frame:
      return {std::array{0.010, 0.020, 0.040}[column], "concrete frames"};
    case StructureType::FrameWall:
    case StructureType::Wall:
      return {std::array{0.005, 0.010, 0.020}[column], "concrete walls"};
    case StructureType::Steel:
      return {std::array{0.007, 0.025, 0.050}[column], "steel moment frames"};
  }
  return {0.010, "concrete frames"};
}

const char* LevelName(PerformanceLevel level) {
  switch (level) {
    case PerformanceLevel::ImmediateOccupancy:
      return "immediate occupancy";
    case PerformanceLevel::LifeSafety:
      return "life safety";
    case PerformanceLevel::CollapsePrevention:
      return "collapse prevention";
  }
  return "";
}

}  // namespace

std::optional<double> GbTimeHistoryPeak(double intensity, bool rare) {
  // Table 5.1.2-2, rows 多遇地震 (frequent) and 罕遇地震 (rare), columns 6,
  // 7 (0.15 g), 8 (0.30 g), 9.
  struct Row {
    double intensity, frequent, rare;
  };
  static constexpr std::array<Row, 6> kTable = {{
      {6.0, 18.0, 125.0},
      {7.0, 35.0, 220.0},
      {7.5, 55.0, 310.0},
      {8.0, 70.0, 400.0},
      {8.5, 110.0, 510.0},
      {9.0, 140.0, 620.0},
  }};
  for (const Row& row : kTable) {
    if (row.intensity == intensity) return rare ? row.rare : row.frequent;
  }
  return std::nullopt;
}

std::vector<CheckItem> TimeHistoryDriftChecks(const Spectrum& spectrum, const TimeHistoryDrifts& drifts,
                                              const CheckOptions& options, int stories) {
  const SpectrumCode code = Governing(spectrum);
  const bool gb = code == SpectrumCode::Gb50011 && spectrum.rare;
  if (!gb && code != SpectrumCode::Asce7) {
    throw Error("The drift check by time history follows GB 50011's rare earthquake or ASCE 7 16.4");
  }
  if (code == SpectrumCode::Asce7 && !drifts.suite) {
    throw Error("ASCE 7 16.4 checks the drifts of a suite of records, not of one record");
  }
  const std::vector<std::vector<double>>& peaks = drifts.peakDriftRatio;
  const auto n = static_cast<std::size_t>(stories);
  if (peaks.empty()) throw Error("The drift check by time history has no records");
  for (const std::vector<double>& record : peaks) {
    if (record.size() != n) {
      throw Error("The drift check by time history has stories that do not match the building's " + std::to_string(n));
    }
  }
  const std::size_t count = peaks.size();
  // GB 50011 5.1.2 (3): three records take the envelope, seven or more the
  // mean; between them the envelope, as for three. ASCE 7 16.4.1.2: the mean.
  const bool mean = !gb || count >= 7;
  const std::string records = std::to_string(count) + (count == 1 ? " record" : " records");
  const std::string rule =
      std::string("nonlinear time history, ") + (mean ? "mean of " : "envelope of ") + std::to_string(count);
  std::string remark = "peak drift ratio of " + records;
  double limit = 0.0;
  std::string clause;
  if (gb) {
    limit = GbElastoplasticLimit(options.structure);
    clause = "GB 50011 5.5.5";
    remark += mean ? " (5.1.2: the mean from seven records)" : " (5.1.2: the envelope below seven records)";
    if (count < 3) remark += "; 5.1.2 asks for three records at least";
  } else {
    limit = 2.0 * AsceDriftLimit(options.riskCategory);
    clause = "ASCE 7 16.4.1.2";
    remark += " (twice table 12.12-1's limit)";
  }
  if (options.driftLimit) limit = *options.driftLimit;
  std::vector<CheckItem> items;
  for (std::size_t i = 0; i < n; ++i) {
    double value = 0.0;
    for (const std::vector<double>& record : peaks) value = mean ? value + record[i] : std::max(value, record[i]);
    if (mean) value /= static_cast<double>(count);
    CheckItem item = Item(gb ? "elastoplastic_drift" : "nonlinear_drift", static_cast<int>(i) + 1, value, limit,
                          Judge(value <= limit), clause, rule);
    item.remark = remark;
    items.push_back(std::move(item));
  }
  if (!gb) {
    // ASCE 7-16 16.2.2: not fewer than 11 ground motions.
    const double size = static_cast<double>(count);
    CheckItem item = Item("suite_size", std::nullopt, size, 11.0, Judge(count >= 11), "ASCE 7 16.2.2",
                          "ground motions in the suite");
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<CheckItem> TargetDriftChecks(const std::vector<TargetDrifts>& targets, const CheckOptions& options,
                                         std::optional<PerformanceLevel> level) {
  double limit = GbElastoplasticLimit(options.structure);
  std::string clause = "GB 50011 5.5.5";
  std::string remark;
  if (level) {
    const TransientDrift drift = FemaTransientDrift(options.structure, *level);
    limit = drift.limit;
    clause = "FEMA 356 table C1-3";
    remark = std::string("informative: the transient drift of ") + drift.row + ", " + LevelName(*level);
  }
  if (options.driftLimit) {
    limit = *options.driftLimit;
    remark.clear();
  }
  std::vector<CheckItem> items;
  for (const TargetDrifts& target : targets) {
    const std::string rule = "drift / story height at the " + target.method + " target";
    if (!target.driftRatio) {
      CheckItem item = Item("target_drift", std::nullopt, 0.0, limit, Verdict::NotAssessed, clause, rule);
      item.reason = NotAssessedReason::NoTarget;
      items.push_back(std::move(item));
      continue;
    }
    for (std::size_t i = 0; i < target.driftRatio->size(); ++i) {
      const double value = (*target.driftRatio)[i];
      CheckItem item = Item("target_drift", static_cast<int>(i) + 1, value, limit, Judge(value <= limit), clause, rule);
      item.remark = remark;
      items.push_back(std::move(item));
    }
  }
  return items;
}

std::string CheckNote(const CheckItem& item) {
  switch (item.reason) {
    case NotAssessedReason::MissingYieldShear:
      return "needs every story's yield shear";
    case NotAssessedReason::NotAFrame:
      return "the simplified method serves concrete frames; run a nonlinear time history";
    case NotAssessedReason::TooManyStories:
      return "the simplified method serves at most 12 stories; run a nonlinear time history";
    case NotAssessedReason::IrregularStiffness:
      return "the simplified method needs a stiffness without abrupt changes; run a nonlinear time history";
    case NotAssessedReason::BelowTable:
      return "xi_y = " + Fixed(item.factors ? item.factors->xiY : 0.0, 3) +
             " is below table 5.5.4's 0.3; run a nonlinear time history";
    case NotAssessedReason::NoTarget:
      return item.rule.substr(item.rule.rfind("the ")) + " was not found on the curve";
    case NotAssessedReason::None:
      break;
  }
  if (!item.remark.empty()) return item.remark;
  if (item.factors) {
    return "xi_y = " + Fixed(item.factors->xiY, 3) + ", " + Fixed(item.factors->neighbourRatio, 2) +
           " of the neighbours' mean, eta_p = " + Fixed(item.factors->etaP, 3);
  }
  if (!item.limitFrom.empty()) return "limit of " + item.limitFrom + " (no number in the clause)";
  if (!item.codeWithoutLimit.empty()) {
    return item.codeWithoutLimit + " sets no mass limit; " + item.clause.substr(0, item.clause.find(" table")) +
           "'s is used";
  }
  return {};
}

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
  if (code == SpectrumCode::Gb50011 && spectrum.rare) {
    ElastoplasticDrift(model, properties, heights, response, options, items);
    if (response.timeHistory) {
      const bool reaches = std::none_of(items.begin(), items.end(),
                                        [](const CheckItem& item) { return item.verdict == Verdict::NotAssessed; });
      if (!reaches) items.clear();
      if (!reaches || response.timeHistory->always) {
        const std::vector<CheckItem> history =
            TimeHistoryDriftChecks(spectrum, *response.timeHistory, options, model.stories);
        items.insert(items.end(), history.begin(), history.end());
      }
    }
  } else {
    DriftLimit(heights, spectrum, response, options, items);
    if (response.timeHistory) {
      const std::vector<CheckItem> history =
          TimeHistoryDriftChecks(spectrum, *response.timeHistory, options, model.stories);
      items.insert(items.end(), history.begin(), history.end());
    }
  }
  SoftStory(model, code, items);
  WeakStory(properties, code, items);
  MassIrregularity(model, code, items);
  Stability(model, heights, spectrum, response, options, items);
  MinimumShear(model, response, options, items);
  return items;
}

}  // namespace kelvora
