/*
 * Tests the key code tables: conversions between key codes, table indexes, usages on several usage
 * pages, device key entries, modifier bits, selection list positions, virtual keys and key events,
 * as well as key naming. Codes from 0x100 upward are folded into the 256-entry index range, so
 * 0x11D maps to index 157, while low codes such as 0x45 map to themselves. Most tests are
 * table-driven, printing the failing case in hex. Where two codes share one usage or key, the
 * tests expect the lower code to win.
 */
#include "keyboard_data/key_codes.h"

#include <gtest/gtest.h>

#include <set>

#include "keyboard_data/device_key_entry.h"
#include "keyboard_data/key_table.h"
#include "test_support.h"

namespace keyvane {
namespace {

TEST(KeyCodes, IndexAndCodeAreInverseOverTheWholeIndexRange) {
  EXPECT_EQ(IndexOfCode(0x11D), 157);
  EXPECT_EQ(CodeOfIndex(157), 0x11D);
  EXPECT_EQ(IndexOfCode(0x45), 0x45);
  // Every index survives a round trip through its code, and every listed code that names no key
  // maps to index 0.
  for (int index = 0; index < 256; ++index) EXPECT_EQ(IndexOfCode(CodeOfIndex(index)), index) << index;
  // Codes that name no key must not address a record past the table.
  for (int code : {-1, 0x80, 0xFF, 0x180, 0x301, 0x1309}) EXPECT_EQ(IndexOfCode(code), 0) << code;
}

TEST(KeyCodes, UsageOfCodeCoversEveryPage) {
  struct Case {
    int code;
    Usage usage;
  };
  const Case cases[] = {
      {0x130, {kPageConsumer, 0xE9}},  // volume up through the consumer table
      {0x110, {kPageConsumer, 0xB6}},
      {0x15E, {kPageGenericDesktop, 0x81}},
      {0x163, {kPageGenericDesktop, 0x83}},
      {0x064, {0, 0}},  // F13 has no usage
      {0x01E, {kPageKeyboard, 0x04}},
      {0x174, {kPageConsumer, 0}},  // a consumer slot past the table stands for no usage
      {0x059, {0, 0}},              // an empty record
  };
  // A consumer slot past the consumer table and an empty record both yield a usage value of 0.
  for (const Case& c : cases) EXPECT_EQ(UsageOfCode(c.code), c.usage) << std::hex << c.code;
}

// Where several records carry the same usage, the search returns the first one, which is the lower
// code. An unknown page or usage returns 0.
TEST(KeyCodes, CodeOfUsageFindsTheFirstRecordWithThatByte) {
  EXPECT_EQ(CodeOfUsage(kPageKeyboard, 0xE5), 0x036);  // right Shift twin: the lower code
  EXPECT_EQ(CodeOfUsage(kPageKeyboard, 0x48), 0x045);  // Pause before Break
  EXPECT_EQ(CodeOfUsage(kPageConsumer, 0xCD), 0x122);
  EXPECT_EQ(CodeOfUsage(kPageGenericDesktop, 0x82), 0x15F);
  EXPECT_EQ(CodeOfUsage(kPageGenericDesktop, 0x84), 0);
  EXPECT_EQ(CodeOfUsage(kPageConsumer, 0x1234), 0);
  EXPECT_EQ(CodeOfUsage(kPageKeyboard, 0x104), 0);
  EXPECT_EQ(CodeOfUsage(9, 1), 0);
}

TEST(KeyCodes, CodeOfEntryReadsEveryEntryForm) {
  struct Case {
    DeviceKeyEntry entry;
    int code;
  };
  // The first byte selects the entry form. For consumer entries, the second and third bytes form a
  // little-endian usage, so 0x23, 0x02 gives 0x223. The forms 0x05 and all-zero give code 0.
  const Case cases[] = {
      {{{0x02, 0x01, 0x06}}, 0x02A},  // left Shift and left Alt: the lower bit wins
      {{{0x02, 0x01, 0x80}}, 0x15C},
      {{{0x02, 0x02, 0x04}}, 0x01E},
      {{{0x03, 0xB6, 0x00}}, 0x110},  // previous track
      {{{0x03, 0x23, 0x02}}, 0x132},  // home page, usage 0x223
      {{{0x04, 0x81, 0x00}}, 0x15E},
      {{{0x05, 0x01, 0x00}}, 0},
      {{{0x00, 0x00, 0x00}}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOfEntry(c.entry), c.code);
}

// Each modifier converts between code and bit in both directions, and adding the 0x80 bit to
// another modifier's bit does not change the result.
TEST(KeyCodes, ModifierBitsInTestOrder) {
  EXPECT_EQ(CodeOfModifierBits(0), 0);
  for (const ModifierKey& modifier : kModifierKeys) {
    EXPECT_EQ(CodeOfModifierBits(modifier.bit), modifier.code);
    EXPECT_EQ(CodeOfModifierBits(0x80 | modifier.bit), modifier.code);
    EXPECT_EQ(ModifierBitOfCode(modifier.code), modifier.bit);
  }
}

TEST(KeyCodes, KeyNameOfEmptyRecordUsesTheUnknownKeyText) {
  const LanguageTexts texts = testing::TestTexts();
  // Record 0x059 is empty, so its name comes from the unknown-key text followed by the code.
  EXPECT_EQ(KeyName(0x059, texts, 64), "Unknown Key: 059");
  EXPECT_EQ(KeyName(0x01E, texts, 64), "A");
  EXPECT_EQ(KeyName(0x122, texts, 64), "Play/Pause");  // media names come from the language file
  EXPECT_EQ(KeyName(0x148, texts, 64), "\u2191");
  // The capacity includes the terminator: a capacity of 4 keeps 3 characters, and a capacity of 1
  // keeps none.
  EXPECT_EQ(KeyName(0x039, texts, 4), "Spa");  // cut to capacity - 1
  EXPECT_EQ(KeyName(0x148, texts, 1), "");
}

TEST(KeyCodes, UnknownKeyTextIsNeverUsedAsAPrintfFormat) {
  LanguageTexts texts = testing::TestTexts();
  texts.Set("UNKNOWN_KEY", "%s%n%s %x");
  // Only the trailing %x is replaced, by the code in hex. The other conversion markers in the text
  // come out verbatim.
  EXPECT_EQ(KeyName(0x059, texts, 64), "%s%n%s 59");
}

TEST(KeyCodes, SelectionListHoldsEveryPositionOnce) {
  std::set<int> codes;
  // Positions 0 through 105 each hold a distinct nonzero code that maps back to its position.
  // Position 106 is past the end and yields an empty name and code 0.
  for (int position = 0; position < kListPositionCount; ++position) {
    const int code = CodeAtListPosition(position);
    ASSERT_NE(code, 0) << position;
    EXPECT_EQ(ListPositionOfCode(code), position);
    EXPECT_FALSE(NameAtListPosition(position).empty());
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 106u);
  EXPECT_EQ(NameAtListPosition(0), "A");
  EXPECT_EQ(NameAtListPosition(105), "Right Win");
  EXPECT_EQ(CodeAtListPosition(103), 0x036);  // shared with 0x136: the lower code
  EXPECT_EQ(NameAtListPosition(106), "");
  EXPECT_EQ(CodeAtListPosition(106), 0);
  EXPECT_EQ(ListPositionOfCode(0x059), 0xFFFF);
  // An empty record gives 0xFFFF, and code 0x15E gives a value of at least 0x8000.
  EXPECT_GE(ListPositionOfCode(0x15E), 0x8000);
}

TEST(KeyCodes, VirtualKeysPreferKeysOutsideTheNumericPad) {
  struct Case {
    int virtualKey;
    int code;
  };
  // A virtual key shared by the main block and the numeric pad maps to the non-pad code: Home
  // (0x24) gives 0x147, not 0x047. Pad virtual keys 0x60 to 0x6E give pad codes, and out-of-range
  // values such as -1 and 256 give 0.
  const Case cases[] = {
      {0x0D, 0x01C}, {0x24, 0x147}, {0x2D, 0x152}, {0x2E, 0x153}, {0xA1, 0x036}, {0x10, 0x02A},
      {0x11, 0x01D}, {0x12, 0x038}, {0x60, 0x052}, {0x67, 0x047}, {0x69, 0x049}, {0x6E, 0x053},
      {0x41, 0x01E}, {0xB3, 0x122}, {0x0C, 0},     {0x01, 0},     {0x8A, 0},     {0x9F, 0},
      {0x2C, 0x137}, {-1, 0},       {256, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOfVirtualKey(c.virtualKey), c.code) << std::hex << c.virtualKey;
}

// Places the scan code in bits 16 to 23 and the extended flag in bit 24: Flags(0x1D, true) is
// 0x011D0000.
uint32_t Flags(int scanCode, bool extended) {
  return (static_cast<uint32_t>(scanCode) << 16) | (extended ? 1u << 24 : 0u);
}

TEST(KeyCodes, CodeOfKeyEvent) {
  // When a scan code is present it decides the code, so every listed virtual key with scan code
  // 0x36 gives 0x036.
  for (int virtualKey : {0x10, 0xA0, 0xA1, 0xFF, 0x00}) {
    EXPECT_EQ(CodeOfKeyEvent(virtualKey, Flags(0x36, false)), 0x036);
  }
  // The extended flag adds 0x100 to the scan code, so 0x1D extended gives 0x11D.
  EXPECT_EQ(CodeOfKeyEvent(0xFF, Flags(0x1D, true)), 0x11D);       // no virtual key: the scan code
  EXPECT_EQ(CodeOfKeyEvent(0x41, 0), 0x01E);                        // no scan code: the virtual key
  EXPECT_EQ(CodeOfKeyEvent(0x24, Flags(0x47, true)), 0x147);        // Home
  EXPECT_EQ(CodeOfKeyEvent(0x24, Flags(0x47, false)), 0x047);       // Num 7 without Num Lock
  EXPECT_EQ(CodeOfKeyEvent(0x0D, Flags(0x1C, true)), 0x11C);        // Num Enter
  EXPECT_EQ(CodeOfKeyEvent(0x67, Flags(0x47, false)), 0x047);       // Num 7 with Num Lock
  // The scan code wins over the virtual key, so a layout that moves A onto Q's key still yields
  // Q's code, 0x010.
  EXPECT_EQ(CodeOfKeyEvent(0x41, Flags(0x10, false)), 0x01E);       // layout moved A onto Q's key
}

// Below 0x180, exactly the four codes listed are special.
TEST(KeyCodes, SpecialKeys) {
  for (int code = 0; code < 0x180; ++code) {
    const bool special = code == 0x054 || code == 0x071 || code == 0x072 || code == 0x137;
    EXPECT_EQ(IsSpecialKey(code), special) << code;
  }
}

TEST(KeyCodes, MediaListAgreesWithTheKeyTable) {
  for (int i = 0; i < kMediaCount; ++i) {
    // Each media entry must agree with the key table in three ways: its consumer usage, its
    // reverse index lookup and its name key.
    EXPECT_EQ(UsageOfCode(kMediaList[i].code), (Usage{kPageConsumer, kMediaList[i].consumerUsage})) << i;
    EXPECT_EQ(MediaIndexOfUsage(kMediaList[i].consumerUsage), i);
    EXPECT_STREQ(KeyTable()[static_cast<size_t>(IndexOfCode(kMediaList[i].code))].nameKey, kMediaList[i].nameKey);
  }
  EXPECT_EQ(MediaIndexOfUsage(0x1234), -1);
}

}  // namespace
}  // namespace keyvane

namespace keyvane {
namespace {

TEST(KeyCodes, MediaAndFunctionNamesAreLanguageTexts) {
  // A default-built LanguageTexts holds the built-in texts only. Each media name key must resolve
  // to something other than a single space.
  const LanguageTexts texts;  // built-in texts only
  for (const MediaFunction& media : kMediaList) EXPECT_NE(texts.Get(media.nameKey), " ") << media.nameKey;
  EXPECT_EQ(texts.Get(kKeyboardFunctionNameKeys[0]), "Open");
  EXPECT_EQ(texts.Get(kKeyboardFunctionNameKeys[8]), "Select All");
  EXPECT_EQ(texts.Get(kKeyboardFunctionNameKeys[10]), "Zoom+");
}

}  // namespace
}  // namespace keyvane
