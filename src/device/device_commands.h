#pragma once

// One operation per command of the keyboard's protocol. Every operation returns a result code:
//   1 accepted (reads: data copied out), 0 no keyboard or no answer in four attempts,
//   -1 the request could not be written, -102 / -103 refused (status 255 / 254),
//   -201 profile index outside 0-2 (key-table and key-colour commands),
//   -202 a length, offset or total the report cannot carry (nothing is sent).

#include <cstddef>
#include <cstdint>

#include "device/device_command.h"
#include "device/device_link.h"
#include "device/exchange.h"

namespace keyvane {

constexpr int kResultOk = 1;
constexpr int kResultNoAnswer = 0;
constexpr int kResultWriteFailed = -1;
constexpr int kResultRefused = -102;
constexpr int kResultRefused2 = -103;
constexpr int kResultBadProfile = -201;
constexpr int kResultBadRequest = -202;

constexpr size_t kDeviceInfoSize = 44;

int BeginWrite(DeviceLink& link);
int EndWrite(DeviceLink& link);  // pauses 10 ms first
int ReadDeviceInfo(DeviceLink& link, uint8_t info[kDeviceInfoSize]);
int WriteDeviceInfo(DeviceLink& link, const uint8_t info[kDeviceInfoSize]);
// `data` holds 56 bytes; the caller uses `length` of them.
int ReadBlock(DeviceLink& link, int length, int offset, uint8_t data[kCommandDataSize]);
int WriteBlock(DeviceLink& link, int length, int offset, const uint8_t* data);
// Key tables are `link.keyTableSize` bytes.
int ReadKeyTable(DeviceLink& link, int profile, uint8_t* table);
int WriteKeyTable(DeviceLink& link, int profile, const uint8_t* table);
int ReadMacroArea(DeviceLink& link, uint8_t* area, size_t total);
int WriteMacroArea(DeviceLink& link, const uint8_t* area, size_t total);
int ReadDefaultKeyTable(DeviceLink& link, uint8_t* table);
// `length` bytes (3 per key, at most 56) at key × 3 + profile × 512.
int WriteKeyColours(DeviceLink& link, int profile, int key, const uint8_t* colours, int length);
// Sent without an answer; true when the report was written.
bool EnterBootMode(DeviceLink& link);

}  // namespace keyvane
