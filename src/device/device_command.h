#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace keyvane {

// Size of every request and answer report of the vendor interface, report-id byte included.
constexpr size_t kCommandReportSize = 64;
constexpr uint8_t kCommandReportId = 4;

// Byte positions inside a request or answer report.
constexpr size_t kCommandChecksumPos = 1;  // 16-bit, little-endian
constexpr size_t kCommandNumberPos = 3;
constexpr size_t kCommandLengthPos = 4;
constexpr size_t kCommandOffsetPos = 5;  // 16-bit, little-endian
constexpr size_t kCommandStatusPos = 7;  // answers only; 0 in requests
constexpr size_t kCommandDataPos = 8;
constexpr size_t kCommandDataSize = kCommandReportSize - kCommandDataPos;  // 56

// Command numbers of the keyboard's protocol.
constexpr uint8_t kCmdBeginWrite = 1;
constexpr uint8_t kCmdEndWrite = 2;
constexpr uint8_t kCmdReadDeviceInfo = 3;
constexpr uint8_t kCmdWriteDeviceInfo = 4;
constexpr uint8_t kCmdReadBlock = 5;
constexpr uint8_t kCmdWriteBlock = 6;
constexpr uint8_t kCmdReadKeyTable = 7;
constexpr uint8_t kCmdWriteKeyTable = 8;
constexpr uint8_t kCmdReadMacroArea = 9;
constexpr uint8_t kCmdWriteMacroArea = 10;
constexpr uint8_t kCmdReadDefaultKeyTable = 15;
constexpr uint8_t kCmdWriteKeyColours = 17;
constexpr uint8_t kCmdEnterBootMode = 0xEE;

// Answer status values that refuse a request; every other value accepts it.
constexpr uint8_t kStatusRefused = 255;
constexpr uint8_t kStatusRefused2 = 254;

// The 16-bit sum (carry dropped) of bytes 3 to 63 of a 64-byte report.
uint16_t CommandChecksum(const uint8_t* report);

// One 64-byte request or answer report.
struct DeviceCommand {
  std::array<uint8_t, kCommandReportSize> bytes{};

  // A request with report id 4, the command, the length byte and the 16-bit offset; data zero.
  static DeviceCommand Request(uint8_t command, uint8_t length, uint16_t offset);

  // Copies up to 56 bytes into the data area.
  void SetData(const uint8_t* data, size_t count);
  // Stores the checksum into bytes 1-2; done last, once every other byte is final.
  void Seal();
  bool ChecksumValid() const;

  uint8_t Command() const { return bytes[kCommandNumberPos]; }
  uint8_t Length() const { return bytes[kCommandLengthPos]; }
  uint16_t Offset() const;
  uint8_t Status() const { return bytes[kCommandStatusPos]; }
  const uint8_t* Data() const { return bytes.data() + kCommandDataPos; }
  uint8_t* Data() { return bytes.data() + kCommandDataPos; }
};

}  // namespace keyvane
