#include "device/device_commands.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "device/device_command.h"

namespace keyvane {

namespace {

constexpr int kProfileCount = 3;
// Offsets travel as 16-bit values in bytes 5-6.
constexpr size_t kMaxOffset = 0xFFFF;
// The keyboard needs a moment to settle the written data before it closes a write group.
constexpr auto kEndWritePause = std::chrono::milliseconds(10);

bool ValidProfile(int profile) { return profile >= 0 && profile < kProfileCount; }

int StatusResult(const DeviceCommand& answer) {
  switch (answer.Status()) {
    case kStatusRefused:
      return kResultRefused;
    case kStatusRefused2:
      return kResultRefused2;
    default:
      return kResultOk;
  }
}

// One request/answer exchange of a built request: the exchange result when no answer came, else
// the result of the answer's status byte.
int Transact(DeviceLink& link, DeviceCommand& request, DeviceCommand& answer) {
  request.Seal();
  const int result = Exchange(link, request.bytes.data(), request.bytes.size(),
                              answer.bytes.data(), answer.bytes.size(), nullptr);
  if (result != kResultOk) return result;
  return StatusResult(answer);
}

// A command whose request and answer each fit into one report. `sent` carries `length` bytes of
// data for write commands; `received` (when given) gets `receivedLength` bytes of answer data.
int SimpleCommand(DeviceLink& link, uint8_t command, size_t length, size_t offset,
                  const uint8_t* sent, uint8_t* received, size_t receivedLength) {
  if (length > kCommandDataSize || offset > kMaxOffset) return kResultBadRequest;
  DeviceCommand request = DeviceCommand::Request(command, static_cast<uint8_t>(length),
                                                 static_cast<uint16_t>(offset));
  if (sent != nullptr) request.SetData(sent, length);
  DeviceCommand answer;
  const int result = Transact(link, request, answer);
  if (result == kResultOk && received != nullptr) {
    std::memcpy(received, answer.Data(), receivedLength);
  }
  return result;
}

// Moves `total` bytes in chunks of at most 56, at offsets base + 0, base + 56, ... . Reads store
// each chunk at its position of `readInto`; writes send the chunk from `writeFrom`. Chunks already
// done stay done when a later one fails.
int ChunkedTransfer(DeviceLink& link, uint8_t command, size_t base, size_t total,
                    const uint8_t* writeFrom, uint8_t* readInto) {
  if (total == 0) return kResultOk;
  if (base + total - 1 > kMaxOffset) return kResultBadRequest;
  for (size_t position = 0; position < total; position += kCommandDataSize) {
    const size_t chunk =
        position + kCommandDataSize < total ? kCommandDataSize : total - position;
    DeviceCommand request = DeviceCommand::Request(command, static_cast<uint8_t>(chunk),
                                                   static_cast<uint16_t>(base + position));
    if (writeFrom != nullptr) request.SetData(writeFrom + position, chunk);
    DeviceCommand answer;
    const int result = Transact(link, request, answer);
    if (result != kResultOk) return result;
    if (readInto != nullptr) std::memcpy(readInto + position, answer.Data(), chunk);
  }
  return kResultOk;
}

size_t KeyTableBytes(const DeviceLink& link) {
  const int size = link.keyTableSize.load();
  return size > 0 ? static_cast<size_t>(size) : 0;
}

size_t ProfileBase(const DeviceLink& link, int profile) {
  return static_cast<size_t>(profile) * static_cast<size_t>(link.profileStride.load());
}

}  // namespace

int BeginWrite(DeviceLink& link) {
  return SimpleCommand(link, kCmdBeginWrite, 0, 0, nullptr, nullptr, 0);
}

int EndWrite(DeviceLink& link) {
  std::this_thread::sleep_for(kEndWritePause);
  return SimpleCommand(link, kCmdEndWrite, 0, 0, nullptr, nullptr, 0);
}

int ReadDeviceInfo(DeviceLink& link, uint8_t info[kDeviceInfoSize]) {
  return SimpleCommand(link, kCmdReadDeviceInfo, kDeviceInfoSize, 0, nullptr, info,
                       kDeviceInfoSize);
}

int WriteDeviceInfo(DeviceLink& link, const uint8_t info[kDeviceInfoSize]) {
  return SimpleCommand(link, kCmdWriteDeviceInfo, kDeviceInfoSize, 0, info, nullptr, 0);
}

int ReadBlock(DeviceLink& link, int length, int offset, uint8_t data[kCommandDataSize]) {
  if (length < 0 || offset < 0) return kResultBadRequest;
  return SimpleCommand(link, kCmdReadBlock, static_cast<size_t>(length),
                       static_cast<size_t>(offset), nullptr, data, kCommandDataSize);
}

int WriteBlock(DeviceLink& link, int length, int offset, const uint8_t* data) {
  if (length < 0 || offset < 0) return kResultBadRequest;
  return SimpleCommand(link, kCmdWriteBlock, static_cast<size_t>(length),
                       static_cast<size_t>(offset), data, nullptr, 0);
}

int ReadKeyTable(DeviceLink& link, int profile, uint8_t* table) {
  if (!ValidProfile(profile)) return kResultBadProfile;
  return ChunkedTransfer(link, kCmdReadKeyTable, ProfileBase(link, profile), KeyTableBytes(link),
                         nullptr, table);
}

int WriteKeyTable(DeviceLink& link, int profile, const uint8_t* table) {
  if (!ValidProfile(profile)) return kResultBadProfile;
  return ChunkedTransfer(link, kCmdWriteKeyTable, ProfileBase(link, profile), KeyTableBytes(link),
                         table, nullptr);
}

int ReadMacroArea(DeviceLink& link, uint8_t* area, size_t total) {
  return ChunkedTransfer(link, kCmdReadMacroArea, 0, total, nullptr, area);
}

int WriteMacroArea(DeviceLink& link, const uint8_t* area, size_t total) {
  return ChunkedTransfer(link, kCmdWriteMacroArea, 0, total, area, nullptr);
}

int ReadDefaultKeyTable(DeviceLink& link, uint8_t* table) {
  return ChunkedTransfer(link, kCmdReadDefaultKeyTable, 0, KeyTableBytes(link), nullptr, table);
}

int WriteKeyColours(DeviceLink& link, int profile, int key, const uint8_t* colours, int length) {
  // The profile addresses a block of the colour space; an unknown (negative) one must not.
  if (!ValidProfile(profile)) return kResultBadProfile;
  if (key < 0 || length < 0) return kResultBadRequest;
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
