#pragma once

// A macro as the utility keeps it in a profile set and in profile files: a fixed 32512-byte record
// with room for 4000 actions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace keyvane {

constexpr size_t kMacroNameUnits = 250;  // UTF-16 units, terminator included
constexpr size_t kMaxMacroActions = 4000;
constexpr uint16_t kDirectionPress = 0;
constexpr uint16_t kDirectionRelease = 1;

struct MacroAction {
  uint32_t delayMs;  // time since the previous action
  uint16_t code;     // key code
  uint16_t direction;
};

struct MacroRecord {
  char16_t name[kMacroNameUnits];  // zero-terminated
  uint8_t cycles;
  uint8_t reserved1;
  uint16_t newFlag;  // 1 while an editor holds the record uncommitted
  uint16_t playMode;
  uint16_t number;  // 1–100, what key assignments of kind macro refer to
  uint16_t actionCount;
  uint16_t reserved2;
  MacroAction actions[kMaxMacroActions];
};

static_assert(sizeof(MacroAction) == 8, "macro action is 8 bytes");
static_assert(offsetof(MacroRecord, cycles) == 500 && offsetof(MacroRecord, actions) == 512,
              "macro fields at their stored offsets");
static_assert(sizeof(MacroRecord) == 32512, "macro record is 32512 bytes");

// The name as UTF-8, read up to its terminator and never past the field.
std::string MacroName(const MacroRecord& record);
// Stores the name cut to 249 UTF-16 units between whole characters, and its terminator.
void SetMacroName(MacroRecord& record, std::string_view utf8);
// Number of name characters before the terminator (at most 249).
size_t MacroNameLength(const MacroRecord& record);

}  // namespace keyvane
