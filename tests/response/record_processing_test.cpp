#include "response/record_processing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::ErrorOf;

constexpr double kPi = std::numbers::pi;

GroundMotion Record(double dt, std::vector<double> acceleration) {
  GroundMotion record;
  record.dt = dt;
  record.acceleration = std::move(acceleration);
  return record;
}

template <class F>
GroundMotion Sampled(double dt, std::size_t samples, F f) {
  std::vector<double> a(samples);
  for (std::size_t i = 0; i < samples; ++i) a[i] = f(static_cast<double>(i) * dt);
  return Record(dt, std::move(a));
}

double MaxAbs(const std::vector<double>& x) {
  double peak = 0.0;
  for (double v : x) peak = std::max(peak, std::fabs(v));
  return peak;
}

double MaxDifference(const std::vector<double>& x, const std::vector<double>& y) {
  EXPECT_EQ(x.size(), y.size());
  double peak = 0.0;
  for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) peak = std::max(peak, std::fabs(x[i] - y[i]));
  return peak;
}

RecordProcessing Baseline(int order) {
  RecordProcessing p;
  p.baselineOrder = order;
  return p;
}

RecordProcessing BandPass(double low, double high) {
  RecordProcessing p;
  p.lowHz = low;
  p.highHz = high;
  return p;
}

// A sine plus c0 + c1 t + c2 t² over 100,000 samples (1,000 s): the order-2
// correction removes the polynomial to the rounding of the values and
// leaves of the sine what its own fit leaves; the polynomial alone goes
// entirely. The sine spans many periods, so its fit is small.
TEST(BaselineCorrection, RemovesAnAddedPolynomialOfALongRecordAndLeavesTheSine) {
  constexpr std::size_t kSamples = 100000;
  const auto sine = [](double t) { return 0.2 * std::sin(2.0 * kPi * 1.3 * t + 0.4); };
  const auto polynomial = [](double t) { return 0.05 + 0.002 * t - 5e-6 * t * t; };
  const GroundMotion pure = Sampled(0.01, kSamples, sine);
  const GroundMotion drifting = Sampled(0.01, kSamples, [&](double t) { return sine(t) + polynomial(t); });
  const GroundMotion offset = Sampled(0.01, kSamples, polynomial);
  ASSERT_GT(MaxAbs(offset.acceleration), 2.0);

  const GroundMotion corrected = ProcessRecord(drifting, Baseline(2));
  const GroundMotion sineCorrected = ProcessRecord(pure, Baseline(2));
  EXPECT_LT(MaxDifference(corrected.acceleration, sineCorrected.acceleration), 1e-10);
  EXPECT_LT(MaxAbs(ProcessRecord(offset, Baseline(2)).acceleration), 1e-10);
  EXPECT_LT(MaxDifference(sineCorrected.acceleration, pure.acceleration), 1e-3 * 0.2);
  // A lower order leaves part of the parabola.
  EXPECT_GT(MaxAbs(ProcessRecord(offset, Baseline(1)).acceleration), 0.1);
}

// The least-squares fit of order k is characterised by two properties: the
// residual is orthogonal to every polynomial of order k over the samples,
// and what was removed is such a polynomial (its (k+1)-th differences
// vanish). Both hold for each order, on an irregular record.
TEST(BaselineCorrection, LeavesAResidualOrthogonalToThePolynomialsAndRemovesOne) {
  std::mt19937 generator(7);
  std::normal_distribution<double> normal(0.0, 0.1);
  std::vector<double> a(2001);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double t = 0.02 * static_cast<double>(i);
    a[i] = 0.3 * std::exp(-0.05 * t) * std::sin(0.7 * t * t) + 0.01 * t + normal(generator);
  }
  const GroundMotion record = Record(0.02, a);
  for (int order = 0; order <= 3; ++order) {
    SCOPED_TRACE(order);
    const std::vector<double> r = ProcessRecord(record, Baseline(order)).acceleration;
    ASSERT_EQ(r.size(), a.size());
    double scale = 0.0;
    for (double v : a) scale += std::fabs(v);
    for (int power = 0; power <= order; ++power) {
      double moment = 0.0;
      for (std::size_t i = 0; i < r.size(); ++i) moment += r[i] * std::pow(static_cast<double>(i) / 1000.0, power);
      EXPECT_LT(std::fabs(moment), 1e-12 * scale * std::pow(2.0, power)) << "t^" << power;
    }
    std::vector<double> removed(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) removed[i] = a[i] - r[i];
    for (int d = 0; d <= order; ++d) {
      for (std::size_t i = 0; i + 1 < removed.size() - static_cast<std::size_t>(d); ++i) {
        removed[i] = removed[i + 1] - removed[i];
      }
    }
    const std::vector<double> differences(removed.begin(), removed.end() - order - 1);
    EXPECT_LT(MaxAbs(differences), 1e-12);
  }
}

TEST(BaselineCorrection, WorkedExamples) {
  // Order 0 removes the mean, 3.
  EXPECT_EQ(ProcessRecord(Record(0.01, {1.0, 2.0, 3.0, 6.0}), Baseline(0)).acceleration,
            (std::vector<double>{-2.0, -1.0, 0.0, 3.0}));
  // The line through (0, 0), (1, 1), (2, 0), (3, 1) in least squares is
  // 0.2 + 0.2 t.
  const std::vector<double> line = ProcessRecord(Record(0.01, {0.0, 1.0, 0.0, 1.0}), Baseline(1)).acceleration;
  const std::vector<double> expected = {-0.2, 0.6, -0.6, 0.2};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(line[i], expected[i], 1e-15) << i;
  // A polynomial of order 3 passes through three samples, and order 0
  // through one.
  EXPECT_LT(MaxAbs(ProcessRecord(Record(0.01, {0.3, -0.1, 0.7}), Baseline(3)).acceleration), 1e-15);
  EXPECT_EQ(ProcessRecord(Record(0.01, {0.4}), Baseline(0)).acceleration, std::vector<double>{0.0});
}

// The gain of the forward-backward band-pass on a steady sine, from the
// magnitude of the bilinear Butterworth filters: |H|² = 1/(1 + (w/w_c)^2n)
// with w = tan(π f Δt), each filter once forward and once backward.
double ExpectedGain(double f, double low, double high, double dt) {
  const auto w = [dt](double hz) { return std::tan(kPi * hz * dt); };
  const double lowPass = 1.0 / (1.0 + std::pow(w(f) / w(high), 2 * kFilterOrder));
  const double highPass = 1.0 / (1.0 + std::pow(w(low) / w(f), 2 * kFilterOrder));
  return lowPass * highPass;
}

// Sines inside the band pass whole and in phase; at a corner they keep
// half their amplitude; far outside they fall as the Butterworth magnitude
// squared. Each is compared sample by sample, far from the record's ends.
TEST(BandPassFilter, PassesASineInPhaseWithTheButterworthGainSquared) {
  constexpr double kDt = 0.005;
  constexpr double kLow = 0.1, kHigh = 10.0;
  constexpr std::size_t kSamples = 400000;  // 2,000 s
  enum class Band { Inside, Corner, Outside };
  struct Case {
    double hertz;
    Band band;
  };
  const Case cases[] = {{1.0, Band::Inside},   {3.0, Band::Inside},   {kLow, Band::Corner},
                        {kHigh, Band::Corner}, {0.02, Band::Outside}, {40.0, Band::Outside}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hertz);
    const GroundMotion sine = Sampled(kDt, kSamples, [&](double t) { return std::sin(2.0 * kPi * c.hertz * t); });
    const GroundMotion out = ProcessRecord(sine, BandPass(kLow, kHigh));
    const double gain = ExpectedGain(c.hertz, kLow, kHigh, kDt);
    switch (c.band) {
      case Band::Inside:
        EXPECT_GT(gain, 0.999);
        break;
      case Band::Corner:
        EXPECT_NEAR(gain, 0.5, 1e-3);
        break;
      case Band::Outside:
        EXPECT_LT(gain, 1e-5);
        break;
    }
    // The pads stay, as many samples before as after.
    const std::size_t pad = (out.steps() - sine.steps()) / 2;
    double error = 0.0;
    for (std::size_t i = kSamples / 4; i < 3 * kSamples / 4; ++i) {
      error = std::max(error, std::fabs(out.acceleration[pad + i] - gain * sine.acceleration[i]));
    }
    EXPECT_LT(error, 1e-4 * gain) << "gain " << gain;
  }
}

// The pads are long enough: zeros added beyond them change the filtered
// record only by a millionth of its peak, at its ends most, where a
// filter started from rest on the record's first sample would ring.
TEST(BandPassFilter, ThePadsLetTheEndsOfTheRecordSettleAsOnAnEndlessRecord) {
  constexpr double kDt = 0.01;
  const GroundMotion record = Sampled(kDt, 3000, [](double t) { return 0.3 * std::cos(2.0 * kPi * 0.8 * t) + 0.05; });
  const RecordProcessing processing = BandPass(0.2, 20.0);
  const GroundMotion out = ProcessRecord(record, processing);

  constexpr std::size_t kExtra = 20000;
  GroundMotion longer = record;
  longer.acceleration.insert(longer.acceleration.begin(), kExtra, 0.0);
  longer.acceleration.insert(longer.acceleration.end(), kExtra, 0.0);
  const std::vector<double> reference = ProcessRecord(longer, processing).acceleration;
  const std::vector<double> same(reference.begin() + kExtra, reference.end() - kExtra);
  EXPECT_LT(MaxDifference(out.acceleration, same), 1e-6 * MaxAbs(out.acceleration));
}

// With its pads, the filtered record holds no motion below the low corner:
// integrated from rest, its ground comes back to rest at the same place,
// the drift of the record's baseline gone with it (Boore 2005).
TEST(BandPassFilter, AFilteredRecordIntegratedFromRestEndsAtRest) {
  constexpr double kDt = 0.01;
  const GroundMotion record = Sampled(kDt, 2000, [](double t) {
    return 0.3 * std::min(t, 2.0) / 2.0 * std::sin(2.0 * kPi * 1.2 * t) * std::exp(-0.2 * t) + 0.01 + 0.003 * t;
  });
  for (const RecordProcessing& processing : {BandPass(0.1, 20.0), RecordProcessing{1, 0.25, 20.0}}) {
    const GroundMotion out = ProcessRecord(record, processing);
    double v = 0.0, d = 0.0, peakV = 0.0, peakD = 0.0;
    for (std::size_t i = 1; i < out.steps(); ++i) {
      const double next = v + 0.5 * (out.acceleration[i - 1] + out.acceleration[i]) * kDt;
      d += 0.5 * (v + next) * kDt;
      v = next;
      peakV = std::max(peakV, std::fabs(v));
      peakD = std::max(peakD, std::fabs(d));
    }
    EXPECT_LT(std::fabs(v), 1e-4 * peakV);
    EXPECT_LT(std::fabs(d), 1e-4 * peakD);
  }
}

TEST(RecordProcessing, KeepsTheRecordsStepTitleAndClockAndCorrectsFirst) {
  GroundMotion record = Sampled(0.02, 500, [](double t) { return 0.1 * std::sin(3.0 * t) + 0.2 + 0.01 * t; });
  record.start = 3.5;
  record.title = "a | b | c";
  const GroundMotion corrected = ProcessRecord(record, Baseline(1));
  EXPECT_EQ(corrected.dt, record.dt);
  EXPECT_EQ(corrected.start, record.start);
  EXPECT_EQ(corrected.title, record.title);
  EXPECT_EQ(corrected.steps(), record.steps());

  // The filter adds 1.5 n / f_L = 12 s of pads at each end, 600 samples.
  RecordProcessing both = BandPass(0.5, 10.0);
  both.baselineOrder = 1;
  const GroundMotion out = ProcessRecord(record, both);
  EXPECT_EQ(out.dt, record.dt);
  EXPECT_EQ(out.title, record.title);
  ASSERT_EQ(out.steps(), record.steps() + 1200);
  EXPECT_NEAR(out.Time(600), record.start, 1e-12);
  EXPECT_NEAR(out.Time(out.steps() - 601), record.Time(record.steps() - 1), 1e-12);
  // The baseline comes off before the filter.
  EXPECT_EQ(out.acceleration, ProcessRecord(corrected, BandPass(0.5, 10.0)).acceleration);
  EXPECT_EQ(ProcessRecord(record, {}).acceleration, record.acceleration);
  // A low corner far below anything the record holds asks for no endless
  // pad: at most five times the record at each end.
  const GroundMotion tiny = ProcessRecord(record, BandPass(1e-300, 10.0));
  EXPECT_EQ(tiny.steps(), 11 * record.steps());
  for (double a : tiny.acceleration) ASSERT_TRUE(std::isfinite(a));
}

TEST(RecordProcessing, RefusesWhatCannotProcessARecord) {
  const GroundMotion record = Record(0.01, {0.1, 0.2, 0.3});
  struct Case {
    RecordProcessing processing;
    const char* message;
  };
  RecordProcessing lowOnly;
  lowOnly.lowHz = 0.1;
  RecordProcessing highOnly;
  highOnly.highHz = 10.0;
  const double nan = std::nan("");
  const Case cases[] = {
      {Baseline(-1), "The baseline order must be 0, 1, 2 or 3"},
      {Baseline(4), "The baseline order must be 0, 1, 2 or 3"},
      {lowOnly, "A band-pass filter needs both corner frequencies"},
      {highOnly, "A band-pass filter needs both corner frequencies"},
      {BandPass(0.0, 10.0), "A corner frequency must be a positive number of Hz"},
      {BandPass(-0.1, 10.0), "A corner frequency must be a positive number of Hz"},
      {BandPass(0.1, nan), "A corner frequency must be a positive number of Hz"},
      {BandPass(0.1, HUGE_VAL), "A corner frequency must be a positive number of Hz"},
      {BandPass(5.0, 5.0), "The low corner frequency 5 Hz must be below the high corner frequency 5 Hz"},
      {BandPass(20.0, 0.5), "The low corner frequency 20 Hz must be below the high corner frequency 0.5 Hz"},
      {BandPass(0.1, 50.0),
       "The high corner frequency 50 Hz must be below the Nyquist frequency 50 Hz of the record's time step 0.01 s"},
      {BandPass(0.1, 62.5),
       "The high corner frequency 62.5 Hz must be below the Nyquist frequency 50 Hz of the record's time step 0.01 s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { ProcessRecord(record, c.processing); }), c.message);
  }
  // Without a record, only what no record could take.
  EXPECT_EQ(ErrorOf([] { CheckRecordProcessing(BandPass(0.1, 62.5)); }), "no error");
  EXPECT_EQ(ErrorOf([] { CheckRecordProcessing(Baseline(7)); }), "The baseline order must be 0, 1, 2 or 3");
  EXPECT_EQ(ErrorOf([] { ProcessRecord(Record(0.01, {}), Baseline(0)); }), "The record holds no accelerations");
  EXPECT_EQ(ErrorOf([] { ProcessRecord(Record(0.0, {1.0}), Baseline(0)); }), "The time step must be a positive number");
}

}  // namespace
}  // namespace kelvora
