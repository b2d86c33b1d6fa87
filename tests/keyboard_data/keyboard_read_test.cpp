/*
 * Reads a simulated keyboard into a profile file and checks what comes back. Each test first
 * writes key tables or a macro area into the simulator's memory. It then calls
 * ReadKeyboardIntoFile through ReadInto, loads the written file with LoadFile, and compares the
 * decoded assignments and macros with what was written. The fixture supplies the simulator,
 * factory table, keyboard facts, texts and file writer. One test downloads with PrepareDownload
 * before reading, so the two directions can be compared. Every test runs once for each model in
 * kAcceptedKeyboards.
 */
#include <gtest/gtest.h>

#include "keyboard_data/macro_area.h"
#include "keyboard_fixture.h"

namespace keyvane {
namespace {

using testing::KeyboardFixture;

class ReadKeyboardTest : public KeyboardFixture {
 protected:
  // Puts `entries` into profile `profile`'s key table of the keyboard.
  void SetKeyboardTable(int profile, std::initializer_list<std::pair<int, DeviceKeyEntry>> entries) {
    // Copies the whole simulated memory and overwrites the 512 bytes at profile × 512, so profile
    // 2 starts at byte 1024. The copy is then written back, leaving the other tables and the macro
    // area as they were.
    SimMemory memory = Sim().Memory();
    const std::vector<uint8_t> table = FactoryWith(entries);
    std::copy(table.begin(), table.end(), memory.keyTables.begin() + profile * 512);
    ASSERT_TRUE(Sim().SetMemory(memory));
  }

  void SetKeyboardMacroArea(const std::vector<uint8_t>& area) {
    SimMemory memory = Sim().Memory();
    // The area is copied from the start of the macro memory; an area longer than that memory fails
    // the test instead of writing past it.
    ASSERT_LE(area.size(), memory.macroArea.size());
    std::copy(area.begin(), area.end(), memory.macroArea.begin());
    ASSERT_TRUE(Sim().SetMemory(memory));
  }

  bool ReadInto(const std::string& file) {
    // Only kWritten counts as success; every other KeyboardCopy result gives false.
    return ReadKeyboardIntoFile(file, keyboard->link, factory, Facts(), texts, writer) == KeyboardCopy::kWritten;
  }

  std::string file = folder.File("fromkeyboard");
};

TEST_P(ReadKeyboardTest, KeyTablesAndMacrosBecomeAProfileFile) {
  // Entries are pairs of key code and three device bytes; each row of `expected` below is the
  // decoding of one of these seven entries.
  SetKeyboardTable(0, {{0x1E, {{2, 2, 0x05}}}, {0x2A, {{5, 2, 0}}}});
  SetKeyboardTable(1, {{0x1F, {{5, 1, 1}}}, {0x1D, {{2, 1, 0x02}}}});
  SetKeyboardTable(2, {{0x20, {{3, 0xCD, 0}}}, {0x110, {{0, 0, 0}}}, {0x21, {{5, 5, 7}}}});
  const std::vector<MacroRecord> macros = {Macro(8, "eins", 2), Macro(3, "", 4)};
  const MacroSizes sizes = MacroAreaSizes(macros);
  std::vector<uint8_t> area(sizes.withNames);
  ASSERT_TRUE(EncodeMacroArea(macros, area.data(), area.size(), true));
  SetKeyboardMacroArea(area);
  SetActiveProfile(2);

  ASSERT_TRUE(ReadInto(file));
  ASSERT_EQ(ValidateFile(file, prompt, texts), FileCheck::kValid);
  ProfileSet loaded;
  ASSERT_TRUE(LoadFile(file, loaded));
  // The file is the image plus one record per macro and nothing more, which agrees with
  // stringBytes being 0 below.
  EXPECT_EQ(testing::ReadBytes(file).size(), kImageSize + 2 * sizeof(MacroRecord));

  struct Expected {
    int profile;
    int code;
    AssignmentKind kind;
    uint32_t value;
  };
  const Expected expected[] = {
      {0, 0x1E, AssignmentKind::kSingleKey, 0x30},  {0, 0x2A, AssignmentKind::kMacroStop, 0},
      {1, 0x1F, AssignmentKind::kMacro, 2},         {1, 0x1D, AssignmentKind::kSingleKey, 0x2A},
      {2, 0x20, AssignmentKind::kMedia, 1},         {2, 0x110, AssignmentKind::kDisabled, 0},
      {2, 0x21, AssignmentKind::kKeyboardFunction, 7},
  };
  int assigned = 0;
  // Counts records with a nonzero kind across all banks, so no position beyond the seven written
  // entries decoded as an assignment.
  for (int r = 0; r < kRecordCount; ++r) assigned += loaded.image->records[r].kind != 0;
  EXPECT_EQ(assigned, static_cast<int>(std::size(expected)));
  for (const Expected& e : expected) {
    const KeyAssignment& record = loaded.image->records[RecordIndex(e.profile, IndexOfCode(e.code))];
    EXPECT_EQ(record.kind, static_cast<uint16_t>(e.kind)) << e.profile << " " << e.code;
    EXPECT_EQ(record.value, e.value) << e.profile << " " << e.code;
  }
  // Record 273 carries the same extra code in each of the three banks read from the keyboard.
  for (int bank = 0; bank < 3; ++bank) EXPECT_EQ(loaded.image->records[RecordIndex(bank, 273)].extra, 0x1309);
  EXPECT_EQ(loaded.image->records[RecordIndex(3, 256)].extra, 0);  // bank 3 is carried along empty

  ASSERT_EQ(loaded.MacroCount(), 2u);
  EXPECT_EQ(MacroName(loaded.macros[0]), "eins");
  // The second macro was stored without a name and gets a generated one; both macros are
  // renumbered 1 and 2 by their place in the area, not the 8 and 3 they were built with.
  EXPECT_EQ(MacroName(loaded.macros[1]), "Macro2");
  EXPECT_EQ(loaded.macros[0].number, 1);
  EXPECT_EQ(loaded.macros[1].number, 2);
  EXPECT_EQ(loaded.macros[1].actionCount, 4);
  EXPECT_EQ(loaded.macros[1].actions[3].delayMs, 20u);
  EXPECT_EQ(loaded.stringBytes, 0u);
}

TEST_P(ReadKeyboardTest, DownloadThenReadBackGivesTheSameAssignments) {
  working.macros = {Macro(5, "m", 1)};
  SetAssignment(working, 0, 0x1E, AssignmentKind::kMacro, 1, 5);
  SetAssignment(working, 1, 0x2A, AssignmentKind::kSingleKey, 0, 0x138);
  SetAssignment(working, 2, 0x39, AssignmentKind::kMedia, 0, 17);
  DownloadRequest request = Request(true);
  ASSERT_TRUE(PrepareDownload(working, download, request, macroDeleted, Channel()));
  ASSERT_TRUE(ReadInto(file));
  ProfileSet loaded;
  ASSERT_TRUE(LoadFile(file, loaded));
  EXPECT_EQ(loaded.image->records[RecordIndex(0, 0x1E)].value, 1u);  // the macro is now number 1
  EXPECT_EQ(loaded.image->records[RecordIndex(1, 0x2A)].value, 0x138u);
  EXPECT_EQ(loaded.image->records[RecordIndex(2, 0x39)].kind, 7);
  EXPECT_EQ(loaded.image->records[RecordIndex(2, 0x39)].value, 17u);
  ASSERT_EQ(loaded.MacroCount(), 1u);
  EXPECT_EQ(MacroName(loaded.macros[0]), "m");
}

TEST_P(ReadKeyboardTest, AModifierEntryWithoutABitIsASingleKeyThatGoesBackAsUsageZero) {
  SetKeyboardTable(0, {{0x1E, {{2, 1, 0}}}});
  ASSERT_TRUE(ReadInto(file));
  ASSERT_TRUE(LoadFile(file, working));
  const KeyAssignment& record = working.image->records[RecordIndex(0, 0x1E)];
  EXPECT_EQ(record.kind, static_cast<uint16_t>(AssignmentKind::kSingleKey));
  EXPECT_EQ(record.value, 0u);

  ASSERT_TRUE(PrepareDownload(working, download, Request(true), macroDeleted, Channel()));
  // Each table position takes three bytes, so the key's entry starts at its position × 3.
  const size_t at = static_cast<size_t>(PositionOf(0x1E)) * 3;
  const SimMemory memory = Sim().Memory();
  const std::vector<uint8_t> sent(memory.keyTables.begin() + at, memory.keyTables.begin() + at + 3);
  // The single key with value 0 goes back out as an ordinary key entry with usage 0, not as the
  // modifier entry it was read from.
  EXPECT_EQ(sent, (std::vector<uint8_t>{0x02, 0x02, 0x00}));
}

TEST_P(ReadKeyboardTest, AnAreaWithoutTheMagicHoldsNoMacros) {
  SetKeyboardMacroArea(std::vector<uint8_t>(64, 0xFF));
  ASSERT_TRUE(ReadInto(file));
  ProfileSet loaded;
  ASSERT_TRUE(LoadFile(file, loaded));
  EXPECT_EQ(loaded.MacroCount(), 0u);
  EXPECT_EQ(loaded.image->header.macroCount, 0);
}

TEST_P(ReadKeyboardTest, HostileMacroAreaHeadersAreNotFollowed) {
  struct Case {
    const char* what;
    uint16_t size;
    uint16_t count;
  };
  const Case cases[] = {
      {"size above the keyboard's capacity", 0xFFFF, 1},
      {"size below a header", 8, 0},
      {"more than 100 macros", 16 + 2 * 101, 101},
  };
  for (const Case& c : cases) {
    // Every case uses a 218-byte area (16 + 2 × 101) and differs only in the header fields,
    // written low byte first: magic at 0–1, size at 2–3, count at 4.
    std::vector<uint8_t> area(16 + 2 * 101, 0);
    area[0] = 0xAA;
    area[1] = 0x55;
    area[2] = static_cast<uint8_t>(c.size & 0xFF);
    area[3] = static_cast<uint8_t>(c.size >> 8);
    area[4] = static_cast<uint8_t>(c.count);
    SetKeyboardMacroArea(area);
    const uint64_t before = Sim().RequestCount();
    ASSERT_TRUE(ReadInto(file)) << c.what;
    // Three key tables and the area header, plus at most the claimed area within the capacity.
    const uint64_t tableChunks = 3 * ((static_cast<uint64_t>(GetParam().keyTableSize) + 55) / 56);
    // Key tables are read in 56-byte requests, rounded up; a 357-byte table takes (357 + 55) / 56
    // = 7. The bound allows one more request for the header and at most four for the 218 bytes, so
    // a claimed size of 0xFFFF must not lead to further reads.
    EXPECT_LE(Sim().RequestCount() - before, tableChunks + 1 + (16 + 2 * 101 + 55) / 56) << c.what;
    ProfileSet loaded;
    ASSERT_TRUE(LoadFile(file, loaded)) << c.what;
    EXPECT_EQ(loaded.MacroCount(), 0u) << c.what;
  }
}

TEST_P(ReadKeyboardTest, NoFileWithoutAKnownProfileOrAnAnsweringKeyboard) {
  ASSERT_TRUE(CreateDefaultFile(file, 0, writer));
  const std::vector<uint8_t> before = testing::ReadBytes(file);
  KeyboardFacts facts = Facts();
  for (int unknown : {-1, 4}) {
    // An active profile of -1 or 4 is refused before any request reaches the keyboard, which
    // NewRequests confirms below.
    facts.activeProfile = unknown;
    EXPECT_EQ(ReadKeyboardIntoFile(file, keyboard->link, factory, facts, texts, writer),
              KeyboardCopy::kKeyboardNotReadable);
  }
  EXPECT_EQ(NewRequests(), 0u);
  Sim().RefuseRequest(Sim().RequestCount() + 8, 255);  // inside the second key table
  EXPECT_FALSE(ReadInto(file));
  keyboard->link.present = 0;
  EXPECT_FALSE(ReadInto(file));
  // None of the refused profiles, the refused request or the absent link changed the file that
  // CreateDefaultFile wrote.
  EXPECT_EQ(testing::ReadBytes(file), before);
}

// ModelName names each instance after its model.
INSTANTIATE_TEST_SUITE_P(BothModels, ReadKeyboardTest, ::testing::ValuesIn(kAcceptedKeyboards), testing::ModelName);

}  // namespace
}  // namespace keyvane
