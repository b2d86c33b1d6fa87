/*
 * Owns the device link and its two watchers, and caches what device-information reads reveal. The
 * active profile and the macro capacity are each kept in an atomic and filled when asked for or
 * read.
 */
#include "session/keyboard_connection.h"

namespace keyvane {

// The watchers are built last, after link_ and startupDone_, which the device watcher is given.
KeyboardConnection::KeyboardConnection(HidBackend& backend, PresenceListener& presence,
                                       HardwareEventListener& events, bool startInTray)
    : link_(backend),
      startupDone_(startInTray),
      eventWatcher_(std::make_unique<EventWatcher>(backend, events)),
      deviceWatcher_(std::make_unique<DeviceWatcher>(link_, presence, startupDone_)) {}

KeyboardConnection::~KeyboardConnection() { StopWatchers(); }

void KeyboardConnection::StartWatchers() {
  eventWatcher_->Start();
  deviceWatcher_->Start();
}

void KeyboardConnection::StopWatchers() {
  deviceWatcher_->Stop();
  eventWatcher_->Stop();
}

bool KeyboardConnection::SearchOnce() { return deviceWatcher_->ConnectOnce(); }

int KeyboardConnection::ActiveProfile() {
  const int cached = activeProfile_;
  // A failed read or an impossible profile returns -1 without caching, so the next call asks the
  // keyboard again.
  if (cached != -1) return cached;
  uint8_t info[kDeviceInfoSize];
  if (ReadDeviceInfo(link_, info) != DeviceResult::kOk) return -1;
  // A profile number the keyboard cannot have is as good as none: it would address a bank that
  // does not exist.
  const int profile = info[kInfoActiveProfile];
  if (profile >= kProfileCount) return -1;
  activeProfile_ = profile;
  return profile;
}

void KeyboardConnection::SetActiveProfile(int profile) {
  if (profile < 0) return;
  uint8_t info[kDeviceInfoSize];
  if (ReadDeviceInfo(link_, info) != DeviceResult::kOk) return;
  info[kInfoActiveProfile] = static_cast<uint8_t>(profile);
  // The whole info block is read and written back with only the profile byte changed; a refused
  // write leaves the cache unknown rather than stale.
  activeProfile_ = WriteDeviceInfo(link_, info) == DeviceResult::kOk ? profile : -1;
}

bool KeyboardConnection::ReadMacroCapacity() {
  uint8_t info[kDeviceInfoSize];
  if (ReadDeviceInfo(link_, info) != DeviceResult::kOk) return false;
  macroCapacity_ = MacroCapacityOfInfo(info);
  return true;
}

}  // namespace keyvane
