// HID report descriptors as a device hands them out, and the reading of usages and values out of
// reports of the lengths the descriptor itself declares.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/hid/hid_report_descriptor.h"
#include "platform/hid/hid_report_reading.h"

using namespace keyvane;
using keyvane::fuzz::Require;

namespace {

constexpr HidReportType kTypes[] = {HidReportType::Input, HidReportType::Output, HidReportType::Feature};

uint16_t LengthOf(const HidCaps& caps, HidReportType type) {
  switch (type) {
    case HidReportType::Input: return caps.inputReportLength;
    case HidReportType::Output: return caps.outputReportLength;
    case HidReportType::Feature: return caps.featureReportLength;
  }
  return 0;
}

// Reads every button and value of one report type out of `report`.
void ReadAll(const HidCollection& collection, HidReportType type, const std::vector<uint8_t>& report) {
  const HidReportTypeCaps& caps = collection.Of(type);
  uint32_t room = MaxUsageListLength(collection, type, 0);
  if (room > 4096) room = 4096;  // the parser bounds the fields; this bounds the fuzzer's memory
  std::vector<uint16_t> usages(room + 1);
  for (const HidButtonCaps& button : caps.buttons) {
    uint32_t count = room;
    const HidStatus status = GetUsages(collection, type, button.usagePage, report.data(), report.size(),
                                       usages.data(), count);
    Require(count <= room || status != HidStatus::Success);
  }
  for (const HidValueCaps& value : caps.values) {
    for (uint32_t usage = value.usageMin; usage <= value.usageMax && usage - value.usageMin < 64; ++usage) {
      int32_t read = 0;
      (void)GetUsageValue(collection, type, value.usagePage, static_cast<uint16_t>(usage), report.data(),
                          report.size(), read);
      (void)GetScaledUsageValue(collection, type, value.usagePage, static_cast<uint16_t>(usage),
                                report.data(), report.size(), read);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HidReportDescriptor descriptor;
  if (!ParseReportDescriptor(data, size, descriptor)) return 0;
  for (const HidCollection& collection : descriptor.collections) {
    for (HidReportType type : kTypes) {
      const uint16_t length = LengthOf(collection.caps, type);
      Require(length <= kMaxReportLength);
      // Reports of the declared length with every bit off and every bit on, for each report id the
      // collection uses; then one byte short, which every read must refuse rather than overrun.
      std::vector<uint8_t> ids = collection.Of(type).reportIds;
      if (ids.empty()) ids.push_back(0);
      for (uint8_t id : ids) {
        for (uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
          std::vector<uint8_t> report(length, fill);
          if (!report.empty()) report[0] = id;
          ReadAll(collection, type, report);
          if (!report.empty()) report.pop_back();
          ReadAll(collection, type, report);
        }
      }
    }
  }
  return 0;
}
