// The software's own cost of the command protocol: a simulated keyboard with no latency answers at
// once, so what is measured is the request building, the checksum, the HID layer and the exchange.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "device/accepted_keyboards.h"
#include "device/device_commands.h"
#include "device/exchange.h"
#include "simulator/simulated_keyboard.h"

namespace keyvane {
namespace {

struct BenchLink {
  explicit BenchLink(const KeyboardModel& model) : keyboard(model), link(keyboard) {
    // The trace would grow with every report; the benchmark measures the exchange, not the trace.
    keyboard.SetTraceLimit(0);
    link.device.Open(keyboard.PathOf(SimInterface::Vendor), true, true, true, false);
    link.SetGeometry({model.keyTableSize, model.profileStride, model.keyCount, model.lightingParamPosition});
    link.present = true;
  }
  SimulatedKeyboard keyboard;
  DeviceLink link;
};

void BM_Exchange(benchmark::State& state) {
  BenchLink bench(kAcceptedKeyboards[0]);
  DeviceCommand request = DeviceCommand::Request(kCmdReadDeviceInfo, 44, 0);
  request.Seal();
  std::array<uint8_t, kCommandReportSize> answer{};
  for (auto _ : state) {
    const DeviceResult result = Exchange(bench.link, request.bytes.data(), request.bytes.size(),
                                answer.data(), answer.size(), nullptr);
    if (result != DeviceResult::kOk) state.SkipWithError("exchange failed");
    benchmark::DoNotOptimize(answer);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Exchange);

void BM_ReadDeviceInfo(benchmark::State& state) {
  BenchLink bench(kAcceptedKeyboards[0]);
  uint8_t info[kDeviceInfoSize];
  for (auto _ : state) {
    if (ReadDeviceInfo(bench.link, info) != DeviceResult::kOk) state.SkipWithError("command failed");
    benchmark::DoNotOptimize(info);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadDeviceInfo);

// One whole key table of the 119-key keyboard: 357 bytes in seven exchanges.
void BM_WriteKeyTable357(benchmark::State& state) {
  BenchLink bench(kAcceptedKeyboards[0]);
  std::vector<uint8_t> table(357, 0x02);
  for (auto _ : state) {
    if (WriteKeyTable(bench.link, 1, table.data()) != DeviceResult::kOk) {
      state.SkipWithError("transfer failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_WriteKeyTable357);

void BM_ReadKeyTable357(benchmark::State& state) {
  BenchLink bench(kAcceptedKeyboards[0]);
  std::vector<uint8_t> table(357);
  for (auto _ : state) {
    if (ReadKeyTable(bench.link, 1, table.data()) != DeviceResult::kOk) {
      state.SkipWithError("transfer failed");
    }
    benchmark::DoNotOptimize(table.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_ReadKeyTable357);

}  // namespace
}  // namespace keyvane
