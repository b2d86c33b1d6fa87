// What the HID report-descriptor parser and the report reading cost at the bounds a collection may
// reach before it is refused: the most a hostile or absurd device can make the program spend.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/hid/hid_report_descriptor.h"
#include "platform/hid/hid_report_reading.h"

namespace keyvane {
namespace {

using Bytes = std::vector<uint8_t>;

// One keyboard collection of `buttons` one-bit fields, each with a usage item of its own: every
// field is a capability, and each capability's usage list has room for all of them.
Bytes ButtonPerUsageCollection(uint16_t buttons, uint8_t reportId) {
  Bytes bytes = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, reportId, 0x05, 0x07, 0x15, 0x00,
                 0x25, 0x01, 0x75, 0x01, 0x96, static_cast<uint8_t>(buttons),
                 static_cast<uint8_t>(buttons >> 8)};
  for (uint16_t usage = 0; usage < buttons; ++usage) {
    bytes.insert(bytes.end(), {0x0A, static_cast<uint8_t>(usage), static_cast<uint8_t>(usage >> 8)});
  }
  bytes.insert(bytes.end(), {0x81, 0x02, 0xC0});
  return bytes;
}

// 512 buttons make usage lists of 512 × 512 entries: the most a collection may have.
void BM_ParseCollectionAtTheUsageListBound(benchmark::State& state) {
  const Bytes descriptor = ButtonPerUsageCollection(512, 1);
  for (auto _ : state) {
    HidReportDescriptor parsed;
    if (!ParseReportDescriptor(descriptor.data(), descriptor.size(), parsed) ||
        parsed.collections.front().Refused()) {
      state.SkipWithError("not accepted");
    }
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * descriptor.size()));
}
BENCHMARK(BM_ParseCollectionAtTheUsageListBound);

// A descriptor as large as accepted, made of collections that each cost too much and are refused.
void BM_ParseLargestDescriptorOfRefusedCollections(benchmark::State& state) {
  Bytes descriptor;
  for (uint8_t id = 1; descriptor.size() + 2000 < kMaxReportDescriptorSize; ++id) {
    const Bytes collection = ButtonPerUsageCollection(600, id);
    descriptor.insert(descriptor.end(), collection.begin(), collection.end());
  }
  for (auto _ : state) {
    HidReportDescriptor parsed;
    if (!ParseReportDescriptor(descriptor.data(), descriptor.size(), parsed) ||
        !parsed.collections.front().Refused()) {
      state.SkipWithError("not refused");
    }
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * descriptor.size()));
}
BENCHMARK(BM_ParseLargestDescriptorOfRefusedCollections);

// Reading one report as an interface's button items do: the usage list of every capability.
void BM_ReadReportAtTheUsageListBound(benchmark::State& state) {
  const Bytes descriptor = ButtonPerUsageCollection(512, 1);
  HidReportDescriptor parsed;
  ParseReportDescriptor(descriptor.data(), descriptor.size(), parsed);
  const HidCollection& collection = parsed.collections.front();
  Bytes report(collection.caps.inputReportLength, 0x55);
  report[0] = 1;
  std::vector<uint16_t> usages(MaxUsageListLength(collection, HidReportType::Input, 0x07));
  for (auto _ : state) {
    for (size_t i = 0; i < collection.Of(HidReportType::Input).buttons.size(); ++i) {
      uint32_t count = static_cast<uint32_t>(usages.size());
      GetUsages(collection, HidReportType::Input, 0x07, report.data(), report.size(),
                usages.data(), count);
      benchmark::DoNotOptimize(usages.data());
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadReportAtTheUsageListBound);

}  // namespace
}  // namespace keyvane
