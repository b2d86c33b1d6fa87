#pragma once

#include <atomic>
#include <mutex>

#include "device/hid_device.h"

namespace keyvane {

// The link to the keyboard's vendor interface, over which every command travels. `present` and the
// geometry are set by the device watcher at arrival and read by commands on any thread.
struct DeviceLink {
  explicit DeviceLink(HidBackend& backend) : device(backend) {}

  std::atomic<int> present{0};
  CHidDevice device;
  // Held around each single report write and each single report read of the vendor interface.
  std::recursive_mutex ioLock;

  // Keyboard geometry: the first accepted model's values until a keyboard has been detected.
  std::atomic<int> keyTableSize{357};
  std::atomic<int> profileStride{512};
  std::atomic<int> keyCount{119};
  std::atomic<int> lightingParamPosition{8};
};

}  // namespace keyvane
