#pragma once

// The constant key table behind the key code operations: one record per key index.
#include <array>
#include <cstdint>

namespace keyvane {

struct KeyRecord {
  uint16_t listPosition = 0xFFFF;  // 0–105, 0x8000 + index outside the list, 0xFFFF not a key
  const char* name = nullptr;      // fixed display name
  const char* nameKey = nullptr;   // language text naming a media key instead
  uint8_t virtualKey = 0;
  uint8_t usage = 0;  // keyboard usage, 0x81–0x83 system control, 0xC0–0xDF consumer slot, 0 none
};

const std::array<KeyRecord, 256>& KeyTable();
// Windows virtual key -> key code, 0 where none.
const std::array<uint16_t, 256>& VirtualKeyTable();
// Consumer usage of the consumer slots 0xC0–0xD1.
extern const uint16_t kConsumerUsages[18];

}  // namespace keyvane
