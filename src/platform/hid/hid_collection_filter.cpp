#include "platform/hid/hid_collection_filter.h"

#include "platform/hid/hid_descriptor_items.h"
#include "platform/hid/hid_report_descriptor.h"

namespace keyvane {

namespace {

// Walks the items, telling for each main item which top-level collection it belongs to.
// `visit(item, offset, collection)` gets collection -1 for main items outside every collection.
// False when the bytes are malformed.
template <typename Visit>
bool WalkCollections(const uint8_t* bytes, size_t size, Visit visit) {
  if (size > kMaxReportDescriptorSize) return false;
  size_t offset = 0;
  int depth = 0;
  long current = -1;
  long opened = 0;
  HidItem item;
  while (offset < size) {
    if (!ReadHidItem(bytes, size, offset, item)) return false;
    long owner = depth > 0 ? current : -1;
    if (item.type == HidItemType::Main && item.tag == hid_tag::kCollection) {
      if (depth++ == 0) current = owner = opened++;
    } else if (item.type == HidItemType::Main && item.tag == hid_tag::kEndCollection) {
      if (depth == 0) return false;
      --depth;
    }
    visit(item, offset, owner);
    offset += item.length;
  }
  return depth == 0;
}

}  // namespace

size_t CountTopLevelCollections(const uint8_t* bytes, size_t size) {
  size_t count = 0;
  auto visit = [&count](const HidItem& item, size_t, long owner) {
    if (item.type == HidItemType::Main && item.tag == hid_tag::kCollection &&
        static_cast<size_t>(owner + 1) > count) {
      count = static_cast<size_t>(owner + 1);
    }
  };
  return WalkCollections(bytes, size, visit) ? count : 0;
}

std::vector<uint8_t> LimitToCollection(const uint8_t* bytes, size_t size, size_t index) {
  std::vector<uint8_t> limited;
  std::vector<uint8_t> locals;  // local items wait for the main item they belong to
  bool found = false;
  auto visit = [&](const HidItem& item, size_t offset, long owner) {
    const uint8_t* start = bytes + offset;
    switch (item.type) {
      case HidItemType::Global:
        limited.insert(limited.end(), start, start + item.length);
        break;
      case HidItemType::Local:
        locals.insert(locals.end(), start, start + item.length);
        break;
      case HidItemType::Main:
        if (owner >= 0 && static_cast<size_t>(owner) == index) {
          found = true;
          limited.insert(limited.end(), locals.begin(), locals.end());
          limited.insert(limited.end(), start, start + item.length);
        }
        locals.clear();
        break;
      case HidItemType::Reserved:
        break;  // long items carry nothing the parser uses
    }
  };
  if (!WalkCollections(bytes, size, visit) || !found) return {};
  return limited;
}

}  // namespace keyvane
