#pragma once

// The rules of the macro editor that do not depend on a window: names and numbers of new macros,
// where a recorded key stroke goes and which delays it takes, and the limits of typed values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keyboard_data/macro_record.h"

namespace keyvane {

constexpr uint32_t kMaxTypedDelayMs = 40000;
// The keyboard stores a delay as 12 bits of 10 ms: a longer recorded wait is kept as this.
constexpr uint32_t kMaxStoredDelayMs = 40950;
constexpr uint32_t kFixedRecordedDelayMs = 50;
constexpr uint32_t kSpecialKeyPressDelayMs = 2;
constexpr int kMinCycles = 1;
constexpr int kMaxCycles = 255;

// The next generated name: `prefix` and the counter, raised first, skipping every name that one of
// `names` begins with (letter case aside), so "Macro1" is skipped while "Macro10" exists.
std::string NextMacroName(const std::vector<std::string>& names, int& counter, const std::string& prefix);
// True when one of `names` begins with `text` (letter case aside).
bool AnyNameBeginsWith(const std::vector<std::string>& names, const std::string& text);
// The lowest of 1–100 no macro has; 0 when all are taken.
uint16_t LowestFreeMacroNumber(const std::vector<MacroRecord>& macros);
// A new macro: zero-filled, named, one cycle, marked new.
void InitNewMacro(MacroRecord& macro, const std::string& name, uint16_t number);

// The delay a recorded stroke is given: the wait since the previous one when delays are recorded
// (at most what the keyboard can store), else the fixed delay.
uint32_t RecordedDelay(uint64_t elapsedMs, bool recordDelays);
// Puts a recorded stroke after row `selected` (at the end when it is outside the list) and shifts
// the delays so each stays the wait after its own action: the row before takes `delay`, the new
// row the delay that row had (a first row gets 0). The position of the new row, or -1 when the
// macro is full.
int InsertRecordedAction(std::vector<MacroAction>& actions, int selected, uint16_t code, uint16_t direction,
                         uint32_t delay);

// The cycle count a typed text gives: its number held to 1–255 (1 for text that is no number).
int CyclesOfText(const std::string& text);
// A typed delay held to 40000 ms and rounded down to 10 ms; `tooLong` tells that it was held.
uint32_t TypedDelay(uint64_t typed, bool& tooLong);

}  // namespace keyvane
