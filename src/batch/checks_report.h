#pragma once
// The design checks in the batch reports: the options that choose the code's
// limits, shared by every command that offers --checks, and the checks list
// written as JSON, text and CSV.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "batch/option_set.h"
#include "response/design_checks.h"

namespace kelvora {

// Registers --checks (sets `checks`) and the options of the limits:
// --structure frame|frame-wall|wall|steel, --risk-category I|II|III|IV,
// --nonstructural brittle|ductile|none and --drift-limit X (> 0). A value
// outside those is a parse error. The caller sets options.g from its --g.
void AddCheckOptions(OptionSet& opts, CheckOptions& options, bool& checks);

// Registers --performance-level io|ls|cp, the level of the drift limits at a
// pushover's target (see TargetDriftChecks).
void AddPerformanceLevelOption(OptionSet& opts, std::optional<PerformanceLevel>& level);

// The list "checks": objects with the fixed keys check, story (null for a
// whole-building check), value, limit, ok, clause, compares and note. An item
// not assessed has value and ok null and says why in note; note is "" when
// there is nothing to say.
nlohmann::ordered_json ChecksJson(const std::vector<CheckItem>& items);

// A table of the checks with the clause of each row, what it compares and
// its note, and a closing line that counts the failures (and the items not
// assessed).
std::string ChecksText(const std::vector<CheckItem>& items);

// check,story,value,limit,ok,clause,compares,note; story empty for a
// whole-building check, ok 1 or 0, value and ok empty for an item not
// assessed; fields with a comma or a quote are quoted.
std::string ChecksCsv(const std::vector<CheckItem>& items);

// A CSV field as the checks write it: quoted where it holds a comma, a quote
// or a line break.
std::string CsvField(const std::string& text);

}  // namespace kelvora
