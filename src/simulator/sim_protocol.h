#pragma once

#include <chrono>
#include <cstdint>

#include "device/device_command.h"
#include "simulator/sim_memory.h"

namespace keyvane {

// Status the simulated keyboard puts into an answer it accepts.
constexpr uint8_t kSimStatusAccepted = 0;

// What the keyboard knows about write groups (command 1 … command 2).
struct SimWriteGroups {
  bool open = false;
  uint64_t completed = 0;
  // Write commands that arrived outside a group (the keyboard still applies them).
  uint64_t writesOutside = 0;
  // Groups ended sooner than the keyboard's settling time after the request before the end (it
  // still ends them, but the written data may not have settled).
  uint64_t hurriedEnds = 0;
};

// The time a keyboard needs after the last request of a write group before the group's end.
constexpr auto kSimSettleTime = std::chrono::milliseconds(10);

// The keyboard's side of one request: applies it to `memory` and builds the answer. A request with
// a bad checksum, an unknown command, a length above 56 or a range outside the addressed space is
// refused with status 255 and changes nothing.
DeviceCommand AnswerRequest(SimMemory& memory, SimWriteGroups& groups, const DeviceCommand& request);

// The answer that refuses `request` with `status`, changing nothing.
DeviceCommand RefusalOf(const DeviceCommand& request, uint8_t status);

// True for the report that sends the keyboard to its firmware loader.
bool IsBootModeRequest(const DeviceCommand& request);

}  // namespace keyvane
