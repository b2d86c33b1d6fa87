#pragma once

#include <cstddef>
#include <cstdint>

#include "device/device_link.h"
#include "device/device_result.h"

namespace keyvane {

// Time allowed for one request report to be written, and for its answer to arrive.
constexpr int kExchangeWriteTimeoutMs = 1000;
constexpr int kExchangeReadTimeoutMs = 300;
// A missing answer is retried by writing the request again; four attempts in all.
constexpr int kExchangeAttempts = 4;

// Sends one request (padded with zeros or cut to 64 bytes) and reads one answer of
// `answerLength` bytes. kOk when an answer was read, kNoAnswer when no keyboard is present or no
// answer came in four attempts, kWriteFailed when the request could not be written (no retry).
//
// The I/O lock is held over the whole exchange, write and read together, so two threads never take
// each other's answers. Before each write, answers still queued from an earlier attempt that timed
// out are read and discarded, so a late answer is never taken for the answer of a later request.
DeviceResult Exchange(DeviceLink& link, const uint8_t* request, size_t requestLength, uint8_t* answer,
             size_t answerLength, size_t* bytesRead);

// Sends one request and reads nothing. False when no keyboard is present or the write failed.
bool SendOnly(DeviceLink& link, const uint8_t* request, size_t requestLength);

}  // namespace keyvane
