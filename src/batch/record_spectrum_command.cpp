// kelvora-batch --record-spectrum RECORD [--damping Z] [--periods T1,T2,…|FROM:STEP:TO]
//               [--dt DT] [--scale S] [--record-format …] [--g G]
//               [--baseline ORDER] [--filter LOW:HIGH]
//               [--format text|csv|json] [--units kN|N|none]
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "batch/command.h"
#include "batch/record_options.h"
#include "batch/report.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "response/record_spectrum.h"
#include "response/spectrum.h"

namespace kelvora {

namespace {

// More periods than anyone plots; a list beyond it is a typing slip.
constexpr std::size_t kMaxPeriods = 100000;

std::optional<double> PeriodNumber(std::string_view text) {
  const std::optional<ext> value = ParseNumber(text, ".");
  if (!value) return std::nullopt;
  const auto d = static_cast<double>(*value);
  if (!std::isfinite(d) || d < 0.0) return std::nullopt;
  return d;
}

// A period of a range rounded to 12 significant digits, so that 0.02:0.02:6
// gives 0.06 and not the sum's 0.06000000000000001.
double Tidy(double period) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, period, std::chars_format::general, 12);
  double tidy = period;
  std::from_chars(text, written.ptr, tidy);
  return tidy;
}

// "T1,T2,…" or "FROM:STEP:TO" (FROM, FROM + STEP, … up to TO, which is
// included when the steps reach it within a millionth of a step).
std::vector<double> ParsePeriods(const std::string& text) {
  const auto refuse = [&] {
    return UsageFault("--periods: '" + text +
                      "' is not a list T1,T2,... or a range FROM:STEP:TO of periods of at least 0 s");
  };
  std::vector<std::string> parts;
  const char separator = text.find(':') != std::string::npos ? ':' : ',';
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::vector<double> values;
  for (const std::string& part : parts) {
    const std::optional<double> value = PeriodNumber(part);
    if (!value) throw refuse();
    values.push_back(*value);
  }
  if (separator == ',') {
    if (values.size() > kMaxPeriods) throw refuse();
    return values;
  }
  if (values.size() != 3 || !(values[1] > 0.0) || values[2] < values[0]) throw refuse();
  const double count = std::floor((values[2] - values[0]) / values[1] + 1e-6);
  if (!(count < static_cast<double>(kMaxPeriods))) throw refuse();
  std::vector<double> periods;
  for (int k = 0; k <= static_cast<int>(count); ++k) periods.push_back(Tidy(values[0] + k * values[1]));
  return periods;
}

std::string VelocityUnit(const ReportUnits& units) { return std::string(LengthUnit(units.system)) + "/s"; }

std::string RecordSpectrumText(const std::string& file, const GroundMotion& record, double scale,
                               const std::string& processing, double damping, double g, const GroundMotionMeasures& m,
                               const std::vector<SpectralOrdinate>& spectrum, const ReportUnits& units) {
  const std::string length(LengthUnit(units.system));
  const std::string velocity = VelocityUnit(units);
  std::string text = "Record spectrum " + file + ": " + std::to_string(record.steps()) + " steps of " +
                     FullPrecision(record.dt) + " s, " + FullPrecision(record.duration()) + " s";
  if (scale != 1.0) text += ", accelerations x " + FullPrecision(scale);
  text += "\n";
  if (!record.title.empty()) text += record.title + "\n";
  text += "Damping " + Fixed(damping, 3) + ", g = " + FullPrecision(g) + "\n";
  if (!processing.empty()) text += "Record processed: " + processing + "\n";
  text += "PGA " + Fixed(m.pga, 5) + " g, PGV " + Fixed(m.pgv, 5) + " " + velocity + ", PGD " + Fixed(m.pgd, 5) + " " +
          length +
          (processing.empty() ? " (trapezoidal integration, no baseline correction)\n"
                              : " (trapezoidal integration of the processed record)\n");
  text += "Arias intensity " + Fixed(m.ariasIntensity, 5) + " " + velocity + ", significant duration (5-95 %) " +
          Fixed(m.significantDuration, 3) + " s\n\n";
  TextTable table({"Period", "Sd", "PSv", "PSa"},
                  {"[s]", units.Length(), units.system == UnitSystem::None ? "[L/s]" : "[" + velocity + "]", "[g]"});
  for (const SpectralOrdinate& o : spectrum) {
    table.AddRow({Fixed(o.period, 4), Fixed(o.sd, 6), Fixed(o.psv, 5), Fixed(o.psa, 5)});
  }
  return text + table.Text();
}

std::string RecordSpectrumCsv(const GroundMotionMeasures& m, const std::vector<SpectralOrdinate>& spectrum,
                              const ReportUnits& units) {
  const std::string_view length = LengthUnit(units.system);
  const std::string velocity = VelocityUnit(units);
  std::string csv = units.Column("pga", "g") + ',' + units.Column("pgv", velocity) + ',' + units.Column("pgd", length) +
                    ',' + units.Column("arias_intensity", velocity) + ',' + units.Column("significant_duration", "s") +
                    '\n';
  csv += FullPrecision(m.pga) + ',' + FullPrecision(m.pgv) + ',' + FullPrecision(m.pgd) + ',' +
         FullPrecision(m.ariasIntensity) + ',' + FullPrecision(m.significantDuration) + "\n\n";
  csv += units.Column("period", "s") + ',' + units.Column("sd", length) + ',' + units.Column("psv", velocity) + ',' +
         units.Column("psa", "g") + '\n';
  for (const SpectralOrdinate& o : spectrum) {
    csv += FullPrecision(o.period) + ',' + FullPrecision(o.sd) + ',' + FullPrecision(o.psv) + ',' +
           FullPrecision(o.psa) + '\n';
  }
  return csv;
}

nlohmann::ordered_json RecordSpectrumJson(double damping, const GroundMotionMeasures& m,
                                          const std::vector<SpectralOrdinate>& spectrum) {
  nlohmann::ordered_json periods = nlohmann::ordered_json::array();
  for (const SpectralOrdinate& o : spectrum) {
    periods.push_back({{"period", o.period}, {"sd", o.sd}, {"psv", o.psv}, {"psa", o.psa}});
  }
  nlohmann::ordered_json json;
  json["damping"] = damping;
  json["pga"] = m.pga;
  json["pgv"] = m.pgv;
  json["pgd"] = m.pgd;
  json["arias_intensity"] = m.ariasIntensity;
  json["significant_duration"] = m.significantDuration;
  json["periods"] = periods;
  return json;
}

class RecordSpectrumCommand : public BatchCommand {
 public:
  std::string Selector() const override { return "--record-spectrum"; }

  std::string Help() const override {
    return "Usage: kelvora-batch --record-spectrum RECORD [--damping Z]\n"
           "                     [--periods T1,...,Tn|FROM:STEP:TO] [--dt DT] [--scale S]\n"
           "                     [--record-format peer|one-column|two-column] [--g G]\n"
           "                     [--baseline ORDER] [--filter LOW:HIGH]\n"
           "                     [--format text|csv|json] [--units kN|N|none]\n"
           "\n"
           "Writes the response spectrum of the record RECORD (read as for --history):\n"
           "for each period the peak relative displacement Sd of the oscillator with\n"
           "damping ratio Z (0.05), exact for the record linear between its samples and\n"
           "taken at the samples, PSv = w Sd and PSa = w^2 Sd / G in g; a period of 0\n"
           "gives the PGA. The periods are a list or a range (0.02:0.02:6 by default).\n"
           "Also the record's PGA, PGV and PGD (trapezoidal integration of the record\n"
           "as processed), its Arias intensity and its 5-95 % significant duration.\n"
           "G (9.80665) sets the length unit: m/s^2 gives Sd and PGD in m.\n" +
           RecordProcessingHelp();
  }

  void AddOptions(OptionSet& opts) override {
    opts.Add("--record-spectrum", record_.file, "the ground-motion record").Required();
    record_.AddOptions(opts);
    opts.Add("--damping", damping_, "the damping ratio of the oscillator");
    opts.Add("--periods", periods_, "the periods, a list or FROM:STEP:TO");
    opts.Add("--g", gravity_, "the acceleration of gravity");
    AddFormatOption(opts, format_);
    AddUnitsOption(opts, units_);
  }

  int Run(std::ostream& out, std::ostream& /*err*/) override {
    record_.Check();
    if (damping_ >= 1.0) throw DampingNotRatio("--" + DampingNotRatioText(FullPrecision(damping_)));
    const std::vector<double> periods = ParsePeriods(periods_);
    const GroundMotion record = record_.Load(HeldRecord(record_.file));
    const std::optional<std::vector<SpectralOrdinate>> computed =
        RecordSpectrum(record, periods, damping_, gravity_, hooks().progress);
    if (!computed) throw Cancelled();
    const std::vector<SpectralOrdinate>& spectrum = *computed;
    const GroundMotionMeasures measures = MeasureGroundMotion(record, gravity_);
    std::string report;
    switch (format_) {
      case ReportFormat::Text:
        report = RecordSpectrumText(record_.file, record, record_.scale, record_.ProcessingText(), damping_, gravity_,
                                    measures, spectrum, units_);
        break;
      case ReportFormat::Csv:
        report = RecordSpectrumCsv(measures, spectrum, units_);
        break;
      case ReportFormat::Json:
        report = JsonReport(RecordSpectrumJson(damping_, measures, spectrum));
        break;
    }
    WriteOutput(out, report);
    return 0;
  }

 private:
  RecordArguments record_;
  double damping_ = 0.05;
  double gravity_ = 9.80665;
  std::string periods_ = "0.02:0.02:6";
  ReportFormat format_ = ReportFormat::Text;
  ReportUnits units_;
};

}  // namespace

std::unique_ptr<BatchCommand> MakeRecordSpectrumCommand() { return std::make_unique<RecordSpectrumCommand>(); }

}  // namespace kelvora
