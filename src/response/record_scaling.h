#pragma once
// Scaling records to a design spectrum, and the check of a suite's base
// shears against the response-spectrum analysis.
//
// Scaling uses the records' pseudo-spectral accelerations S_pa at damping
// 0.05 (record_spectrum.h) against the spectrum's Sa(T), both in g:
// - at the fundamental period T1: each record i gets the factor
//   f_i = Sa(T1) / S_pa,i(T1);
// - over a range of periods A·T1 to B·T1: one factor for the whole suite, the
//   smallest that lifts the mean of the records' S_pa to Sa at every period of
//   the range, f = max over T of Sa(T) / mean_i S_pa,i(T). The range is
//   sampled at 101 evenly spaced periods, its ends included, and at the
//   spectrum's corner periods that fall inside it, where a piecewise curve
//   can peak between samples.
//
// The base shear check (GB 50011-2010, 5.1.2, item 3): in an elastic
// time-history analysis, the base shear of each record must be at least 65 %
// of the base shear of the modal response-spectrum analysis, and the mean
// over the records at least 80 %.
#include <functional>
#include <span>
#include <vector>

#include "response/ground_motion.h"

namespace kelvora {

// The damping of the records' spectra that scaling compares with the design
// spectrum.
constexpr double kScalingDamping = 0.05;

// f = target / S_pa(period). Refuses (kelvora::Error) a record whose S_pa at
// the period is 0 ("The record's S_pa at 0.8 s is 0: it cannot be scaled"),
// and what PseudoSpectralAcceleration refuses.
double ScaleFactorAtPeriod(const GroundMotion& record, double period, double target);

struct RangeScaling {
  double factor = 0.0;
  double governingPeriod = 0.0;  // the period at which the factor is set
};

// The suite's factor over [from, to] (0 < from <= to) for the target Sa(T)
// in g, with `corners` the target's corner periods (those outside the range
// are ignored). Refuses an empty suite, a range that is not
// 0 < from <= to, and a period in the range at which every record's S_pa is 0.
RangeScaling ScaleFactorOverRange(std::span<const GroundMotion> records, double from, double to,
                                  const std::function<double(double)>& target, std::span<const double> corners);

struct BaseShearCheck {
  double spectrumShear = 0.0;     // V_rs, of the response-spectrum analysis
  std::vector<double> ratios;     // V_i / V_rs, per record
  double meanRatio = 0.0;         // mean V_i / V_rs
  std::vector<bool> recordsPass;  // ratio >= 0.65
  bool meanPasses = false;        // meanRatio >= 0.80
  bool passes = false;            // every record and the mean
  static constexpr double kEach = 0.65;
  static constexpr double kMean = 0.80;
};

// The check for the records' peak base shears. Refuses a spectrum shear that
// is not positive and an empty list.
BaseShearCheck CheckBaseShears(std::span<const double> recordShears, double spectrumShear);

}  // namespace kelvora
