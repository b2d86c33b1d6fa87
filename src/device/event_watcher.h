#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "device/hid_device.h"

namespace keyvane {

// The keyboard's own events, as the first usage of its consumer-interface reports.
class HardwareEventListener {
 public:
  virtual ~HardwareEventListener() = default;
  virtual void OnHardwareEvent(uint16_t usage) = 0;
};

// The hardware-event watcher: listens on the keyboard's consumer-control interface with its own
// CHidDevice (it never touches the vendor interface or its lock) and hands every event usage to
// the listener. Searches once a second while the interface is absent.
class EventWatcher {
 public:
  EventWatcher(HidBackend& backend, HardwareEventListener& listener);
  ~EventWatcher();
  EventWatcher(const EventWatcher&) = delete;
  EventWatcher& operator=(const EventWatcher&) = delete;

  void Start();
  // Wakes the thread out of its read without time-out and waits for it to end.
  void Stop();

 private:
  void EventWatcherThread();
  void Listen();
  bool StopRequested();
  bool Pause(int ms);

  CHidDevice device_;
  HardwareEventListener& listener_;
  std::thread thread_;
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stopRequested_ = false;
  bool finished_ = true;
};

}  // namespace keyvane
