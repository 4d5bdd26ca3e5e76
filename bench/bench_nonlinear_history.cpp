// The nonlinear time history at its largest: 100 stories with bilinear
// springs that yield under the record, 20,000 steps, no sink. The building
// is a uniform one calculated outside the timing; its yield shears are 5 % of
// the weight each story carries, so that most stories yield.
#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "response/nonlinear/nonlinear_history.h"

namespace kelvora::bench {
namespace {

void BM_NonlinearHistory(benchmark::State& state) {
  const ModalModel model = HundredStories();
  StoryProperties properties = StoryProperties::None(kStories);
  for (int i = 0; i < kStories; ++i) {
    properties.yieldShear[static_cast<std::size_t>(i)] = 0.05 * 9.80665 * kMass * (kStories - i);
    properties.postYieldRatio[static_cast<std::size_t>(i)] = 0.05;
  }
  const NonlinearBuilding building = MakeNonlinearBuilding(model, properties, Hysteresis::Bilinear, false, 9.80665);
  const GroundMotion record = Sweep(static_cast<std::size_t>(state.range(0)));
  const NonlinearHistoryOptions options;
  int yielded = 0;
  for (auto _ : state) {
    auto result = RunNonlinearHistory(model, building, record, options);
    benchmark::DoNotOptimize(result->peakBaseShear);
    yielded = 0;
    for (const auto& story : result->stories) yielded += story.yielded ? 1 : 0;
  }
  state.counters["steps"] = static_cast<double>(record.steps());
  state.counters["yielded"] = yielded;
}

}  // namespace

BENCHMARK(BM_NonlinearHistory)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace kelvora::bench
