/*
 * Window-free helpers of the macro editor. NextMacroName and LowestFreeMacroNumber pick a name and
 * a number for a new macro, and InitNewMacro fills its record. RecordedDelay and
 * InsertRecordedAction place recorded strokes with their delays. CyclesOfText and TypedDelay turn
 * typed values into stored ones. The functions share no state; only NextMacroName keeps a
 * caller-held counter across calls.
 */
#include "keyboard_data/macro_editing.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace keyvane {

namespace {

bool BeginsWith(const std::string& name, const std::string& text) {
  // Compares one byte at a time with std::tolower on both sides; a name shorter than `text` never
  // matches.
  return name.size() >= text.size() && std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool AnyNameBeginsWith(const std::vector<std::string>& names, const std::string& text) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return BeginsWith(name, text); });
}

std::string NextMacroName(const std::vector<std::string>& names, int& counter, const std::string& prefix) {
  // An empty list restarts the count, so the first name is the prefix plus 1; otherwise the
  // counter carries on from earlier calls.
  if (names.empty()) counter = 0;
  for (;;) {
    ++counter;
    std::string name = prefix + std::to_string(counter);
    if (!AnyNameBeginsWith(names, name)) return name;
  }
}

uint16_t LowestFreeMacroNumber(const std::vector<MacroRecord>& macros) {
  // Each number is checked against every macro, so a full set costs 100 passes over the list.
  for (uint16_t number = 1; number <= 100; ++number) {
    const bool taken = std::any_of(macros.begin(), macros.end(), [&](const MacroRecord& m) { return m.number == number; });
    if (!taken) return number;
  }
  return 0;
}

void InitNewMacro(MacroRecord& macro, const std::string& name, uint16_t number) {
  // Zeroing the whole record also clears actionCount, playMode and all 4000 action slots before
  // the name is stored.
  std::memset(&macro, 0, sizeof macro);
  SetMacroName(macro, name);
  macro.cycles = 1;
  macro.newFlag = 1;
  macro.number = number;
}

uint32_t RecordedDelay(uint64_t elapsedMs, bool recordDelays) {
  if (!recordDelays) return kFixedRecordedDelayMs;
  return static_cast<uint32_t>(std::min<uint64_t>(elapsedMs, kMaxStoredDelayMs));
}

int InsertRecordedAction(std::vector<MacroAction>& actions, int selected, uint16_t code, uint16_t direction,
                         uint32_t delay) {
  if (actions.size() >= kMaxMacroActions) return -1;
  const int count = static_cast<int>(actions.size());
  // Example: with three rows, row 1 selected gives position 2, while selected -1 or 3 gives
  // position 3, the end.
  const int position = selected >= 0 && selected < count ? selected + 1 : count;
  MacroAction action{0, code, direction};
  // With an empty list the new row keeps delay 0 and `delay` goes unused.
  if (position > 0) {
    action.delayMs = actions[static_cast<size_t>(position - 1)].delayMs;
    actions[static_cast<size_t>(position - 1)].delayMs = delay;
  }
  actions.insert(actions.begin() + position, action);
  return position;
}

int CyclesOfText(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative || (at < text.size() && text[at] == '+')) ++at;
  long long value = 0;
  bool digits = false;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    digits = true;
    // Capping at 1000 while reading keeps long digit runs from overflowing; it is still above
    // kMaxCycles, so "99999" gives 255.
    value = std::min<long long>(value * 10 + (text[at] - '0'), 1000);
  }
  // A minus sign, no digits or "0" give 1: " -7" and "abc" give 1, while "12abc" reads its digits
  // and gives 12.
  if (!digits || negative) return kMinCycles;
  return static_cast<int>(std::clamp<long long>(value, kMinCycles, kMaxCycles));
}

uint32_t TypedDelay(uint64_t typed, bool& tooLong) {
  tooLong = typed > kMaxTypedDelayMs;
  const uint64_t held = std::min<uint64_t>(typed, kMaxTypedDelayMs);
  // Example: 1234 gives 1230 with tooLong false; 40005 is held to 40000 with tooLong true.
  return static_cast<uint32_t>(held - held % 10);
}

}  // namespace keyvane
