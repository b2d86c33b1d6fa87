/*
 * Exercises the macro area codec. MacroAreaSizes predicts the area's size with and without names.
 * EncodeMacroArea writes a 16-byte header, a table of 16-bit block offsets and one block per
 * macro. DecodeMacroArea reads the area back, renumbering macros by position and naming unnamed
 * ones from a language text. The local helpers build areas, Get16 reads fields back, and Put
 * spoils fields to check that damaged headers and blocks are rejected without reading past the
 * buffer.
 */
#include "keyboard_data/macro_area.h"

#include <gtest/gtest.h>

#include "keyboard_data/profile_set.h"
#include "test_support.h"

namespace keyvane {
namespace {

// Every macro built here has 3 cycles; `actions` must not be longer than macro.actions can hold.
MacroRecord Macro(uint16_t number, const std::string& name, std::vector<MacroAction> actions) {
  MacroRecord macro{};
  macro.number = number;
  macro.cycles = 3;
  SetMacroName(macro, name);
  macro.actionCount = static_cast<uint16_t>(actions.size());
  for (size_t i = 0; i < actions.size(); ++i) macro.actions[i] = actions[i];
  return macro;
}

std::vector<MacroAction> Presses(int count) {
  std::vector<MacroAction> actions;
  // Action i waits i × 10 ms and presses key 0x1E.
  for (int i = 0; i < count; ++i) actions.push_back({static_cast<uint32_t>(i * 10), 0x1E, kDirectionPress});
  return actions;
}

uint16_t Get16(const std::vector<uint8_t>& area, size_t at) {
  // Reads a 16-bit field low byte first; Put writes in the same order.
  return static_cast<uint16_t>(area[at] | (area[at + 1] << 8));
}

void Put(std::vector<uint8_t>& area, size_t at, uint16_t value) {
  area[at] = static_cast<uint8_t>(value & 0xFF);
  area[at + 1] = static_cast<uint8_t>(value >> 8);
}

std::vector<uint8_t> Encode(const std::vector<MacroRecord>& macros, bool names) {
  const MacroSizes sizes = MacroAreaSizes(macros);
  // The buffer is exactly the predicted size, so any disagreement between MacroAreaSizes and the
  // encoder fails the EXPECT.
  std::vector<uint8_t> area(names ? sizes.withNames : sizes.withoutNames);
  EXPECT_TRUE(EncodeMacroArea(macros, area.data(), area.size(), names));
  return area;
}

TEST(MacroArea, SizesAndBlockOffsets) {
  const std::vector<MacroRecord> macros = {Macro(1, "abcd", Presses(3)), Macro(2, "abcdef", Presses(5))};
  const MacroSizes sizes = MacroAreaSizes(macros);
  // Header 16 plus two offsets 4 gives 20. Blocks take 4 bytes plus 4 per action, 16 and 24, so 20
  // + 16 + 24 = 60. Names add 2 bytes per character, 8 and 12, giving 60 + 20 = 80.
  EXPECT_EQ(sizes.withoutNames, 60u);
  EXPECT_EQ(sizes.withNames, 80u);

  const std::vector<uint8_t> plain = Encode(macros, false);
  EXPECT_EQ(Get16(plain, 0), 0x55AA);
  EXPECT_EQ(Get16(plain, 2), 60);
  EXPECT_EQ(Get16(plain, 4), 2);
  // Byte 6 is the names flag: 0 in the plain area, 1 in the named one.
  EXPECT_EQ(Get16(plain, 6), 0);
  EXPECT_EQ(Get16(plain, 16), 20);
  EXPECT_EQ(Get16(plain, 18), 36);
  EXPECT_EQ(plain[20 + 3], 0);  // no name length without names

  const std::vector<uint8_t> named = Encode(macros, true);
  EXPECT_EQ(Get16(named, 2), 80);
  EXPECT_EQ(Get16(named, 6), 1);
  EXPECT_EQ(Get16(named, 16), 20);
  // The first named block is 4 + 12 + 8 = 24 bytes, so the second starts at 44.
  EXPECT_EQ(Get16(named, 18), 44);
  EXPECT_EQ(named[20], 3);   // action count
  EXPECT_EQ(named[22], 3);   // cycles
  EXPECT_EQ(named[23], 4);   // name length
  // The name follows the actions as UTF-16. After the 4-byte block header come 12 bytes of
  // actions; 'd' is the fourth unit, 6 bytes into the name.
  EXPECT_EQ(Get16(named, 20 + 4 + 12), 'a');
  EXPECT_EQ(Get16(named, 20 + 4 + 12 + 6), 'd');
}

TEST(MacroArea, EmptyAreaIsItsHeader) {
  const std::vector<uint8_t> area = Encode({}, true);
  EXPECT_EQ(area.size(), 16u);
  EXPECT_EQ(Get16(area, 0), 0x55AA);
  EXPECT_EQ(Get16(area, 2), 16);
}

TEST(MacroArea, ActionWordsAndKeyIdentities) {
  struct Case {
    MacroAction action;
    uint16_t word;
    uint8_t identity[2];
  };
  // The low 12 bits of the word are the delay in whole 10 ms units, so 19 ms gives 1, 40950 ms
  // gives 0xFFF, and 40960 ms gives 4096, which keeps only 0. The bits above change with direction
  // and with the kind of key.
  const Case cases[] = {
      {{30, 0x02A, kDirectionPress}, 0xA003, {0x01, 0x02}},    // left Shift press
      {{30, 0x02A, kDirectionRelease}, 0x2003, {0x01, 0x02}},  // and its release
      {{0, 0x15C, kDirectionPress}, 0xA000, {0x01, 0x80}},     // right Win
      {{19, 0x01E, kDirectionPress}, 0xA001, {0x02, 0x04}},    // A; 19 ms is one unit
      {{40950, 0x01E, kDirectionRelease}, 0x2FFF, {0x02, 0x04}},
      {{40960, 0x01E, kDirectionRelease}, 0x2000, {0x02, 0x04}},  // wraps past 12 bits
      {{10, 0x122, kDirectionPress}, 0xB001, {0xCD, 0x00}},       // play/pause: consumer
      {{10, 0x132, kDirectionPress}, 0xB001, {0x23, 0x02}},       // home page, usage 0x223
      {{10, 0x15E, kDirectionPress}, 0xC001, {0x81, 0x00}},       // power: system control
      {{10, 0x059, kDirectionPress}, 0x8001, {0x00, 0x00}},       // no usage
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> area = Encode({Macro(1, "", {c.action})}, false);
    // Header, one offset, a 4-byte block header and one 4-byte action: the action word sits at 22
    // and the two key-identity bytes at 24–25.
    ASSERT_EQ(area.size(), 16u + 2 + 4 + 4);
    EXPECT_EQ(Get16(area, 22), c.word) << c.action.code << " " << c.action.delayMs;
    EXPECT_EQ(area[24], c.identity[0]) << c.action.code;
    EXPECT_EQ(area[25], c.identity[1]) << c.action.code;
  }
}

TEST(MacroArea, DecodeRestoresActionsNamesAndNumbers) {
  const LanguageTexts texts = testing::TestTexts();
  const std::vector<MacroAction> actions = {
      {40950, 0x02A, kDirectionPress}, {40960, 0x01E, kDirectionPress}, {20, 0x01E, kDirectionRelease},
      {0, 0x122, kDirectionPress},     {10, 0x15E, kDirectionRelease},  {10, 0x138, kDirectionRelease},
  };
  const std::vector<MacroRecord> macros = {Macro(7, "Gr\u00fc\u00dfe", actions), Macro(3, "", Presses(2))};
  std::vector<MacroRecord> decoded;
  const std::vector<uint8_t> named = Encode(macros, true);
  ASSERT_EQ(DecodeMacroArea(named.data(), named.size(), decoded, texts), 2u);
  EXPECT_EQ(decoded[0].number, 1);  // numbered by area position
  EXPECT_EQ(decoded[1].number, 2);
  EXPECT_EQ(decoded[0].cycles, 3);
  EXPECT_EQ(MacroName(decoded[0]), "Gr\u00fc\u00dfe");
  EXPECT_EQ(MacroName(decoded[1]), "Macro2");  // stored without a name
  ASSERT_EQ(decoded[0].actionCount, actions.size());
  // Delays return as the stored 10 ms units, so 40960 comes back as 0 after wrapping.
  const uint32_t delays[] = {40950, 0, 20, 0, 10, 10};
  for (size_t i = 0; i < actions.size(); ++i) {
    EXPECT_EQ(decoded[0].actions[i].delayMs, delays[i]) << i;
    EXPECT_EQ(decoded[0].actions[i].code, actions[i].code) << i;
    EXPECT_EQ(decoded[0].actions[i].direction, actions[i].direction) << i;
  }

  const std::vector<uint8_t> plain = Encode(macros, false);
  ASSERT_EQ(DecodeMacroArea(plain.data(), plain.size(), decoded, texts), 2u);
  EXPECT_EQ(MacroName(decoded[0]), "Macro1");
  EXPECT_EQ(MacroName(decoded[1]), "Macro2");
}

TEST(MacroArea, DefaultNamePrefixIsNotAFormat) {
  LanguageTexts texts = testing::TestTexts();
  texts.Set("MACRO_NEW_PREFIX", "M%s%d-");
  const std::vector<uint8_t> area = Encode({Macro(1, "", Presses(1))}, false);
  std::vector<MacroRecord> decoded;
  ASSERT_EQ(DecodeMacroArea(area.data(), area.size(), decoded, texts), 1u);
  // The prefix is joined with the position as plain text; its % signs are not expanded.
  EXPECT_EQ(MacroName(decoded[0]), "M%s%d-1");
}

TEST(MacroArea, HostileAreasAreNeverReadOutOfBounds) {
  const LanguageTexts texts = testing::TestTexts();
  const std::vector<MacroRecord> macros = {Macro(1, "one", Presses(2)), Macro(2, "two", Presses(3)),
                                           Macro(3, "three", Presses(1))};
  const std::vector<uint8_t> good = Encode(macros, true);
  struct Case {
    const char* what;
    void (*spoil)(std::vector<uint8_t>&);
    size_t decoded;
  };
  // Each case spoils one field of a copy of `good` and gives how many leading macros still decode.
  // A bad block ends decoding but keeps the macros before it.
  const Case cases[] = {
      {"untouched", [](std::vector<uint8_t>&) {}, 3},
      {"bad magic", [](std::vector<uint8_t>& a) { Put(a, 0, 0x55AB); }, 0},
      {"size above the buffer", [](std::vector<uint8_t>& a) { Put(a, 2, static_cast<uint16_t>(a.size() + 1)); }, 0},
      {"101 macros", [](std::vector<uint8_t>& a) { Put(a, 4, 101); }, 0},
      {"offset table past the area", [](std::vector<uint8_t>& a) { Put(a, 4, 40); }, 0},
      {"second block outside", [](std::vector<uint8_t>& a) { Put(a, 18, 0xFFF0); }, 1},
      {"first block inside the header", [](std::vector<uint8_t>& a) { Put(a, 16, 4); }, 0},
      {"third block cut by the size", [](std::vector<uint8_t>& a) { Put(a, 2, static_cast<uint16_t>(a.size() - 1)); }, 2},
      {"4001 actions", [](std::vector<uint8_t>& a) { Put(a, Get16(a, 18), 4001); }, 1},
      {"actions past the end", [](std::vector<uint8_t>& a) { Put(a, Get16(a, 20), 200); }, 2},
      {"name past the end", [](std::vector<uint8_t>& a) { a[Get16(a, 20) + 3] = 255; }, 2},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> area = good;
    c.spoil(area);
    // Exactly the claimed bytes, so a sanitizer sees any read past them.
    std::vector<MacroRecord> decoded(5);
    // `decoded` starts with 5 stale entries, so the size check below shows that the result holds
    // only the decoded macros.
    EXPECT_EQ(DecodeMacroArea(area.data(), area.size(), decoded, texts), c.decoded) << c.what;
    EXPECT_EQ(decoded.size(), c.decoded) << c.what;
  }
  std::vector<MacroRecord> decoded;
  // 15 bytes is less than the 16-byte header; a null buffer of length 0 also decodes to nothing.
  EXPECT_EQ(DecodeMacroArea(good.data(), 15, decoded, texts), 0u);
  EXPECT_EQ(DecodeMacroArea(nullptr, 0, decoded, texts), 0u);
}

TEST(MacroArea, EncodeRefusesAWrongOrOversizedArea) {
  const std::vector<MacroRecord> macros = {Macro(1, "a", Presses(3))};
  std::vector<uint8_t> area(100, 0xEE);
  // One macro of 3 actions needs 16 + 2 + 4 + 12 = 34 bytes; given 20, encoding fails and writes
  // nothing.
  EXPECT_FALSE(EncodeMacroArea(macros, area.data(), 20, false));
  EXPECT_EQ(area[0], 0xEE);
  // 17 full macros exceed what the 16-bit size field can describe.
  std::vector<MacroRecord> many(17, Macro(1, "", Presses(4000)));
  const MacroSizes sizes = MacroAreaSizes(many);
  // Each such block is 4 + 4000 × 4 = 16004 bytes, so 17 of them pass 0xFFFF before the header is
  // counted.
  ASSERT_GT(sizes.withoutNames, 0xFFFFu);
  std::vector<uint8_t> big(sizes.withoutNames);
  EXPECT_FALSE(EncodeMacroArea(many, big.data(), big.size(), false));
}

TEST(MacroArea, LongNamesAreCutAtACharacterBoundary) {
  MacroRecord macro{};
  std::string name(248, 'n');
  name += "\U0001F600";  // two UTF-16 units; would end at unit 250
  SetMacroName(macro, name);
  // Keeping the pair would pass the field's limit, and the cut drops the whole character rather
  // than half of it, leaving 248 units and a terminator at 248.
  EXPECT_EQ(MacroName(macro), std::string(248, 'n'));
  EXPECT_EQ(macro.name[248], u'\0');
  SetMacroName(macro, std::string(400, 'x'));
  // A name of single-unit characters is cut to 249 units, with the terminator at 249.
  EXPECT_EQ(MacroNameLength(macro), 249u);
  EXPECT_EQ(macro.name[249], u'\0');
}

TEST(MacroArea, PositionsAndNumbers) {
  ProfileSet set;
  set.macros = {Macro(5, "", {}), Macro(2, "", {}), Macro(9, "", {})};
  // MacroPosition gives the index of the macro with that number, and 0 when none has it;
  // MacroNumberAt gives 0 for an index outside the list.
  EXPECT_EQ(MacroPosition(set, 2), 1);
  EXPECT_EQ(MacroPosition(set, 9), 2);
  EXPECT_EQ(MacroPosition(set, 4), 0);
  EXPECT_EQ(MacroNumberAt(set, 0), 5);
  EXPECT_EQ(MacroNumberAt(set, 2), 9);
  EXPECT_EQ(MacroNumberAt(set, 3), 0);
  EXPECT_EQ(MacroNumberAt(set, -1), 0);
}

}  // namespace
}  // namespace keyvane
