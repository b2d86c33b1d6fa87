#pragma once

#include <cstdint>

namespace keyvane {

// One entry of the keyboard's key table: a type byte and two bytes whose meaning depends on it.
//   02 01 m   modifier key, m = HID modifier bit      03 lo hi  consumer usage (page 12)
//   02 02 u   keyboard usage u (page 7)               04 lo hi  system-control usage (page 1)
//   05 01 s   play the macro at area position s       05 02 00  stop the playing macro
//   05 05 f   keyboard function f                     00 00 00  no function
struct DeviceKeyEntry {
  uint8_t bytes[3] = {0, 0, 0};

  bool operator==(const DeviceKeyEntry& other) const {
    return bytes[0] == other.bytes[0] && bytes[1] == other.bytes[1] && bytes[2] == other.bytes[2];
  }
  bool operator!=(const DeviceKeyEntry& other) const { return !(*this == other); }
};

constexpr uint8_t kEntryKeyboard = 0x02;
constexpr uint8_t kEntryConsumer = 0x03;
constexpr uint8_t kEntrySystem = 0x04;
constexpr uint8_t kEntryFunction = 0x05;
constexpr uint8_t kKeyboardModifier = 0x01;  // second byte of a keyboard entry
constexpr uint8_t kKeyboardUsage = 0x02;
constexpr uint8_t kFunctionMacro = 0x01;     // second byte of a function entry
constexpr uint8_t kFunctionMacroStop = 0x02;
constexpr uint8_t kFunctionKeyboard = 0x05;

}  // namespace keyvane
