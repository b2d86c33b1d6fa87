/*
 * Looks up accepted keyboard models by vendor and product id, either given directly or read from a
 * device path's "vid_" and "pid_" markers.
 */
#include "device/accepted_keyboards.h"

#include "platform/hid/hid_path_markers.h"

namespace keyvane {

const KeyboardModel* FindAcceptedKeyboard(uint16_t vendorId, uint16_t productId) {
  for (const KeyboardModel& model : kAcceptedKeyboards) {
    if (model.vendorId == vendorId && model.productId == productId) return &model;
  }
  return nullptr;
}

bool MatchPath(const std::string& path) {
  const uint32_t vendor = HexNumberAfterMarker(path, "vid_");
  const uint32_t product = HexNumberAfterMarker(path, "pid_");
  // Values wider than 16 bits are rejected before narrowing, so truncation cannot make a match.
  if (vendor > 0xFFFF || product > 0xFFFF) return false;
  return FindAcceptedKeyboard(static_cast<uint16_t>(vendor), static_cast<uint16_t>(product)) !=
         nullptr;
}

}  // namespace keyvane
