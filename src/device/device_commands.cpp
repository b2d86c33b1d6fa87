#include "device/device_commands.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "device/device_command.h"

namespace keyvane {

namespace {

// Offsets travel as 16-bit values in bytes 5-6.
constexpr size_t kMaxOffset = 0xFFFF;
// The keyboard needs a moment to settle the written data before it closes a write group.
constexpr auto kEndWritePause = std::chrono::milliseconds(10);

bool ValidProfile(int profile) { return profile >= 0 && profile < kProfileCount; }

DeviceResult StatusResult(const DeviceCommand& answer) {
  switch (answer.Status()) {
    case kStatusRefused:
      return DeviceResult::kRefused;
    case kStatusRefused2:
      return DeviceResult::kRefused2;
    default:
      return DeviceResult::kOk;
  }
}

// One request/answer exchange of a built request: the exchange result when no answer came, else
// the result of the answer's status byte.
DeviceResult Transact(DeviceLink& link, DeviceCommand& request, DeviceCommand& answer) {
  request.Seal();
  const DeviceResult result = Exchange(link, request.bytes.data(), request.bytes.size(),
                              answer.bytes.data(), answer.bytes.size(), nullptr);
  if (result != DeviceResult::kOk) return result;
  return StatusResult(answer);
}

// A command whose request and answer each fit into one report. `sent` carries `length` bytes of
// data for write commands; `received` (when given) gets `receivedLength` bytes of answer data.
DeviceResult SimpleCommand(DeviceLink& link, uint8_t command, size_t length, size_t offset,
                  const uint8_t* sent, uint8_t* received, size_t receivedLength) {
  if (length > kCommandDataSize || offset > kMaxOffset) return DeviceResult::kBadRequest;
  DeviceCommand request = DeviceCommand::Request(command, static_cast<uint8_t>(length),
                                                 static_cast<uint16_t>(offset));
  if (sent != nullptr) request.SetData(sent, length);
  DeviceCommand answer;
  const DeviceResult result = Transact(link, request, answer);
  if (result == DeviceResult::kOk && received != nullptr) {
    std::memcpy(received, answer.Data(), receivedLength);
  }
  return result;
}

// Moves `total` bytes in chunks of at most 56, at offsets base + 0, base + 56, ... . Reads store
// each chunk at its position of `readInto`; writes send the chunk from `writeFrom`. Chunks already
// done stay done when a later one fails.
DeviceResult ChunkedTransfer(DeviceLink& link, uint8_t command, size_t base, size_t total,
                    const uint8_t* writeFrom, uint8_t* readInto) {
  if (total == 0) return DeviceResult::kOk;
  if (base + total - 1 > kMaxOffset) return DeviceResult::kBadRequest;
  for (size_t position = 0; position < total; position += kCommandDataSize) {
    const size_t chunk =
        position + kCommandDataSize < total ? kCommandDataSize : total - position;
    DeviceCommand request = DeviceCommand::Request(command, static_cast<uint8_t>(chunk),
                                                   static_cast<uint16_t>(base + position));
    if (writeFrom != nullptr) request.SetData(writeFrom + position, chunk);
    DeviceCommand answer;
    const DeviceResult result = Transact(link, request, answer);
    if (result != DeviceResult::kOk) return result;
    if (readInto != nullptr) std::memcpy(readInto + position, answer.Data(), chunk);
  }
  return DeviceResult::kOk;
}

size_t KeyTableBytes(const KeyboardGeometry& geometry) {
  const int size = geometry.keyTableSize;
  return size > 0 ? std::min(static_cast<size_t>(size), kMaxKeyTableSize) : 0;
}

size_t ProfileBase(const KeyboardGeometry& geometry, int profile) {
  return static_cast<size_t>(profile) * static_cast<size_t>(geometry.profileStride);
}

}  // namespace

// A timed sleep wakes some 50–100 µs late (more on a virtual machine), and a write group would wait
// that much longer than the keyboard needs at every end. The pause sleeps to just short of its end
// and gives the processor away for the rest, so it lasts the pause and no longer.
void PauseBeforeEndWrite() {
  constexpr auto kFinishAwake = std::chrono::microseconds(200);
  const auto end = std::chrono::steady_clock::now() + kEndWritePause;
  std::this_thread::sleep_until(end - kFinishAwake);
  while (std::chrono::steady_clock::now() < end) std::this_thread::yield();
}

DeviceResult BeginWrite(DeviceLink& link) {
  return SimpleCommand(link, kCmdBeginWrite, 0, 0, nullptr, nullptr, 0);
}

DeviceResult EndWrite(DeviceLink& link) {
  PauseBeforeEndWrite();
  return SimpleCommand(link, kCmdEndWrite, 0, 0, nullptr, nullptr, 0);
}

DeviceResult ReadDeviceInfo(DeviceLink& link, uint8_t info[kDeviceInfoSize]) {
  return SimpleCommand(link, kCmdReadDeviceInfo, kDeviceInfoSize, 0, nullptr, info,
                       kDeviceInfoSize);
}

DeviceResult WriteDeviceInfo(DeviceLink& link, const uint8_t info[kDeviceInfoSize]) {
  return SimpleCommand(link, kCmdWriteDeviceInfo, kDeviceInfoSize, 0, info, nullptr, 0);
}

DeviceResult ReadBlock(DeviceLink& link, int length, int offset, uint8_t data[kCommandDataSize]) {
  if (length < 0 || offset < 0) return DeviceResult::kBadRequest;
  return SimpleCommand(link, kCmdReadBlock, static_cast<size_t>(length),
                       static_cast<size_t>(offset), nullptr, data, kCommandDataSize);
}

DeviceResult WriteBlock(DeviceLink& link, int length, int offset, const uint8_t* data) {
  if (length < 0 || offset < 0) return DeviceResult::kBadRequest;
  return SimpleCommand(link, kCmdWriteBlock, static_cast<size_t>(length),
                       static_cast<size_t>(offset), data, nullptr, 0);
}

DeviceResult ReadKeyTable(DeviceLink& link, int profile, uint8_t* table) {
  if (!ValidProfile(profile)) return DeviceResult::kBadProfile;
  const KeyboardGeometry geometry = link.Geometry();
  return ChunkedTransfer(link, kCmdReadKeyTable, ProfileBase(geometry, profile), KeyTableBytes(geometry),
                         nullptr, table);
}

DeviceResult WriteKeyTable(DeviceLink& link, int profile, const uint8_t* table) {
  if (!ValidProfile(profile)) return DeviceResult::kBadProfile;
  const KeyboardGeometry geometry = link.Geometry();
  return ChunkedTransfer(link, kCmdWriteKeyTable, ProfileBase(geometry, profile), KeyTableBytes(geometry),
                         table, nullptr);
}

DeviceResult ReadMacroArea(DeviceLink& link, uint8_t* area, size_t total) {
  return ChunkedTransfer(link, kCmdReadMacroArea, 0, total, nullptr, area);
}

DeviceResult WriteMacroArea(DeviceLink& link, const uint8_t* area, size_t total) {
  return ChunkedTransfer(link, kCmdWriteMacroArea, 0, total, area, nullptr);
}

DeviceResult ReadDefaultKeyTable(DeviceLink& link, uint8_t* table) {
  return ChunkedTransfer(link, kCmdReadDefaultKeyTable, 0, KeyTableBytes(link.Geometry()), nullptr, table);
}

DeviceResult WriteKeyColours(DeviceLink& link, int profile, int key, const uint8_t* colours, int length) {
  // The profile addresses a block of the colour space; an unknown (negative) one must not.
  if (!ValidProfile(profile)) return DeviceResult::kBadProfile;
  if (key < 0 || length < 0) return DeviceResult::kBadRequest;
  const size_t offset = static_cast<size_t>(key) * 3 + static_cast<size_t>(profile) * 512;
  return SimpleCommand(link, kCmdWriteKeyColours, static_cast<size_t>(length), offset, colours,
                       nullptr, 0);
}

bool EnterBootMode(DeviceLink& link) {
  // The firmware loader takes this report as it is: no checksum, and no answer comes back.
  DeviceCommand request;
  request.bytes[0] = kCommandReportId;
  request.bytes[kCommandNumberPos] = kCmdEnterBootMode;
  request.bytes[kCommandLengthPos] = kCmdEnterBootMode;
  return SendOnly(link, request.bytes.data(), request.bytes.size());
}

}  // namespace keyvane
