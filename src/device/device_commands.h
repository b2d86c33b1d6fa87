#pragma once

// One operation per command of the keyboard's protocol, each returning what the command came to.

#include <cstddef>
#include <cstdint>

#include "device/device_command.h"
#include "device/device_info.h"
#include "device/device_link.h"
#include "device/device_result.h"
#include "device/exchange.h"

namespace keyvane {

constexpr size_t kMaxKeyTableSize = 512;

DeviceResult BeginWrite(DeviceLink& link);
DeviceResult EndWrite(DeviceLink& link);  // pauses 10 ms first
// The keyboard's 10 ms to settle written data before a write group ends, kept to the microsecond.
void PauseBeforeEndWrite();
DeviceResult ReadDeviceInfo(DeviceLink& link, uint8_t info[kDeviceInfoSize]);
DeviceResult WriteDeviceInfo(DeviceLink& link, const uint8_t info[kDeviceInfoSize]);
// `data` holds 56 bytes; the caller uses `length` of them.
DeviceResult ReadBlock(DeviceLink& link, int length, int offset, uint8_t data[kCommandDataSize]);
DeviceResult WriteBlock(DeviceLink& link, int length, int offset, const uint8_t* data);
// Key tables are the keyboard's key-table size, at most kMaxKeyTableSize bytes: buffers of that size
// are safe whichever keyboard is plugged in meanwhile.
DeviceResult ReadKeyTable(DeviceLink& link, int profile, uint8_t* table);
DeviceResult WriteKeyTable(DeviceLink& link, int profile, const uint8_t* table);
DeviceResult ReadMacroArea(DeviceLink& link, uint8_t* area, size_t total);
DeviceResult WriteMacroArea(DeviceLink& link, const uint8_t* area, size_t total);
DeviceResult ReadDefaultKeyTable(DeviceLink& link, uint8_t* table);
// `length` bytes (3 per key, at most 56) at key × 3 + profile × 512.
DeviceResult WriteKeyColours(DeviceLink& link, int profile, int key, const uint8_t* colours, int length);
// Sent without an answer; true when the report was written.
bool EnterBootMode(DeviceLink& link);

}  // namespace keyvane
