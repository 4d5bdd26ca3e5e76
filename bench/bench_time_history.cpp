// The modal time-history analysis at its largest: 100 stories, all 100 modes,
// a record of 20,000 steps, the envelopes of every story (no sink). The modal
// model comes from a real Calculate of a uniform building, outside the timing.
#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "response/time_history.h"

namespace kelvora::bench {
namespace {

void BM_TimeHistory(benchmark::State& state) {
  const ModalModel model = HundredStories();
  const GroundMotion record = Sweep(static_cast<std::size_t>(state.range(0)));
  const HistoryOptions options;
  for (auto _ : state) {
    auto result = RunTimeHistory(model, record, options);
    benchmark::DoNotOptimize(result->peakBaseShear);
  }
  state.counters["steps"] = static_cast<double>(record.steps());
}

}  // namespace

BENCHMARK(BM_TimeHistory)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace kelvora::bench
