#pragma once

// The keyboard's device information (commands 3 and 4): 44 bytes that say which profile is active,
// how large the macro area is and which lighting effects the keyboard offers.
#include <cstddef>
#include <cstdint>

namespace keyvane {

constexpr size_t kDeviceInfoSize = 44;
// Profiles the keyboard keeps.
constexpr int kProfileCount = 3;

constexpr size_t kInfoFirmware = 8;        // 16-bit firmware version, little-endian
constexpr size_t kInfoActiveProfile = 10;  // 0–2
constexpr size_t kInfoMacroUnits = 11;     // macro capacity in units of kMacroCapacityUnit bytes
constexpr uint32_t kMacroCapacityUnit = 128;
// Bytes 12–43: each non-zero byte an effect the keyboard offers, in the keyboard's order.
constexpr int kInfoEffectList = 12;
constexpr int kEffectListSize = 32;

inline uint32_t MacroCapacityOfInfo(const uint8_t info[kDeviceInfoSize]) {
  return static_cast<uint32_t>(info[kInfoMacroUnits]) * kMacroCapacityUnit;
}

inline unsigned FirmwareOfInfo(const uint8_t info[kDeviceInfoSize]) {
  return static_cast<unsigned>(info[kInfoFirmware] | (info[kInfoFirmware + 1] << 8));
}

}  // namespace keyvane
