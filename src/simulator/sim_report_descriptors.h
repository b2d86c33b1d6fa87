#pragma once

#include <cstdint>
#include <vector>

namespace keyvane {

// Report ids of the simulated keyboard's interfaces.
constexpr uint8_t kSimVendorReportId = 4;
constexpr uint8_t kSimConsumerReportId = 3;
// Consumer usages the keyboard can report: the standard ones and its private event usages.
constexpr uint16_t kSimConsumerUsageMax = 0x1FFF;

// Report descriptors as the keyboard presents them, one top-level collection each.
// Boot keyboard (usage page 1, usage 6), no report ids: 8-byte input, 1-byte LED output.
std::vector<uint8_t> KeyboardReportDescriptor();
// Consumer control (usage page 0x0C, usage 1): report 3, one 16-bit usage array entry.
std::vector<uint8_t> ConsumerReportDescriptor();
// Vendor command interface (usage page 0xFF1C, usage 0x92): report 4, 63 data bytes each way.
std::vector<uint8_t> VendorReportDescriptor();

}  // namespace keyvane
