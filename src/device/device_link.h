#pragma once

#include <atomic>
#include <mutex>

#include "device/hid_device.h"

namespace keyvane {

// The link to the keyboard's vendor interface, over which every command travels. `present` and the
// geometry are set by the device watcher at arrival and read by commands on any thread.
struct DeviceLink {
  explicit DeviceLink(HidBackend& hidBackend) : backend(hidBackend), device(hidBackend) {}

  // Where interfaces come from; the device watcher also asks it whether the open interface still
  // exists.
  HidBackend& backend;
  std::atomic<int> present{0};
  CHidDevice device;
  // Held over each whole exchange on the vendor interface (the request's write and its answer's
  // read), so commands of different threads never take each other's answers.
  std::recursive_mutex ioLock;

  // Keyboard geometry: the first accepted model's values until a keyboard has been detected.
  std::atomic<int> keyTableSize{357};
  std::atomic<int> profileStride{512};
  std::atomic<int> keyCount{119};
  std::atomic<int> lightingParamPosition{8};
};

}  // namespace keyvane
