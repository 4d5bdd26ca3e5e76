#include "batch/checks_report.h"

#include <cmath>

#include "batch/report.h"

namespace kelvora {

void AddCheckOptions(OptionSet& opts, CheckOptions& options, bool& checks) {
  opts.AddFlag("--checks", checks, "the code's checks on the result");
  opts.AddText(
          "--structure",
          [&options](const std::string& name) {
            options.structure = name == "frame-wall" ? StructureType::FrameWall
                                : name == "wall"     ? StructureType::Wall
                                : name == "steel"    ? StructureType::Steel
                                                     : StructureType::Frame;
          },
          "the structure type of the GB 50011 drift limit")
      .OneOf({"frame", "frame-wall", "wall", "steel"});
  opts.AddText(
          "--risk-category",
          [&options](const std::string& name) {
            options.riskCategory = name == "I"     ? RiskCategory::I
                                   : name == "III" ? RiskCategory::III
                                   : name == "IV"  ? RiskCategory::IV
                                                   : RiskCategory::II;
          },
          "the risk category of the ASCE 7 drift limit")
      .OneOf({"I", "II", "III", "IV"});
  opts.AddText(
          "--nonstructural",
          [&options](const std::string& name) {
            options.nonstructural = name == "ductile" ? Nonstructural::Ductile
                                    : name == "none"  ? Nonstructural::None
                                                      : Nonstructural::Brittle;
          },
          "the non-structural elements of the EN 1998-1 drift limit")
      .OneOf({"brittle", "ductile", "none"});
  opts.AddNumber(
          "--drift-limit", [&options](double limit) { options.driftLimit = limit; },
          "a drift ratio limit in place of the code's")
      .Positive();
}

void AddPerformanceLevelOption(OptionSet& opts, std::optional<PerformanceLevel>& level) {
  opts.AddText(
          "--performance-level",
          [&level](const std::string& name) {
            level = name == "io"   ? PerformanceLevel::ImmediateOccupancy
                    : name == "ls" ? PerformanceLevel::LifeSafety
                                   : PerformanceLevel::CollapsePrevention;
          },
          "the performance level of the drift limit at the target")
      .OneOf({"io", "ls", "cp"});
}

nlohmann::ordered_json ChecksJson(const std::vector<CheckItem>& items) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const CheckItem& item : items) {
    const bool assessed = item.verdict != Verdict::NotAssessed;
    list.push_back({{"check", item.check},
                    {"story", item.story ? nlohmann::ordered_json(*item.story) : nlohmann::ordered_json(nullptr)},
                    {"value", assessed ? nlohmann::ordered_json(item.value) : nlohmann::ordered_json(nullptr)},
                    {"limit", item.limit},
                    {"ok", assessed ? nlohmann::ordered_json(!item.fails()) : nlohmann::ordered_json(nullptr)},
                    {"clause", item.clause},
                    {"compares", item.rule},
                    {"note", CheckNote(item)}});
  }
  return list;
}

namespace {

// Ratios and coefficients span 1e-5 (drift ratios) to a few units: six
// decimals show a drift ratio against 1/1000 to three digits.
std::string CheckNumber(double value) { return Fixed(value, 6); }

}  // namespace

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string ChecksText(const std::vector<CheckItem>& items) {
  TextTable table({"Check", "Story", "Value", "Limit", "Verdict", "Clause", "Compares", "Note"},
                  {"", "", "[ratio]", "[ratio]", "", "", "", ""});
  int failures = 0;
  int unassessed = 0;
  for (const CheckItem& item : items) {
    const bool assessed = item.verdict != Verdict::NotAssessed;
    if (item.fails()) ++failures;
    if (!assessed) ++unassessed;
    table.AddRow({item.check, item.story ? std::to_string(*item.story) : "-", assessed ? CheckNumber(item.value) : "-",
                  CheckNumber(item.limit),
                  !assessed      ? "not assessed"
                  : item.fails() ? "FAILS"
                                 : "ok",
                  item.clause, item.rule, CheckNote(item)});
  }
  std::string text = "Design checks\n" + table.Text();
  text += failures == 0 ? (unassessed == 0 ? "Every check passes" : "Every check assessed passes")
                        : std::to_string(failures) + " of " + std::to_string(items.size()) + " checks fail";
  if (unassessed > 0) text += "; " + std::to_string(unassessed) + " not assessed";
  return text + "\n";
}

std::string ChecksCsv(const std::vector<CheckItem>& items) {
  std::string csv = "check,story,value,limit,ok,clause,compares,note\n";
  for (const CheckItem& item : items) {
    const bool assessed = item.verdict != Verdict::NotAssessed;
    csv += item.check + ',' + (item.story ? std::to_string(*item.story) : "") + ',' +
           (assessed ? FullPrecision(item.value) : "") + ',' + FullPrecision(item.limit) + ',' +
           (!assessed      ? ""
            : item.fails() ? "0"
                           : "1") +
           ',' + CsvField(item.clause) + ',' + CsvField(item.rule) + ',' + CsvField(CheckNote(item)) + '\n';
  }
  return csv;
}

}  // namespace kelvora
