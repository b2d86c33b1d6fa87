/*
 * Tests PrepareDownload, MacroInUse and ImportFile against a simulated keyboard of each accepted
 * model. Each test edits the fixture's working set and runs a download through Channel() and
 * Request(). It then compares the keyboard's key tables, macro area and write-group counters with
 * values built from the factory table and EncodeMacroArea. The macroDeleted flag is state shared
 * between calls: when it is set, the next download covers every profile, and a download that
 * writes nothing or fails leaves it set. Prompt questions and messages record what the user would
 * have been asked or told.
 */
#include "keyboard_data/download.h"

#include <gtest/gtest.h>

#include <set>

#include "keyboard_data/macro_area.h"
#include "keyboard_fixture.h"

namespace keyvane {
namespace {

using testing::KeyboardFixture;

// Builds a three-byte device key entry, so expected table contents can be written as short
// literals.
DeviceKeyEntry E(uint8_t a, uint8_t b, uint8_t c) { return DeviceKeyEntry{{a, b, c}}; }

class DownloadTest : public KeyboardFixture {
 protected:
  // Macro 4 is stored first and macro 2 second, so index 0 holds number 4 and index 1 holds number
  // 2. The position bytes expected in key entries depend on this order.
  void SetUp() override {
    KeyboardFixture::SetUp();
    working.macros = {Macro(4, "four", 3), Macro(2, "two", 5)};
  }

  // Encodes the working macros into a buffer of exactly the size MacroAreaSizes reports for the
  // chosen form. This gives the bytes a successful download should have left on the keyboard.
  std::vector<uint8_t> EncodedArea(bool names) {
    const MacroSizes sizes = MacroAreaSizes(working.macros);
    std::vector<uint8_t> area(names ? sizes.withNames : sizes.withoutNames);
    EXPECT_TRUE(EncodeMacroArea(working.macros, area.data(), area.size(), names));
    return area;
  }

  // Only the first `size` bytes of the keyboard's macro area are kept, because the rest lies
  // beyond the encoded macros and is not compared.
  std::vector<uint8_t> KeyboardArea(size_t size) {
    const std::vector<uint8_t> area = Sim().MacroArea();
    return {area.begin(), area.begin() + static_cast<long>(size)};
  }
};

// Profile 1 is made active, and key A is remapped in all three profiles, so the untouched tables
// of profiles 0 and 2 show that only the active profile was written.
TEST_P(DownloadTest, ActiveProfileOnlyWithItsMacros) {
  SetActiveProfile(1);
  for (int profile = 0; profile < 3; ++profile) {
    SetAssignment(working, profile, 0x1E, AssignmentKind::kSingleKey, 0, 0x30);  // A gives B
  }
  SetAssignment(working, 1, 0x2A, AssignmentKind::kMacro, 1, 2);               // left Shift plays macro 2
  SetAssignment(working, 1, 0x1F, AssignmentKind::kMedia, 0, 1);               // S plays/pauses
  SetAssignment(working, 1, 0x20, AssignmentKind::kTextBlock, 0, 0, "typed");  // D types: nothing to send
  SetAssignment(working, 1, 0x21, AssignmentKind::kKeyboardFunction, 0, 6);
  SetAssignment(working, 1, IndexOfCode(0x110), AssignmentKind::kSingleKey, 0, 0x11D);

  ASSERT_TRUE(PrepareDownload(working, download, Request(), macroDeleted, Channel()));

  // A macro entry's third byte is the macro's index in the working list. Macro 2 sits at index 1,
  // so left Shift expects E(5, 1, 1). The text block key expects an all-zero entry.
  EXPECT_EQ(Sim().KeyTable(1), FactoryWith({{0x1E, E(2, 2, 0x05)},
                                            {0x2A, E(5, 1, 1)},
                                            {0x1F, E(3, 0xCD, 0)},
                                            {0x20, E(0, 0, 0)},
                                            {0x21, E(5, 5, 6)},
                                            {0x110, E(2, 1, 0x10)}}));
  EXPECT_EQ(Sim().KeyTable(0), FactoryWith({}));  // other profiles untouched
  EXPECT_EQ(Sim().KeyTable(2), FactoryWith({}));
  const std::vector<uint8_t> area = EncodedArea(true);
  EXPECT_EQ(KeyboardArea(area.size()), area);
  // Exactly one write group finished, no write fell outside a group, and no group was ended early.
  EXPECT_EQ(Sim().WriteGroups().completed, 1u);
  EXPECT_EQ(Sim().WriteGroups().writesOutside, 0u);
  EXPECT_EQ(Sim().WriteGroups().hurriedEnds, 0u);
  EXPECT_TRUE(prompt.messages.empty());
  // The download set is a private copy with a fresh header.
  ASSERT_TRUE(download.image);
  EXPECT_EQ(download.image->header.macroCount, 2);
  EXPECT_EQ(download.image->header.stringBytes, 12u);
  // The header checksum is recomputed over the copy's new header rather than carried over from the
  // working set.
  EXPECT_EQ(download.image->header.checksum, HeaderChecksum(download.image->header));
}

// Macro 2 (index 1) is used in profile 2 and macro 4 in profile 0, so removing macro 2 must also
// rewrite profiles other than the active one.
TEST_P(DownloadTest, DeletedMacroStillInUseRewritesEveryProfile) {
  SetAssignment(working, 2, 0x1E, AssignmentKind::kMacro, 1, 2);
  SetAssignment(working, 0, 0x1F, AssignmentKind::kMacro, 1, 4);
  // The single scripted answer confirms the removal, so MacroInUse returns true and sets
  // macroDeleted.
  prompt.answers = {true};
  ASSERT_TRUE(MacroInUse(working, working.macros[1], macroDeleted, prompt, texts));
  EXPECT_EQ(prompt.questions, std::vector<std::string>{"really remove?"});
  EXPECT_TRUE(macroDeleted);
  working.macros.erase(working.macros.begin() + 1);

  // Because macroDeleted is set, all three profiles are written, and the successful download
  // clears the flag. After the erase, macro 4 is at index 0, and the key that played the lost
  // macro also gets index 0.
  ASSERT_TRUE(PrepareDownload(working, download, Request(), macroDeleted, Channel()));
  EXPECT_FALSE(macroDeleted);
  EXPECT_EQ(Sim().KeyTable(0), FactoryWith({{0x1F, E(5, 1, 0)}}));
  EXPECT_EQ(Sim().KeyTable(1), FactoryWith({}));
  EXPECT_EQ(Sim().KeyTable(2), FactoryWith({{0x1E, E(5, 1, 0)}}));  // the lost macro: position 0

  // The next download is back to the active profile alone.
  SetAssignment(working, 2, 0x1E, AssignmentKind::kDisabled, 0, 0);
  // With the flag cleared, profile 2 is not rewritten, so it still holds the macro entry even
  // though the working set now disables that key.
  ASSERT_TRUE(PrepareDownload(working, download, Request(), macroDeleted, Channel()));
  EXPECT_EQ(Sim().KeyTable(2), FactoryWith({{0x1E, E(5, 1, 0)}}));
}

TEST_P(DownloadTest, MacroInUseQuestion) {
  SetAssignment(working, 1, 0x1E, AssignmentKind::kMacro, 1, 4);
  // Macro 4 is used by key A in profile 1 and no answer is scripted, so the question counts as
  // declined and MacroInUse returns false.
  EXPECT_FALSE(MacroInUse(working, working.macros[0], macroDeleted, prompt, texts));  // No
  EXPECT_EQ(prompt.questions.size(), 1u);

  bool unused = false;
  // A macro no key uses is accepted without a question, and the flag is left false.
  EXPECT_TRUE(MacroInUse(working, working.macros[1], unused, prompt, texts));  // no key uses it
  EXPECT_FALSE(unused);
  // A copy with newFlag set is accepted without asking, even though a key still plays macro 4, and
  // the question count stays at 1.
  MacroRecord fresh = working.macros[0];
  fresh.newFlag = 1;
  EXPECT_TRUE(MacroInUse(working, fresh, unused, prompt, texts));
  EXPECT_EQ(prompt.questions.size(), 1u);

  // Record 256 is an extra button's; its value is never a macro in use.
  SetAssignment(working, 1, 0x1E, AssignmentKind::kDisabled, 0, 0);
  // Record 256 is given macro kind and value 2 directly; the check below shows it is still not
  // treated as a use of macro 2.
  working.image->records[256].kind = static_cast<uint16_t>(AssignmentKind::kMacro);
  working.image->records[256].value = 2;
  EXPECT_TRUE(MacroInUse(working, working.macros[1], unused, prompt, texts));
  EXPECT_FALSE(unused);
}

TEST_P(DownloadTest, MacrosBeyondTheCapacityWriteNothing) {
  DownloadRequest request = Request(true);
  // The capacity is one byte below even the nameless size, so neither form fits.
  request.macroCapacity = static_cast<uint32_t>(MacroAreaSizes(working.macros).withoutNames - 1);
  SetAssignment(working, 0, 0x1E, AssignmentKind::kDisabled, 0, 0);
  macroDeleted = true;
  EXPECT_FALSE(PrepareDownload(working, download, request, macroDeleted, Channel()));
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"too long"});
  EXPECT_EQ(NewRequests(), 0u);
  // No request reached the keyboard, so macroDeleted stays set.
  EXPECT_TRUE(macroDeleted);  // nothing was written: the next download must still cover all
}

TEST_P(DownloadTest, NamesAreDroppedWhenOnlyTheActionsFit) {
  DownloadRequest request = Request();
  // One byte short of the named size: if the nameless form fits, it is written instead and the
  // user is told that the names were dropped.
  request.macroCapacity = static_cast<uint32_t>(MacroAreaSizes(working.macros).withNames - 1);
  ASSERT_TRUE(PrepareDownload(working, download, request, macroDeleted, Channel()));
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"names dropped"});
  const std::vector<uint8_t> area = EncodedArea(false);
  EXPECT_EQ(KeyboardArea(area.size()), area);
  // The message comes after the write group has ended.
  EXPECT_EQ(Sim().WriteGroups().completed, 1u);
}

// The capacity is a limit the macro area may reach: an area of exactly that size is downloaded.
TEST_P(DownloadTest, MacrosThatFillTheCapacityExactlyAreDownloaded) {
  const MacroSizes sizes = MacroAreaSizes(working.macros);
  struct Case {
    size_t capacity;
    bool names;
    std::vector<std::string> messages;
  };
  // A capacity exactly equal to the nameless size still drops the names, while one exactly equal
  // to the named size keeps them and produces no message.
  const Case cases[] = {
      {sizes.withoutNames, false, {"names dropped"}},
      {sizes.withNames, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    // The prompt accumulates messages across passes, so they are cleared before each case.
    prompt.messages.clear();
    DownloadRequest request = Request();
    request.macroCapacity = static_cast<uint32_t>(c.capacity);
    ASSERT_TRUE(PrepareDownload(working, download, request, macroDeleted, Channel()));
    EXPECT_EQ(prompt.messages, c.messages);
    const std::vector<uint8_t> area = EncodedArea(c.names);
    EXPECT_EQ(area.size(), c.capacity);
    EXPECT_EQ(KeyboardArea(area.size()), area);
  }
}

// An active profile of -1 is refused before any request is sent, unless all profiles are requested
// and the active profile is therefore not needed.
TEST_P(DownloadTest, UnknownActiveProfileWritesNothing) {
  DownloadRequest request = Request();
  request.activeProfile = -1;
  EXPECT_FALSE(PrepareDownload(working, download, request, macroDeleted, Channel()));
  EXPECT_EQ(NewRequests(), 0u);
  request.allProfiles = true;
  EXPECT_TRUE(PrepareDownload(working, download, request, macroDeleted, Channel()));
}

// Counts the 56-byte chunks needed for `bytes`, rounding up: 56 gives 1, 57 gives (57 + 55) / 56 =
// 2, and 0 gives 0.
uint64_t Chunks(size_t bytes) { return (bytes + 55) / 56; }

TEST_P(DownloadTest, ResultCountsEveryWriteAndTheGroupIsAlwaysSentWhole) {
  const uint64_t areaChunks = Chunks(MacroAreaSizes(working.macros).withNames);
  const uint64_t tableChunks = Chunks(static_cast<size_t>(GetParam().keyTableSize));
  // A group is one begin request, the macro area chunks, the key table chunks and one end request.
  const uint64_t groupSize = 1 + areaChunks + tableChunks + 1;
  // A refused begin carries nothing and is not examined.
  Sim().RefuseRequest(Sim().RequestCount() + 1, 255);
  EXPECT_TRUE(PrepareDownload(working, download, Request(), macroDeleted, Channel()));
  // A refused macro area fails the download: its transfer stops at the refused chunk, but the key
  // table and the end are still sent.
  uint64_t start = Sim().RequestCount();
  // Request start + 1 is the begin, so start + 2 is the first macro area chunk. The expected count
  // shows that the remaining area chunks are skipped while the table and the end are still sent.
  Sim().RefuseRequest(start + 2, 254);
  EXPECT_FALSE(PrepareDownload(working, download, Request(), macroDeleted, Channel()));
  EXPECT_EQ(Sim().RequestCount(), start + 1 + 1 + tableChunks + 1);
  // So does a refused last chunk of the key table.
  start = Sim().RequestCount();
  // This offset lands on the last key table chunk, so every request of the group is still sent.
  Sim().RefuseRequest(start + 1 + areaChunks + tableChunks, 255);
  EXPECT_FALSE(PrepareDownload(working, download, Request(), macroDeleted, Channel()));
  EXPECT_EQ(Sim().RequestCount(), start + groupSize);
  // With no link present, the download fails.
  keyboard->link.present = 0;
  EXPECT_FALSE(PrepareDownload(working, download, Request(), macroDeleted, Channel()));
}

TEST_P(DownloadTest, AFailedDownloadKeepsEveryProfileDueAfterADeletedMacro) {
  macroDeleted = true;
  // The first download fails for lack of a link, so the flag must survive until a later download
  // succeeds.
  keyboard->link.present = 0;
  EXPECT_FALSE(PrepareDownload(working, download, Request(), macroDeleted, Channel()));
  EXPECT_TRUE(macroDeleted) << "the keyboard may still play the deleted macro";
  keyboard->link.present = 1;
  Sim().ClearTrace();
  EXPECT_TRUE(PrepareDownload(working, download, Request(), macroDeleted, Channel()));
  EXPECT_FALSE(macroDeleted);
  std::set<int> profilesWritten;
  for (const SimTraceEntry& entry : Sim().Trace()) {
    // Reports to the keyboard whose byte 3 is 8 are collected. Bytes 5 and 6 form a little-endian
    // offset, and dividing it by 512 gives the profile number: bytes 0x00, 0x04 give 1024 / 512 =
    // 2.
    if (entry.direction == SimDirection::ToKeyboard && entry.report[3] == 8) {
      profilesWritten.insert((entry.report[5] | entry.report[6] << 8) / 512);
    }
  }
  EXPECT_EQ(profilesWritten, (std::set<int>{0, 1, 2}));
}

TEST_P(DownloadTest, ImportReplacesSavesAndDownloadsEveryProfile) {
  // A working file is created first, so the import has an existing file to replace.
  ASSERT_TRUE(CreateDefaultFile(WorkingFilePath(paths), 0, writer));
  ProfileSet source;
  source.image = CreateDefaultImage();
  source.macros = {Macro(1, "imported", 2)};
  for (int profile = 0; profile < 3; ++profile) {
    SetAssignment(source, profile, 0x1E, AssignmentKind::kMacro, 1, 1);
  }
  const std::string file = folder.File("import.fwc");
  ASSERT_TRUE(SaveWorkingAs(source, true, file, writer));

  // A valid import replaces the working set, saves the working file as an exact copy of the
  // imported file's bytes, and downloads every profile. The single imported macro is at index 0,
  // so each profile expects E(5, 1, 0).
  const ImportOutcome outcome = ImportFile(file, working, download, Request(), macroDeleted, Channel(), paths, writer);
  ASSERT_TRUE(outcome.valid);
  EXPECT_TRUE(outcome.saved);
  EXPECT_TRUE(outcome.downloaded);
  EXPECT_EQ(working.MacroCount(), 1u);
  EXPECT_EQ(testing::ReadBytes(WorkingFilePath(paths)), testing::ReadBytes(file));
  for (int profile = 0; profile < 3; ++profile) {
    EXPECT_EQ(Sim().KeyTable(profile), FactoryWith({{0x1E, E(5, 1, 0)}})) << profile;
  }
}

TEST_P(DownloadTest, FailedImportChangesNothing) {
  ASSERT_TRUE(CreateDefaultFile(WorkingFilePath(paths), 0, writer));
  SetAssignment(working, 0, 0x1E, AssignmentKind::kTextBlock, 0, 0, "mine");
  ASSERT_TRUE(SaveWorking(working, true, paths, writer));
  const std::vector<uint8_t> workingFile = testing::ReadBytes(WorkingFilePath(paths));

  // A file whose header is sound but which ends before its macros: validation and load refuse it.
  ProfileSet source;
  source.image = CreateDefaultImage();
  source.macros = {Macro(1, "x", 1)};
  const std::string file = folder.File("truncated.fwc");
  ASSERT_TRUE(SaveWorkingAs(source, true, file, writer));
  std::vector<uint8_t> bytes = testing::ReadBytes(file);
  // Cutting the last 100 bytes leaves the header intact while removing the end of the macro data.
  bytes.resize(bytes.size() - 100);
  testing::WriteBytes(file, bytes);

  EXPECT_FALSE(ImportFile(file, working, download, Request(), macroDeleted, Channel(), paths, writer).valid);
  EXPECT_EQ(prompt.messages.back(), "import failed");
  // The working set, the working file and the keyboard are all left unchanged by the refused
  // import.
  EXPECT_EQ(SlotText(working, RecordIndex(0, 0x1E)), "mine");
  EXPECT_EQ(working.MacroCount(), 2u);
  EXPECT_EQ(testing::ReadBytes(WorkingFilePath(paths)), workingFile);
  EXPECT_EQ(NewRequests(), 0u);

  // A file that does not exist is likewise invalid and sends nothing.
  EXPECT_FALSE(ImportFile(folder.File("missing.fwc"), working, download, Request(), macroDeleted, Channel(),
                          paths, writer)
                   .valid);
  EXPECT_EQ(NewRequests(), 0u);
}

// Every test runs once per accepted keyboard model, named through ModelName.
INSTANTIATE_TEST_SUITE_P(BothModels, DownloadTest, ::testing::ValuesIn(kAcceptedKeyboards), testing::ModelName);

}  // namespace
}  // namespace keyvane
