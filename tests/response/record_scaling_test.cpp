#include "response/record_scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::ErrorOf;

// A sudden constant acceleration a: at damping ζ every oscillator peaks at
// S_pa = a (1 + e^{−ζπ/√(1−ζ²)}) whatever its period (half a period after the
// start, so the record must last that long), a flat spectrum that makes the
// factors easy to work out by hand.
GroundMotion Step(double a) {
  GroundMotion record;
  record.dt = 0.001;
  record.acceleration.assign(4001, a);
  return record;
}

const double kFlat =
    1.0 + std::exp(-kScalingDamping * std::numbers::pi / std::sqrt(1.0 - kScalingDamping * kScalingDamping));

TEST(RecordScaling, EachRecordToTheSpectrumAtOnePeriod) {
  for (double a : {0.05, 0.2, 0.4}) {
    EXPECT_NEAR(ScaleFactorAtPeriod(Step(a), 1.2, 0.3), 0.3 / (kFlat * a), 1e-4 / a) << a;
  }
  GroundMotion quiet;
  quiet.dt = 0.01;
  quiet.acceleration.assign(100, 0.0);
  EXPECT_EQ(ErrorOf([&] { ScaleFactorAtPeriod(quiet, 0.8, 0.3); }),
            "The record's S_pa at 0.8 s is 0: it cannot be scaled");
}

// Mean S_pa of the suite: kFlat × 0.2. The factor is the target's largest
// ratio to it over the range, found where the target peaks.
TEST(RecordScaling, OneFactorLiftsTheSuiteMeanOverTheRange) {
  const std::vector<GroundMotion> suite = {Step(0.1), Step(0.2), Step(0.3)};
  const double mean = kFlat * 0.2;
  // A descending curve like a design spectrum's: governs at the range's start.
  const auto descending = [](double t) { return 0.16 * std::pow(0.4 / t, 0.9); };
  const RangeScaling d = ScaleFactorOverRange(suite, 0.5, 1.5, descending, {});
  EXPECT_NEAR(d.factor, descending(0.5) / mean, 1e-4 * d.factor);
  EXPECT_EQ(d.governingPeriod, 0.5);
  // A peak between the evenly spaced samples is found through the corner.
  const auto peaked = [](double t) { return 0.1 + std::max(0.0, 0.3 - 10.0 * std::fabs(t - 0.8137)); };
  const double corners[] = {0.1, 0.8137, 3.0};
  const RangeScaling p = ScaleFactorOverRange(suite, 0.5, 1.5, peaked, corners);
  EXPECT_NEAR(p.factor, 0.4 / mean, 1e-4 * p.factor);
  EXPECT_EQ(p.governingPeriod, 0.8137);
  // Every sampled period then has the scaled mean at or above the target.
  for (double t = 0.5; t <= 1.5; t += 0.01) EXPECT_GE(p.factor * mean * (1.0 + 1e-4), peaked(t)) << t;
  EXPECT_LT(ScaleFactorOverRange(suite, 0.5, 1.5, peaked, {}).factor, p.factor);

  EXPECT_EQ(ErrorOf([&] { ScaleFactorOverRange(suite, 1.5, 0.5, peaked, {}); }),
            "The period range must be 0 < from <= to");
  EXPECT_EQ(ErrorOf([&] { ScaleFactorOverRange(suite, 0.0, 0.5, peaked, {}); }),
            "The period range must be 0 < from <= to");
  EXPECT_EQ(ErrorOf([&] { ScaleFactorOverRange({}, 0.5, 1.5, peaked, {}); }), "The suite lists no records");
}

TEST(RecordScaling, BaseShearCheckOfEachRecordAndTheMean) {
  struct Case {
    std::vector<double> shears;
    std::vector<bool> each;
    bool mean;
  };
  const Case cases[] = {
      {{70.0, 90.0, 100.0}, {true, true, true}, true},    // mean 0.867
      {{60.0, 100.0, 110.0}, {false, true, true}, true},  // one below 65 %
      {{66.0, 66.0, 66.0}, {true, true, true}, false},    // each passes, the mean does not
      {{65.0, 80.0, 95.0}, {true, true, true}, true},     // both limits reached exactly
      {{64.9, 80.0, 100.0}, {false, true, true}, true},
  };
  for (const Case& c : cases) {
    const BaseShearCheck check = CheckBaseShears(c.shears, 100.0);
    EXPECT_EQ(check.recordsPass, c.each) << c.shears[0];
    EXPECT_EQ(check.meanPasses, c.mean) << c.shears[0];
    EXPECT_EQ(check.passes, c.mean && c.each == std::vector<bool>(c.each.size(), true));
    EXPECT_NEAR(check.meanRatio, (c.shears[0] + c.shears[1] + c.shears[2]) / 300.0, 1e-15);
  }
  EXPECT_EQ(ErrorOf([] { CheckBaseShears(std::vector<double>{1.0}, 0.0); }),
            "The response-spectrum base shear is not a positive number");
}

}  // namespace
}  // namespace kelvora
