/*
 * Tests the profile image and its conversions. CreateDefaultImage gives a fixed header, device
 * block and key records. EncodeEntry and DecodeEntry turn one assignment into a three-byte device
 * entry and back, judged against the factory entry for that position, and EncodeKeyTable and
 * DecodeKeyTable do the same for a whole bank's table. SetAssignment, BuildStringArea and
 * LoadStringArea keep the texts of text and program records in a UTF-16 string area addressed by
 * each record's value.
 */
#include "keyboard_data/profile_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "keyboard_data/key_codes.h"
#include "keyboard_data/macro_record.h"
#include "keyboard_data/profile_set.h"

namespace keyvane {
namespace {

DeviceKeyEntry E(uint8_t a, uint8_t b, uint8_t c) { return DeviceKeyEntry{{a, b, c}}; }

KeyAssignment Assignment(AssignmentKind kind, uint32_t value) {
  KeyAssignment record{};
  record.kind = static_cast<uint16_t>(kind);
  record.value = value;
  return record;
}

std::vector<MacroRecord> MacrosNumbered(std::initializer_list<uint16_t> numbers) {
  std::vector<MacroRecord> macros(numbers.size());
  size_t i = 0;
  for (uint16_t number : numbers) macros[i++].number = number;
  return macros;
}

TEST(ProfileImage, FreshImageBytesAndChecksum) {
  const auto image = CreateDefaultImage();
  ASSERT_TRUE(image);
  const auto* bytes = reinterpret_cast<const uint8_t*>(image.get());
  const uint8_t header[31] = {0x46, 0x44, 32, 0, 3, 0, 1, 0, 0x40, 0x80, 0, 0, 0x00, 0x08, 0, 0,
                              0,    0,    0,  0, 0, 0, 0, 0, 0,    0,    0, 0, 0,    0,    0};
  EXPECT_EQ(std::memcmp(bytes, header, sizeof(header)), 0);
  // Byte 31 is the checksum: the low byte of the sum of bytes 0–30.
  EXPECT_EQ(bytes[31], static_cast<uint8_t>(std::accumulate(bytes, bytes + 31, 0u)));
  const uint8_t deviceBlockStart[24] = {0x4B, 0x48, 0x20, 0x00, 0x20, 0x80, 0x00, 0x00, 0x04, 0x00, 0x00, 0x02,
                                        0,    0,    0,    0,    0x45, 0x0C, 0x2F, 0x65, 0x4F, 0x1C, 0x0E, 0x00};
  EXPECT_EQ(std::memcmp(bytes + 32, deviceBlockStart, sizeof(deviceBlockStart)), 0);
  for (int i = 0; i < kRecordCount; ++i) {
    const KeyAssignment& record = image->records[i];
    // Only records 256–273 carry an extra code, taken in order from kExtraButtonCodes; every other
    // field of every record starts at zero.
    const bool extraButton = i >= 256 && i < 274;
    EXPECT_EQ(record.extra, extraButton ? kExtraButtonCodes[i - 256] : 0) << i;
    EXPECT_EQ(record.kind | record.value | record.colourFlag | record.reserved, 0u) << i;
  }
  EXPECT_EQ(image->records[256].extra, 0x0301);
  EXPECT_EQ(image->records[273].extra, 0x1309);
}

TEST(ProfileImage, HeaderTotalFollowsCounts) {
  auto image = CreateDefaultImage();
  WriteImageHeader(*image, 2, 8, 0);
  // The total grows by 32512 bytes per macro and by each string byte, on top of 32832: 2 macros
  // and 8 string bytes give 97864.
  EXPECT_EQ(image->header.totalSize, 2u * 32512 + 8 + 32832);
  EXPECT_EQ(image->header.macroCount, 2);
  EXPECT_EQ(image->header.stringBytes, 8u);
  // The header checksum is recomputed after the counts change.
  EXPECT_EQ(image->header.checksum, HeaderChecksum(image->header));
}

TEST(ProfileImage, EncodeEveryKind) {
  const DeviceKeyEntry factory = E(0x02, 0x02, 0x04);
  const auto macros = MacrosNumbered({7, 3});
  struct Case {
    AssignmentKind kind;
    uint32_t value;
    DeviceKeyEntry expected;
  };
  // Default and program launch send the factory entry, while disabled and text block send an
  // all-zero entry. Single keys become a modifier bit under 02 01 or a usage under 02 02, with
  // usage 0 for keys that have no keyboard usage. Macros go by their position in `macros`, so 3 is
  // position 1 and an unknown 9 falls to 0. Media values become a 16-bit usage, low byte first.
  const Case cases[] = {
      {AssignmentKind::kDefault, 0, factory},
      {AssignmentKind::kProgramLaunch, 40, factory},
      {AssignmentKind::kDisabled, 0, E(0, 0, 0)},
      {AssignmentKind::kTextBlock, 40, E(0, 0, 0)},
      {AssignmentKind::kSingleKey, 0x2A, E(0x02, 0x01, 0x02)},   // left Shift: a modifier
      {AssignmentKind::kSingleKey, 0x11D, E(0x02, 0x01, 0x10)},  // right Ctrl
      {AssignmentKind::kSingleKey, 0x15C, E(0x02, 0x01, 0x80)},  // right Win
      {AssignmentKind::kSingleKey, 0x1E, E(0x02, 0x02, 0x04)},   // A
      {AssignmentKind::kSingleKey, 0x15E, E(0x02, 0x02, 0x00)},  // Power: no keyboard usage
      {AssignmentKind::kSingleKey, 0x130, E(0x02, 0x02, 0x00)},  // volume up: consumer page
      {AssignmentKind::kMacro, 3, E(0x05, 0x01, 0x01)},
      {AssignmentKind::kMacro, 9, E(0x05, 0x01, 0x00)},  // unknown macro id: position 0
      {AssignmentKind::kMacroStop, 0, E(0x05, 0x02, 0x00)},
      {AssignmentKind::kMedia, 1, E(0x03, 0xCD, 0x00)},
      {AssignmentKind::kMedia, 8, E(0x03, 0x23, 0x02)},
      {AssignmentKind::kKeyboardFunction, 10, E(0x05, 0x05, 0x0A)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeEntry(Assignment(c.kind, c.value), factory, macros), c.expected)
        << static_cast<int>(c.kind) << " " << c.value;
  }
}

TEST(ProfileImage, DecodeAgainstTheFactoryEntry) {
  struct Case {
    DeviceKeyEntry keyboard;
    DeviceKeyEntry factory;
    AssignmentKind kind;
    uint32_t value;
  };
  const DeviceKeyEntry keyA = E(0x02, 0x02, 0x04);
  // An entry equal to the factory entry reads as default, whatever its type. Otherwise an entry
  // whose type or usage is not understood reads as disabled, including an unknown media usage,
  // usage byte 0xFF, type 4, and types 0 and 7.
  const Case cases[] = {
      {keyA, keyA, AssignmentKind::kDefault, 0},
      {E(0x05, 0x02, 0x02), E(0x05, 0x02, 0x02), AssignmentKind::kDefault, 0},  // a factory function
      {E(0x03, 0xB6, 0x00), E(0x03, 0xB6, 0x00), AssignmentKind::kDefault, 0},
      {E(0x05, 0x01, 0x02), keyA, AssignmentKind::kMacro, 3},
      {E(0x05, 0x02, 0x07), keyA, AssignmentKind::kMacroStop, 0},
      {E(0x05, 0x05, 0x03), keyA, AssignmentKind::kKeyboardFunction, 3},
      {E(0x05, 0x09, 0x00), keyA, AssignmentKind::kDisabled, 0},
      {E(0x03, 0xCD, 0x00), keyA, AssignmentKind::kMedia, 1},
      {E(0x03, 0x99, 0x00), keyA, AssignmentKind::kDisabled, 0},  // a usage outside the media list
      {E(0x02, 0x02, 0x05), keyA, AssignmentKind::kSingleKey, 0x30},
      {E(0x02, 0x02, 0xFF), keyA, AssignmentKind::kDisabled, 0},
      {E(0x02, 0x01, 0x06), keyA, AssignmentKind::kSingleKey, 0x2A},
      {E(0x02, 0x01, 0x00), keyA, AssignmentKind::kSingleKey, 0},  // no modifier bit: still a single key
      {E(0x04, 0x81, 0x00), keyA, AssignmentKind::kDisabled, 0},  // system control is not decoded
      {E(0x00, 0x00, 0x00), keyA, AssignmentKind::kDisabled, 0},
      {E(0x07, 0x00, 0x00), keyA, AssignmentKind::kDisabled, 0},
  };
  for (const Case& c : cases) {
    const auto [kind, value] = DecodeEntry(c.keyboard, c.factory);
    EXPECT_EQ(kind, c.kind) << int(c.keyboard.bytes[0]) << " " << int(c.keyboard.bytes[1]);
    EXPECT_EQ(value, c.value) << int(c.keyboard.bytes[0]) << " " << int(c.keyboard.bytes[1]);
  }
}

// A factory table with a system-control key at position 6, otherwise the built-in one.
DefaultKeyTable FactoryWithPowerKey() {
  // Position 6 occupies bytes 18–20, three bytes per position.
  DefaultKeyTable factory;
  factory.bytes[18] = 0x04;
  factory.bytes[19] = 0x81;
  factory.bytes[20] = 0x00;
  return factory;
}

TEST(ProfileImage, KeyPositionsAreIdentifiedFromTheFactoryTable) {
  const DefaultKeyTable factory = FactoryWithPowerKey();
  // Function and empty entries give -1; the others map through their modifier bit, keyboard usage
  // or consumer usage to a key index.
  EXPECT_EQ(KeyIndexOfPosition(factory, 0), -1);    // a function entry names no key
  EXPECT_EQ(KeyIndexOfPosition(factory, 7), -1);    // an empty entry
  EXPECT_EQ(KeyIndexOfPosition(factory, 6), IndexOfCode(0x15E));
  EXPECT_EQ(KeyIndexOfPosition(factory, 12), 0x2A);  // modifier entry 02 01 02
  EXPECT_EQ(KeyIndexOfPosition(factory, 19), 0x1E);
  EXPECT_EQ(KeyIndexOfPosition(factory, 112), IndexOfCode(0x110));  // consumer entry
}

TEST(ProfileImage, KeyTableRoundTripThroughTheKeyboardForm) {
  const DefaultKeyTable factory = FactoryWithPowerKey();
  auto image = CreateDefaultImage();
  const auto macros = MacrosNumbered({1, 2, 3});
  struct Case {
    int keyIndex;
    AssignmentKind kind;
    uint32_t value;
  };
  const Case cases[] = {
      {IndexOfCode(0x15E), AssignmentKind::kSingleKey, 0x1E},  // the system-control key
      {IndexOfCode(0x110), AssignmentKind::kMedia, 5},         // the consumer key
      {0x2A, AssignmentKind::kSingleKey, 0x15B},               // a modifier key made left Win
      {0x1E, AssignmentKind::kMacro, 3},
      {0x30, AssignmentKind::kMacroStop, 0},
      {0x2E, AssignmentKind::kKeyboardFunction, 4},
      {0x2C, AssignmentKind::kDisabled, 0},
  };
  for (const Case& c : cases) {
    image->records[RecordIndex(1, c.keyIndex)] = Assignment(c.kind, c.value);
  }
  uint8_t table[512];
  // Bank 1 is encoded for 119 positions into 357 bytes (119 × 3), and the rest of the 512-byte
  // buffer must be zero.
  EncodeKeyTable(*image, 1, factory, 119, 357, macros, table);
  // The system-control key at position 6, assigned single key 0x1E, goes out as the same entry as
  // A.
  EXPECT_EQ(std::memcmp(table + 6 * 3, "\x02\x02\x04", 3), 0);
  EXPECT_EQ(std::memcmp(table + 0, factory.bytes.data(), 3), 0);  // not assignable: factory entry
  for (int i = 357; i < 512; ++i) ASSERT_EQ(table[i], 0) << i;

  auto decoded = CreateDefaultImage();
  // Decoding into bank 2 of a second default image shows that the table alone carries the
  // assignments across.
  DecodeKeyTable(table, 357, factory, 119, *decoded, 2);
  for (const Case& c : cases) {
    const KeyAssignment& record = decoded->records[RecordIndex(2, c.keyIndex)];
    EXPECT_EQ(record.kind, static_cast<uint16_t>(c.kind)) << c.keyIndex;
    EXPECT_EQ(record.value, c.value) << c.keyIndex;
  }
  EXPECT_EQ(decoded->records[RecordIndex(2, 256)].extra, 0x0301);
  int changed = 0;
  for (int r = 0; r < 256; ++r) changed += decoded->records[RecordIndex(2, r)].kind != 0;
  // Exactly the seven assigned keys decode to a nonzero kind; every other position matched its
  // factory entry and stayed default.
  EXPECT_EQ(changed, static_cast<int>(std::size(cases)));
}

TEST(ProfileImage, KeyTableOfTheLargerModelUsesAllItsKeys) {
  DefaultKeyTable factory;
  factory.bytes[127 * 3] = 0x02;  // position 127 exists only on the 128-key model
  factory.bytes[127 * 3 + 1] = 0x02;
  factory.bytes[127 * 3 + 2] = 0x64;  // K45
  auto image = CreateDefaultImage();
  image->records[RecordIndex(0, 0x56)] = Assignment(AssignmentKind::kDisabled, 0);
  uint8_t table[512];
  // With 128 positions, position 127 is inside the table and the disabled key there is written as
  // zeros; with 119 positions the same bytes are padding and are zero as well.
  EncodeKeyTable(*image, 0, factory, 128, 512, {}, table);
  EXPECT_EQ(table[127 * 3], 0);
  EncodeKeyTable(*image, 0, factory, 119, 357, {}, table);
  EXPECT_EQ(table[127 * 3], 0);  // beyond the smaller table: padding
}

TEST(StringArea, ThreeCharactersTakeEightBytesAtOffsetZero) {
  ProfileSet set;
  set.image = CreateDefaultImage();
  ASSERT_TRUE(SetAssignment(set, 0, 0x1E, AssignmentKind::kTextBlock, 0, 99, "abc"));
  ASSERT_TRUE(SetAssignment(set, 2, 0x30, AssignmentKind::kProgramLaunch, 0, 99, "/bin/\u00e9"));
  // Texts are UTF-16 with a 2-byte terminator: "abc" takes (3 + 1) × 2 = 8 bytes and "/bin/é"
  // takes (6 + 1) × 2 = 14.
  EXPECT_EQ(set.stringBytes, 8u + 14u);
  const std::vector<uint8_t> area = BuildStringArea(set);
  const std::vector<uint8_t> expected = {'a', 0, 'b', 0, 'c', 0, 0, 0, '/', 0, 'b', 0, 'i', 0,
                                         'n', 0, '/', 0, 0xE9, 0, 0, 0};
  EXPECT_EQ(area, expected);
  // The record values now hold each text's byte offset in the area, 0 and 8, not the 99 passed in.
  EXPECT_EQ(set.image->records[RecordIndex(0, 0x1E)].value, 0u);
  EXPECT_EQ(set.image->records[RecordIndex(2, 0x30)].value, 8u);

  ProfileSet loaded;
  loaded.image = std::make_unique<ProfileImage>(*set.image);
  // Reading the area back through those offsets restores both texts and the 22-byte total.
  LoadStringArea(loaded, area.data(), area.size());
  EXPECT_EQ(SlotText(loaded, RecordIndex(0, 0x1E)), "abc");
  EXPECT_EQ(SlotText(loaded, RecordIndex(2, 0x30)), "/bin/\u00e9");
  EXPECT_EQ(loaded.stringBytes, 22u);
}

TEST(StringArea, ReassigningAKeyDropsItsText) {
  ProfileSet set;
  set.image = CreateDefaultImage();
  SetAssignment(set, 1, 5, AssignmentKind::kTextBlock, 0, 0, "hello");
  // (5 + 1) × 2 = 12 bytes; giving the key another kind frees them.
  EXPECT_EQ(set.stringBytes, 12u);
  SetAssignment(set, 1, 5, AssignmentKind::kSingleKey, 0, 0x1E);
  EXPECT_EQ(set.stringBytes, 0u);
  EXPECT_EQ(SlotText(set, RecordIndex(1, 5)), "");
  // Profile 4, profile -1 and a set with no image are all refused.
  EXPECT_FALSE(SetAssignment(set, 4, 5, AssignmentKind::kSingleKey, 0, 0x1E));
  EXPECT_FALSE(SetAssignment(set, -1, 5, AssignmentKind::kSingleKey, 0, 0x1E));
  ProfileSet empty;
  EXPECT_FALSE(SetAssignment(empty, 0, 5, AssignmentKind::kSingleKey, 0, 0x1E));
}

TEST(StringArea, TextsAreCutToTheirFieldAtACharacterBoundary) {
  ProfileSet set;
  set.image = CreateDefaultImage();
  std::string text(258, 'x');
  text += "\U0001F600";  // a character of two UTF-16 units that would straddle the 259-unit limit
  SetAssignment(set, 0, 1, AssignmentKind::kTextBlock, 0, 0, text);
  // The two-unit character cannot fit after 258 x's, so it is dropped whole: 258 units plus the
  // terminator make 518 bytes.
  EXPECT_EQ(SlotText(set, 1), std::string(258, 'x'));
  EXPECT_EQ(set.stringBytes, 258u * 2 + 2);
}

TEST(StringArea, HostileOffsetsStayInsideTheArea) {
  ProfileSet set;
  set.image = CreateDefaultImage();
  // "ab" sits at 0 with its terminator at 4; "cd" starts at 6 and runs to the end.
  const std::vector<uint8_t> area = {'a', 0, 'b', 0, 0, 0, 'c', 0, 'd', 0};  // last text unterminated
  struct Case {
    int record;
    uint32_t offset;
    std::string text;
  };
  const Case cases[] = {
      {1, 0, "ab"}, {2, 3, "b"}, {3, 6, "cd"}, {4, 10, ""}, {5, 0xFFFFFFFF, ""}, {6, 9, "d"},
  };
  for (const Case& c : cases) set.image->records[c.record] = Assignment(AssignmentKind::kTextBlock, c.offset);
  set.image->records[7] = Assignment(AssignmentKind::kSingleKey, 0);  // not a text: not read
  LoadStringArea(set, area.data(), area.size());
  // As the expected texts show, an odd offset reads from the even byte below it (3 gives "b", 9
  // gives "d"). A text without a terminator stops at the area's end, and offsets at or past the
  // end give "".
  for (const Case& c : cases) EXPECT_EQ(SlotText(set, c.record), c.text) << c.record;
  EXPECT_EQ(set.strings[7].byteLength, 0u);
  EXPECT_EQ(set.strings[4].byteLength, 0u);  // an offset at the end: empty, not a zero-length text
}

TEST(ProfileSet, FreeWorkingDropsEverything) {
  ProfileSet set;
  set.image = CreateDefaultImage();
  set.macros.resize(3);
  SetAssignment(set, 0, 1, AssignmentKind::kTextBlock, 0, 0, "x");
  // Afterwards the image is gone, so RecordOf returns null, while the string slots stay at
  // kStringSlotCount.
  FreeWorking(set);
  EXPECT_FALSE(set.image);
  EXPECT_EQ(set.MacroCount(), 0u);
  EXPECT_EQ(set.stringBytes, 0u);
  EXPECT_EQ(set.strings.size(), kStringSlotCount);
  EXPECT_EQ(RecordOf(set, 0, 1), nullptr);
}

}  // namespace
}  // namespace keyvane
