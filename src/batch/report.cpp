#include "batch/report.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelvora {

void AddFormatOption(OptionSet& opts, ReportFormat& format) {
  opts.AddText(
          "--format",
          [&format](const std::string& name) {
            format = name == "csv" ? ReportFormat::Csv : name == "json" ? ReportFormat::Json : ReportFormat::Text;
          },
          "text (an aligned table), csv or json")
      .OneOf({"text", "csv", "json"});
}

std::string ReportUnits::Column(const std::string& key, std::string_view unit) const {
  return CsvColumn(system, key, unit);
}

std::string ReportUnits::Note() const {
  // Without units, say what F and L are without claiming more than the data
  // carry.
  if (system == UnitSystem::None) {
    return "Units: F = story mass unit x length unit of g per s^2 (kN with masses in t and g in m/s^2),\n"
           "L = the length unit of g (m with the default g = 9.80665).\n";
  }
  return "Units: masses in " + std::string(MassUnit(system)) + ", stiffnesses in " +
         std::string(StiffnessUnit(system)) + "; periods in s, forces in " + std::string(ForceUnit(system)) +
         ", lengths in " + std::string(LengthUnit(system)) + ".\n";
}

void AddUnitsOption(OptionSet& opts, ReportUnits& units) {
  std::vector<std::string> names;
  for (const UnitSystem system : kUnitSystems) names.emplace_back(UnitSystemName(system));
  opts.AddText(
          "--units", [&units](const std::string& name) { units.system = ParseUnitSystem(name); },
          "kN (t, kN/m, the default), N (kg, N/m) or none")
      .OneOf(names);
}

std::string Fixed(double value, int decimals) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  // A value that rounds to zero is written without a minus sign.
  if (text.find_first_not_of("-0.") == std::string::npos && text.starts_with('-')) text.erase(0, 1);
  return text;
}

TextTable::TextTable(std::vector<std::string> names, std::vector<std::string> units) {
  rows_.push_back(std::move(names));
  rows_.push_back(std::move(units));
}

void TextTable::AddRow(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }

std::string TextTable::Text() const {
  std::vector<std::size_t> widths(rows_.front().size(), 0);
  for (const auto& row : rows_) {
    for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::string text;
  for (const auto& row : rows_) {
    std::string line;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const std::string cell = c < row.size() ? row[c] : "";
      if (c > 0) line += "  ";
      line += std::string(widths[c] - cell.size(), ' ') + cell;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + '\n';
  }
  return text;
}

nlohmann::ordered_json ParticipationJson(const ParticipationTable& table, const ReportUnits& units) {
  nlohmann::ordered_json modes = nlohmann::ordered_json::array();
  for (const ModeParticipation& m : table.modes) {
    modes.push_back({{"mode", m.mode},
                     {"period", m.period},
                     {"frequency", m.frequency},
                     {"participation_factor", m.factor},
                     {"effective_mass", m.effectiveMass},
                     {"mass_ratio", m.massRatio},
                     {"cumulative_ratio", m.cumulativeRatio}});
  }
  nlohmann::ordered_json json;
  json["modes"] = modes;
  json["modes_for_90pct"] = table.modesFor90Percent;
  json["total_mass"] = table.totalMass;
  json["units"] = std::string(UnitSystemName(units.system));
  return json;
}

std::string ParticipationText(const ParticipationTable& table, const ReportUnits& units) {
  TextTable text({"Mode", "Period", "Frequency", "Factor", "Effective mass", "Share", "Cumulative"},
                 {"", "[s]", "[Hz]", "Γ", units.Mass(), "[%]", "[%]"});
  for (const ModeParticipation& m : table.modes) {
    text.AddRow({std::to_string(m.mode), Fixed(m.period, 4), Fixed(m.frequency, 4), Fixed(m.factor, 4),
                 Fixed(m.effectiveMass, 3), Fixed(100.0 * m.massRatio, 2), Fixed(100.0 * m.cumulativeRatio, 2)});
  }
  std::string report = "Modal participation: " + std::to_string(table.modes.size()) +
                       (table.modes.size() == 1 ? " mode" : " modes") + ", total mass " + Fixed(table.totalMass, 3) +
                       (units.system == UnitSystem::None ? std::string(" (in the unit of the story masses)")
                                                         : " " + std::string(MassUnit(units.system))) +
                       "\n\n" + text.Text() + "\n";
  report += table.modesFor90Percent > 0
                ? "The first " + std::to_string(table.modesFor90Percent) + " modes reach 90 % of the total mass.\n"
                : "Even all modes together fall short of 90 % of the total mass.\n";
  return report;
}

std::string ParticipationCsv(const ParticipationTable& table, const ReportUnits& units) {
  std::string csv = "mode," + units.Column("period", "s") + ',' + units.Column("frequency", "Hz") +
                    ",participation_factor," + units.Column("effective_mass", MassUnit(units.system)) +
                    ",mass_ratio,cumulative_ratio\n";
  for (const ModeParticipation& m : table.modes) {
    csv += std::to_string(m.mode) + ',' + FullPrecision(m.period) + ',' + FullPrecision(m.frequency) + ',' +
           FullPrecision(m.factor) + ',' + FullPrecision(m.effectiveMass) + ',' + FullPrecision(m.massRatio) + ',' +
           FullPrecision(m.cumulativeRatio) + '\n';
  }
  return csv;
}

nlohmann::ordered_json JsonOrNull(const std::optional<double>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

std::string DriftRatioText(double ratio) {
  if (!(ratio > 0.0)) return "0";
  if (ratio > 1.0) return Fixed(ratio, 3);
  return "1/" + Fixed(std::round(1.0 / ratio), 0);
}

}  // namespace kelvora
