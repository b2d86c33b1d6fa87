#pragma once

// The lock lights of the user's keyboards (Caps Lock, Num Lock, Scroll Lock) as the kernel shows
// them. Every keyboard's lights appear in the LED class folder as "<input device>::capslock",
// "::numlock" and "::scrolllock", each with a "brightness" file (0 when off), readable by every
// user. The display server or the console lights them on every keyboard from the one lock state
// of the session, so a lock counts as on when any keyboard shows it lit; this works the same under
// X11, Wayland and on the console.
#include <string>

namespace keyvane {

inline constexpr const char* kLedClassFolder = "/sys/class/leds";

struct LockLights {
  bool caps = false;
  bool num = false;
  bool scroll = false;
  bool operator==(const LockLights& other) const {
    return caps == other.caps && num == other.num && scroll == other.scroll;
  }
  bool operator!=(const LockLights& other) const { return !(*this == other); }
};

// All off when the folder is missing or unreadable (a machine without keyboard lights).
LockLights ReadLockLights(const std::string& ledFolder = kLedClassFolder);

}  // namespace keyvane
