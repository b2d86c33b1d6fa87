/*
 * Builds, encodes and decodes the profile image. CreateDefaultImage gives a zeroed image with a
 * fresh header, the device block and bank 0's extra-button codes. For a download, EncodeKeyTable
 * starts from the factory table. For each key position whose factory entry names a key, it turns
 * that key's record into a 3-byte keyboard entry with EncodeEntry. DecodeKeyTable goes the other
 * way with DecodeEntry. Records name macros by number while the keyboard names them by position in
 * its area, so encoding looks each number up in `macros`.
 */
#include "keyboard_data/profile_image.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "device/factory_key_table.h"
#include "keyboard_data/key_codes.h"
#include "keyboard_data/macro_record.h"

namespace keyvane {
namespace {

// clang-format off
// Written into every new image; never checked when read. Bytes 16–19 are the first model's vendor
// and product id.
constexpr uint8_t kDeviceBlock[32] = {
    0x4B, 0x48, 0x20, 0x00, 0x20, 0x80, 0x00, 0x00, 0x04, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00,
    0x45, 0x0C, 0x2F, 0x65, 0x4F, 0x1C, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};
// clang-format on

int MacroPositionOfNumber(const std::vector<MacroRecord>& macros, uint32_t number) {
  // The position is the index in `macros`, so the vector must be in the order the keyboard's area
  // holds the macros.
  for (size_t position = 0; position < macros.size(); ++position) {
    if (macros[position].number == number) return static_cast<int>(position);
  }
  return 0;  // the keyboard has no way to say "none": the first macro stands in
}

DeviceKeyEntry Entry(uint8_t type, uint8_t first, uint8_t second) {
  DeviceKeyEntry entry;
  entry.bytes[0] = type;
  entry.bytes[1] = first;
  entry.bytes[2] = second;
  return entry;
}

// Modifier codes become a modifier-bit entry; any other code becomes a keyboard-usage entry, with
// usage 0 when its usage is not on the keyboard page.
DeviceKeyEntry EncodeSingleKey(int code) {
  if (const int bit = ModifierBitOfCode(code)) {
    return Entry(kEntryKeyboard, kKeyboardModifier, static_cast<uint8_t>(bit));
  }
  const Usage usage = UsageOfCode(code);
  const uint8_t keyboardUsage = usage.page == kPageKeyboard ? static_cast<uint8_t>(usage.usage) : 0;
  return Entry(kEntryKeyboard, kKeyboardUsage, keyboardUsage);
}

}  // namespace

DefaultKeyTable::DefaultKeyTable() {
  std::memcpy(bytes.data(), kFirstModelFactoryKeyTable, sizeof(kFirstModelFactoryKeyTable));
}

DeviceKeyEntry DefaultKeyTable::EntryAt(int position) const {
  DeviceKeyEntry entry;
  // A position whose three bytes would pass the 512-byte table gives a default-constructed entry:
  // position 169 reads bytes 507–509, while position 170 would need byte 512.
  if (position < 0 || position * 3 + 3 > static_cast<int>(bytes.size())) return entry;
  std::memcpy(entry.bytes, bytes.data() + position * 3, 3);
  return entry;
}

uint8_t HeaderChecksum(const ProfileImageHeader& header) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&header);
  uint8_t sum = 0;
  // Adds bytes 0–30 with 8-bit wraparound; the checksum byte itself is left out, so the result
  // does not depend on its old value.
  for (size_t i = 0; i < offsetof(ProfileImageHeader, checksum); ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  return sum;
}

void WriteImageHeader(ProfileImage& image, size_t macroCount, uint32_t stringBytes, uint8_t flag) {
  ProfileImageHeader& header = image.header;
  // Starting from a value-initialised header zeroes the reserved fields, so nothing of the old
  // header survives.
  header = ProfileImageHeader{};
  header.magic = kImageMagic;
  header.headerSize = kImageHeaderSize;
  header.three = kImageHeaderThree;
  header.version = kImageVersion;
  // Example: 2 macros and 100 string bytes give 2 × 32512 + 100 + 32832 = 97956.
  header.totalSize = static_cast<uint32_t>(macroCount * sizeof(MacroRecord) + stringBytes + kImageSize);
  header.recordCount = kRecordCount;
  header.macroCount = static_cast<uint16_t>(macroCount);
  header.stringBytes = stringBytes;
  header.flag = flag;
  // Computed last because it covers every field set above.
  header.checksum = HeaderChecksum(header);
}

void ResetBank(ProfileImage& image, int bank) {
  KeyAssignment* records = image.records + RecordIndex(bank, 0);
  // Zeroes all 512 records of the bank (8192 bytes), then gives the records from 256 onward their
  // extra-button codes in order.
  std::memset(records, 0, sizeof(KeyAssignment) * kRecordsPerBank);
  for (int i = 0; i < kExtraButtonCount; ++i) records[kExtraButtonRecord + i].extra = kExtraButtonCodes[i];
}

std::unique_ptr<ProfileImage> CreateDefaultImage(uint8_t flag) {
  // std::nothrow turns an allocation failure into null instead of an exception; the
  // value-initialised image starts all zero.
  std::unique_ptr<ProfileImage> image(new (std::nothrow) ProfileImage());
  if (!image) return nullptr;
  WriteImageHeader(*image, 0, 0, flag);
  std::memcpy(image->deviceBlock, kDeviceBlock, sizeof(kDeviceBlock));
  // Only bank 0 gets extra-button codes here; the other banks stay zero.
  ResetBank(*image, 0);
  return image;
}

DeviceKeyEntry EncodeEntry(const KeyAssignment& record, const DeviceKeyEntry& factory,
                           const std::vector<MacroRecord>& macros) {
  // A kind outside the enum falls to the default branch and sends the factory entry.
  switch (static_cast<AssignmentKind>(record.kind)) {
    case AssignmentKind::kDisabled:
    case AssignmentKind::kTextBlock:  // texts are typed by the utility, not by the keyboard
      return Entry(0, 0, 0);
    case AssignmentKind::kSingleKey:
      return EncodeSingleKey(static_cast<int>(record.value));
    case AssignmentKind::kMacro:
      return Entry(kEntryFunction, kFunctionMacro,
                   static_cast<uint8_t>(MacroPositionOfNumber(macros, record.value)));
    case AssignmentKind::kMacroStop:
      return Entry(kEntryFunction, kFunctionMacroStop, 0);
    case AssignmentKind::kMedia: {
      // A media index past the list sends usage 0; the usage goes out low byte first.
      const uint16_t usage = record.value < kMediaCount ? kMediaList[record.value].consumerUsage : 0;
      return Entry(kEntryConsumer, static_cast<uint8_t>(usage & 0xFF), static_cast<uint8_t>(usage >> 8));
    }
    case AssignmentKind::kKeyboardFunction:
      return Entry(kEntryFunction, kFunctionKeyboard, static_cast<uint8_t>(record.value & 0xFF));
    case AssignmentKind::kDefault:
    case AssignmentKind::kProgramLaunch:  // the keyboard keeps doing its own thing
    default:
      return factory;
  }
}

std::pair<AssignmentKind, uint32_t> DecodeEntry(const DeviceKeyEntry& keyboard,
                                                const DeviceKeyEntry& factory) {
  // Checked before the type, so a factory entry that looks like a function or media entry still
  // reads as default.
  if (keyboard == factory) return {AssignmentKind::kDefault, 0};
  const uint8_t type = keyboard.bytes[0];
  const uint8_t first = keyboard.bytes[1];
  const uint8_t second = keyboard.bytes[2];
  if (type == kEntryFunction) {
    // The value is the position plus one: position 0 reads as 1.
    if (first == kFunctionMacro) return {AssignmentKind::kMacro, second + 1u};
    if (first == kFunctionMacroStop) return {AssignmentKind::kMacroStop, 0};
    if (first == kFunctionKeyboard) return {AssignmentKind::kKeyboardFunction, second};
  } else if (type == kEntryConsumer) {
    // The two bytes rebuild the consumer usage low byte first, as EncodeEntry wrote it.
    const int media = MediaIndexOfUsage(first | (second << 8));
    if (media >= 0) return {AssignmentKind::kMedia, static_cast<uint32_t>(media)};
  } else if (type == kEntryKeyboard) {
    // A modifier entry is a single key even without a modifier bit (code 0, which a download sends
    // as keyboard usage 0); a usage entry only when the usage names a key.
    if (first == kKeyboardModifier) {
      return {AssignmentKind::kSingleKey, static_cast<uint32_t>(CodeOfModifierBits(second))};
    }
    const int code = first == kKeyboardUsage ? CodeOfUsage(kPageKeyboard, second) : 0;
    if (code != 0) return {AssignmentKind::kSingleKey, static_cast<uint32_t>(code)};
  }
  // Whatever the utility cannot name does nothing it knows of: shown as a disabled key.
  return {AssignmentKind::kDisabled, 0};
}

int KeyIndexOfPosition(const DefaultKeyTable& factory, int position) {
  // A factory entry that decodes to code 0 marks a position with no key to assign.
  const int code = CodeOfEntry(factory.EntryAt(position));
  return code == 0 ? -1 : IndexOfCode(code);
}

namespace {

// Keys a key table of this size and key count can hold.
int UsableKeyCount(int keyCount, int tableSize) {
  // Example: 120 keys in a 300-byte table give min(120, 100, 170) = 100 positions; negative inputs
  // give 0.
  return std::max(0, std::min({keyCount, tableSize / 3, 512 / 3}));
}

}  // namespace

void EncodeKeyTable(const ProfileImage& image, int profile, const DefaultKeyTable& factory,
                    int keyCount, int tableSize, const std::vector<MacroRecord>& macros,
                    uint8_t out[512]) {
  // Clamping keeps the copy within both the factory array and `out`.
  tableSize = std::clamp(tableSize, 0, 512);
  std::memset(out, 0, 512);
  // Bytes past tableSize stay zero; positions past the usable count or without a key keep their
  // factory bytes.
  std::memcpy(out, factory.bytes.data(), static_cast<size_t>(tableSize));
  const int keys = UsableKeyCount(keyCount, tableSize);
  for (int position = 0; position < keys; ++position) {
    const int keyIndex = KeyIndexOfPosition(factory, position);
    if (keyIndex < 0) continue;  // keeps its factory entry
    // `profile` selects the bank; the record is found by key index, not by position.
    const KeyAssignment& record = image.records[RecordIndex(profile, keyIndex)];
    const DeviceKeyEntry entry = EncodeEntry(record, factory.EntryAt(position), macros);
    std::memcpy(out + position * 3, entry.bytes, 3);
  }
}

void DecodeKeyTable(const uint8_t* table, int tableSize, const DefaultKeyTable& factory, int keyCount,
                    ProfileImage& image, int bank) {
  // Clearing first leaves every key that matches its factory entry, or has no key index, as a
  // default record.
  ResetBank(image, bank);
  const int keys = UsableKeyCount(keyCount, tableSize);
  for (int position = 0; position < keys; ++position) {
    DeviceKeyEntry keyboard;
    std::memcpy(keyboard.bytes, table + position * 3, 3);
    const DeviceKeyEntry factoryEntry = factory.EntryAt(position);
    // Matching entries are skipped before the key lookup, so their records stay zero.
    if (keyboard == factoryEntry) continue;
    const int keyIndex = KeyIndexOfPosition(factory, position);
    if (keyIndex < 0) continue;
    // Entries the utility cannot name come back as disabled, so they overwrite the cleared record
    // with kind 1.
    const auto [kind, value] = DecodeEntry(keyboard, factoryEntry);
    KeyAssignment& record = image.records[RecordIndex(bank, keyIndex)];
    record.kind = static_cast<uint16_t>(kind);
    record.value = value;
  }
}

}  // namespace keyvane
