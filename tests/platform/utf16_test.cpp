/*
 * Tests for the UTF-8/UTF-16 conversions. These cover round trips that include a character needing
 * a surrogate pair, packing units into little-endian bytes, and turning malformed input into
 * U+FFFD. They also cover repairing UTF-8 so that it equals its trip through UTF-16, and cutting
 * text to a budget of UTF-16 units without splitting a character.
 */
#include "platform/utf16.h"

#include <gtest/gtest.h>

namespace keyvane {
namespace {

TEST(Utf16, RoundTripsBmpAndSupplementaryCharacters) {
  // U+1F3B9 takes two UTF-16 units, so Utf16Length must count units rather than characters.
  const std::string text = u8"Key \u952e\u76d8 \U0001F3B9 \uFF0C end";
  const std::u16string units = Utf8ToUtf16(text);
  EXPECT_EQ(units.size(), Utf16Length(text));
  EXPECT_EQ(Utf16ToUtf8(units), text);
  EXPECT_EQ(Utf16ToUtf8(Utf16LeBytesToUnits(Utf16UnitsToLeBytes(units))), text);
}

TEST(Utf16, LittleEndianByteOrder) {
  // Each unit is stored low byte first, so U+952E gives the bytes 0x2E and then 0x95.
  EXPECT_EQ(Utf16UnitsToLeBytes(u"A\u952e"), std::string("A\0\x2e\x95", 4));
  EXPECT_EQ(Utf16LeBytesToUnits(std::string("A\0B", 3)), u"A");  // odd trailing byte dropped
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
  const struct {
    std::string utf8;
    std::u16string expected;
  } cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xC0\x80", u"\uFFFD\uFFFD"},        // overlong NUL
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xE9\x94", u"\uFFFD\uFFFD"},        // truncated sequence
  };
  for (const auto& c : cases) {
    // Each byte that cannot start or continue a valid sequence becomes its own U+FFFD, which is
    // why the overlong NUL gives two.
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected) << c.utf8;
    // Repaired in place, the text is what the trip through UTF-16 gives, well-formed parts kept.
    EXPECT_EQ(RepairedUtf8(c.utf8), Utf16ToUtf8(c.expected)) << c.utf8;
    // The bad bytes sit between an ASCII run and a valid three-byte character, which must survive
    // the repair.
    EXPECT_EQ(RepairedUtf8("long ascii run " + c.utf8 + u8" \u952e"), Utf16ToUtf8(u"long ascii run " + c.expected + u" \u952e"));
  }
  // A lone high surrogate cannot be encoded, so it becomes U+FFFD.
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), u8"\uFFFDx");
}

TEST(Utf16, CutNeverSplitsACharacter) {
  const std::string text = u8"ab\U0001F3B9c";  // 2 + 2 + 1 units
  EXPECT_EQ(CutToUtf16Units(text, 5), text);
  EXPECT_EQ(CutToUtf16Units(text, 4), u8"ab\U0001F3B9");
  // A budget of 3 would end in the middle of the surrogate pair, so the whole character is dropped
  // and "ab" remains.
  EXPECT_EQ(CutToUtf16Units(text, 3), "ab");
  EXPECT_EQ(CutToUtf16Units(u8"\u952e\u76d8", 1), u8"\u952e");
  EXPECT_EQ(CutToUtf16Units(text, 0), "");
}

}  // namespace
}  // namespace keyvane
