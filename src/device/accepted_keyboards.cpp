#include "device/accepted_keyboards.h"

#include <cctype>

namespace keyvane {

const KeyboardModel* FindAcceptedKeyboard(uint16_t vendorId, uint16_t productId) {
  for (const KeyboardModel& model : kAcceptedKeyboards) {
    if (model.vendorId == vendorId && model.productId == productId) return &model;
  }
  return nullptr;
}

uint32_t HexAfterMarker(std::string_view path, std::string_view marker) {
  if (marker.empty() || path.size() < marker.size()) return 0;
  for (size_t start = 0; start + marker.size() <= path.size(); ++start) {
    bool same = true;
    for (size_t i = 0; i < marker.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(path[start + i])) ==
             std::tolower(static_cast<unsigned char>(marker[i]));
    }
    if (!same) continue;
    // Read like "%x": hex digits until the first other character, saturating rather than wrapping
    // so an absurdly long number cannot alias an accepted id.
    uint64_t value = 0;
    for (size_t i = start + marker.size(); i < path.size(); ++i) {
      const int c = std::tolower(static_cast<unsigned char>(path[i]));
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else {
        break;
      }
      value = value * 16 + static_cast<uint64_t>(digit);
      if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(value);
  }
  return 0;
}

bool MatchPath(std::string_view path) {
  const uint32_t vendor = HexAfterMarker(path, "vid_");
  const uint32_t product = HexAfterMarker(path, "pid_");
  if (vendor > 0xFFFF || product > 0xFFFF) return false;
  return FindAcceptedKeyboard(static_cast<uint16_t>(vendor), static_cast<uint16_t>(product)) !=
         nullptr;
}

}  // namespace keyvane
