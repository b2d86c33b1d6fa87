#pragma once

// Inner state of a simulated keyboard, shared by the keyboard object and the interfaces opened on
// it (an open interface outlives neither the keyboard's data nor its lock).

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/hid/hid_backend.h"
#include "simulator/simulated_keyboard.h"

namespace keyvane {

using SimClock = std::chrono::steady_clock;

// An input report waiting to be read, readable from `readyAt` on.
struct SimPendingReport {
  std::array<uint8_t, 64> bytes{};
  size_t length = 0;
  SimClock::time_point readyAt{};
};

// One open interface. Each open interface gets its own copy of every input report, as a hidraw
// node gives each open descriptor its own queue.
struct SimEndpoint {
  SimEndpoint(SimInterface which, bool read, bool write);
  ~SimEndpoint();
  SimEndpoint(const SimEndpoint&) = delete;
  SimEndpoint& operator=(const SimEndpoint&) = delete;

  // Wakes a transfer waiting on this interface so it looks at the state again.
  void Notify();
  void ClearNotification();
  // Unplugs the interface for good and wakes whoever waits for that.
  void MarkGone();

  const SimInterface interface;
  const bool canRead;
  const bool canWrite;
  // Set when the keyboard is unplugged or destroyed; the interface never works again.
  bool gone = false;
  std::deque<SimPendingReport> queue;
  // eventfd, readable while a change is pending.
  int notifyFd;
  // eventfd, readable from the unplug on and never cleared: the device watcher sleeps on it while
  // transfers clear `notifyFd` on every answer.
  int goneFd;
};

struct SimFaults {
  int dropNext = 0;
  std::set<uint64_t> dropRequests;
  std::map<uint64_t, uint8_t> refusals;
  bool stallWrites = false;
  int latencyMs = 0;
};

struct SimCore {
  explicit SimCore(const KeyboardModel& model, int instanceNumber);

  // Adds a report to the queue of every open, readable interface of that kind.
  void DeliverInput(SimInterface which, const uint8_t* report, size_t length,
                    SimClock::time_point readyAt);
  // Marks every open interface gone and wakes what waits on it.
  void DropEndpoints();
  void Record(const SimTraceEntry& entry, std::vector<SimTraceEntry>& toReport);
  // Calls the trace callback for `entries`; the lock must not be held.
  void Report(const std::vector<SimTraceEntry>& entries);

  mutable std::mutex lock;
  const int instance;
  // Fixed for the keyboard's life; `memory.model` always equals it.
  const KeyboardModel model;
  SimMemory memory;
  SimWriteGroups groups;
  bool plugged = true;
  bool bootMode = false;
  bool failEnumeration = false;
  SimFaults faults;
  uint64_t requestCount = 0;
  SimClock::time_point lastRequestAt{};  // when the latest request was taken
  std::deque<SimTraceEntry> trace;
  size_t traceLimit = 65536;
  SimTraceCallback traceCallback;
  std::vector<std::shared_ptr<SimEndpoint>> endpoints;
};

// A connection to one interface of the simulated keyboard.
std::unique_ptr<HidConnection> MakeSimConnection(std::shared_ptr<SimCore> core,
                                                 std::shared_ptr<SimEndpoint> endpoint);

}  // namespace keyvane
