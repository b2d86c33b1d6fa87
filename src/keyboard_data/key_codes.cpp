/*
 * Translates between the utility's key codes, key-table indexes, HID usages, key-table entries and
 * recorder key events. Codes 0x00–0x7F and 0x100–0x17F fold onto table indexes 0–255. Each
 * record's usage byte holds one of three things: a keyboard usage, a generic-desktop usage
 * 0x81–0x83, or a slot into kConsumerUsages. A reverse map from usage byte to first index is built
 * on first use. Unknown input falls to code 0 or index 0, the empty record, instead of failing.
 */
#include "keyboard_data/key_codes.h"

#include <array>

#include "keyboard_data/device_key_entry.h"
#include "keyboard_data/key_table.h"
#include "platform/utf16.h"
#include "shell/language_texts.h"
#include "shell/safe_format.h"

namespace keyvane {

// clang-format off
const MediaFunction kMediaList[kMediaCount] = {
    // code   consumer  language key
    {0x16D, 0x183, "MEDIA_PALYER_1"},
    {0x122, 0x0CD, "MEDIA_PALY_PAUSE_2"},
    {0x124, 0x0B7, "MEDIA_STOP_PALY_3"},
    {0x110, 0x0B6, "MEDIA_PREV_TRACK_4"},
    {0x119, 0x0B5, "MEDIA_Next_TRACK_5"},
    {0x12E, 0x0EA, "MEDIA_V_LOW_6"},
    {0x130, 0x0E9, "MEDIA_V_ADD_7"},
    {0x120, 0x0E2, "MEDIA_MUTE_8"},
    {0x132, 0x223, "MEDIA_WWW_HOME_9"},
    {0x167, 0x227, "MEDIA_WWW_REFRESH_10"},
    {0x168, 0x226, "MEDIA_WWW_STOP_11"},
    {0x16A, 0x224, "MEDIA_WWW_BACK_12"},
    {0x169, 0x225, "MEDIA_WWW_FORWARD_13"},
    {0x166, 0x22A, "MEDIA_WWW_FAVORITE_14"},
    {0x165, 0x221, "MEDIA_WWW_SEARCH_15"},
    {0x16B, 0x194, "MEDIA_MY_PC_16"},
    {0x121, 0x192, "MEDIA_CALC_17"},
    {0x16C, 0x18A, "MEDIA_MAIL_18"},
};

const char* const kKeyboardFunctionNameKeys[kKeyboardFunctionCount] = {
    "FUNC_KEY_DESC1", "FUNC_KEY_DESC2", "FUNC_KEY_DESC3", "FUNC_KEY_DESC4",  "FUNC_KEY_DESC5",  "FUNC_KEY_DESC6",
    "FUNC_KEY_DESC7", "FUNC_KEY_DESC8", "FUNC_KEY_DESC9", "FUNC_KEY_DESC10", "FUNC_KEY_DESC11",
};

// Searched in this order, so when several bits are set the lowest one decides.
const ModifierKey kModifierKeys[8] = {
    {0x01, 0x01D},  // left Ctrl
    {0x02, 0x02A},  // left Shift
    {0x04, 0x038},  // left Alt
    {0x08, 0x15B},  // left Win
    {0x10, 0x11D},  // right Ctrl
    {0x20, 0x036},  // right Shift
    {0x40, 0x138},  // right Alt
    {0x80, 0x15C},  // right Win
};

const uint16_t kExtraButtonCodes[kExtraButtonCount] = {
    0x0301, 0x0302, 0x0303, 0x0304, 0x0305, 0x0306, 0x0307, 0x0308, 0x0309,
    0x1301, 0x1302, 0x1303, 0x1304, 0x1305, 0x1306, 0x1307, 0x1308, 0x1309,
};
// clang-format on

namespace {

// A usage byte from here up is a slot into kConsumerUsages: 0xC5 is slot 5.
constexpr uint8_t kConsumerSlotFirst = 0xC0;
constexpr uint8_t kConsumerSlotLast = 0xDF;  // 0xD2 and above stand for no consumer usage
constexpr int kConsumerUsageCount = 18;

// An unknown code lands on index 0, the empty record, so the result is always a valid reference.
const KeyRecord& RecordOfCode(int code) { return KeyTable()[static_cast<size_t>(IndexOfCode(code))]; }

// For every usage byte, the first key index that has it (-1 when none): every key of every key table
// read from or sent to the keyboard is looked up by its usage.
const std::array<int, 256>& FirstIndexOfUsage() {
  // Built once, on the first call. Walking indexes downward lets the lowest index holding a usage
  // overwrite higher ones.
  static const std::array<int, 256> first = [] {
    std::array<int, 256> indexes{};
    indexes.fill(-1);
    const auto& table = KeyTable();
    for (int index = kKeyIndexCount - 1; index >= 0; --index) indexes[table[static_cast<size_t>(index)].usage] = index;
    return indexes;
  }();
  return first;
}

}  // namespace

// Example: 0x11D gives 0x9D and 0x038 stays 0x038. Codes 0x80–0xFF and 0x180 and up give 0.
int IndexOfCode(int code) {
  if (code >= 0 && code < 0x80) return code;
  if (code >= 0x100 && code < 0x180) return code - 0x80;
  return 0;  // no key has such a code; index 0 is the empty record
}

// Inverse of IndexOfCode: index 0x9D gives code 0x11D.
int CodeOfIndex(int index) {
  if (index < 0 || index > 255) return 0;
  return index < 128 ? index : index + 0x80;
}

Usage UsageOfCode(int code) {
  const uint8_t byte = RecordOfCode(code).usage;
  // Usage bytes 0 and 0xFF carry no usage and give an empty Usage.
  if (byte == 0 || byte == 0xFF) return {};
  if (byte >= 0x81 && byte <= 0x83) return {kPageGenericDesktop, byte};
  if (byte >= kConsumerSlotFirst && byte <= kConsumerSlotLast) {
    const int slot = byte - kConsumerSlotFirst;
    // Slots at or past kConsumerUsageCount have no entry and give usage 0.
    return {kPageConsumer, slot < kConsumerUsageCount ? kConsumerUsages[slot] : 0};
  }
  return {kPageKeyboard, byte};
}

int CodeOfUsage(int page, int usage) {
  int byte = 0;
  if (page == kPageKeyboard) {
    if (usage < 0 || usage > 0xFF) return 0;
    byte = usage;
  } else if (page == kPageGenericDesktop) {
    // A generic-desktop usage outside 0x81–0x83 is looked up as byte 0.
    byte = (usage >= 0x81 && usage <= 0x83) ? usage : 0;
  } else if (page == kPageConsumer) {
    // There is no break, so if a usage sat in two slots the later one would win. A usage not in
    // the list leaves byte 0 and is looked up as that.
    for (int slot = 0; slot < kConsumerUsageCount; ++slot) {
      if (kConsumerUsages[slot] == usage) byte = kConsumerSlotFirst + slot;
    }
  } else {
    return 0;
  }
  const int index = FirstIndexOfUsage()[static_cast<size_t>(byte)];
  return index < 0 ? 0 : CodeOfIndex(index);
}

int CodeOfEntry(const DeviceKeyEntry& entry) {
  // Bytes 1 and 2 form a little-endian 16-bit usage: entry 03 B5 00 gives consumer usage 0x00B5.
  const int wide = entry.bytes[1] | (entry.bytes[2] << 8);
  switch (entry.bytes[0]) {
    case kEntryKeyboard:
      // Any second byte other than kKeyboardUsage is read as modifier bits. Function entries and
      // unknown types fall to 0.
      return entry.bytes[1] == kKeyboardUsage ? CodeOfUsage(kPageKeyboard, entry.bytes[2])
                                              : CodeOfModifierBits(entry.bytes[2]);
    case kEntryConsumer:
      return CodeOfUsage(kPageConsumer, wide);
    case kEntrySystem:
      return CodeOfUsage(kPageGenericDesktop, wide);
    default:
      return 0;
  }
}

int CodeOfModifierBits(int modifiers) {
  for (const ModifierKey& modifier : kModifierKeys) {
    // Example: bits 0x06 give left Shift, code 0x02A, because bit 0x02 comes first in the table.
    if (modifiers & modifier.bit) return modifier.code;
  }
  return 0;
}

int ModifierBitOfCode(int code) {
  for (const ModifierKey& modifier : kModifierKeys) {
    if (modifier.code == code) return modifier.bit;
  }
  return 0;
}

std::string KeyName(int code, const LanguageTexts& texts, size_t capacity) {
  const KeyRecord& record = RecordOfCode(code);
  std::string name;
  // The language key takes precedence over the literal name.
  if (record.nameKey != nullptr) {
    name = texts.Get(record.nameKey);
  } else if (record.name != nullptr) {
    name = record.name;
  }
  if (name.empty()) name = FormatWithNumber(texts.Get("UNKNOWN_KEY"), code);
  // Capacity counts UTF-16 units and one is held back, so a capacity of 1 yields an empty name.
  if (capacity == 0) return {};
  return std::string(CutToUtf16Units(name, capacity - 1));
}

std::string NameAtListPosition(int position) {
  for (const KeyRecord& record : KeyTable()) {
    // The first record at the position decides; a nameless one returns an empty string, as if none
    // matched.
    if (record.listPosition == position) return record.name != nullptr ? record.name : "";
  }
  return {};
}

int CodeAtListPosition(int position) {
  const auto& table = KeyTable();
  for (int index = 0; index < kKeyIndexCount; ++index) {
    if (table[static_cast<size_t>(index)].listPosition == position) return CodeOfIndex(index);
  }
  return 0;
}

int ListPositionOfCode(int code) { return RecordOfCode(code).listPosition; }

int CodeOfVirtualKey(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return VirtualKeyTable()[static_cast<size_t>(virtualKey)];
}

int CodeOfKeyEvent(int virtualKey, uint32_t flags) {
  // Bits 16–23 hold the scan code and bit 24 the extended flag, so flags 0x011D0001 give scan code
  // 0x1D and code 0x11D.
  const int scanCode = static_cast<int>((flags >> 16) & 0xFF);
  const int code = static_cast<int>((flags >> 16) & 0x1FF);  // extended flag becomes 0x100
  // Right Shift is never E0-prefixed and the recorder's virtual key for it is unreliable.
  if (code == 0x036) return 0x036;
  // The order matters. A virtual key of 0xFF trusts the scan code alone, and a zero scan code
  // trusts the virtual key alone. Otherwise the scan code wins when its record names this virtual
  // key, or when it differs from the virtual key's own code only by the extended flag. Failing
  // both, the virtual key decides.
  if (virtualKey == 0xFF) return code;
  if (scanCode == 0) return CodeOfVirtualKey(virtualKey);
  if (RecordOfCode(code).virtualKey == virtualKey) return code;
  if (scanCode == IndexOfCode(CodeOfVirtualKey(virtualKey))) return code;
  return CodeOfVirtualKey(virtualKey);
}

bool IsSpecialKey(int code) { return code == 0x054 || code == 0x071 || code == 0x072 || code == 0x137; }

// A linear search of kMediaList; -1 when no media function uses this consumer usage.
int MediaIndexOfUsage(int consumerUsage) {
  for (int index = 0; index < kMediaCount; ++index) {
    if (kMediaList[index].consumerUsage == consumerUsage) return index;
  }
  return -1;
}

}  // namespace keyvane
