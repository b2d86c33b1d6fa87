/*
 * Converts the profile set's macros to and from the keyboard's macro area and finds macros by
 * number or position. The area starts with a header whose 16-bit little-endian words hold the
 * magic, total size, macro count and a names flag. One 16-bit offset per macro follows. Each
 * macro's block then holds its action count, cycles and name length, four bytes per action, and
 * optionally the name as UTF-16 units. MacroAreaSizes and BlockSize compute the exact layout
 * EncodeMacroArea requires its buffer to match, and DecodeMacroArea walks the offset table back
 * into MacroRecords.
 */
#include "keyboard_data/macro_area.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "keyboard_data/device_key_entry.h"
#include "keyboard_data/key_codes.h"
#include "keyboard_data/profile_set.h"
#include "shell/language_texts.h"

namespace keyvane {
namespace {

constexpr size_t kBlockHeaderSize = 4;
constexpr size_t kKeyboardActionSize = 4;
constexpr uint16_t kDelayMask = 0x0FFF;  // delay in 10 ms units
constexpr uint16_t kPressBit = 0x8000;
constexpr int kDelayUnitMs = 10;

void Put16(uint8_t* at, size_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

// Usage type and the two identity bytes of one key code.
void EncodeKeyIdentity(int code, uint8_t& type, uint8_t identity[2]) {
  const Usage usage = UsageOfCode(code);
  identity[0] = identity[1] = 0;
  type = 0;
  // Keyboard keys store either the modifier marker with the modifier bit or the usage marker with
  // the usage's low byte. Consumer and system keys store the 16-bit usage, low byte first. Any
  // other page leaves type 0 and both bytes 0.
  if (usage.page == kPageKeyboard) {
    type = kEntryKeyboard;
    const int bit = ModifierBitOfCode(code);
    identity[0] = bit ? kKeyboardModifier : kKeyboardUsage;
    identity[1] = static_cast<uint8_t>(bit ? bit : usage.usage & 0xFF);
  } else if (usage.page == kPageConsumer || usage.page == kPageGenericDesktop) {
    type = usage.page == kPageConsumer ? kEntryConsumer : kEntrySystem;
    identity[0] = static_cast<uint8_t>(usage.usage & 0xFF);
    identity[1] = static_cast<uint8_t>((usage.usage >> 8) & 0xFF);
  }
}

size_t BlockSize(const MacroRecord& macro, bool names) {
  // The cap matches the encoder's loop, so computed sizes equal what EncodeMacroArea writes; the
  // name costs two bytes per UTF-16 unit.
  const size_t actions = std::min<size_t>(macro.actionCount, kMaxMacroActions);
  return kBlockHeaderSize + kKeyboardActionSize * actions + (names ? 2 * MacroNameLength(macro) : 0);
}

// One block decoded into `record`; false when the block does not lie wholly inside the area.
bool DecodeBlock(const uint8_t* area, size_t size, size_t offset, int index, MacroRecord& record,
                 const LanguageTexts& texts) {
  // Offsets that point into the header are rejected. `size` here is the header's declared total,
  // so a block may not reach past it even when the buffer is longer.
  if (offset < kMacroAreaHeaderSize || offset + kBlockHeaderSize > size) return false;
  const uint8_t* block = area + offset;
  const size_t actionCount = Get16(block);
  const size_t nameLength = block[3];
  if (actionCount > kMaxMacroActions) return false;
  const size_t nameOffset = offset + kBlockHeaderSize + kKeyboardActionSize * actionCount;
  if (nameOffset + 2 * nameLength > size) return false;

  std::memset(&record, 0, sizeof(record));
  record.cycles = block[2];
  record.number = static_cast<uint16_t>(index + 1);
  record.actionCount = static_cast<uint16_t>(actionCount);
  for (size_t i = 0; i < actionCount; ++i) {
    const uint8_t* action = block + kBlockHeaderSize + kKeyboardActionSize * i;
    const uint16_t word = Get16(action);
    DeviceKeyEntry entry;
    // Bits 12–14 hold the entry type EncodeKeyIdentity produced, and the press bit 15 is masked
    // off. For word 0x8032 the delay is 0x032 = 50 units, or 500 ms, with type 0 and a press.
    entry.bytes[0] = static_cast<uint8_t>((word >> 12) & 0x7);
    entry.bytes[1] = action[2];
    entry.bytes[2] = action[3];
    record.actions[i].delayMs = static_cast<uint32_t>(word & kDelayMask) * kDelayUnitMs;
    record.actions[i].code = static_cast<uint16_t>(CodeOfEntry(entry));
    record.actions[i].direction = (word & kPressBit) ? kDirectionPress : kDirectionRelease;
  }
  if (nameLength != 0) {
    // A name length of 255 still fits the 250-unit field once cut at 249 units.
    const size_t kept = std::min(nameLength, kMacroNameUnits - 1);
    for (size_t i = 0; i < kept; ++i) record.name[i] = static_cast<char16_t>(Get16(area + nameOffset + 2 * i));
  } else {
    // A nameless block gets the language prefix plus its 1-based number, so the third block's name
    // ends in 3.
    SetMacroName(record, texts.Get("MACRO_NEW_PREFIX") + std::to_string(index + 1));
  }
  return true;
}

}  // namespace

int MacroPosition(const ProfileSet& set, int number) {
  for (size_t position = 0; position < set.macros.size(); ++position) {
    if (set.macros[position].number == number) return static_cast<int>(position);
  }
  // An unknown number also yields 0, the position of the first macro.
  return 0;
}

int MacroNumberAt(const ProfileSet& set, int position) {
  // Out-of-range positions give 0, a number decoding never assigns because it numbers blocks from
  // 1.
  if (position < 0 || static_cast<size_t>(position) >= set.macros.size()) return 0;
  return set.macros[static_cast<size_t>(position)].number;
}

MacroSizes MacroAreaSizes(const std::vector<MacroRecord>& macros) {
  MacroSizes sizes;
  // For example, one macro with 3 actions and a 5-unit name needs the header, 2 offset bytes and 4
  // + 12 block bytes, plus 10 more bytes when names are included.
  sizes.withoutNames = kMacroAreaHeaderSize + 2 * macros.size();
  sizes.withNames = sizes.withoutNames;
  for (const MacroRecord& macro : macros) {
    sizes.withoutNames += BlockSize(macro, false);
    sizes.withNames += BlockSize(macro, true);
  }
  return sizes;
}

bool EncodeMacroArea(const std::vector<MacroRecord>& macros, uint8_t* buffer, size_t size, bool names) {
  const MacroSizes sizes = MacroAreaSizes(macros);
  // The buffer must be exactly the computed size, so a buffer that is too small or too large is
  // refused before anything is written.
  if (size != (names ? sizes.withNames : sizes.withoutNames) || size > kMacroAreaMaxSize) return false;

  std::memset(buffer, 0, kMacroAreaHeaderSize);
  Put16(buffer, kMacroAreaMagic);
  Put16(buffer + 2, size);
  Put16(buffer + 4, macros.size());
  Put16(buffer + 6, names ? 1 : 0);
  size_t offset = kMacroAreaHeaderSize + 2 * macros.size();
  for (size_t i = 0; i < macros.size(); ++i) {
    const MacroRecord& macro = macros[i];
    const size_t actionCount = std::min<size_t>(macro.actionCount, kMaxMacroActions);
    const size_t nameLength = names ? MacroNameLength(macro) : 0;
    Put16(buffer + kMacroAreaHeaderSize + 2 * i, offset);
    uint8_t* block = buffer + offset;
    Put16(block, actionCount);
    block[2] = macro.cycles;
    block[3] = static_cast<uint8_t>(nameLength & 0xFF);
    uint8_t* action = block + kBlockHeaderSize;
    for (size_t a = 0; a < actionCount; ++a, action += kKeyboardActionSize) {
      const MacroAction& source = macro.actions[a];
      uint8_t type = 0;
      EncodeKeyIdentity(source.code, type, action + 2);
      // Delays beyond 12 bits of 10 ms units wrap: the keyboard has no wider field.
      uint16_t word = static_cast<uint16_t>((source.delayMs / kDelayUnitMs) & kDelayMask);
      word = static_cast<uint16_t>(word | (type << 12));
      if (source.direction != kDirectionRelease) word |= kPressBit;
      Put16(action, word);
    }
    for (size_t c = 0; c < nameLength; ++c, action += 2) Put16(action, macro.name[c]);
    offset += BlockSize(macro, names);
  }
  return true;
}

size_t DecodeMacroArea(const uint8_t* area, size_t size, std::vector<MacroRecord>& records,
                       const LanguageTexts& texts) {
  records.clear();
  if (area == nullptr || size < kMacroAreaHeaderSize || Get16(area) != kMacroAreaMagic) return 0;
  const size_t total = Get16(area + 2);
  const size_t count = Get16(area + 4);
  // The offset table must fit inside the declared total. The names flag at byte 6 is not read;
  // each block's own name length decides.
  if (total > size || count > kMaxMacros || kMacroAreaHeaderSize + 2 * count > total) return 0;
  records.resize(count);
  size_t decoded = 0;
  while (decoded < count) {
    const size_t offset = Get16(area + kMacroAreaHeaderSize + 2 * decoded);
    // Decoding stops at the first bad block, and the list shrinks to the blocks before it, which
    // is the count returned.
    if (!DecodeBlock(area, total, offset, static_cast<int>(decoded), records[decoded], texts)) break;
    ++decoded;
  }
  records.resize(decoded);
  return decoded;
}

}  // namespace keyvane
