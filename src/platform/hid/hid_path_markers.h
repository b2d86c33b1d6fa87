#pragma once

#include <cstdint>
#include <string>

namespace keyvane {

// Interface paths name a device node followed by '#' and the markers the rest of the program looks
// for, e.g. "/dev/hidraw3#vid_0c45&pid_652f&mi_01&col02".
constexpr char kHidPathSeparator = '#';

struct HidPathMarkers {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  bool hasInterface = false;
  uint32_t interfaceNumber = 0;
  uint32_t collection = 0;  // 1-based; 0 = the node has a single top-level collection
};

// "/dev/hidraw3" + markers -> "/dev/hidraw3#vid_0c45&pid_652f&mi_01&col02" (lower-case hex).
std::string ComposeHidPath(const std::string& node, const HidPathMarkers& markers);

// The device node a path names (everything before the '#').
std::string HidPathNode(const std::string& path);

// The hexadecimal number after `marker` (e.g. "&mi_"), found in any letter case; 0 when the marker
// is absent or not followed by a number.
uint32_t HexNumberAfterMarker(const std::string& path, const std::string& marker);

}  // namespace keyvane
