#pragma once
// What the report commands share: the --format option, numbers written with
// full double precision, the aligned text table and the participation part
// of every report.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "batch/option_set.h"
#include "files/csv_file.h"
#include "response/participation.h"
#include "response/units.h"

namespace kelvora {

enum class ReportFormat { Text, Csv, Json };

// Registers "--format text|csv|json" (text when not given).
void AddFormatOption(OptionSet& opts, ReportFormat& format);

// The units a report names (--units kN|N|none, kN when not given). The
// numbers do not depend on them: g stays 9.80665 unless --g gives it. With
// none the reports name units as F and L, and CSV headings carry none.
struct ReportUnits {
  UnitSystem system = UnitSystem::KiloNewton;

  // Text table headings: "[kN]", "[m]", "[t]"; "[F]", "[L]", "[mass]".
  std::string Force() const { return Bracketed(ForceUnit(system)); }
  std::string Length() const { return Bracketed(LengthUnit(system)); }
  std::string Mass() const { return system == UnitSystem::None ? "[mass]" : Bracketed(MassUnit(system)); }
  // A CSV heading: "key [unit]", or the key alone with none.
  std::string Column(const std::string& key, std::string_view unit) const;
  // The note under a report's title that says what the units are.
  std::string Note() const;
};

// Registers "--units kN|N|none".
void AddUnitsOption(OptionSet& opts, ReportUnits& units);

// Fixed-point text with `decimals` decimals ("." decimal point).
std::string Fixed(double value, int decimals);

// A value, or null when there is none.
nlohmann::ordered_json JsonOrNull(const std::optional<double>& value);

// A drift ratio as engineers write it, "1/523" (the denominator rounded to a
// whole number), "0" for none; ratios above 1 as a plain number.
std::string DriftRatioText(double ratio);

// Columns right-aligned under two heading rows (name, unit), two spaces apart.
class TextTable {
 public:
  TextTable(std::vector<std::string> names, std::vector<std::string> units);
  void AddRow(std::vector<std::string> cells);
  std::string Text() const;

 private:
  std::vector<std::vector<std::string>> rows_;
};

// The fixed participation keys: modes (mode, period, frequency,
// participation_factor, effective_mass, mass_ratio, cumulative_ratio),
// modes_for_90pct, total_mass and units (the system's name).
nlohmann::ordered_json ParticipationJson(const ParticipationTable& table, const ReportUnits& units);
std::string ParticipationText(const ParticipationTable& table, const ReportUnits& units);
std::string ParticipationCsv(const ParticipationTable& table, const ReportUnits& units);

}  // namespace kelvora
