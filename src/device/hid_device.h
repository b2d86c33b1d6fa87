#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hid/cancel_event.h"
#include "platform/hid/hid_backend.h"
#include "platform/hid/hid_report_descriptor.h"

namespace keyvane {

// One parsed capability of a report: a button range (kind 1, with its usage list) or a single value
// usage (kind 0). Filled by ParseInputReport for reports whose id matches.
struct HidReportItem {
  int kind = 0;  // 1 = button range, 0 = value
  uint16_t usagePage = 0;
  int32_t lastStatus = 0;  // a HidStatus; 0 = success
  uint8_t reportId = 0;
  uint16_t usageMin = 0;
  uint16_t usageMax = 0;
  uint32_t usageCapacity = 0;     // button items only
  std::vector<uint16_t> usages;   // button items only, `usageCapacity` entries
  int32_t lastValue = 0;          // value items
  int32_t lastScaledValue = 0;    // value items
  bool valid = false;             // set when a report filled the item
};

// One HID interface: enumeration, open by path, capabilities, and reads and writes bounded by
// time-outs. Knows nothing of the keyboard's protocol.
class CHidDevice {
 public:
  explicit CHidDevice(HidBackend& backend);
  ~CHidDevice();
  CHidDevice(const CHidDevice&) = delete;
  CHidDevice& operator=(const CHidDevice&) = delete;

  bool Enumerate();
  // The next path of the last enumeration, or null at the end or without a list.
  const std::string* NextPath();
  void FreePathList();
  size_t PathCount() const { return paths_.size(); }
  size_t PathCapacity() const { return pathCapacity_; }

  bool Open(const std::string& path, bool wantRead, bool wantWrite, bool wantOverlapped,
            bool exclusive);
  bool Close();
  bool IsOpen() const { return connection_ != nullptr; }

  // timeoutMs < 0 waits without limit. `transferred` may be null; it is 0 on failure.
  bool Read(uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs);
  bool Write(const uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs);
  // Abandons whichever read or write is waiting (from another thread). Like an auto-reset event, a
  // signal that finds no transfer waiting ends the next one at once.
  void Cancel();
  // Sleeps while the open interface is present (see HidConnection); Gone when none is open. Only
  // the thread that opens and closes this device may call it: the wait runs beside reads and
  // writes but not beside a Close.
  HidIoStatus WaitWhilePresent(int timeoutMs, CancelEvent& stop);
  // How the last read and write ended: tells an unplugged keyboard (Gone) from a time-out.
  HidIoStatus LastReadStatus() const { return lastReadStatus_; }
  HidIoStatus LastWriteStatus() const { return lastWriteStatus_; }

  // Fills the input items whose report id is the report's first byte: button items get the usages
  // that are on (only those of their own range, ended by a 0 when the list has room left), value
  // items their value and scaled value. False when a value cannot be read or the report is empty.
  bool ParseInputReport(const uint8_t* report, size_t length);

  const std::string& DevicePath() const { return devicePath_; }
  const HidAttributes& Attributes() const { return attributes_; }
  const HidCaps& Capabilities() const { return caps_; }
  // The parsed top-level collection of the open interface; null when closed.
  const HidCollection* Collection() const;
  uint32_t InterfaceNumber() const { return interfaceNumber_; }
  uint32_t CollectionNumber() const { return collectionNumber_; }
  std::vector<HidReportItem>& InputItems() { return inputItems_; }
  const std::vector<HidReportItem>& OutputItems() const { return outputItems_; }
  const std::vector<HidReportItem>& FeatureItems() const { return featureItems_; }
  const std::vector<uint8_t>& InputReportBuffer() const { return inputReport_; }
  bool ReadPending() const { return readPending_; }
  bool WritePending() const { return writePending_; }

 private:
  bool ParseCapabilities(HidConnection& connection);
  void FreeCapabilities();
  // Claims the connection for one transfer of a direction; null when closed, closing, or when that
  // direction already has a transfer in progress.
  HidConnection* BeginTransfer(std::atomic<bool>& pending);
  void EndTransfer(std::atomic<bool>& pending);
  using TransferFunction = std::function<HidIoStatus(HidConnection&, size_t*)>;
  // One read or write: claims the direction, moves the report, records how it ended.
  bool Transfer(std::atomic<bool>& pending, std::atomic<HidIoStatus>& lastStatus,
                size_t* transferred, const TransferFunction& move);

  HidBackend& backend_;
  std::vector<std::string> paths_;
  size_t pathCapacity_ = 0;
  size_t pathCursor_ = 0;
  bool wantRead_ = false;
  bool wantWrite_ = false;
  bool wantOverlapped_ = false;
  bool exclusive_ = false;
  std::unique_ptr<HidConnection> connection_;
  std::string devicePath_;
  HidReportDescriptor descriptor_;
  HidCaps caps_;
  HidAttributes attributes_;
  std::vector<uint8_t> inputReport_, outputReport_, featureReport_;
  std::vector<HidReportItem> inputItems_, outputItems_, featureItems_;
  uint32_t interfaceNumber_ = 0;
  uint32_t collectionNumber_ = 0;
  CancelEvent cancel_;
  std::atomic<bool> readPending_{false};
  std::atomic<bool> writePending_{false};
  std::atomic<HidIoStatus> lastReadStatus_{HidIoStatus::Done};
  std::atomic<HidIoStatus> lastWriteStatus_{HidIoStatus::Done};
  // Guards `connection_` against a Close on one thread while a transfer runs on another: Close
  // cancels the transfers in progress and waits for them to leave before the connection goes.
  mutable std::mutex transferMutex_;
  std::condition_variable transfersIdle_;
  bool closing_ = false;
};

}  // namespace keyvane
