#include "device/device_watcher.h"

#include <poll.h>

#include <cerrno>
#include <chrono>

#include "device/accepted_keyboards.h"
#include "device/device_commands.h"

namespace keyvane {

namespace {

constexpr int kSearchIntervalMs = 1000;

}  // namespace

DeviceWatcher::DeviceWatcher(DeviceLink& link, PresenceListener& listener,
                             std::atomic<bool>& startupDone, int presenceCheckMs)
    : link_(link), listener_(listener), startupDone_(startupDone), presenceCheckMs_(presenceCheckMs) {}

DeviceWatcher::~DeviceWatcher() { Stop(); }

void DeviceWatcher::Start() {
  if (thread_.joinable()) return;
  (void)stopSignal_.Consume();  // a Stop without a running thread leaves nothing behind
  thread_ = std::thread([this] { DeviceWatcherThread(); });
}

void DeviceWatcher::Stop() {
  stopSignal_.Signal();
  if (thread_.joinable()) thread_.join();
  (void)stopSignal_.Consume();
}

bool DeviceWatcher::Pause(int ms) {
  pollfd stop{stopSignal_.Fd(), POLLIN, 0};
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  auto left = std::chrono::nanoseconds(std::chrono::milliseconds(ms));
  for (;;) {
    const timespec wait{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
    const int ready = ppoll(&stop, 1, &wait, nullptr);
    if (ready > 0) return false;  // stays signalled until Stop has joined the thread
    if (ready == 0 || errno != EINTR) return true;
    // A signal only interrupts the pause: it goes on to the same end.
    left = until - std::chrono::steady_clock::now();
    if (left.count() <= 0) return true;
  }
}

bool DeviceWatcher::ScanForVendorInterface(const KeyboardModel*& model) {
  model = nullptr;
  CHidDevice& device = link_.device;
  while (const std::string* path = device.NextPath()) {
    if (!MatchPath(*path)) continue;
    // Commands use this same object on other threads; the I/O lock keeps them from reading or
    // writing while the interface is being replaced.
    std::lock_guard<std::recursive_mutex> io(link_.ioLock);
    if (!device.Open(*path, true, true, true, false)) continue;
    const HidAttributes& attributes = device.Attributes();
    const KeyboardModel* found = FindAcceptedKeyboard(attributes.vendorId, attributes.productId);
    if (found && device.Capabilities().usagePage == kVendorUsagePage &&
        device.Capabilities().usage == kVendorUsage) {
      model = found;
      return true;
    }
    device.Close();
  }
  return false;
}

void DeviceWatcher::WakeUpScan() {
  if (!link_.device.Enumerate()) return;
  const KeyboardModel* model = nullptr;
  if (ScanForVendorInterface(model)) {
    // One contact wakes a keyboard that has been idle; the answer itself is not needed.
    link_.present = true;
    uint8_t info[kDeviceInfoSize];
    [[maybe_unused]] const DeviceResult ignored = ReadDeviceInfo(link_, info);
    std::lock_guard<std::recursive_mutex> io(link_.ioLock);
    link_.device.Close();
  }
  link_.device.FreePathList();
  link_.present = false;
}

void DeviceWatcher::MarkPresent(const KeyboardModel& model) {
  link_.SetGeometry({model.keyTableSize, model.profileStride, model.keyCount, model.lightingParamPosition});
  link_.present = true;
}

bool DeviceWatcher::ConnectOnce() {
  WakeUpScan();
  if (!link_.device.Enumerate()) return false;
  const KeyboardModel* model = nullptr;
  const bool found = ScanForVendorInterface(model);
  link_.device.FreePathList();
  if (found) MarkPresent(*model);
  return found;
}

bool DeviceWatcher::WaitForRemoval() {
  for (;;) {
    switch (link_.device.WaitWhilePresent(presenceCheckMs_, stopSignal_)) {
      case HidIoStatus::Cancelled:
        return false;
      case HidIoStatus::Gone:
        // The hang-up comes before the node is removed, so the node is not asked again.
        break;
      case HidIoStatus::Failed:
        // The interface cannot tell: the node check alone notices removal.
        if (!Pause(presenceCheckMs_)) return false;
        [[fallthrough]];
      case HidIoStatus::TimedOut:
      case HidIoStatus::Done:
        if (link_.backend.Exists(link_.device.DevicePath())) continue;
        break;
    }
    link_.present = false;
    listener_.OnPresenceChanged(false);
    return true;
  }
}

void DeviceWatcher::DeviceWatcherThread() {
  if (startupDone_ && !Pause(10)) return;
  WakeUpScan();

  bool firstScan = true;
  for (;;) {
    if (link_.present) {
      if (!WaitForRemoval()) return;
    } else {
      if (!link_.device.Enumerate()) return;  // nothing can be found any more: the watcher ends
      const KeyboardModel* model = nullptr;
      const bool found = ScanForVendorInterface(model);
      link_.device.FreePathList();
      if (found) {
        MarkPresent(*model);
        listener_.OnPresenceChanged(true);
      }
      if (firstScan) {
        firstScan = false;
        listener_.OnPresenceChanged(link_.present);
        if (!found) startupDone_ = true;
      }
    }
    // While present, the next pass is the wait for removal.
    if (!link_.present && !Pause(kSearchIntervalMs)) return;
  }
}

}  // namespace keyvane
