#include "device/exchange.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include "device/device_command.h"
#include "device/device_commands.h"

namespace keyvane {

namespace {

// Enough to empty the interface's input queue; a keyboard that keeps sending cannot hold the
// exchange forever.
constexpr int kMaxStaleAnswers = 64;

std::array<uint8_t, kCommandReportSize> PaddedRequest(const uint8_t* request, size_t length) {
  std::array<uint8_t, kCommandReportSize> report{};
  std::memcpy(report.data(), request, std::min(length, report.size()));
  return report;
}

// Reads and discards every answer already waiting, without waiting for more.
void DrainStaleAnswers(CHidDevice& device) {
  std::array<uint8_t, kCommandReportSize> stale{};
  for (int i = 0; i < kMaxStaleAnswers; ++i) {
    if (!device.Read(stale.data(), stale.size(), nullptr, 0)) return;
  }
}

}  // namespace

DeviceResult Exchange(DeviceLink& link, const uint8_t* request, size_t requestLength, uint8_t* answer,
             size_t answerLength, size_t* bytesRead) {
  if (bytesRead != nullptr) *bytesRead = 0;
  if (!link.present.load()) return DeviceResult::kNoAnswer;

  const auto report = PaddedRequest(request, requestLength);
  std::lock_guard<std::recursive_mutex> hold(link.ioLock);
  for (int attempt = 0; attempt < kExchangeAttempts; ++attempt) {
    DrainStaleAnswers(link.device);
    if (!link.device.Write(report.data(), report.size(), nullptr, kExchangeWriteTimeoutMs)) {
      return DeviceResult::kWriteFailed;
    }
    // A short answer must not leave bytes of an earlier one in the caller's buffer.
    std::memset(answer, 0, answerLength);
    size_t received = 0;
    if (link.device.Read(answer, answerLength, &received, kExchangeReadTimeoutMs)) {
      if (bytesRead != nullptr) *bytesRead = received;
      return DeviceResult::kOk;
    }
  }
  return DeviceResult::kNoAnswer;
}

bool SendOnly(DeviceLink& link, const uint8_t* request, size_t requestLength) {
  if (!link.present.load()) return false;
  const auto report = PaddedRequest(request, requestLength);
  std::lock_guard<std::recursive_mutex> hold(link.ioLock);
  return link.device.Write(report.data(), report.size(), nullptr, kExchangeWriteTimeoutMs);
}

}  // namespace keyvane
