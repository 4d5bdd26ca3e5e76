// The nonlinear time history at its largest: 100 stories with bilinear
// springs that yield under the record, 20,000 steps, no sink. The building
// is a uniform one calculated outside the timing; its yield shears are 5 % of
// the weight each story carries, so that most stories yield.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>

#include "analysis/calculation.h"
#include "response/nonlinear/nonlinear_history.h"

namespace {

class SilentBox : public kelvora::IMessageBox {
 public:
  void Message(std::string_view) override {}
};

constexpr int kStories = 100;
constexpr double kMass = 700.0;

kelvora::ModalModel HundredStories() {
  kelvora::ModalData data;
  SilentBox box;
  kelvora::RunCalculation(
      data, kStories, [](int column, int) { return std::string(column == 1 ? "700.0" : "7.418E+05"); }, ".", box);
  return kelvora::MakeModalModel(data, kStories);
}

// A decaying sine sweep, 0.5 to 10 Hz over the record, sampled at 0.005 s.
kelvora::GroundMotion Sweep(std::size_t steps) {
  kelvora::GroundMotion record;
  record.dt = 0.005;
  record.acceleration.resize(steps);
  const double duration = static_cast<double>(steps) * record.dt;
  for (std::size_t i = 0; i < steps; ++i) {
    const double t = static_cast<double>(i) * record.dt;
    const double phase = 2.0 * std::numbers::pi * (0.5 * t + 9.5 * t * t / (2.0 * duration));
    record.acceleration[i] = 0.3 * std::exp(-t / duration) * std::sin(phase);
  }
  return record;
}

void BM_NonlinearHistory(benchmark::State& state) {
  const kelvora::ModalModel model = HundredStories();
  kelvora::StoryProperties properties = kelvora::StoryProperties::None(kStories);
  for (int i = 0; i < kStories; ++i) {
    properties.yieldShear[static_cast<std::size_t>(i)] = 0.05 * 9.80665 * kMass * (kStories - i);
    properties.postYieldRatio[static_cast<std::size_t>(i)] = 0.05;
  }
  const kelvora::NonlinearBuilding building =
      kelvora::MakeNonlinearBuilding(model, properties, kelvora::Hysteresis::Bilinear, false, 9.80665);
  const kelvora::GroundMotion record = Sweep(static_cast<std::size_t>(state.range(0)));
  const kelvora::NonlinearHistoryOptions options;
  int yielded = 0;
  for (auto _ : state) {
    auto result = kelvora::RunNonlinearHistory(model, building, record, options);
    benchmark::DoNotOptimize(result->peakBaseShear);
    yielded = 0;
    for (const auto& story : result->stories) yielded += story.yielded ? 1 : 0;
  }
  state.counters["steps"] = static_cast<double>(record.steps());
  state.counters["yielded"] = yielded;
}

}  // namespace

BENCHMARK(BM_NonlinearHistory)->Arg(20000)->Unit(benchmark::kMillisecond);
