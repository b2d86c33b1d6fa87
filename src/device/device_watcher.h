#pragma once

#include <atomic>
#include <thread>

#include "device/device_link.h"
#include "platform/hid/cancel_event.h"

namespace keyvane {

// Told by the device watcher, on its own thread, whenever it has looked for the keyboard.
class PresenceListener {
 public:
  virtual ~PresenceListener() = default;
  virtual void OnPresenceChanged(bool present) = 0;
};

// The device watcher: finds the keyboard's vendor interface, opens it for commands, stores the
// keyboard's geometry in the link, notices removal and re-arrival (a scan every second while
// absent). The open vendor interface hangs up when the keyboard is unplugged, so while the keyboard
// is present the watcher sleeps until that hang-up, with a check of the interface's node once a
// second as a safety net for an interface that cannot tell.
class DeviceWatcher {
 public:
  static constexpr int kPresenceCheckMs = 1000;

  // `startupDone` is set once the first pass found no keyboard (so a later arrival does not open
  // the window), or from the start when the utility was started in the notification area.
  // `presenceCheckMs` is the interval of the safety-net check while present.
  DeviceWatcher(DeviceLink& link, PresenceListener& listener, std::atomic<bool>& startupDone,
                int presenceCheckMs = kPresenceCheckMs);
  ~DeviceWatcher();
  DeviceWatcher(const DeviceWatcher&) = delete;
  DeviceWatcher& operator=(const DeviceWatcher&) = delete;

  void Start();
  // Ends the thread at its next pause and waits for it.
  void Stop();

  // One search on the caller's thread, for tools that connect once instead of watching (the
  // watcher thread must not be running): finds and opens the vendor interface of an accepted
  // keyboard, stores its geometry in the link and marks it present. False when none was found.
  bool ConnectOnce();

 private:
  void DeviceWatcherThread();
  void WakeUpScan();
  // Sleeps while the keyboard stays present; true once its removal has been reported, false when
  // asked to stop.
  bool WaitForRemoval();
  // One pass over the interfaces; true when the vendor interface of an accepted keyboard was found
  // and left open (its model in `model`).
  bool ScanForVendorInterface(const struct KeyboardModel*& model);
  // Stores the found keyboard's geometry in the link and marks it present.
  void MarkPresent(const struct KeyboardModel& model);
  // Sleeps up to `ms`; false when asked to stop meanwhile.
  bool Pause(int ms);

  DeviceLink& link_;
  PresenceListener& listener_;
  std::atomic<bool>& startupDone_;
  const int presenceCheckMs_;
  std::thread thread_;
  // Signalled to end the thread; stays signalled until Stop has joined it. Every pause and every
  // wait on the vendor interface includes this descriptor, so the thread wakes for nothing else.
  CancelEvent stopSignal_;
};

}  // namespace keyvane
