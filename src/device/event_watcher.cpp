#include "device/event_watcher.h"

#include <chrono>
#include <vector>

#include "device/accepted_keyboards.h"

namespace keyvane {

namespace {

constexpr int kSearchIntervalMs = 1000;
constexpr int kCancelRetryMs = 20;

}  // namespace

EventWatcher::EventWatcher(HidBackend& backend, HardwareEventListener& listener)
    : device_(backend), listener_(listener) {}

EventWatcher::~EventWatcher() { Stop(); }

void EventWatcher::Start() {
  if (thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(stopMutex_);
    stopRequested_ = false;
    finished_ = false;
  }
  thread_ = std::thread([this] {
    EventWatcherThread();
    std::lock_guard<std::mutex> lock(stopMutex_);
    finished_ = true;
    stopSignal_.notify_all();
  });
}

void EventWatcher::Stop() {
  if (!thread_.joinable()) return;
  std::unique_lock<std::mutex> lock(stopMutex_);
  stopRequested_ = true;
  stopSignal_.notify_all();
  // The thread may be blocked in a read without time-out, or just about to start one; cancelling
  // until it has finished covers a cancel that lands between two reads.
  while (!finished_) {
    device_.Cancel();
    stopSignal_.wait_for(lock, std::chrono::milliseconds(kCancelRetryMs));
  }
  lock.unlock();
  thread_.join();
}

bool EventWatcher::StopRequested() {
  std::lock_guard<std::mutex> lock(stopMutex_);
  return stopRequested_;
}

bool EventWatcher::Pause(int ms) {
  std::unique_lock<std::mutex> lock(stopMutex_);
  return !stopSignal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopRequested_; });
}

void EventWatcher::Listen() {
  std::vector<uint8_t> report(device_.Capabilities().inputReportLength);
  while (!StopRequested()) {
    size_t got = 0;
    if (report.empty() || !device_.Read(report.data(), report.size(), &got, -1)) return;
    if (StopRequested()) return;
    if (!device_.ParseInputReport(report.data(), got)) continue;
    const std::vector<HidReportItem>& items = device_.InputItems();
    if (items.empty() || items.front().usages.empty()) continue;
    listener_.OnHardwareEvent(items.front().usages.front());
  }
}

void EventWatcher::EventWatcherThread() {
  while (!StopRequested()) {
    if (!device_.Enumerate()) return;  // nothing can be found any more: the watcher ends
    while (const std::string* path = device_.NextPath()) {
      if (StopRequested()) break;
      if (!MatchPath(*path)) continue;
      if (!device_.Open(*path, true, false, true, false)) continue;
      const HidAttributes& attributes = device_.Attributes();
      const bool isConsumerInterface =
          FindAcceptedKeyboard(attributes.vendorId, attributes.productId) != nullptr &&
          device_.Capabilities().usagePage == kConsumerUsagePage &&
          device_.Capabilities().usage == kConsumerUsage;
      if (isConsumerInterface) {
        Listen();
        // A failed read means the keyboard went away (or we are stopping): look again later.
        device_.Close();
        break;
      }
      device_.Close();
    }
    device_.FreePathList();
    if (!Pause(kSearchIntervalMs)) return;
  }
}

}  // namespace keyvane
