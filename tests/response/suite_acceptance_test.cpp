#include "response/suite_acceptance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::ErrorOf;

// A sudden constant acceleration a lasting `seconds`: every oscillator of
// period up to twice that peaks at S_pa = a (1 + e^{-ζπ/√(1-ζ²)}) (half a
// period after the start), and S_pa(0) = a: a flat spectrum whose ratio to a
// design spectrum is worked out by hand. Its intensity grows evenly, so its
// 5-95 % significant duration is 0.9 of its length.
GroundMotion Step(double a, double seconds = 4.0) {
  GroundMotion record;
  record.dt = 0.001;
  record.acceleration.assign(static_cast<std::size_t>(std::lround(seconds / record.dt)) + 1, a);
  return record;
}

double Flat(double damping) { return 1.0 + std::exp(-damping * std::numbers::pi / std::sqrt(1.0 - damping * damping)); }

// The sampled peak of the step falls short of the exact one by up to a few
// parts in 10^4 at the shortest periods used here.
constexpr double kSampled = 1e-3;

// A building by its modes: periods, longest first, and how many reach 90 %
// of the mass.
ParticipationTable Modes(std::vector<double> periods, int for90) {
  ParticipationTable table;
  for (std::size_t k = 0; k < periods.size(); ++k) {
    ModeParticipation m;
    m.mode = static_cast<int>(k) + 1;
    m.period = periods[k];
    table.modes.push_back(m);
  }
  table.modesFor90Percent = for90;
  return table;
}

struct Case {
  AcceptanceCode code;
  std::vector<GroundMotion> records;
  std::vector<RecordKind> kinds;  // natural for each record when empty
  Spectrum spectrum;
  ParticipationTable modes;
  std::optional<BaseShearCheck> shears;
  std::optional<std::pair<double, double>> range;

  SuiteAcceptance Run() {
    if (kinds.empty()) kinds.assign(records.size(), RecordKind::Natural);
    AcceptanceInput input;
    input.code = code;
    input.records = records;
    input.kinds = kinds;
    input.spectrum = &spectrum;
    input.participation = &modes;
    input.baseShears = shears;
    input.periodRange = range;
    SuiteAcceptance result = CheckSuiteAcceptance(input);
    // Every criterion: a margin of the verdict's sign, and the suite passes
    // exactly when none fails.
    bool passed = true;
    for (const AcceptanceCriterion& c : result.criteria) {
      if (c.verdict == Verdict::NotAssessed) {
        EXPECT_FALSE(c.margin.has_value()) << c.criterion;
        continue;
      }
      EXPECT_EQ(c.verdict == Verdict::Pass, *c.margin >= 0.0) << c.criterion;
      if (c.verdict == Verdict::Fail) {
        passed = false;
        EXPECT_FALSE(c.note.empty()) << c.criterion;
      }
    }
    EXPECT_EQ(result.passed, passed);
    return result;
  }
};

const AcceptanceCriterion& Find(const SuiteAcceptance& result, const std::string& clause, const std::string& starts) {
  for (const AcceptanceCriterion& c : result.criteria) {
    if (c.clause == clause && c.criterion.starts_with(starts)) return c;
  }
  throw Error("no criterion " + clause + " " + starts);
}

std::vector<GroundMotion> Steps(std::vector<double> amplitudes, double seconds = 4.0) {
  std::vector<GroundMotion> records;
  for (double a : amplitudes) records.push_back(Step(a, seconds));
  return records;
}

// GB 50011 intensity 8 (frequent), site II, group 1: αmax 0.16, Tg 0.35 s;
// the modes at 0.3 s and 0.1 s lie on the plateau, α = αmax; a third mode
// at 0.05 s, where α = 0.725 αmax, is beyond the 90 % of the mass.
Case Gb(std::vector<double> means, int for90 = 2) {
  Case c;
  c.code = AcceptanceCode::Gb50011;
  const double a = 0.16 / Flat(0.05);
  std::vector<double> amplitudes;
  for (double m : means) amplitudes.push_back(m * a);
  c.records = Steps(amplitudes);
  c.spectrum = ParseSpectrum("gb50011:intensity=8,site=II,group=1");
  c.modes = Modes({0.3, 0.1, 0.05}, for90);
  return c;
}

TEST(SuiteAcceptance, Gb50011MeanSpectrumWithinTwentyPercentAtTheMainPeriods) {
  // The suite's mean S_pa / α at the main periods, as made: each record's
  // own may stray further, the mean is what counts.
  const struct {
    std::vector<double> ratios;
    double deviation;
  } cases[] = {{{1.15, 1.15, 1.15}, 0.15},
               {{1.0, 1.3, 1.15}, 0.15},
               {{1.25, 1.25, 1.25}, 0.25},
               {{0.75, 0.75, 0.75}, 0.25},
               {{0.8, 0.9, 0.85}, 0.15}};
  for (const auto& [ratios, deviation] : cases) {
    Case c = Gb(ratios);
    const AcceptanceCriterion fit = Find(c.Run(), "5.1.2-3", "mean spectrum");
    EXPECT_NEAR(*fit.value, deviation, kSampled) << ratios[0];
    EXPECT_EQ(*fit.limit, 0.20);
    EXPECT_NEAR(*fit.margin, 0.20 - deviation, kSampled);
    EXPECT_EQ(fit.verdict, deviation <= 0.20 ? Verdict::Pass : Verdict::Fail);
  }
  // The third mode counts once it is needed for 90 % of the mass.
  Case c = Gb({1.0, 1.0, 1.0}, 3);
  const AcceptanceCriterion fit = Find(c.Run(), "5.1.2-3", "mean spectrum");
  EXPECT_NEAR(*fit.value, 1.0 / 0.725 - 1.0, kSampled);
  EXPECT_EQ(fit.verdict, Verdict::Fail);
  EXPECT_NE(fit.note.find("mode 3"), std::string::npos) << fit.note;
}

TEST(SuiteAcceptance, Gb50011RecordCountAndShareOfRecordedMotions) {
  const struct {
    int natural, artificial;
    bool passes;
    std::string needed;  // in the note of a failing share
  } cases[] = {{2, 1, true, ""}, {1, 2, false, "3 more natural"}, {5, 2, true, ""}, {4, 3, false, "2 more natural"},
               {6, 3, true, ""}, {0, 3, false, "6 more natural"}};
  for (const auto& [natural, artificial, passes, needed] : cases) {
    Case c = Gb(std::vector<double>(static_cast<std::size_t>(natural + artificial), 1.0));
    c.kinds.assign(static_cast<std::size_t>(natural), RecordKind::Natural);
    c.kinds.resize(static_cast<std::size_t>(natural + artificial), RecordKind::Artificial);
    const AcceptanceCriterion share = Find(c.Run(), "5.1.2-3", "share");
    const double n = natural + artificial;
    EXPECT_EQ(*share.value, natural / n);
    EXPECT_EQ(share.verdict, passes ? Verdict::Pass : Verdict::Fail) << natural << "+" << artificial;
    EXPECT_NEAR(*share.margin, natural / n - 2.0 / 3.0, 1e-15);
    if (!passes) {
      EXPECT_NE(share.note.find(needed), std::string::npos) << share.note;
    }
  }
  Case two = Gb({1.0, 1.0});
  const AcceptanceCriterion count = Find(two.Run(), "5.1.2-3", "number");
  EXPECT_EQ(count.verdict, Verdict::Fail);
  EXPECT_EQ(*count.margin, -1.0);
  EXPECT_EQ(count.note, "1 more record(s) needed");
}

TEST(SuiteAcceptance, Gb50011BaseShearsOfEachRecordAndTheirMean) {
  Case c = Gb({1.0, 1.0, 1.0});
  // No time history: the two criteria are not assessed and do not fail the
  // suite.
  SuiteAcceptance none = c.Run();
  EXPECT_EQ(Find(none, "5.1.2-3", "base shear").verdict, Verdict::NotAssessed);
  EXPECT_EQ(Find(none, "5.1.2-3", "mean base").verdict, Verdict::NotAssessed);

  c.shears = CheckBaseShears(std::vector<double>{70.0, 60.0, 100.0}, 100.0);
  SuiteAcceptance low = c.Run();
  const AcceptanceCriterion each = Find(low, "5.1.2-3", "base shear");
  EXPECT_DOUBLE_EQ(*each.value, 0.60);
  EXPECT_NEAR(*each.margin, -0.05, 1e-12);
  EXPECT_NE(each.note.find("record 2"), std::string::npos) << each.note;
  const AcceptanceCriterion mean = Find(low, "5.1.2-3", "mean base");
  EXPECT_DOUBLE_EQ(*mean.value, 230.0 / 300.0);
  EXPECT_DOUBLE_EQ(*mean.margin, 230.0 / 300.0 - 0.80);
  EXPECT_FALSE(low.passed);

  c.shears = CheckBaseShears(std::vector<double>{70.0, 90.0, 100.0}, 100.0);
  SuiteAcceptance good = c.Run();
  EXPECT_NEAR(*Find(good, "5.1.2-3", "base shear").margin, 0.05, 1e-12);
  EXPECT_TRUE(good.passed);
}

// EN 1998-1 type 1, ground B, a_g 0.25: S = 1.2, a_g S = 0.30 g, the plateau
// 2.5 a_g S = 0.75 g from 0.15 to 0.5 s, inside 0.2 T1 to 2 T1 for T1 = 1 s.
Case Ec8(std::vector<double> amplitudes, double seconds = 4.0) {
  Case c;
  c.code = AcceptanceCode::Ec8;
  c.records = Steps(amplitudes, seconds);
  c.spectrum = ParseSpectrum("ec8:ag=0.25,ground=B");
  c.modes = Modes({1.0, 0.35, 0.2}, 2);
  return c;
}

TEST(SuiteAcceptance, Ec8MeanSpectrumAndZeroPeriodValue) {
  for (double ratio : {0.85, 0.95}) {
    const double a = ratio * 0.75 / Flat(0.05);
    Case c = Ec8({a, a, a});
    const SuiteAcceptance result = c.Run();
    const AcceptanceCriterion fit = Find(result, "3.2.3.1.2(4)c", "mean 5 %");
    EXPECT_NEAR(*fit.value, ratio, kSampled);
    EXPECT_NEAR(*fit.margin, ratio - 0.90, kSampled);
    EXPECT_EQ(fit.verdict, ratio >= 0.9 ? Verdict::Pass : Verdict::Fail);
    // The step's PGA is a, below a_g S = 0.30 g for both.
    const AcceptanceCriterion zero = Find(result, "3.2.3.1.2(4)b", "mean zero");
    EXPECT_DOUBLE_EQ(*zero.value, a);
    EXPECT_DOUBLE_EQ(*zero.limit, 0.30);
  }
  // The mean PGA, not each record's, against a_g S.
  Case c = Ec8({0.27, 0.30, 0.33});
  const AcceptanceCriterion zero = Find(c.Run(), "3.2.3.1.2(4)b", "mean zero");
  EXPECT_NEAR(*zero.margin, 0.0, 1e-15);
  EXPECT_EQ(zero.verdict, Verdict::Pass);
  Case lower = Ec8({0.27, 0.30, 0.30});
  const AcceptanceCriterion below = Find(lower.Run(), "3.2.3.1.2(4)b", "mean zero");
  EXPECT_NEAR(*below.margin, -0.01, 1e-15);
  EXPECT_NE(below.note.find("short by 0.01000 g"), std::string::npos) << below.note;
}

TEST(SuiteAcceptance, Ec8StationaryPartOfArtificialRecords) {
  // The steps' significant duration is 0.9 of their length.
  for (double seconds : {10.0, 12.0}) {
    Case c = Ec8({0.3, 0.3, 0.3}, seconds);
    c.kinds = {RecordKind::Natural, RecordKind::Artificial, RecordKind::Matched};
    const AcceptanceCriterion part = Find(c.Run(), "3.2.3.1.2(3)", "stationary");
    EXPECT_NEAR(*part.value, 0.9 * seconds, 0.01);
    EXPECT_EQ(part.verdict, 0.9 * seconds >= 10.0 ? Verdict::Pass : Verdict::Fail);
  }
  Case recorded = Ec8({0.3, 0.3, 0.3});
  EXPECT_EQ(Find(recorded.Run(), "3.2.3.1.2(3)", "stationary").verdict, Verdict::NotAssessed);
  Case two = Ec8({0.3, 0.3});
  EXPECT_EQ(*Find(two.Run(), "3.2.3.1.2(4)a", "number").margin, -1.0);
}

// ASCE 7 with SDS 1, SD1 0.6: the plateau Sa = 1 g from 0.12 to 0.6 s.
Case Asce7(double ratio, std::size_t count, std::vector<double> periods, int for90) {
  Case c;
  c.code = AcceptanceCode::Asce7;
  c.records = Steps(std::vector<double>(count, ratio / Flat(0.05)));
  c.spectrum = ParseSpectrum("asce7:sds=1,sd1=0.6,tl=8");
  c.modes = Modes(std::move(periods), for90);
  return c;
}

TEST(SuiteAcceptance, Asce7CountPeriodRangeAndMeanSpectrum) {
  Case eleven = Asce7(0.95, 11, {1.0, 0.4, 0.15}, 2);
  const SuiteAcceptance scaled = eleven.Run();
  EXPECT_EQ(Find(scaled, "16.2.2", "number").verdict, Verdict::Pass);
  // The widest range allowed by default: 0.2 T1 (below mode 2's 0.4 s) to 2 T1.
  EXPECT_DOUBLE_EQ(*Find(scaled, "16.2.3.1", "lower").value, 0.2);
  EXPECT_DOUBLE_EQ(*Find(scaled, "16.2.3.1", "upper").value, 2.0);
  const AcceptanceCriterion fit = Find(scaled, "16.2.3.2", "mean");
  EXPECT_NEAR(*fit.value, 0.95, kSampled);
  EXPECT_NEAR(*fit.margin, 0.05, kSampled);
  EXPECT_TRUE(scaled.passed);

  // Matched records are held to 110 %.
  eleven.kinds.assign(11, RecordKind::Matched);
  const AcceptanceCriterion matched = Find(eleven.Run(), "16.2.3.3", "mean");
  EXPECT_NEAR(*matched.margin, -0.15, kSampled);
  // So is a suite that mixes matched and scaled records, the stricter limit.
  eleven.kinds.assign(11, RecordKind::Natural);
  std::fill_n(eleven.kinds.begin(), 5, RecordKind::Matched);
  const AcceptanceCriterion mixed = Find(eleven.Run(), "16.2.3.3", "mean");
  EXPECT_EQ(*mixed.limit, 1.10);
  EXPECT_NE(mixed.note.find("5 of 11 matched"), std::string::npos) << mixed.note;

  Case ten = Asce7(1.0, 10, {1.0, 0.4, 0.15}, 3);
  const SuiteAcceptance few = ten.Run();
  EXPECT_EQ(*Find(few, "16.2.2", "number").margin, -1.0);
  // Mode 3 at 0.15 s is needed for 90 %: the lower bound is its period.
  EXPECT_DOUBLE_EQ(*Find(few, "16.2.3.1", "lower").limit, 0.15);

  // A range given too narrow: short of 2 T1 above, over 0.2 T1 below.
  ten.range = std::pair{0.3, 1.5};
  ten.modes = Modes({1.0, 0.4, 0.15}, 2);
  const SuiteAcceptance narrow = ten.Run();
  EXPECT_DOUBLE_EQ(*Find(narrow, "16.2.3.1", "upper").margin, -0.5);
  EXPECT_DOUBLE_EQ(*Find(narrow, "16.2.3.1", "lower").margin, 0.2 - 0.3);
  EXPECT_NE(Find(narrow, "16.2.3.1", "lower").note.find("over by 0.1000 s"), std::string::npos);
}

TEST(SuiteAcceptance, PeriodsOfARange) {
  const std::vector<double> extra = {0.1, 0.5, 0.5, 3.0, 1.0};
  const std::vector<double> periods = AcceptancePeriods(0.2, 2.0, extra);
  EXPECT_EQ(periods.front(), 0.2);
  EXPECT_EQ(periods.back(), 2.0);
  EXPECT_EQ(periods.size(), 103U);  // 101 in log, 0.5 once and 1.0; 0.1 and 3 lie outside
  EXPECT_TRUE(std::is_sorted(periods.begin(), periods.end()));
  EXPECT_EQ(std::adjacent_find(periods.begin(), periods.end()), periods.end());
  EXPECT_NEAR(periods[1] / periods[0], std::pow(10.0, 0.01), 1e-12);
}

TEST(SuiteAcceptance, Refusals) {
  Case c = Gb({1.0, 1.0, 1.0});
  c.kinds = {RecordKind::Natural};
  AcceptanceInput input;
  input.records = c.records;
  input.kinds = c.kinds;
  input.spectrum = &c.spectrum;
  input.participation = &c.modes;
  EXPECT_EQ(ErrorOf([&] { CheckSuiteAcceptance(input); }), "The suite's kinds do not match its records");
  input.records = {};
  input.kinds = {};
  EXPECT_EQ(ErrorOf([&] { CheckSuiteAcceptance(input); }), "The suite holds no record");
}

}  // namespace
}  // namespace kelvora
