#pragma once
// The modal response-spectrum part of the reports, shared by --spectrum and
// the commands that run the same analysis on a building of their own making
// (--added-damping): the options that choose the combination and the modes,
// the object "spectrum" of the JSON and its text.
#include <nlohmann/json.hpp>
#include <string>

#include "batch/option_set.h"
#include "batch/report.h"
#include "response/response_spectrum.h"
#include "response/spectrum.h"

namespace kelvora {

// Registers --combine srss|cqc and --modes N on `options`; returns the handle
// of --modes, for CheckModesOption.
OptionHandle AddResponseOptions(OptionSet& opts, ResponseOptions& options);

// A given N of 0 is a number of modes like any other, not "all": refused.
void CheckModesOption(const OptionHandle& modes, const ResponseOptions& options);

// The fixed keys text, combination, modes_used, g, damping, force_factor,
// displacement_factor, curve_end (null when infinite), base_shear, modes,
// stories, modes_beyond_curve and minimum_shear (null when not made).
nlohmann::ordered_json SpectrumJson(const Spectrum& spectrum, const ResponseSpectrumResult& r);

// The heading, the modes' table, the stories' table, the base shear and the
// minimum-shear line.
std::string SpectrumText(const Spectrum& spectrum, const ResponseSpectrumResult& r, const ReportUnits& units);

}  // namespace kelvora
