#include "response/record_scaling.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/errors.h"
#include "platform/number_text.h"
#include "response/record_spectrum.h"

namespace kelvora {

namespace {

std::string Seconds(double period) {
  // Six decimals with a full stop in any locale, the trailing zeros cut.
  std::string text = FormatFixed(period, 6, ".");
  while (text.size() > 1 && text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

double ScaleFactorAtPeriod(const GroundMotion& record, double period, double target) {
  const double sa = PseudoSpectralAcceleration(record, period, kScalingDamping);
  if (!(sa > 0.0)) throw Error("The record's S_pa at " + Seconds(period) + " s is 0: it cannot be scaled");
  return target / sa;
}

RangeScaling ScaleFactorOverRange(std::span<const GroundMotion> records, double from, double to,
                                  const std::function<double(double)>& target, std::span<const double> corners) {
  if (records.empty()) throw Error("The suite lists no records");
  if (!(std::isfinite(from) && std::isfinite(to) && from > 0.0 && from <= to)) {
    throw Error("The period range must be 0 < from <= to");
  }
  constexpr int kSamples = 100;
  std::vector<double> periods;
  for (int k = 0; k <= kSamples; ++k) periods.push_back(from + (to - from) * k / kSamples);
  for (double corner : corners) {
    if (corner > from && corner < to) periods.push_back(corner);
  }
  std::sort(periods.begin(), periods.end());
  RangeScaling scaling;
  for (double period : periods) {
    double mean = 0.0;
    for (const GroundMotion& record : records) mean += PseudoSpectralAcceleration(record, period, kScalingDamping);
    mean /= static_cast<double>(records.size());
    if (!(mean > 0.0)) {
      throw Error("The records' S_pa at " + Seconds(period) + " s is 0: the suite cannot be scaled");
    }
    const double factor = target(period) / mean;
    if (factor > scaling.factor) {
      scaling.factor = factor;
      scaling.governingPeriod = period;
    }
  }
  return scaling;
}

BaseShearCheck CheckBaseShears(std::span<const double> recordShears, double spectrumShear) {
  if (recordShears.empty()) throw Error("The suite lists no records");
  if (!(std::isfinite(spectrumShear) && spectrumShear > 0.0)) {
    throw Error("The response-spectrum base shear is not a positive number");
  }
  BaseShearCheck check;
  check.spectrumShear = spectrumShear;
  double sum = 0.0;
  for (double shear : recordShears) {
    sum += shear;
    const double ratio = shear / spectrumShear;
    check.ratios.push_back(ratio);
    check.recordsPass.push_back(ratio >= BaseShearCheck::kEach);
  }
  // The mean shear over V_rs rather than the mean of the ratios, each rounded.
  check.meanRatio = sum / static_cast<double>(recordShears.size()) / spectrumShear;
  check.meanPasses = check.meanRatio >= BaseShearCheck::kMean;
  check.passes =
      check.meanPasses && std::all_of(check.recordsPass.begin(), check.recordsPass.end(), [](bool p) { return p; });
  return check;
}

}  // namespace kelvora
