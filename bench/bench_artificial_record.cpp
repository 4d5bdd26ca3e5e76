// One artificial record of 40 s at steps of 0.01 s generated to the
// tolerance, beside the spectrum of that record at the same checked periods
// computed once. Goal: the generation takes at most 20 times the spectrum;
// the ratio is printed as the counter "ratio" of BM_ArtificialRecord.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "response/artificial_record.h"
#include "response/record_spectrum.h"
#include "response/spectrum.h"

namespace {

kelvora::ArtificialOptions FortySeconds() {
  kelvora::ArtificialOptions o;
  o.count = 1;
  o.duration = 40.0;
  o.dt = 0.01;
  o.seed = 7;
  return o;
}

const kelvora::Spectrum& Target() {
  static const kelvora::Spectrum target = kelvora::ParseSpectrum("gb50011:intensity=8,site=II,group=1");
  return target;
}

double SecondsOfOneSpectrum(const kelvora::ArtificialRecord& record, const std::vector<double>& periods) {
  const auto start = std::chrono::steady_clock::now();
  constexpr int kRepeats = 20;
  for (int i = 0; i < kRepeats; ++i) {
    const auto spectrum = kelvora::RecordSpectrum(record.motion, periods, 0.05, 9.80665);
    benchmark::DoNotOptimize(spectrum.data());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRepeats;
}

void BM_ArtificialRecord(benchmark::State& state) {
  const kelvora::ArtificialOptions options = FortySeconds();
  kelvora::ArtificialSuite suite;
  double generation = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    suite = kelvora::GenerateArtificialRecords(Target(), options);
    generation += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(suite.records.data());
  }
  generation /= static_cast<double>(state.iterations());
  const double spectrum = SecondsOfOneSpectrum(suite.records[0], suite.periods);
  state.counters["spectrum_ms"] = 1000.0 * spectrum;
  state.counters["ratio"] = generation / spectrum;
  state.counters["iterations"] = suite.records[0].iterations;
}

void BM_RecordSpectrumAtTheCheckedPeriods(benchmark::State& state) {
  const kelvora::ArtificialSuite suite = kelvora::GenerateArtificialRecords(Target(), FortySeconds());
  for (auto _ : state) {
    const auto spectrum = kelvora::RecordSpectrum(suite.records[0].motion, suite.periods, 0.05, 9.80665);
    benchmark::DoNotOptimize(spectrum.data());
  }
}

}  // namespace

BENCHMARK(BM_ArtificialRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordSpectrumAtTheCheckedPeriods)->Unit(benchmark::kMillisecond);
