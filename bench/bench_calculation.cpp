// The whole calculation, from cell texts to normalised shapes: the default
// 12-story building, and uniform buildings of 50 and 100 stories (the uniform
// 100-story building is the heaviest case, about 42,000 rotations).
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/calculation.h"

namespace {

class SilentBox : public kelvora::IMessageBox {
 public:
  void Message(std::string_view) override {}
};

std::string UniformCell(int column, int) { return column == 1 ? "700.0" : "7.418E+05"; }

void Calculate(benchmark::State& state, const kelvora::CellText& cell) {
  const int n = static_cast<int>(state.range(0));
  SilentBox box;
  int rotations = 0;
  for (auto _ : state) {
    kelvora::ModalData data;
    data.storyCount = n;
    rotations = kelvora::RunCalculation(data, n, cell, ".", box);
    benchmark::DoNotOptimize(data.modeShape[1][1]);
  }
  state.counters["rotations"] = rotations;
}

void BM_DefaultBuilding(benchmark::State& state) { Calculate(state, kelvora::DefaultStoryCell); }
void BM_UniformBuilding(benchmark::State& state) { Calculate(state, UniformCell); }

}  // namespace

BENCHMARK(BM_DefaultBuilding)->Arg(12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UniformBuilding)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
