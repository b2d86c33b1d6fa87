#pragma once

// Key events of Linux (evdev key codes, as input drivers and X11/Wayland keycodes minus 8 carry
// them) turned into the virtual key and key-message flags the key code operations read.
#include <cstdint>

namespace keyvane {

struct KeyMessage {
  int virtualKey = 0;  // 0 when the key has no code here
  uint32_t flags = 0;  // repeat count 1, scan code in bits 16–23, extended 24, was-down 30, release 31
};

constexpr uint32_t kKeyFlagExtended = 1u << 24;
constexpr uint32_t kKeyFlagWasDown = 1u << 30;
constexpr uint32_t kKeyFlagRelease = 1u << 31;

// The key code (set-1 scan code, 0x100 for E0-prefixed keys) of an evdev key code; 0 for keys the
// keyboard has none for.
int CodeOfEvdevKey(int evdevCode);
// The message a key press, auto-repeat or release of the evdev key would have given.
KeyMessage KeyMessageOfEvdev(int evdevCode, bool release, bool autoRepeat);

}  // namespace keyvane
