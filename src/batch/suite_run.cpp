#include "batch/suite_run.h"

#include <algorithm>
#include <cmath>

#include "batch/command.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "response/participation.h"
#include "response/response_spectrum.h"
#include "response/spectrum.h"

namespace kelvora {

namespace {

// A record's scaling refused: the message names the suite's line.
[[noreturn]] void RefuseRecord(const SuiteEntry& entry, const Error& error) {
  throw Error("line " + std::to_string(entry.line) + ": " + entry.path + ": " + error.message());
}

}  // namespace

std::optional<std::pair<double, double>> ParseRange(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::optional<ext> from = ParseNumber(std::string_view(text).substr(0, colon), ".");
  const std::optional<ext> to = ParseNumber(std::string_view(text).substr(colon + 1), ".");
  if (!from || !to) return std::nullopt;
  const auto a = static_cast<double>(*from), b = static_cast<double>(*to);
  if (!(std::isfinite(a) && std::isfinite(b) && a > 0.0 && a <= b)) return std::nullopt;
  return std::make_pair(a, b);
}

std::string SuiteHelp() {
  return "--scale-to SPECTRUM (a --spectrum text) scales each record of a suite so\n"
         "that its S_pa at the building's T1 (damping 0.05) equals the spectrum's\n"
         "Sa(T1); with --scale-range A:B the suite gets one factor instead, the\n"
         "smallest that lifts the mean S_pa of its records to Sa at every period\n"
         "from A T1 to B T1. Every factor is reported. --reference-spectrum\n"
         "SPECTRUM (gb50011) adds the check of GB 50011 5.1.2: each record's peak\n"
         "base shear at least 65 % of the response-spectrum base shear (CQC, or\n"
         "--combine srss), and their mean at least 80 %.\n";
}

void SuiteArguments::AddScalingOptions(OptionSet& opts) {
  opts.Add("--scale-to", scaleTo, "scale a suite's records to this design spectrum at T1");
  opts.Add("--scale-range", scaleRange, "one factor for the suite over A*T1 to B*T1");
}

void SuiteArguments::AddOptions(OptionSet& opts) {
  AddScalingOptions(opts);
  opts.Add("--reference-spectrum", reference, "check the suite's base shears against this gb50011 spectrum");
  opts.Add("--combine", combine, "srss or cqc for the reference spectrum").OneOf({"srss", "cqc"});
}

void SuiteArguments::Check(bool suite) const {
  if (!suite) {
    for (const auto& [given, name] : {std::pair{!scaleTo.empty(), "--scale-to"},
                                      {!scaleRange.empty(), "--scale-range"},
                                      {!reference.empty(), "--reference-spectrum"}}) {
      if (given) throw UsageFault(std::string(name) + " needs a suite file (a name ending in .suite) for RECORD");
    }
  }
  if (!scaleRange.empty()) {
    if (scaleTo.empty()) throw UsageFault("--scale-range needs --scale-to");
    if (!ParseRange(scaleRange)) {
      throw UsageFault("--scale-range: '" + scaleRange + "' is not a range A:B of multiples of T1 with 0 < A <= B");
    }
  }
  // The spectra are read before any record is run.
  if (!scaleTo.empty()) (void)ParseSpectrum(scaleTo);
  if (!reference.empty() && ParseSpectrum(reference).code != SpectrumCode::Gb50011) {
    throw UsageFault("--reference-spectrum: the base shear check of GB 50011 5.1.2 needs a gb50011 spectrum");
  }
}

Suite LoadSuite(const RecordArguments& record, const SuiteArguments& arguments, const ModalModel& model) {
  Suite suite;
  suite.file = record.file;
  suite.period = model.period.front();
  for (SuiteEntry entry : ReadSuiteFile(record.file)) {
    entry.options.scale *= record.scale;
    if (entry.options.dt == 0.0) entry.options.dt = record.dt;
    if (!entry.options.format) entry.options.format = record.format;
    SuiteRecord r;
    r.motion = LoadSuiteRecord(entry);
    try {
      r.motion = record.Process(r.motion);
    } catch (const Error& error) {
      RefuseRecord(entry, error);
    }
    r.scale = entry.options.scale;
    r.entry = std::move(entry);
    suite.records.push_back(std::move(r));
  }
  if (arguments.scaleTo.empty()) return suite;

  const Spectrum spectrum = ParseSpectrum(arguments.scaleTo);
  suite.scaleTo = arguments.scaleTo;
  suite.targetSa = spectrum.Sa(suite.period);
  if (arguments.scaleRange.empty()) {
    for (SuiteRecord& r : suite.records) {
      try {
        r.fit = ScaleFactorAtPeriod(r.motion, suite.period, suite.targetSa);
      } catch (const Error& error) {
        RefuseRecord(r.entry, error);
      }
    }
  } else {
    const auto [from, to] = *ParseRange(arguments.scaleRange);
    suite.rangeFrom = from;
    suite.rangeTo = to;
    std::vector<GroundMotion> motions;
    for (const SuiteRecord& r : suite.records) motions.push_back(r.motion);
    const std::vector<double> corners = spectrum.BranchPeriods();
    suite.range = ScaleFactorOverRange(
        motions, from * suite.period, to * suite.period, [&](double t) { return spectrum.Sa(t); }, corners);
    for (SuiteRecord& r : suite.records) r.fit = suite.range->factor;
  }
  for (SuiteRecord& r : suite.records) {
    for (double& a : r.motion.acceleration) a *= *r.fit;
    r.scale *= *r.fit;
  }
  return suite;
}

SuiteCheck CheckSuite(const SuiteArguments& arguments, const ModalModel& model, int modes, double gravity,
                      std::vector<double> shears, bool elastic) {
  const Spectrum spectrum = ParseSpectrum(arguments.reference);
  ResponseOptions options;
  options.combination = arguments.combine == "srss" ? Combination::Srss : Combination::Cqc;
  options.modes = modes;
  options.g = gravity;
  const ResponseSpectrumResult result = AnalyseResponseSpectrum(model, ComputeParticipation(model), spectrum, options);
  SuiteCheck check;
  check.spectrum = arguments.reference;
  check.combination = arguments.combine;
  check.elastic = elastic;
  check.check = CheckBaseShears(shears, result.baseShear);
  check.shears = std::move(shears);
  return check;
}

namespace {

struct Stat {
  std::optional<double> mean, max;
};

// The mean and maximum over the runs of a story's peak; none when a run has
// none (no heights, a story that stays elastic).
Stat StoryStat(const std::vector<SuiteRun>& runs, std::size_t story, const std::string& key) {
  double sum = 0.0, max = 0.0;
  for (const SuiteRun& run : runs) {
    const nlohmann::ordered_json& value = run.json["stories"][story][key];
    if (!value.is_number()) return {};
    const double x = value.get<double>();
    sum += x;
    max = std::max(max, x);
  }
  return {sum / static_cast<double>(runs.size()), max};
}

Stat BaseShearStat(const std::vector<SuiteRun>& runs) {
  double sum = 0.0, max = 0.0;
  for (const SuiteRun& run : runs) {
    sum += run.peakBaseShear;
    max = std::max(max, run.peakBaseShear);
  }
  return {sum / static_cast<double>(runs.size()), max};
}

nlohmann::ordered_json StatJson(const Stat& s) {
  if (!s.mean) return nullptr;
  return {{"mean", *s.mean}, {"max", *s.max}};
}

std::string StatText(const std::optional<double>& x, int decimals) {
  if (!x) return "-";
  return decimals == 0 ? DriftRatioText(*x) : Fixed(*x, decimals);
}

std::string Optional(const std::optional<double>& x) { return x ? FullPrecision(*x) : std::string(); }

}  // namespace

std::string SuiteScalingText(const Suite& suite) {
  if (suite.scaleTo.empty()) return "";
  std::string text = "Scaled to " + suite.scaleTo + ", T1 = " + Fixed(suite.period, 4) + " s, records' damping " +
                     Fixed(kScalingDamping, 2) + ": ";
  if (!suite.range) return text + "each record's S_pa(T1) = Sa(T1) = " + Fixed(suite.targetSa, 5) + " g\n";
  return text + "one factor " + FullPrecision(suite.range->factor) + " lifts the mean S_pa to Sa from " +
         FullPrecision(*suite.rangeFrom) + " T1 to " + FullPrecision(*suite.rangeTo) + " T1 (" +
         Fixed(*suite.rangeFrom * suite.period, 4) + " to " + Fixed(*suite.rangeTo * suite.period, 4) + " s), set at " +
         Fixed(suite.range->governingPeriod, 4) + " s\n";
}

nlohmann::ordered_json SuiteScalingJson(const Suite& suite) {
  if (suite.scaleTo.empty()) return nullptr;
  return {{"spectrum", suite.scaleTo},
          {"period", suite.period},
          {"damping", kScalingDamping},
          {"sa", suite.targetSa},
          {"range", suite.range ? nlohmann::ordered_json::array({*suite.rangeFrom, *suite.rangeTo})
                                : nlohmann::ordered_json(nullptr)},
          {"factor", suite.range ? nlohmann::ordered_json(suite.range->factor) : nullptr},
          {"governing_period", suite.range ? nlohmann::ordered_json(suite.range->governingPeriod) : nullptr}};
}

namespace {

std::string CheckHeading(const SuiteCheck& c) {
  return "Base shear check (GB 50011 5.1.2): response spectrum " + c.spectrum + ", " +
         (c.combination == "srss" ? "SRSS" : "CQC") + ", base shear " + Fixed(c.check.spectrumShear, 3);
}

std::string SuiteText(const std::string& title, const Suite& suite, const std::vector<SuiteRun>& runs,
                      const std::vector<SuiteColumn>& columns, const std::optional<SuiteCheck>& check,
                      const ReportUnits& units) {
  const std::size_t count = runs.size();
  std::string text = title + " suite " + suite.file + ": " + std::to_string(count) + " records\n";
  text += SuiteScalingText(suite);
  for (std::size_t k = 0; k < count; ++k) {
    const SuiteRecord& r = suite.records[k];
    text += "\nRecord " + std::to_string(k + 1) + " of " + std::to_string(count) + ", line " +
            std::to_string(r.entry.line) + ": " + r.entry.path + ", accelerations x " + FullPrecision(r.scale);
    if (r.fit) text += " (scale factor " + FullPrecision(*r.fit) + ")";
    text += "\n" + runs[k].text;
  }

  // The summary shows the peaks that every record has.
  const std::size_t stories = runs.front().json["stories"].size();
  std::vector<const SuiteColumn*> shown;
  for (const SuiteColumn& column : columns) {
    if (StoryStat(runs, 0, column.key).mean) shown.push_back(&column);
  }
  std::vector<std::string> names = {"Story"}, unitRow = {""};
  for (const SuiteColumn* column : shown) {
    names.insert(names.end(), {column->title, ""});
    const std::string unit = column->unit.empty() ? "" : " " + column->unit;
    unitRow.insert(unitRow.end(), {"mean" + unit, "max" + unit});
  }
  TextTable table(names, unitRow);
  for (std::size_t i = 0; i < stories; ++i) {
    std::vector<std::string> row = {std::to_string(i + 1)};
    for (const SuiteColumn* column : shown) {
      const Stat s = StoryStat(runs, i, column->key);
      row.push_back(StatText(s.mean, column->decimals));
      row.push_back(StatText(s.max, column->decimals));
    }
    table.AddRow(row);
  }
  const Stat base = BaseShearStat(runs);
  const std::string force(ForceUnit(units.system));
  text += "\nSuite of " + std::to_string(count) + " records: the mean and the maximum of each peak\n";
  text += table.Text();
  text += "Peak base shear: mean " + Fixed(*base.mean, 3) + " " + force + ", maximum " + Fixed(*base.max, 3) + " " +
          force + "\n";

  if (check) {
    const BaseShearCheck& c = check->check;
    text += "\n" + CheckHeading(*check) + " " + force + "\n";
    if (check->elastic) text += "Base shears of the elastic time history (all modes) of each scaled record\n";
    TextTable shears({"Record", "Base shear", "Ratio", ">= 65 %"}, {"", units.Force(), "", ""});
    for (std::size_t k = 0; k < count; ++k) {
      shears.AddRow(
          {std::to_string(k + 1), Fixed(check->shears[k], 3), Fixed(c.ratios[k], 3), c.recordsPass[k] ? "yes" : "no"});
    }
    text += shears.Text();
    text += "Mean ratio " + Fixed(c.meanRatio, 3) + (c.meanPasses ? " >= 0.80: yes" : " < 0.80: no") + "\n";
    text += std::string("The suite ") + (c.passes ? "passes" : "fails") + " the check";
    if (count < 3) text += "; the clause asks for at least 3 records";
    text += "\n";
  }
  return text;
}

// A CSV table with a first column "record" holding k.
std::string Numbered(const std::string& csv, std::size_t k, bool heading) {
  std::string out;
  std::size_t start = 0;
  bool first = true;
  while (start < csv.size()) {
    const std::size_t end = csv.find('\n', start);
    const std::string line = csv.substr(start, end - start);
    start = end == std::string::npos ? csv.size() : end + 1;
    if (first) {
      first = false;
      if (heading) out += "record," + line + '\n';
      continue;
    }
    if (line.empty()) continue;
    out += std::to_string(k) + ',' + line + '\n';
  }
  return out;
}

std::string SuiteCsv(const Suite& suite, const std::vector<SuiteRun>& runs, const std::vector<SuiteColumn>& columns,
                     const std::optional<SuiteCheck>& check, const ReportUnits& units) {
  std::string csv = "record,line,path,scale,scale_factor\n";
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const SuiteRecord& r = suite.records[k];
    std::string path = r.entry.path;
    // A path with a comma or a quote is quoted, its quotes doubled.
    if (path.find_first_of(",\"\n") != std::string::npos) {
      std::string quoted = "\"";
      for (char c : path) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
      path = quoted + "\"";
    }
    csv += std::to_string(k + 1) + ',' + std::to_string(r.entry.line) + ',' + path + ',' + FullPrecision(r.scale) +
           ',' + Optional(r.fit) + '\n';
  }
  csv += '\n';
  for (std::size_t k = 0; k < runs.size(); ++k) csv += Numbered(runs[k].csv, k + 1, k == 0);
  csv += "\nstory";
  for (const SuiteColumn& column : columns) csv += ",mean_" + column.key + ",max_" + column.key;
  csv += '\n';
  const std::size_t stories = runs.front().json["stories"].size();
  for (std::size_t i = 0; i < stories; ++i) {
    csv += std::to_string(i + 1);
    for (const SuiteColumn& column : columns) {
      const Stat s = StoryStat(runs, i, column.key);
      csv += ',' + Optional(s.mean) + ',' + Optional(s.max);
    }
    csv += '\n';
  }
  const Stat base = BaseShearStat(runs);
  csv += "\nmean_peak_base_shear,max_peak_base_shear\n" + FullPrecision(*base.mean) + ',' + FullPrecision(*base.max) +
         '\n';
  if (check) {
    const BaseShearCheck& c = check->check;
    csv += "\nrecord," + units.Column("base_shear", ForceUnit(units.system)) + ",ratio,passes\n";
    for (std::size_t k = 0; k < runs.size(); ++k) {
      csv += std::to_string(k + 1) + ',' + FullPrecision(check->shears[k]) + ',' + FullPrecision(c.ratios[k]) + ',' +
             (c.recordsPass[k] ? "1" : "0") + '\n';
    }
    csv += "spectrum," + FullPrecision(c.spectrumShear) + ",1,1\n";
    csv += "mean," + FullPrecision(c.meanRatio * c.spectrumShear) + ',' + FullPrecision(c.meanRatio) + ',' +
           (c.meanPasses ? "1" : "0") + '\n';
  }
  return csv;
}

nlohmann::ordered_json SuiteJson(const Suite& suite, const std::vector<SuiteRun>& runs,
                                 const std::vector<SuiteColumn>& columns, const std::optional<SuiteCheck>& check) {
  nlohmann::ordered_json records = nlohmann::ordered_json::array();
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const SuiteRecord& r = suite.records[k];
    nlohmann::ordered_json record;
    record["record"] = r.entry.path;
    record["line"] = r.entry.line;
    record["scale"] = r.scale;
    record["scale_factor"] = JsonOrNull(r.fit);
    for (auto it = runs[k].json.begin(); it != runs[k].json.end(); ++it) record[it.key()] = it.value();
    records.push_back(record);
  }
  nlohmann::ordered_json json;
  json["records"] = records;
  json["scaling"] = SuiteScalingJson(suite);
  nlohmann::ordered_json stories = nlohmann::ordered_json::array();
  const std::size_t count = runs.front().json["stories"].size();
  for (std::size_t i = 0; i < count; ++i) {
    nlohmann::ordered_json story;
    story["story"] = i + 1;
    for (const SuiteColumn& column : columns) story[column.key] = StatJson(StoryStat(runs, i, column.key));
    stories.push_back(story);
  }
  json["suite"] = {{"records", runs.size()}, {"stories", stories}, {"peak_base_shear", StatJson(BaseShearStat(runs))}};
  if (check) {
    const BaseShearCheck& c = check->check;
    nlohmann::ordered_json shears = nlohmann::ordered_json::array();
    for (std::size_t k = 0; k < runs.size(); ++k) {
      shears.push_back({{"record", suite.records[k].entry.path},
                        {"base_shear", check->shears[k]},
                        {"ratio", c.ratios[k]},
                        {"passes", static_cast<bool>(c.recordsPass[k])}});
    }
    json["base_shear_check"] = {{"spectrum", check->spectrum},
                                {"combination", check->combination},
                                {"elastic_runs", check->elastic},
                                {"spectrum_base_shear", c.spectrumShear},
                                {"records", shears},
                                {"mean_ratio", c.meanRatio},
                                {"mean_passes", c.meanPasses},
                                {"enough_records", runs.size() >= 3},
                                {"passes", c.passes}};
  } else {
    json["base_shear_check"] = nullptr;
  }
  return json;
}

}  // namespace

std::string SuiteReport(ReportFormat format, const std::string& title, const Suite& suite,
                        const std::vector<SuiteRun>& runs, const std::vector<SuiteColumn>& columns,
                        const std::optional<SuiteCheck>& check, const ReportUnits& units) {
  switch (format) {
    case ReportFormat::Text:
      return SuiteText(title, suite, runs, columns, check, units);
    case ReportFormat::Csv:
      return SuiteCsv(suite, runs, columns, check, units);
    case ReportFormat::Json:
      break;
  }
  return SuiteJson(suite, runs, columns, check).dump(2) + "\n";
}

}  // namespace kelvora
