#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "device/device_commands.h"
#include "device/device_link.h"
#include "device/device_watcher.h"
#include "device/event_watcher.h"

namespace keyvane {

// The link to the keyboard and the two watcher threads that keep it: what is known of the
// keyboard that is plugged in (its active profile, its macro capacity, its geometry) and the
// device information commands behind them.
class KeyboardConnection {
 public:
  // The watchers report to `presence` and `events` on their own threads. `startInTray`: no window
  // is opened at the first arrival.
  KeyboardConnection(HidBackend& backend, PresenceListener& presence, HardwareEventListener& events,
                     bool startInTray);
  ~KeyboardConnection();
  KeyboardConnection(const KeyboardConnection&) = delete;
  KeyboardConnection& operator=(const KeyboardConnection&) = delete;

  void StartWatchers();
  void StopWatchers();
  // One search on the caller's thread (the watchers must not be running); true when the keyboard
  // was found and opened.
  bool SearchOnce();

  // The link every command travels over.
  DeviceLink& Link() { return link_; }
  bool Present() const { return link_.present.load(); }
  KeyboardGeometry Geometry() const { return link_.Geometry(); }
  // The vendor and product id of the open keyboard.
  HidAttributes Attributes() const { return link_.device.Attributes(); }

  // The keyboard's active profile: the cached one, else asked of the keyboard; -1 when unknown.
  int ActiveProfile();
  // The cached active profile only (-1 unknown): never asks the keyboard.
  int CachedActiveProfile() const { return activeProfile_.load(); }
  // Makes `profile` the keyboard's active profile; the cache becomes unknown when it was refused.
  void SetActiveProfile(int profile);
  void ForgetActiveProfile() { activeProfile_ = -1; }
  // Bytes of the keyboard's macro area, as read at the last arrival (0 before).
  uint32_t MacroCapacity() const { return macroCapacity_.load(); }
  // Reads the macro capacity from the keyboard's device information; false when it did not answer.
  bool ReadMacroCapacity();
  [[nodiscard]] DeviceResult ReadInfo(uint8_t info[kDeviceInfoSize]) { return ReadDeviceInfo(link_, info); }

  // Set once the first search has been reported, or from the start in the notification area; it
  // guards the one-time 'OPEN'.
  bool StartupDone() const { return startupDone_.load(); }
  void MarkStartupDone() { startupDone_ = true; }

 private:
  DeviceLink link_;
  std::atomic<bool> startupDone_{false};
  std::atomic<int> activeProfile_{-1};  // 0–2, -1 unknown
  std::atomic<uint32_t> macroCapacity_{0};
  // Last, so they stop before anything they use is destroyed.
  std::unique_ptr<EventWatcher> eventWatcher_;
  std::unique_ptr<DeviceWatcher> deviceWatcher_;
};

}  // namespace keyvane
