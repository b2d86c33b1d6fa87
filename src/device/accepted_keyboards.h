#pragma once

#include <cstdint>
#include <string>

namespace keyvane {

// The keyboards the utility accepts, with the geometry each one brings: the size of one profile's
// key table, the distance between profiles in the key-table space, the number of 3-byte key
// entries, and where the lighting record keeps its extra parameter.
struct KeyboardModel {
  uint16_t vendorId;
  uint16_t productId;
  int keyTableSize;
  int profileStride;
  int keyCount;
  int lightingParamPosition;
};

inline constexpr KeyboardModel kAcceptedKeyboards[] = {
    // vendor  product  table  stride  keys  lighting parameter
    {0x0C45, 0x652F, 357, 512, 119, 8},
    {0x320F, 0x5064, 512, 512, 128, 17},
};

// The top-level collections the utility talks to.
inline constexpr uint16_t kVendorUsagePage = 0xFF1C;
inline constexpr uint16_t kVendorUsage = 0x92;
inline constexpr uint16_t kConsumerUsagePage = 0x000C;
inline constexpr uint16_t kConsumerUsage = 0x0001;

// The accepted model with these ids, or null.
const KeyboardModel* FindAcceptedKeyboard(uint16_t vendorId, uint16_t productId);

// True when the "vid_" and "pid_" markers of a device path (any letter case, hexadecimal, 0 when a
// marker is absent) name an accepted keyboard.
bool MatchPath(const std::string& path);

}  // namespace keyvane
