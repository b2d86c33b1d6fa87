#include "simulator/sim_protocol.h"

#include <algorithm>
#include <cstring>

#include "simulator/sim_checksum.h"

namespace keyvane {

namespace {

// A region of the keyboard's memory that a command reads or writes.
struct Space {
  uint8_t* bytes;
  size_t size;
};

bool IsWriteCommand(uint8_t command) {
  switch (command) {
    case kCmdWriteDeviceInfo:
    case kCmdWriteBlock:
    case kCmdWriteKeyTable:
    case kCmdWriteMacroArea:
    case kCmdWriteKeyColours:
      return true;
    default:
      return false;
  }
}

// The space a chunked or block command addresses; size 0 for commands without one.
Space SpaceOf(SimMemory& memory, uint8_t command) {
  switch (command) {
    case kCmdReadBlock:
    case kCmdWriteBlock:
      return {memory.lighting.data(), memory.lighting.size()};
    case kCmdReadKeyTable:
    case kCmdWriteKeyTable:
      return {memory.keyTables.data(), memory.keyTables.size()};
    case kCmdReadMacroArea:
    case kCmdWriteMacroArea:
      return {memory.macroArea.data(), memory.macroArea.size()};
    case kCmdReadDefaultKeyTable:
      return {memory.factoryTable.data(), memory.factoryTable.size()};
    case kCmdWriteKeyColours:
      return {memory.colours.data(), memory.colours.size()};
    default:
      return {nullptr, 0};
  }
}

DeviceCommand AnswerHeader(const DeviceCommand& request, uint8_t status) {
  DeviceCommand answer;
  // The answer repeats the request's command, length and offset.
  std::copy_n(request.bytes.begin(), kCommandDataPos, answer.bytes.begin());
  answer.bytes[kCommandStatusPos] = status;
  return answer;
}

bool Applies(SimMemory& memory, SimWriteGroups& groups, const DeviceCommand& request,
             DeviceCommand& answer) {
  const uint8_t command = request.Command();
  const size_t length = request.Length();
  const size_t offset = request.Offset();
  if (length > kCommandDataSize) return false;

  switch (command) {
    case kCmdBeginWrite:
      groups.open = true;
      return true;
    case kCmdEndWrite:
      if (groups.open) ++groups.completed;
      groups.open = false;
      return true;
    case kCmdReadDeviceInfo:
      std::copy(memory.info.begin(), memory.info.end(), answer.Data());
      return true;
    case kCmdWriteDeviceInfo: {
      // Only the active profile is the host's to change; the rest describes the keyboard itself.
      const uint8_t profile = request.Data()[kInfoActiveProfilePos];
      if (length < kSimDeviceInfoSize || profile >= kSimProfileCount) return false;
      memory.info[kInfoActiveProfilePos] = profile;
      return true;
    }
    default:
      break;
  }

  const Space space = SpaceOf(memory, command);
  if (space.bytes == nullptr) return false;
  if (IsWriteCommand(command)) {
    if (offset + length > space.size) return false;
    std::memcpy(space.bytes + offset, request.Data(), length);
    return true;
  }
  // Reads answer a full data area; bytes beyond the end of the space read as zero. A read that
  // starts beyond the end is refused.
  if (offset >= space.size && length > 0) return false;
  const size_t available = offset < space.size ? space.size - offset : 0;
  std::memcpy(answer.Data(), space.bytes + offset, std::min(available, kCommandDataSize));
  return true;
}

}  // namespace

bool IsBootModeRequest(const DeviceCommand& request) {
  return request.Command() == kCmdEnterBootMode && request.Length() == kCmdEnterBootMode;
}

DeviceCommand RefusalOf(const DeviceCommand& request, uint8_t status) {
  DeviceCommand answer = AnswerHeader(request, status);
  SimStoreChecksum(answer.bytes);
  return answer;
}

DeviceCommand AnswerRequest(SimMemory& memory, SimWriteGroups& groups,
                            const DeviceCommand& request) {
  if (!SimChecksumMatches(request.bytes)) return RefusalOf(request, kStatusRefused);
  DeviceCommand answer = AnswerHeader(request, kSimStatusAccepted);
  const bool outsideGroup = IsWriteCommand(request.Command()) && !groups.open;
  if (!Applies(memory, groups, request, answer)) return RefusalOf(request, kStatusRefused);
  if (outsideGroup) ++groups.writesOutside;
  SimStoreChecksum(answer.bytes);
  return answer;
}

}  // namespace keyvane
