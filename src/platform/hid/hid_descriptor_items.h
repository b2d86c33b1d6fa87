#pragma once

#include <cstddef>
#include <cstdint>

namespace keyvane {

// The three kinds of short item in a HID report descriptor (the bType bits of the prefix byte).
enum class HidItemType : uint8_t { Main = 0, Global = 1, Local = 2, Reserved = 3 };

// Tags of the items this program acts on (the bTag bits of the prefix byte).
namespace hid_tag {
// Main items
constexpr uint8_t kInput = 0x8;
constexpr uint8_t kOutput = 0x9;
constexpr uint8_t kCollection = 0xA;
constexpr uint8_t kFeature = 0xB;
constexpr uint8_t kEndCollection = 0xC;
// Global items
constexpr uint8_t kUsagePage = 0x0;
constexpr uint8_t kLogicalMinimum = 0x1;
constexpr uint8_t kLogicalMaximum = 0x2;
constexpr uint8_t kPhysicalMinimum = 0x3;
constexpr uint8_t kPhysicalMaximum = 0x4;
constexpr uint8_t kUnitExponent = 0x5;
constexpr uint8_t kUnit = 0x6;
constexpr uint8_t kReportSize = 0x7;
constexpr uint8_t kReportId = 0x8;
constexpr uint8_t kReportCount = 0x9;
constexpr uint8_t kPush = 0xA;
constexpr uint8_t kPop = 0xB;
// Local items
constexpr uint8_t kUsage = 0x0;
constexpr uint8_t kUsageMinimum = 0x1;
constexpr uint8_t kUsageMaximum = 0x2;
}  // namespace hid_tag

// One item of a report descriptor as it stands in the bytes.
struct HidItem {
  HidItemType type = HidItemType::Main;
  uint8_t tag = 0;
  bool isLong = false;   // long items carry vendor data this program never interprets
  uint8_t dataSize = 0;  // 0, 1, 2 or 4 bytes for short items
  uint32_t data = 0;     // little-endian data of a short item, zero-extended
  size_t length = 0;     // bytes the whole item takes, prefix included

  // The data read as a two's-complement number of its own size.
  int32_t SignedData() const;
};

// Reads the item starting at `offset`. False when no complete item starts there (end of the
// descriptor, or an item whose data would run past it), so a walk over hostile bytes never reads
// outside them and always advances by at least one byte.
bool ReadHidItem(const uint8_t* bytes, size_t size, size_t offset, HidItem& item);

}  // namespace keyvane
