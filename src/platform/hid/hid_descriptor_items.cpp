#include "platform/hid/hid_descriptor_items.h"

namespace keyvane {

namespace {

// A prefix of 0xFE starts a long item: a data size byte and a tag byte follow, then the data.
constexpr uint8_t kLongItemPrefix = 0xFE;
// The two low bits of a short item's prefix give its data size; 3 stands for four bytes.
constexpr uint8_t kShortDataSizes[4] = {0, 1, 2, 4};

}  // namespace

int32_t HidItem::SignedData() const {
  switch (dataSize) {
    case 1: return static_cast<int8_t>(data & 0xFFu);
    case 2: return static_cast<int16_t>(data & 0xFFFFu);
    case 4: return static_cast<int32_t>(data);
    default: return 0;
  }
}

bool ReadHidItem(const uint8_t* bytes, size_t size, size_t offset, HidItem& item) {
  if (bytes == nullptr || offset >= size) return false;
  const uint8_t prefix = bytes[offset];
  const size_t remaining = size - offset;
  item = HidItem{};
  if (prefix == kLongItemPrefix) {
    if (remaining < 3) return false;
    const size_t longDataSize = bytes[offset + 1];
    if (remaining - 3 < longDataSize) return false;
    item.isLong = true;
    item.type = HidItemType::Reserved;
    item.tag = bytes[offset + 2];
    item.length = 3 + longDataSize;
    return true;
  }
  item.type = static_cast<HidItemType>((prefix >> 2) & 0x3u);
  item.tag = static_cast<uint8_t>(prefix >> 4);
  item.dataSize = kShortDataSizes[prefix & 0x3u];
  if (remaining - 1 < item.dataSize) return false;
  for (size_t i = 0; i < item.dataSize; ++i) {
    item.data |= static_cast<uint32_t>(bytes[offset + 1 + i]) << (8 * i);
  }
  item.length = 1 + item.dataSize;
  return true;
}

}  // namespace keyvane
