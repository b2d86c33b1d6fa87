/*
 * Builds and checks the 64-byte reports of the vendor protocol. Request sets the report id,
 * command, length and little-endian offset, and SetData fills the data area. Seal must come after
 * every other write, since it sums bytes 3 onward into bytes 1-2. ChecksumValid recomputes the
 * same sum to check a received answer.
 */
#include "device/device_command.h"

#include <algorithm>
#include <cstring>

namespace keyvane {

uint16_t CommandChecksum(const uint8_t* report) {
  uint16_t sum = 0;
  // The sum starts at the command byte, so the report id and the checksum bytes themselves are
  // excluded. A report that is zero apart from command 5 and length 8 sums to 13.
  for (size_t i = kCommandNumberPos; i < kCommandReportSize; ++i) {
    sum = static_cast<uint16_t>(sum + report[i]);
  }
  return sum;
}

DeviceCommand DeviceCommand::Request(uint8_t command, uint8_t length, uint16_t offset) {
  DeviceCommand request;
  request.bytes[0] = kCommandReportId;
  request.bytes[kCommandNumberPos] = command;
  request.bytes[kCommandLengthPos] = length;
  request.bytes[kCommandOffsetPos] = static_cast<uint8_t>(offset & 0xFF);
  request.bytes[kCommandOffsetPos + 1] = static_cast<uint8_t>(offset >> 8);
  return request;
}

void DeviceCommand::SetData(const uint8_t* data, size_t count) {
  // Anything past 56 bytes is dropped without notice.
  std::memcpy(Data(), data, std::min(count, kCommandDataSize));
}

void DeviceCommand::Seal() {
  const uint16_t sum = CommandChecksum(bytes.data());
  bytes[kCommandChecksumPos] = static_cast<uint8_t>(sum & 0xFF);
  bytes[kCommandChecksumPos + 1] = static_cast<uint8_t>(sum >> 8);
}

bool DeviceCommand::ChecksumValid() const {
  const uint16_t stored = static_cast<uint16_t>(bytes[kCommandChecksumPos] |
                                                (bytes[kCommandChecksumPos + 1] << 8));
  return stored == CommandChecksum(bytes.data());
}

uint16_t DeviceCommand::Offset() const {
  return static_cast<uint16_t>(bytes[kCommandOffsetPos] | (bytes[kCommandOffsetPos + 1] << 8));
}

}  // namespace keyvane
