#include "batch/spectrum_report.h"

#include <cmath>

#include "platform/errors.h"

namespace kelvora {

namespace {

const char* CombinationName(Combination combination) { return combination == Combination::Cqc ? "cqc" : "srss"; }

std::string NumberList(const std::vector<int>& numbers) {
  std::string text;
  for (int number : numbers) text += (text.empty() ? "" : ", ") + std::to_string(number);
  return text;
}

}  // namespace

OptionHandle AddResponseOptions(OptionSet& opts, ResponseOptions& options) {
  opts.AddText(
          "--combine",
          [&options](const std::string& name) {
            options.combination = name == "srss" ? Combination::Srss : Combination::Cqc;
          },
          "srss or cqc")
      .OneOf({"srss", "cqc"});
  return opts.Add("--modes", options.modes, "combine the first N modes");
}

void CheckModesOption(const OptionHandle& modes, const ResponseOptions& options) {
  if (modes.Count() != 0 && options.modes == 0) throw Error("The number of modes 0 is outside 1 to the story count");
}

nlohmann::ordered_json SpectrumJson(const Spectrum& spectrum, const ResponseSpectrumResult& r) {
  nlohmann::ordered_json modes = nlohmann::ordered_json::array();
  for (const ModeResponse& m : r.modes) {
    modes.push_back({{"mode", m.mode},
                     {"period", m.period},
                     {"sa", m.sa},
                     {"acceleration", m.acceleration},
                     {"base_shear", m.baseShear},
                     {"beyond_curve", m.beyondCurve}});
  }
  nlohmann::ordered_json stories = nlohmann::ordered_json::array();
  for (const StoryResponse& s : r.stories) {
    stories.push_back({{"story", s.story},
                       {"displacement", s.displacement},
                       {"drift", s.drift},
                       {"shear", s.shear},
                       {"force", s.force},
                       {"weight_above", s.weightAbove},
                       {"shear_ratio", s.shearRatio},
                       {"drift_ratio", JsonOrNull(s.driftRatio)},
                       {"overturning_moment", JsonOrNull(s.overturningMoment)}});
  }
  nlohmann::ordered_json json;
  json["text"] = spectrum.text;
  json["combination"] = CombinationName(r.combination);
  json["modes_used"] = r.modesUsed;
  json["g"] = r.g;
  json["damping"] = r.damping;
  json["force_factor"] = r.forceFactor;
  json["displacement_factor"] = r.displacementFactor;
  json["curve_end"] = std::isfinite(spectrum.CurveEnd()) ? nlohmann::ordered_json(spectrum.CurveEnd()) : nullptr;
  json["base_shear"] = r.baseShear;
  json["modes"] = modes;
  json["stories"] = stories;
  json["modes_beyond_curve"] = r.modesBeyondCurve;
  if (r.minimumShear) {
    json["minimum_shear"] = {{"lambda", r.minimumShear->lambda}, {"stories_short", r.minimumShear->storiesShort}};
  } else {
    json["minimum_shear"] = nullptr;
  }
  return json;
}

std::string SpectrumText(const Spectrum& spectrum, const ResponseSpectrumResult& r, const ReportUnits& units) {
  std::string text = "Response spectrum " + spectrum.text + "\n" +
                     (r.combination == Combination::Cqc ? "CQC" : "SRSS") + " of modes 1 to " +
                     std::to_string(r.modesUsed) + ", damping " + Fixed(r.damping, 3) + ", g = " + FullPrecision(r.g);
  if (r.forceFactor != 1.0) text += ", forces x " + FullPrecision(r.forceFactor);
  if (r.displacementFactor != 1.0) text += ", displacements x " + FullPrecision(r.displacementFactor);
  text += "\n";
  text += units.Note();
  text += "\n";

  TextTable modes({"Mode", "Period", "Sa", "Base shear", ""}, {"", "[s]", "[g]", units.Force(), ""});
  for (const ModeResponse& m : r.modes) {
    modes.AddRow(
        {std::to_string(m.mode), Fixed(m.period, 4), Fixed(m.sa, 5), Fixed(m.baseShear, 3), m.beyondCurve ? "*" : ""});
  }
  text += modes.Text();
  if (!r.modesBeyondCurve.empty()) {
    text += "* beyond the curve's end at " + FullPrecision(spectrum.CurveEnd()) + " s" +
            (spectrum.code == SpectrumCode::Gb50011 ? ", the 6 s value held" : ", the last branch continued") +
            ": modes " + NumberList(r.modesBeyondCurve) + "\n";
  }
  text += "\n";

  const bool withHeights = r.stories.front().overturningMoment.has_value();
  std::vector<std::string> names = {"Story", "Displacement", "Drift", "Shear", "Shear/weight"};
  std::vector<std::string> unitRow = {"", units.Length(), units.Length(), units.Force(), ""};
  if (withHeights) {
    names.insert(names.end(), {"Drift ratio", "Overturning moment"});
    unitRow.insert(unitRow.end(), {"", Bracketed(MomentUnit(units.system))});
  }
  TextTable stories(names, unitRow);
  for (const StoryResponse& s : r.stories) {
    std::vector<std::string> row = {std::to_string(s.story), Fixed(s.displacement, 6), Fixed(s.drift, 6),
                                    Fixed(s.shear, 3), Fixed(s.shearRatio, 4)};
    if (withHeights) row.insert(row.end(), {DriftRatioText(*s.driftRatio), Fixed(*s.overturningMoment, 3)});
    stories.AddRow(row);
  }
  text += stories.Text() + "\n";
  text += "Base shear " + Fixed(r.baseShear, 3) + " " + std::string(ForceUnit(units.system)) + "\n";
  if (r.minimumShear) {
    text +=
        "GB 50011 5.2.5 minimum shear-to-weight ratio " + Fixed(r.minimumShear->lambda, 4) + ": " +
        (r.minimumShear->storiesShort.empty() ? "every story reaches it"
                                              : "stories " + NumberList(r.minimumShear->storiesShort) + " fall short") +
        "\n";
  }
  return text;
}

}  // namespace kelvora
