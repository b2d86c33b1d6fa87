#pragma once

#include <atomic>
#include <mutex>

#include "device/hid_device.h"

namespace keyvane {

// The keyboard model's geometry: the size of one key table, the distance between two profiles' key
// tables, the number of keys, and where its lighting record keeps the preset colour. Defaults are
// the first accepted model's.
struct KeyboardGeometry {
  int keyTableSize = 357;
  int profileStride = 512;
  int keyCount = 119;
  int lightingParamPosition = 8;
};

// The link to the keyboard's vendor interface, over which every command travels. `present` and the
// geometry are set by the device watcher at arrival and read by commands on any thread; the
// geometry is read and replaced as one value, so a reader never sees half of two keyboards.
struct DeviceLink {
  explicit DeviceLink(HidBackend& hidBackend) : backend(hidBackend), device(hidBackend) {}

  // Where interfaces come from; the device watcher also asks it whether the open interface still
  // exists.
  HidBackend& backend;
  std::atomic<bool> present{false};
  CHidDevice device;
  // Held over each whole exchange on the vendor interface (the request's write and its answer's
  // read), so commands of different threads never take each other's answers.
  std::recursive_mutex ioLock;

  KeyboardGeometry Geometry() const {
    std::lock_guard<std::mutex> lock(geometryLock_);
    return geometry_;
  }
  void SetGeometry(const KeyboardGeometry& geometry) {
    std::lock_guard<std::mutex> lock(geometryLock_);
    geometry_ = geometry;
  }

 private:
  mutable std::mutex geometryLock_;
  KeyboardGeometry geometry_;
};

}  // namespace keyvane
