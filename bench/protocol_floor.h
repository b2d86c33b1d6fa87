#pragma once

// The measured floor of a piece of work: the requests the utility sent for it, replayed by the
// barest client there is — the vendor interface opened straight on the simulated keyboard, each
// 64-byte request written and its answer read, and the same 10 ms pause before every end of a
// write group. Whatever the work takes beyond the replay is what the utility itself adds.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "device/device_command.h"
#include "device/device_commands.h"
#include "platform/hid/cancel_event.h"
#include "simulator/simulated_keyboard.h"

namespace keyvane {

// A request report as the keyboard received it, and whether the keyboard answered it.
struct RecordedRequest {
  std::array<uint8_t, kCommandReportSize> report{};
  bool answered = false;
};

// The vendor requests of the keyboard's trace, in the order the keyboard took them.
inline std::vector<RecordedRequest> RecordedRequests(const SimulatedKeyboard& keyboard) {
  const std::vector<SimTraceEntry> trace = keyboard.Trace();
  std::set<uint64_t> answered;
  for (const SimTraceEntry& entry : trace) {
    if (entry.direction == SimDirection::FromKeyboard && entry.interface == SimInterface::Vendor) {
      answered.insert(entry.request);
    }
  }
  std::vector<RecordedRequest> requests;
  for (const SimTraceEntry& entry : trace) {
    if (entry.direction != SimDirection::ToKeyboard || entry.interface != SimInterface::Vendor) continue;
    RecordedRequest request;
    request.report = entry.report;
    request.answered = answered.count(entry.request) > 0;
    requests.push_back(request);
  }
  return requests;
}

// The bare client on the vendor interface of a simulated keyboard.
class BareClient {
 public:
  explicit BareClient(SimulatedKeyboard& keyboard) : keyboard_(keyboard) {}

  bool Open() {
    connection_ = keyboard_.Open(keyboard_.PathOf(SimInterface::Vendor), true, true, false);
    return connection_ != nullptr;
  }

  // Sends every request (waiting the settle pause before each end of a write group) and reads
  // each answer the keyboard gave; false as soon as a report does not cross.
  bool Replay(const std::vector<RecordedRequest>& requests) {
    constexpr int kTimeoutMs = 1000;
    std::array<uint8_t, kCommandReportSize> answer{};
    for (const RecordedRequest& request : requests) {
      if (request.report[kCommandNumberPos] == kCmdEndWrite) PauseBeforeEndWrite();
      if (connection_->Write(request.report.data(), request.report.size(), nullptr, kTimeoutMs,
                             cancel_) != HidIoStatus::Done) {
        return false;
      }
      if (request.answered &&
          connection_->Read(answer.data(), answer.size(), nullptr, kTimeoutMs, cancel_) != HidIoStatus::Done) {
        return false;
      }
    }
    return true;
  }

 private:
  SimulatedKeyboard& keyboard_;
  std::unique_ptr<HidConnection> connection_;
  CancelEvent cancel_;
};

// Milliseconds the bare client takes for `requests`, opening the interface first when `timeOpen`
// (the work began with nothing open); negative when the replay failed.
inline double ReplayMs(SimulatedKeyboard& keyboard, const std::vector<RecordedRequest>& requests,
                       bool timeOpen) {
  BareClient client(keyboard);
  const auto start = std::chrono::steady_clock::now();
  if (!client.Open()) return -1;
  const auto opened = std::chrono::steady_clock::now();
  if (!client.Replay(requests)) return -1;
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - (timeOpen ? start : opened)).count();
}

}  // namespace keyvane
