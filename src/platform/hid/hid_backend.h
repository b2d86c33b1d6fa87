#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/hid/cancel_event.h"

namespace keyvane {

struct HidAttributes {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t versionNumber = 0;
};

// How one read or write ended. Only Done carries data; Gone means the device went away
// (unplugged: EIO, ENODEV or a hang-up on the node).
enum class HidIoStatus { Done, TimedOut, Cancelled, Failed, Gone };

// One open HID interface (one top-level collection of a hidraw node, or of the simulated keyboard).
class HidConnection {
 public:
  virtual ~HidConnection() = default;

  virtual HidAttributes Attributes() const = 0;
  // The interface's report descriptor, limited to its own top-level collection.
  virtual std::vector<uint8_t> ReportDescriptor() const = 0;

  // Moves one report. timeoutMs < 0 waits without limit. The wait also ends when `cancel` is
  // signalled (the signal is consumed). The transfer is finished or abandoned before the call
  // returns, so the buffer may be released as soon as it does.
  virtual HidIoStatus Read(uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs,
                           CancelEvent& cancel) = 0;
  virtual HidIoStatus Write(const uint8_t* buffer, size_t length, size_t* transferred,
                            int timeoutMs, CancelEvent& cancel) = 0;

  // Sleeps while the interface is present, without taking any report: Gone once it has gone away
  // (unplugged), Cancelled when `stop` is signalled (the signal is left pending, so one stop can
  // end several waits), TimedOut after timeoutMs (< 0 waits without limit), Failed when the
  // interface cannot tell. Safe while other threads read and write the same connection.
  virtual HidIoStatus WaitWhilePresent(int timeoutMs, CancelEvent& stop) = 0;
};

// Where HID interfaces come from: the hidraw nodes of the machine, or the simulated keyboard.
// Paths carry the markers "vid_XXXX", "pid_XXXX", "&mi_XX" and "&colXX" in lower case, e.g.
// "/dev/hidraw3#vid_0c45&pid_652f&mi_01&col02" — one path per top-level collection.
class HidBackend {
 public:
  virtual ~HidBackend() = default;

  // Every present interface path; false when the list could not be taken.
  virtual bool EnumeratePaths(std::vector<std::string>& paths) = 0;
  // Opens the interface at `path`; null when it cannot be opened. Neither read nor write opens it
  // for attributes and capabilities only.
  virtual std::unique_ptr<HidConnection> Open(const std::string& path, bool wantRead,
                                              bool wantWrite, bool exclusive) = 0;
  // The presence check of the device watcher: whether the interface at `path` still exists.
  virtual bool Exists(const std::string& path) = 0;
};

}  // namespace keyvane
