// The device watcher against a simulated keyboard: while the keyboard is present it sleeps on the
// open vendor interface, so an unplug is noticed by the interface's hang-up, and the once-a-second
// node check is only the safety net for an interface that cannot tell.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "device/device_commands.h"
#include "device/device_watcher.h"
#include "sim_link_fixture.h"

namespace keyvane::test {
namespace {

using namespace std::chrono_literals;

constexpr int kHourMs = 3600 * 1000;

// Every presence the watcher reported, in order.
class PresenceRecord : public PresenceListener {
 public:
  void OnPresenceChanged(bool present) override {
    std::lock_guard<std::mutex> lock(mutex_);
    reports_.push_back(present);
    changed_.notify_all();
  }

  // Waits until the reports are `expected`; false when they differ after a generous limit.
  bool WaitFor(const std::vector<bool>& expected) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return reports_ == expected; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> reports_;
};

// The first arrival is reported twice: once as the arrival, once as the first pass's outcome.
const std::vector<bool> kArrived = {true, true};

struct WatchedKeyboard {
  explicit WatchedKeyboard(int presenceCheckMs) : watcher(sim.link, listener, startupDone, presenceCheckMs) {}

  SimulatedLink sim;
  PresenceRecord listener;
  std::atomic<bool> startupDone{false};
  DeviceWatcher watcher;
};

bool CommandWorks(DeviceLink& link) {
  uint8_t info[kDeviceInfoSize];
  return ReadDeviceInfo(link, info) == DeviceResult::kOk;
}

TEST(DeviceWatcher, NoticesUnplugByTheHangUpAloneAndArrivesAgainOnReplug) {
  // A node check an hour away never comes during the test: only the hang-up can report removal.
  WatchedKeyboard watched(kHourMs);
  SimulatedLink& sim = watched.sim;
  watched.watcher.Start();
  ASSERT_TRUE(watched.listener.WaitFor(kArrived));

  sim.keyboard.Unplug();
  ASSERT_TRUE(watched.listener.WaitFor({true, true, false}));
  EXPECT_FALSE(sim.link.present);

  sim.keyboard.Plug();
  ASSERT_TRUE(watched.listener.WaitFor({true, true, false, true}));
  EXPECT_TRUE(sim.link.present);
  // Commands answered beside the wait leave it asleep on the new interface until the next unplug.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(CommandWorks(sim.link));
  sim.keyboard.Unplug();
  EXPECT_TRUE(watched.listener.WaitFor({true, true, false, true, false}));
  watched.watcher.Stop();
}

TEST(DeviceWatcher, StopEndsTheWaitOnAPresentKeyboard) {
  WatchedKeyboard watched(kHourMs);
  watched.watcher.Start();
  ASSERT_TRUE(watched.listener.WaitFor(kArrived));
  watched.watcher.Stop();  // a hang here fails the test by its time-out
  EXPECT_TRUE(watched.sim.link.present) << "stopping is not a removal";
}

// The simulated keyboard's interfaces, except that they cannot tell when they are unplugged.
class SilentInterface : public HidConnection {
 public:
  explicit SilentInterface(std::unique_ptr<HidConnection> inner) : inner_(std::move(inner)) {}
  HidAttributes Attributes() const override { return inner_->Attributes(); }
  std::vector<uint8_t> ReportDescriptor() const override { return inner_->ReportDescriptor(); }
  HidIoStatus Read(uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs, CancelEvent& cancel) override {
    return inner_->Read(buffer, length, transferred, timeoutMs, cancel);
  }
  HidIoStatus Write(const uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs,
                    CancelEvent& cancel) override {
    return inner_->Write(buffer, length, transferred, timeoutMs, cancel);
  }
  HidIoStatus WaitWhilePresent(int, CancelEvent&) override { return HidIoStatus::Failed; }

 private:
  std::unique_ptr<HidConnection> inner_;
};

class SilentBackend : public HidBackend {
 public:
  explicit SilentBackend(HidBackend& inner) : inner_(inner) {}
  bool EnumeratePaths(std::vector<std::string>& paths) override { return inner_.EnumeratePaths(paths); }
  std::unique_ptr<HidConnection> Open(const std::string& path, bool wantRead, bool wantWrite, bool exclusive) override {
    auto connection = inner_.Open(path, wantRead, wantWrite, exclusive);
    if (!connection) return nullptr;
    return std::make_unique<SilentInterface>(std::move(connection));
  }
  bool Exists(const std::string& path) override { return inner_.Exists(path); }

 private:
  HidBackend& inner_;
};

TEST(DeviceWatcher, InterfaceThatCannotTellIsWatchedByTheNodeCheck) {
  SimulatedKeyboard keyboard(ModelA());
  SilentBackend backend(keyboard);
  DeviceLink link(backend);
  PresenceRecord listener;
  std::atomic<bool> startupDone{false};
  DeviceWatcher watcher(link, listener, startupDone, 20);
  watcher.Start();
  ASSERT_TRUE(listener.WaitFor(kArrived));
  keyboard.Unplug();
  ASSERT_TRUE(listener.WaitFor({true, true, false}));
  keyboard.Plug();
  ASSERT_TRUE(listener.WaitFor({true, true, false, true}));
  watcher.Stop();
}

}  // namespace
}  // namespace keyvane::test
