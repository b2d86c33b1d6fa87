#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "device/device_command.h"
#include "simulator/sim_core.h"
#include "simulator/sim_protocol.h"
#include "simulator/sim_report_descriptors.h"

namespace keyvane {

namespace {

// A hidraw node keeps this many unread input reports per open descriptor and drops older ones.
constexpr size_t kInputQueueLimit = 64;

using Attempt = std::optional<HidIoStatus>;

// The wait until `until` for ppoll: exact to the nanosecond, so a keyboard answering after 1 ms is
// read after 1 ms and not after the next whole millisecond.
timespec TimeUntil(SimClock::time_point until, SimClock::time_point now) {
  timespec wait{0, 0};
  if (until <= now) return wait;
  const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now).count();
  const long long capped = std::min<long long>(left, 1LL << 50);
  wait.tv_sec = static_cast<time_t>(capped / 1000000000LL);
  wait.tv_nsec = static_cast<long>(capped % 1000000000LL);
  return wait;
}

// Runs `attempt` under the keyboard's lock until it finishes the transfer; between attempts waits
// for a change of the interface, the time `attempt` names in `wake`, the deadline or the cancel
// event. `attempt(wake)` returns the transfer's end, or nothing to keep waiting.
template <typename AttemptFn>
HidIoStatus WaitForTransfer(SimCore& core, SimEndpoint& endpoint, int timeoutMs,
                            CancelEvent& cancel, AttemptFn attempt) {
  const bool unlimited = timeoutMs < 0;
  const auto deadline = SimClock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    // Cleared before looking, so a change made after the look still wakes the poll below.
    endpoint.ClearNotification();
    std::optional<SimClock::time_point> wake;
    {
      std::lock_guard<std::mutex> hold(core.lock);
      if (const Attempt done = attempt(wake)) return *done;
    }
    const auto now = SimClock::now();
    if (!unlimited && now >= deadline) return HidIoStatus::TimedOut;
    std::optional<SimClock::time_point> until = wake;
    if (!unlimited) until = wake ? std::min(*wake, deadline) : deadline;
    timespec wait{};
    if (until) wait = TimeUntil(*until, now);

    pollfd fds[2] = {{cancel.Fd(), POLLIN, 0}, {endpoint.notifyFd, POLLIN, 0}};
    const int ready = ppoll(fds, 2, until ? &wait : nullptr, nullptr);
    if (ready < 0 && errno != EINTR) return HidIoStatus::Failed;
    // A signal only interrupts the wait: the loop looks again and keeps the same deadline.
    if (ready > 0 && (fds[0].revents & POLLIN) != 0 && cancel.Consume()) {
      return HidIoStatus::Cancelled;
    }
  }
}

class SimConnection : public HidConnection {
 public:
  SimConnection(std::shared_ptr<SimCore> core, std::shared_ptr<SimEndpoint> endpoint)
      : core_(std::move(core)), endpoint_(std::move(endpoint)) {}

  ~SimConnection() override {
    std::lock_guard<std::mutex> hold(core_->lock);
    auto& list = core_->endpoints;
    list.erase(std::remove(list.begin(), list.end(), endpoint_), list.end());
  }

  HidAttributes Attributes() const override {
    std::lock_guard<std::mutex> hold(core_->lock);
    const SimMemory& memory = core_->memory;
    const uint16_t version = static_cast<uint16_t>(memory.info[kInfoFirmwarePos] |
                                                   (memory.info[kInfoFirmwarePos + 1] << 8));
    return {memory.model.vendorId, memory.model.productId, version};
  }

  std::vector<uint8_t> ReportDescriptor() const override {
    switch (endpoint_->interface) {
      case SimInterface::Keyboard:
        return KeyboardReportDescriptor();
      case SimInterface::Consumer:
        return ConsumerReportDescriptor();
      case SimInterface::Vendor:
        break;
    }
    return VendorReportDescriptor();
  }

  HidIoStatus Read(uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs,
                   CancelEvent& cancel) override {
    if (transferred != nullptr) *transferred = 0;
    SimEndpoint& endpoint = *endpoint_;
    return WaitForTransfer(*core_, endpoint, timeoutMs, cancel, [&](auto& wake) -> Attempt {
      if (endpoint.gone) return HidIoStatus::Gone;
      if (!endpoint.canRead) return HidIoStatus::Failed;
      if (endpoint.queue.empty()) return std::nullopt;
      const SimPendingReport& next = endpoint.queue.front();
      if (next.readyAt > SimClock::now()) {
        wake = next.readyAt;
        return std::nullopt;
      }
      const size_t count = std::min(length, next.length);
      std::memcpy(buffer, next.bytes.data(), count);
      if (transferred != nullptr) *transferred = count;
      endpoint.queue.pop_front();
      return HidIoStatus::Done;
    });
  }

  HidIoStatus Write(const uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs,
                    CancelEvent& cancel) override {
    if (transferred != nullptr) *transferred = 0;
    std::vector<SimTraceEntry> toReport;
    bool taken = false;
    {
      std::lock_guard<std::mutex> hold(core_->lock);
      if (endpoint_->gone) return HidIoStatus::Gone;
      // Only the vendor interface takes output reports of this size and id.
      if (!endpoint_->canWrite || endpoint_->interface != SimInterface::Vendor ||
          length != kCommandReportSize || buffer[0] != kCommandReportId) {
        return HidIoStatus::Failed;
      }
      if (!core_->faults.stallWrites) {
        TakeRequest(buffer, toReport);
        if (transferred != nullptr) *transferred = length;
        taken = true;
      }
    }
    if (!taken) return StalledWrite(timeoutMs, cancel);
    core_->Report(toReport);
    return HidIoStatus::Done;
  }

  HidIoStatus WaitWhilePresent(int timeoutMs, CancelEvent& stop) override {
    const bool unlimited = timeoutMs < 0;
    const auto deadline = SimClock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
      // The unplug signal is never cleared, so an interface unplugged before the wait began ends
      // it at once.
      pollfd fds[2] = {{stop.Fd(), POLLIN, 0}, {endpoint_->goneFd, POLLIN, 0}};
      const timespec wait = TimeUntil(deadline, SimClock::now());
      const int ready = ppoll(fds, 2, unlimited ? nullptr : &wait, nullptr);
      if (ready < 0) {
        if (errno == EINTR) continue;  // the same deadline holds after a signal
        return HidIoStatus::Failed;
      }
      // Left pending: the stop is meant for whoever else waits on it too.
      if (fds[0].revents & POLLIN) return HidIoStatus::Cancelled;
      if (ready == 0) return HidIoStatus::TimedOut;
      if (fds[1].revents & POLLIN) return HidIoStatus::Gone;
    }
  }

 private:
  // A write the keyboard does not take: it ends only by time-out, cancel or unplugging.
  HidIoStatus StalledWrite(int timeoutMs, CancelEvent& cancel) {
    SimEndpoint& endpoint = *endpoint_;
    return WaitForTransfer(*core_, endpoint, timeoutMs, cancel, [&](auto&) -> Attempt {
      if (endpoint.gone) return HidIoStatus::Gone;
      return std::nullopt;
    });
  }

  // The keyboard's handling of one request report; the lock is held.
  void TakeRequest(const uint8_t* buffer, std::vector<SimTraceEntry>& toReport) {
    SimCore& core = *core_;
    DeviceCommand request;
    std::memcpy(request.bytes.data(), buffer, kCommandReportSize);
    const uint64_t number = ++core.requestCount;
    const SimClock::time_point now = SimClock::now();
    if (request.Command() == kCmdEndWrite && core.groups.open && now - core.lastRequestAt < kSimSettleTime) {
      ++core.groups.hurriedEnds;
    }
    core.lastRequestAt = now;

    SimTraceEntry sent;
    sent.direction = SimDirection::ToKeyboard;
    sent.interface = SimInterface::Vendor;
    sent.request = number;
    sent.length = kCommandReportSize;
    sent.report = request.bytes;
    core.Record(sent, toReport);

    // The firmware loader answers nothing; the request that starts it gets no answer either.
    if (core.bootMode) return;
    if (IsBootModeRequest(request)) {
      core.bootMode = true;
      return;
    }

    SimFaults& faults = core.faults;
    DeviceCommand answer;
    if (const auto refusal = faults.refusals.find(number); refusal != faults.refusals.end()) {
      answer = RefusalOf(request, refusal->second);
      faults.refusals.erase(refusal);
    } else {
      answer = AnswerRequest(core.memory, core.groups, request);
    }

    bool drop = faults.dropRequests.erase(number) > 0;
    if (!drop && faults.dropNext > 0) {
      --faults.dropNext;
      drop = true;
    }
    if (drop) return;

    const auto readyAt = SimClock::now() + std::chrono::milliseconds(faults.latencyMs);
    core.DeliverInput(SimInterface::Vendor, answer.bytes.data(), answer.bytes.size(), readyAt);
    SimTraceEntry answered = sent;
    answered.direction = SimDirection::FromKeyboard;
    answered.report = answer.bytes;
    core.Record(answered, toReport);
  }

  std::shared_ptr<SimCore> core_;
  std::shared_ptr<SimEndpoint> endpoint_;
};

}  // namespace

SimEndpoint::SimEndpoint(SimInterface which, bool read, bool write)
    : interface(which), canRead(read), canWrite(write),
      notifyFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      goneFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

SimEndpoint::~SimEndpoint() {
  if (notifyFd >= 0) close(notifyFd);
  if (goneFd >= 0) close(goneFd);
}

void SimEndpoint::MarkGone() {
  gone = true;
  queue.clear();
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(goneFd, &one, sizeof one);
  Notify();
}

void SimEndpoint::Notify() {
  const uint64_t one = 1;
  // A counter that is already signalled stays signalled, so a failed write loses nothing.
  [[maybe_unused]] const ssize_t n = write(notifyFd, &one, sizeof one);
}

void SimEndpoint::ClearNotification() {
  uint64_t count = 0;
  // Nothing pending is the normal case of this non-blocking read.
  [[maybe_unused]] const ssize_t n = read(notifyFd, &count, sizeof count);
}

SimCore::SimCore(const KeyboardModel& model, int instanceNumber)
    : instance(instanceNumber), model(model), memory(FactoryMemory(model)) {}

void SimCore::DeliverInput(SimInterface which, const uint8_t* report, size_t length,
                           SimClock::time_point readyAt) {
  SimPendingReport pending;
  pending.length = std::min(length, pending.bytes.size());
  std::memcpy(pending.bytes.data(), report, pending.length);
  pending.readyAt = readyAt;
  for (const auto& endpoint : endpoints) {
    if (endpoint->interface != which || !endpoint->canRead || endpoint->gone) continue;
    if (endpoint->queue.size() >= kInputQueueLimit) endpoint->queue.pop_front();
    endpoint->queue.push_back(pending);
    endpoint->Notify();
  }
}

void SimCore::DropEndpoints() {
  for (const auto& endpoint : endpoints) endpoint->MarkGone();
  endpoints.clear();
}

void SimCore::Record(const SimTraceEntry& entry, std::vector<SimTraceEntry>& toReport) {
  if (traceLimit > 0) {
    while (trace.size() >= traceLimit) trace.pop_front();
    trace.push_back(entry);
  }
  if (traceCallback) toReport.push_back(entry);
}

void SimCore::Report(const std::vector<SimTraceEntry>& entries) {
  SimTraceCallback callback;
  {
    std::lock_guard<std::mutex> hold(lock);
    callback = traceCallback;
  }
  if (!callback) return;
  for (const auto& entry : entries) callback(entry);
}

std::unique_ptr<HidConnection> MakeSimConnection(std::shared_ptr<SimCore> core,
                                                 std::shared_ptr<SimEndpoint> endpoint) {
  return std::make_unique<SimConnection>(std::move(core), std::move(endpoint));
}

}  // namespace keyvane
