#pragma once

// The key code space: every key the utility talks about is one 16-bit code, the set-1 scan code of
// the key (plus 0x100 for keys sent with the E0 prefix; 0x16E–0x17E are the utility's own codes for
// mouse and application functions). Records of a profile are addressed by the 0–255 key index
// derived from it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace keyvane {

class LanguageTexts;
struct DeviceKeyEntry;

constexpr int kKeyIndexCount = 256;
constexpr int kListPositionCount = 106;  // entries of the key selection list
constexpr int kMediaCount = 18;
constexpr int kKeyboardFunctionCount = 11;
constexpr int kExtraButtonCount = 18;
constexpr uint16_t kNoListPosition = 0xFFFF;

// HID usage pages the keyboard's entries use.
constexpr int kPageGenericDesktop = 1;  // system control: power, sleep, wake
constexpr int kPageKeyboard = 7;
constexpr int kPageConsumer = 12;

struct Usage {
  int page = 0;
  int usage = 0;
  bool operator==(const Usage& other) const { return page == other.page && usage == other.usage; }
};

struct MediaFunction {
  uint16_t code;
  uint16_t consumerUsage;
  const char* nameKey;  // language text holding the function's name
};


struct ModifierKey {
  uint8_t bit;
  uint16_t code;
};

// Tables, in the order the keyboard and the dialogs use them.
extern const MediaFunction kMediaList[kMediaCount];
// Language texts naming the keyboard functions, by function index.
extern const char* const kKeyboardFunctionNameKeys[kKeyboardFunctionCount];
extern const ModifierKey kModifierKeys[8];  // test order: lowest modifier bit first
extern const uint16_t kExtraButtonCodes[kExtraButtonCount];

int IndexOfCode(int code);
int CodeOfIndex(int index);
Usage UsageOfCode(int code);
int CodeOfUsage(int page, int usage);
int CodeOfEntry(const DeviceKeyEntry& entry);
int CodeOfModifierBits(int modifiers);
// The modifier bit of one of the eight modifier key codes, 0 for any other code.
int ModifierBitOfCode(int code);
// The display name, cut to capacity − 1 UTF-16 units (the room a caller's buffer leaves beside its
// terminator).
std::string KeyName(int code, const LanguageTexts& texts, size_t capacity);
std::string NameAtListPosition(int position);
int CodeAtListPosition(int position);
int ListPositionOfCode(int code);
int CodeOfVirtualKey(int virtualKey);
// `flags` are the key-message flags: scan code in bits 16–23, extended flag in bit 24.
int CodeOfKeyEvent(int virtualKey, uint32_t flags);
bool IsSpecialKey(int code);

// Position of a consumer usage in the media list, or -1.
int MediaIndexOfUsage(int consumerUsage);

}  // namespace keyvane
