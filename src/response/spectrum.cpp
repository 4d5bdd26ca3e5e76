#include "response/spectrum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

#include "platform/errors.h"

namespace kelvora {

namespace {

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A plain decimal number ("0.05", "1e-2", "-3"), the whole text, finite.
std::optional<double> ParseDecimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The key=value pairs after "code:", in the order given, each key once.
class Parameters {
 public:
  Parameters(std::string code, std::string_view text) : code_(std::move(code)) {
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t comma = std::min(text.find(',', start), text.size());
      const std::string_view item = Trim(text.substr(start, comma - start));
      const std::size_t equals = item.find('=');
      if (equals == std::string_view::npos) {
        Fail(item.empty() ? "an empty item; write key=value pairs separated by \",\""
                          : "'" + std::string(item) + "' is not a key=value pair");
      }
      const std::string key(Trim(item.substr(0, equals)));
      if (values_.count(key) != 0) Fail("'" + key + "' is given twice");
      values_[key] = std::string(Trim(item.substr(equals + 1)));
      start = comma + 1;
    }
  }

  // Refuses any key outside `allowed`.
  void Allow(std::initializer_list<const char*> allowed) const {
    for (const auto& entry : values_) {
      const std::string& key = entry.first;
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* name) { return key == name; })) {
        std::string names;
        for (const char* name : allowed) names += std::string(names.empty() ? "" : ", ") + name;
        Fail("unknown key '" + key + "'; the keys are " + names);
      }
    }
  }

  bool Has(const std::string& key) const { return values_.count(key) != 0; }

  const std::string& Word(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) Fail(key + " is missing");
    return found->second;
  }

  // A number in [low, high], or above low when lowOpen, below high when highOpen.
  double Number(const std::string& key, double low, bool lowOpen, double high, bool highOpen,
                const std::string& range) const {
    const std::string& text = Word(key);
    const std::optional<double> value = ParseDecimal(text);
    if (!value) Fail(key + " '" + text + "' is not a number");
    const bool aboveLow = lowOpen ? *value > low : *value >= low;
    const bool belowHigh = highOpen ? *value < high : *value <= high;
    if (!aboveLow || !belowHigh) Fail(key + " " + text + " is outside " + range);
    return *value;
  }

  double NumberOr(const std::string& key, double fallback, double low, bool lowOpen, double high, bool highOpen,
                  const std::string& range) const {
    return Has(key) ? Number(key, low, lowOpen, high, highOpen, range) : fallback;
  }

  // The key "damping", a ratio of critical damping in [0, 1); 0.05 when not
  // given. A value of 1 or more is most likely a percentage, and the message
  // says so rather than only naming the range.
  double DampingRatio() const {
    if (!Has("damping")) return 0.05;
    const double value = Number("damping", 0.0, false, std::numeric_limits<double>::infinity(), false,
                                "0 to 1 (a fraction of critical, 0.05 for 5 %)");
    if (value >= 1.0) throw DampingNotRatio(code_ + ": " + DampingNotRatioText(Word("damping")));
    return value;
  }

  [[noreturn]] void Fail(const std::string& what) const { throw Error(code_ + ": " + what); }

 private:
  std::string code_;
  std::map<std::string, std::string> values_;
};

// GB 50011-2010, 5.1.4, table 5.1.4-1: αmax for frequent and rare
// earthquakes; 7.5 and 8.5 stand for 7 (0.15 g) and 8 (0.30 g).
struct AlphaMaxRow {
  const char* intensity;
  double value;
  double frequent;
  double rare;
};
constexpr AlphaMaxRow kAlphaMax[] = {
    {"6", 6.0, 0.04, 0.28}, {"7", 7.0, 0.08, 0.50},   {"7.5", 7.5, 0.12, 0.72},
    {"8", 8.0, 0.16, 0.90}, {"8.5", 8.5, 0.24, 1.20}, {"9", 9.0, 0.32, 1.40},
};

// GB 50011-2010, 5.1.4, table 5.1.4-2: Tg (s) by design earthquake group
// (rows 1..3) and site class (I0, I1, II, III, IV).
constexpr const char* kSites[] = {"I0", "I1", "II", "III", "IV"};
constexpr double kTg[3][5] = {
    {0.20, 0.25, 0.35, 0.45, 0.65},
    {0.25, 0.30, 0.40, 0.55, 0.75},
    {0.30, 0.35, 0.45, 0.65, 0.90},
};

// EN 1998-1, 3.2.2.2, tables 3.2 (type 1) and 3.3 (type 2), the
// recommended values: S, TB, TC, TD (s) for ground types A..E.
struct GroundRow {
  double s;
  double tb;
  double tc;
  double td;
};
constexpr GroundRow kGroundType1[5] = {
    {1.00, 0.15, 0.40, 2.0}, {1.20, 0.15, 0.50, 2.0}, {1.15, 0.20, 0.60, 2.0},
    {1.35, 0.20, 0.80, 2.0}, {1.40, 0.15, 0.50, 2.0},
};
constexpr GroundRow kGroundType2[5] = {
    {1.00, 0.05, 0.25, 1.2}, {1.35, 0.05, 0.25, 1.2}, {1.50, 0.10, 0.25, 1.2},
    {1.80, 0.10, 0.30, 1.2}, {1.60, 0.05, 0.25, 1.2},
};

// EN 1998-1, 3.2.2.5 (4) note: the recommended lower bound factor β.
constexpr double kEc8Beta = 0.2;
// GB 50011-2010, 5.1.5: the curve is given up to 6 s.
constexpr double kGbCurveEnd = 6.0;
// EN 1998-1, 3.2.2.2: the elastic spectrum's expressions hold up to 4 s.
constexpr double kEc8CurveEnd = 4.0;
constexpr double kLargestParameter = 100.0;

// GB 50011-2010, 5.1.5: the damping-dependent shape factors, each formula
// with its floor: γ (5.1.5-1), η1 ≥ 0 (5.1.5-2), η2 ≥ 0.55 (5.1.5-3).
void SetGbShape(Spectrum& spectrum) {
  const double z = spectrum.damping;
  spectrum.gamma = 0.9 + (0.05 - z) / (0.3 + 6.0 * z);
  spectrum.eta1 = std::max(0.0, 0.02 + (0.05 - z) / (4.0 + 32.0 * z));
  spectrum.eta2 = std::max(0.55, 1.0 + (0.05 - z) / (0.08 + 1.6 * z));
}

void ParseGb(const Parameters& p, Spectrum& s) {
  s.code = SpectrumCode::Gb50011;
  s.damping = p.DampingRatio();
  if (p.Has("alpha_max") || p.Has("tg")) {
    p.Allow({"alpha_max", "tg", "damping"});
    s.alphaMax = p.Number("alpha_max", 0.0, true, kLargestParameter, false, "0 to 100 (above 0)");
    // Tg from 0.1 s (the plateau starts there) to 1.2 s (5Tg within 6 s).
    s.tg = p.Number("tg", 0.1, false, 1.2, false, "0.1 to 1.2 s");
  } else {
    p.Allow({"intensity", "site", "group", "level", "damping"});
    const std::string& intensity = p.Word("intensity");
    const std::string& site = p.Word("site");
    const std::string& group = p.Word("group");
    const std::string level = p.Has("level") ? p.Word("level") : "frequent";
    const auto* row = std::find_if(std::begin(kAlphaMax), std::end(kAlphaMax),
                                   [&](const AlphaMaxRow& r) { return intensity == r.intensity; });
    if (row == std::end(kAlphaMax)) p.Fail("intensity '" + intensity + "' is not one of 6, 7, 7.5, 8, 8.5, 9");
    const auto* siteAt =
        std::find_if(std::begin(kSites), std::end(kSites), [&](const char* name) { return site == name; });
    if (siteAt == std::end(kSites)) p.Fail("site '" + site + "' is not one of I0, I1, II, III, IV");
    if (group != "1" && group != "2" && group != "3") p.Fail("group '" + group + "' is not one of 1, 2, 3");
    if (level != "frequent" && level != "rare") p.Fail("level '" + level + "' is not one of frequent, rare");
    s.rare = level == "rare";
    s.intensity = row->value;
    s.alphaMax = s.rare ? row->rare : row->frequent;
    s.tg = kTg[group[0] - '1'][siteAt - std::begin(kSites)];
    // GB 50011-2010, 5.1.4: for rare earthquakes Tg is increased by 0.05 s.
    if (s.rare) s.tg += 0.05;
  }
  SetGbShape(s);
}

void ParseAsce(const Parameters& p, Spectrum& s) {
  s.code = SpectrumCode::Asce7;
  p.Allow({"sds", "sd1", "tl", "r", "ie", "cd", "s1"});
  const std::string positive = "0 to 100 (above 0)";
  s.sds = p.Number("sds", 0.0, true, kLargestParameter, false, positive);
  s.sd1 = p.Number("sd1", 0.0, true, kLargestParameter, false, positive);
  s.tl = p.Number("tl", 0.0, true, kLargestParameter, false, positive + " s");
  // ASCE 7-16, 11.4.6: T0 = 0.2 SD1/SDS, TS = SD1/SDS.
  s.ts = s.sd1 / s.sds;
  s.t0 = 0.2 * s.ts;
  if (s.tl < s.ts) p.Fail("tl " + p.Word("tl") + " is below TS = SD1/SDS");
  const int reductionKeys =
      static_cast<int>(p.Has("r")) + static_cast<int>(p.Has("ie")) + static_cast<int>(p.Has("cd"));
  if (reductionKeys != 0 && reductionKeys != 3) p.Fail("r, ie and cd go together; give all three or none");
  if (reductionKeys == 3) {
    s.r = p.Number("r", 0.0, true, kLargestParameter, false, positive);
    s.ie = p.Number("ie", 0.0, true, kLargestParameter, false, positive);
    s.cd = p.Number("cd", 0.0, true, kLargestParameter, false, positive);
  }
  s.s1 = p.NumberOr("s1", 0.0, 0.0, true, kLargestParameter, false, positive);
  s.damping = 0.05;
}

void ParseEc8(const Parameters& p, Spectrum& s) {
  s.code = SpectrumCode::Ec8;
  p.Allow({"ag", "ground", "type", "q", "damping"});
  s.ag = p.Number("ag", 0.0, true, 10.0, false, "0 to 10 (above 0; in g)");
  const std::string& ground = p.Word("ground");
  if (ground.size() != 1 || ground[0] < 'A' || ground[0] > 'E') {
    p.Fail("ground '" + ground + "' is not one of A, B, C, D, E");
  }
  s.ground = ground[0];
  const std::string type = p.Has("type") ? p.Word("type") : "1";
  if (type != "1" && type != "2") p.Fail("type '" + type + "' is not one of 1, 2");
  s.type = type[0] - '0';
  const GroundRow& row = (s.type == 1 ? kGroundType1 : kGroundType2)[ground[0] - 'A'];
  s.soil = row.s;
  s.tb = row.tb;
  s.tc = row.tc;
  s.td = row.td;
  if (p.Has("q")) {
    // EN 1998-1, 3.2.2.5: the design spectrum has no damping correction;
    // q accounts for dissipation, the viscous damping being 5 %.
    if (p.Has("damping")) p.Fail("damping applies to the elastic spectrum only, not with q");
    s.q = p.Number("q", 1.0, false, kLargestParameter, false, "1 to 100");
    s.eta = 1.0;
    s.damping = 0.05;
  } else {
    s.damping = p.DampingRatio();
    // EN 1998-1, 3.2.2.2 (3), expression (3.6): η = √(10/(5+ξ)) ≥ 0.55, ξ in
    // percent.
    s.eta = std::max(0.55, std::sqrt(10.0 / (5.0 + 100.0 * s.damping)));
  }
}

}  // namespace

std::string DampingNotRatioText(std::string_view given) {
  return "damping " + std::string(given) +
         " is not a ratio: give the fraction of critical damping, below 1 (0.05 for 5 %)";
}

double Spectrum::Sa(double period) const {
  const double t = period;
  switch (code) {
    case SpectrumCode::Gb50011: {
      // GB 50011-2010, 5.1.5, figure 5.1.5: the rising straight line from
      // 0.45αmax at 0 to η2αmax at 0.1 s, the plateau to Tg, the curve
      // (Tg/T)^γ η2 αmax to 5Tg, the straight line [η2 0.2^γ − η1(T − 5Tg)]αmax
      // to 6 s; beyond 6 s the 6 s value is held.
      const double held = std::min(t, kGbCurveEnd);
      if (held < 0.1) return (0.45 + 10.0 * (eta2 - 0.45) * held) * alphaMax;
      if (held <= tg) return eta2 * alphaMax;
      if (held <= 5.0 * tg) return std::pow(tg / held, gamma) * eta2 * alphaMax;
      return (eta2 * std::pow(0.2, gamma) - eta1 * (held - 5.0 * tg)) * alphaMax;
    }
    case SpectrumCode::Asce7:
      // ASCE 7-16, 11.4.6, expressions (11.4-5) to (11.4-7) and the plateau.
      if (t < t0) return sds * (0.4 + 0.6 * t / t0);
      if (t <= ts) return sds;
      if (t <= tl) return sd1 / t;
      return sd1 * tl / (t * t);
    case SpectrumCode::Ec8:
      if (q == 0.0) {
        // EN 1998-1, 3.2.2.2 (1)P, expressions (3.2) to (3.5).
        if (t <= tb) return ag * soil * (1.0 + t / tb * (eta * 2.5 - 1.0));
        if (t <= tc) return ag * soil * eta * 2.5;
        if (t <= td) return ag * soil * eta * 2.5 * (tc / t);
        return ag * soil * eta * 2.5 * (tc * td / (t * t));
      }
      // EN 1998-1, 3.2.2.5 (4)P, expressions (3.13) to (3.16), with the
      // lower bound β·ag beyond TC.
      if (t <= tb) return ag * soil * (2.0 / 3.0 + t / tb * (2.5 / q - 2.0 / 3.0));
      if (t <= tc) return ag * soil * 2.5 / q;
      if (t <= td) return std::max(ag * soil * 2.5 / q * (tc / t), kEc8Beta * ag);
      return std::max(ag * soil * 2.5 / q * (tc * td / (t * t)), kEc8Beta * ag);
    case SpectrumCode::Table: {
      if (t <= points.front().period) return points.front().sa;
      if (t >= points.back().period) return points.back().sa;
      const auto upper = std::upper_bound(points.begin(), points.end(), t,
                                          [](double value, const SpectrumPoint& p) { return value < p.period; });
      const SpectrumPoint& b = *upper;
      const SpectrumPoint& a = *(upper - 1);
      return a.sa + (b.sa - a.sa) * ((t - a.period) / (b.period - a.period));
    }
  }
  return 0.0;
}

double Spectrum::CurveEnd() const {
  switch (code) {
    case SpectrumCode::Gb50011:
      return kGbCurveEnd;
    case SpectrumCode::Ec8:
      return kEc8CurveEnd;
    default:
      return std::numeric_limits<double>::infinity();
  }
}

std::vector<double> Spectrum::BranchPeriods() const {
  switch (code) {
    case SpectrumCode::Gb50011:
      return {0.1, tg, 5.0 * tg, kGbCurveEnd};
    case SpectrumCode::Asce7:
      return {t0, ts, tl};
    case SpectrumCode::Ec8:
      return {tb, tc, td, kEc8CurveEnd};
    case SpectrumCode::Table: {
      std::vector<double> periods;
      for (const SpectrumPoint& p : points) periods.push_back(p.period);
      return periods;
    }
  }
  return {};
}

double Spectrum::ForceFactor() const { return code == SpectrumCode::Asce7 && r > 0.0 ? ie / r : 1.0; }

double Spectrum::DisplacementFactor() const {
  if (code == SpectrumCode::Asce7 && r > 0.0) return cd / ie;
  if (code == SpectrumCode::Ec8 && q > 0.0) return q;
  return 1.0;
}

Spectrum ParseSpectrum(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::string code(Trim(text.substr(0, colon)));
  if (colon == std::string_view::npos) {
    throw Error("'" + std::string(Trim(text)) +
                "' is not a spectrum; write code:parameters with the code gb50011, asce7, ec8 or table");
  }
  Spectrum spectrum;
  spectrum.text = std::string(text);
  const std::string_view rest = text.substr(colon + 1);
  if (code == "table") {
    const std::string path(Trim(rest));
    if (path.empty()) throw Error("table: the file name is missing");
    spectrum.code = SpectrumCode::Table;
    spectrum.points = ReadSpectrumTable(path);
    return spectrum;
  }
  if (code != "gb50011" && code != "asce7" && code != "ec8") {
    throw Error("Unknown spectrum code '" + code + "'; the codes are gb50011, asce7, ec8 and table");
  }
  const Parameters parameters(code, rest);
  if (code == "gb50011") ParseGb(parameters, spectrum);
  if (code == "asce7") ParseAsce(parameters, spectrum);
  if (code == "ec8") ParseEc8(parameters, spectrum);
  return spectrum;
}

Spectrum SpectrumWithDamping(const Spectrum& spectrum, double damping) {
  if (spectrum.code != SpectrumCode::Gb50011) {
    throw Error("Only a gb50011 spectrum can be taken at another damping: its curve follows the damping (5.1.5)");
  }
  if (!std::isfinite(damping) || damping < 0.0 || damping >= 1.0) {
    throw Error("The damping ratio " + std::to_string(damping) + " is outside 0 to 1");
  }
  Spectrum damped = spectrum;
  damped.damping = damping;
  SetGbShape(damped);
  return damped;
}

std::vector<SpectrumPoint> ParseSpectrumTable(std::string_view bytes) {
  std::vector<SpectrumPoint> points;
  std::size_t start = 0;
  for (int line = 1; start < bytes.size(); ++line) {
    const std::size_t newline = std::min(bytes.find('\n', start), bytes.size());
    std::string_view text = bytes.substr(start, newline - start);
    start = newline + 1;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    text = Trim(text);
    if (text.empty() || text.front() == '#') continue;
    const std::string where = "Spectrum table, line " + std::to_string(line) + ": ";
    const std::size_t gap = text.find_first_of(" \t");
    const std::optional<double> period = ParseDecimal(text.substr(0, std::min(gap, text.size())));
    const std::optional<double> sa =
        gap == std::string_view::npos ? std::nullopt : ParseDecimal(Trim(text.substr(gap)));
    if (!period || !sa) throw Error(where + "expected two numbers, the period T in s and Sa in g");
    if (*period < 0.0) throw Error(where + "the period is negative");
    if (*sa < 0.0) throw Error(where + "Sa is negative");
    if (!points.empty() && !(*period > points.back().period)) {
      throw Error(where + "the period does not increase on the line before");
    }
    points.push_back({*period, *sa});
  }
  if (points.empty()) throw Error("The spectrum table holds no \"T Sa\" line");
  return points;
}

std::vector<SpectrumPoint> ReadSpectrumTable(const std::string& path) {
  const std::string cannotRead = "Cannot read the spectrum table \"" + path + "\"";
  // A folder opens as a stream and fails only on reading, with a message
  // of the library's.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) throw Error(cannotRead + ": it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("Cannot open the spectrum table \"" + path + "\"");
  std::string bytes;
  try {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    throw Error(cannotRead);
  }
  if (in.bad()) throw Error(cannotRead);
  return ParseSpectrumTable(bytes);
}

}  // namespace kelvora
