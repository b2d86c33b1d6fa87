// The cost of one preview step of each effect for the 104 drawn keys; the lighting panel runs one
// step every 50 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "lighting/preview_engine.h"

namespace keyvane {
namespace {

void BM_PreviewStep(benchmark::State& run) {
  const int effect = static_cast<int>(run.range(0));
  PreviewEngine engine(std::make_unique<SeededPreviewRandom>(1234));
  LightingState state;
  state.panelEnabled = true;
  state.effect = effect;
  state.direction = 255;
  state.multicolour = run.range(1) != 0;
  state.effectColour = MakeColour(200, 120, 40);
  KeyColourTable colours;
  for (size_t i = 0; i < colours.bytes.size(); ++i) colours.bytes[i] = static_cast<uint8_t>(i);
  PreviewFrame frame;
  engine.TimerTick(state, colours, frame);
  for (auto _ : run) {
    engine.Step(state, colours, frame);
    benchmark::DoNotOptimize(frame);
  }
}

BENCHMARK(BM_PreviewStep)
    ->ArgNames({"effect", "multicolour"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 18, 20}, {0, 1}});

}  // namespace
}  // namespace keyvane
