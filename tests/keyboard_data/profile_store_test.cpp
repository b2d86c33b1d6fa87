/*
 * Tests for reading, checking and writing profile files: a set of image, macros and per-record
 * texts is turned into bytes, and the bytes are turned back into a set. Each test builds a set or
 * a byte image by hand, saves it through a FileWriter or writes the bytes directly, then checks
 * the result with ValidateFile, LoadFile or LoadProfileBytes. Corrupted headers get a renewed
 * checksum, so each case hits one rule only. The fixtures share a temporary folder, a scripted
 * prompt that collects messages, and the test language texts that format those messages.
 */
#include "keyboard_data/profile_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include "keyboard_data/file_writer.h"
#include "keyboard_data/profile_set.h"
#include "shell/app_paths.h"
#include "test_support.h"

namespace keyvane {
namespace {

using testing::ReadBytes;
using testing::ScriptedPrompt;
using testing::TempFolder;
using testing::WriteBytes;

// Fails every replacement, like a full disk would.
class FailingWriter : public FileWriter {
 public:
  // Counts each call and reports failure without touching the file, so a test can check that a
  // failed save leaves the previous bytes in place and that each save tries exactly once.
  bool Replace(const std::string&, std::string_view) override {
    ++attempts;
    return false;
  }
  int attempts = 0;
};

// Builds a macro whose actions come in pairs: for i = 0..3 the braced values are (0, 0x1E, 0),
// (10, 0x1E, 1), (20, 0x1F, 0), (30, 0x1F, 1). The second value rises by one every two actions and
// the third alternates 0 and 1.
MacroRecord MakeMacro(uint16_t number, const std::string& name, int actions) {
  MacroRecord macro{};
  macro.number = number;
  macro.cycles = 2;
  macro.playMode = 1;
  SetMacroName(macro, name);
  macro.actionCount = static_cast<uint16_t>(actions);
  for (int i = 0; i < actions; ++i) {
    macro.actions[i] = MacroAction{static_cast<uint32_t>(10 * i), static_cast<uint16_t>(0x1E + i / 2),
                                   static_cast<uint16_t>(i % 2)};
  }
  return macro;
}

// A working set using every part of the file: macros, texts and assignments in all four banks.
void FillRichSet(ProfileSet& set) {
  set.image = CreateDefaultImage();
  // The second name holds a non-ASCII character, so the round trip also checks names that are not
  // plain ASCII.
  set.macros = {MakeMacro(4, "first", 3), MakeMacro(9, "zweite \u00fc", 5)};
  for (int bank = 0; bank < kBankCount; ++bank) {
    // Each bank gets a different value, 0x30 plus the bank index, so a mix-up between banks shows
    // up in the round-trip loop.
    SetAssignment(set, bank, 0x1E, AssignmentKind::kSingleKey, 0, 0x30u + static_cast<uint32_t>(bank));
    // Every bank's key 0x1F points at macro number 9, the second macro in the list.
    SetAssignment(set, bank, 0x1F, AssignmentKind::kMacro, 2, 9);
  }
  SetAssignment(set, 0, 0x20, AssignmentKind::kTextBlock, 0, 0, "abc");
  SetAssignment(set, 3, 0x21, AssignmentKind::kProgramLaunch, 0, 0, "/usr/bin/true");
  // One record with only its colour flag set checks that the image is kept byte for byte, not only
  // its assignments.
  set.image->records[RecordIndex(2, 0x22)].colourFlag = 1;
}

class ProfileStoreTest : public ::testing::Test {
 protected:
  // The trailing slash matters: the profile folder name is appended to documentsFolder directly.
  void SetUp() override { paths.documentsFolder = folder.path() + "/"; }

  // A valid default file with the header changed by `change` and the checksum renewed.
  std::string FileWithHeader(void (*change)(ProfileImageHeader&), bool renewChecksum = true,
                             size_t extraBytes = 0) {
    auto image = CreateDefaultImage();
    change(image->header);
    // Renewing the checksum after the change makes the checksum match, so a rejection comes from
    // the changed field alone; passing false keeps the default image's checksum, which then
    // disagrees.
    if (renewChecksum) image->header.checksum = HeaderChecksum(image->header);
    // Extra bytes are zeros after the image; they stand for macro or text bytes that a header may
    // claim.
    std::vector<uint8_t> bytes(kImageSize + extraBytes, 0);
    std::memcpy(bytes.data(), image.get(), kImageSize);
    const std::string path = folder.File("case.fwc");
    WriteBytes(path, bytes);
    return path;
  }

  TempFolder folder;
  AppPaths paths;
  FileWriter writer;
  ScriptedPrompt prompt;
  LanguageTexts texts = testing::TestTexts();
};

TEST_F(ProfileStoreTest, FolderAndWorkingFileNames) {
  EXPECT_EQ(ProfileFolder(paths), folder.path() + "/Vexa_Keyboard");
  struct stat info {};
  // A zero result from stat shows that asking for the folder also creates it on disk.
  EXPECT_EQ(stat(ProfileFolder(paths).c_str(), &info), 0);
  EXPECT_EQ(WorkingFilePath(paths, 2), folder.path() + "/Vexa_Keyboard/$Profile0");
}

TEST_F(ProfileStoreTest, ValidityRulesAsATableOfCorruptedHeaders) {
  struct Case {
    const char* what;
    void (*change)(ProfileImageHeader&);
    size_t extraBytes;
    FileCheck result;
  };
  // Each case pairs a header change with the number of trailing bytes that makes the file as long
  // as its total claims. "100 macros" and "101 macros" both add matching bytes, so only the count
  // limit separates them. "total disagrees" adds 8 bytes of text but leaves the total unchanged,
  // and "shorter than its total" claims one macro with no bytes for it.
  const Case cases[] = {
      {"untouched", [](ProfileImageHeader&) {}, 0, FileCheck::kValid},
      {"flag 1", [](ProfileImageHeader& h) { h.flag = 1; }, 0, FileCheck::kValid},
      {"longer than its total", [](ProfileImageHeader&) {}, 100, FileCheck::kValid},
      {"magic", [](ProfileImageHeader& h) { h.magic = 0x4447; }, 0, FileCheck::kInvalid},
      {"header size", [](ProfileImageHeader& h) { h.headerSize = 31; }, 0, FileCheck::kInvalid},
      {"bytes 4-5", [](ProfileImageHeader& h) { h.three = 4; }, 0, FileCheck::kInvalid},
      {"version", [](ProfileImageHeader& h) { h.version = 2; }, 0, FileCheck::kInvalid},
      {"total below an image", [](ProfileImageHeader& h) { h.totalSize = 32831; }, 0, FileCheck::kInvalid},
      {"record count", [](ProfileImageHeader& h) { h.recordCount = 2047; }, 0, FileCheck::kInvalid},
      {"100 macros", [](ProfileImageHeader& h) { h.macroCount = 100; h.totalSize = 100 * 32512 + 32832; },
       100 * 32512, FileCheck::kValid},
      {"101 macros", [](ProfileImageHeader& h) { h.macroCount = 101; h.totalSize = 101 * 32512 + 32832; },
       101 * 32512, FileCheck::kInvalid},
      {"flag 2", [](ProfileImageHeader& h) { h.flag = 2; }, 0, FileCheck::kInvalid},
      {"total disagrees", [](ProfileImageHeader& h) { h.stringBytes = 8; }, 8, FileCheck::kInvalid},
      {"shorter than its total", [](ProfileImageHeader& h) { h.macroCount = 1; h.totalSize = 32512 + 32832; },
       0, FileCheck::kInvalid},
  };
  for (const Case& c : cases) {
    // Messages are cleared for each case, so the count check applies to that case alone.
    prompt.messages.clear();
    const std::string path = FileWithHeader(c.change, true, c.extraBytes);
    EXPECT_EQ(ValidateFile(path, prompt, texts), c.result) << c.what;
    if (c.result == FileCheck::kValid) {
      EXPECT_TRUE(prompt.messages.empty()) << c.what;
    } else {
      ASSERT_EQ(prompt.messages.size(), 1u) << c.what;
      // An invalid header gives exactly one message: the format text with the file path put in for
      // %s.
      EXPECT_EQ(prompt.messages[0], "wrong file format: " + path) << c.what;
    }
  }
}

TEST_F(ProfileStoreTest, BadChecksumShortAndMissingFiles) {
  // The checksum is not renewed, so a header that differs only in its flag fails on the checksum
  // and still gets a message.
  EXPECT_EQ(ValidateFile(FileWithHeader([](ProfileImageHeader& h) { h.flag = 1; }, false), prompt, texts),
            FileCheck::kInvalid);
  EXPECT_EQ(prompt.messages.size(), 1u);
  prompt.messages.clear();
  const std::string shortFile = folder.File("short.fwc");
  // One byte short of an image, a missing file and a folder are all invalid, but none of them adds
  // a message.
  WriteBytes(shortFile, std::vector<uint8_t>(kImageSize - 1, 0));
  EXPECT_EQ(ValidateFile(shortFile, prompt, texts), FileCheck::kInvalid);
  EXPECT_EQ(ValidateFile(folder.File("missing.fwc"), prompt, texts), FileCheck::kInvalid);
  EXPECT_EQ(ValidateFile(folder.path(), prompt, texts), FileCheck::kInvalid);
  EXPECT_TRUE(prompt.messages.empty());  // only a bad header is worth a message
}

TEST_F(ProfileStoreTest, UnopenableFileIsReportedAsSuch) {
  // Root ignores file modes, so a mode-0 file would open and the test would check nothing.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const std::string path = FileWithHeader([](ProfileImageHeader&) {});
  // With all permissions removed the file cannot be opened, and the result is kUnreadable, not
  // kInvalid.
  chmod(path.c_str(), 0);
  EXPECT_EQ(ValidateFile(path, prompt, texts), FileCheck::kUnreadable);
}

TEST_F(ProfileStoreTest, ReadOnlyFileValidatesAndLoads) {
  ProfileSet rich;
  FillRichSet(rich);
  const std::string path = folder.File("readonly.fwc");
  ASSERT_TRUE(SaveWorkingAs(rich, true, path, writer));
  // Read-only files must still validate and load; only writing needs permission.
  chmod(path.c_str(), 0444);
  EXPECT_EQ(ValidateFile(path, prompt, texts), FileCheck::kValid);
  ProfileSet loaded;
  EXPECT_TRUE(LoadFile(path, loaded));
  EXPECT_EQ(loaded.MacroCount(), 2u);
}

TEST_F(ProfileStoreTest, SaveValidateLoadRoundTrip) {
  ProfileSet working;
  FillRichSet(working);
  const std::string path = folder.File("round.fwc");
  ASSERT_TRUE(SaveWorkingAs(working, true, path, writer));
  // Two macros plus texts: "abc" is 3 UTF-16 units plus a terminator, 8 bytes, and "/usr/bin/true"
  // is 13 units plus a terminator, 28 bytes.
  EXPECT_EQ(ReadBytes(path).size(), kImageSize + 2 * sizeof(MacroRecord) + 8 + 28);
  ASSERT_EQ(ValidateFile(path, prompt, texts), FileCheck::kValid);

  ProfileSet loaded;
  ASSERT_TRUE(LoadFile(path, loaded));
  ASSERT_TRUE(loaded.image);
  // The image is compared byte for byte, so saving and loading change no record or header byte of
  // this set.
  EXPECT_EQ(std::memcmp(loaded.image.get(), working.image.get(), kImageSize), 0);
  ASSERT_EQ(loaded.MacroCount(), 2u);
  EXPECT_EQ(std::memcmp(loaded.macros.data(), working.macros.data(), 2 * sizeof(MacroRecord)), 0);
  EXPECT_EQ(MacroName(loaded.macros[1]), "zweite \u00fc");
  EXPECT_EQ(SlotText(loaded, RecordIndex(0, 0x20)), "abc");
  EXPECT_EQ(SlotText(loaded, RecordIndex(3, 0x21)), "/usr/bin/true");
  EXPECT_EQ(loaded.stringBytes, working.stringBytes);
  for (int bank = 0; bank < kBankCount; ++bank) {
    // Each bank's single-key value must come back as the 0x30-plus-bank value it was given.
    EXPECT_EQ(loaded.image->records[RecordIndex(bank, 0x1E)].value, 0x30u + static_cast<uint32_t>(bank));
  }
}

// Loading into a set that holds texts of its own: a good file replaces every one of them, and a file
// that fails to load leaves image, macros and texts exactly as they were.
TEST_F(ProfileStoreTest, LoadReplacesEveryTextOrLeavesTheSetUntouched) {
  ProfileSet rich;
  FillRichSet(rich);
  std::string richFile;
  // ProfileFileBytes and LoadProfileBytes work on in-memory bytes, so these checks need no files.
  ASSERT_TRUE(ProfileFileBytes(rich, richFile));
  ProfileSet other;
  other.image = CreateDefaultImage();
  SetAssignment(other, 1, 0x30, AssignmentKind::kTextBlock, 0, 0, "only here");
  std::string otherFile;
  ASSERT_TRUE(ProfileFileBytes(other, otherFile));

  ProfileSet set;
  ASSERT_TRUE(LoadProfileBytes(richFile, set));
  // Loading a second file into the same set must drop the first file's texts and macros, not merge
  // them.
  ASSERT_TRUE(LoadProfileBytes(otherFile, set));
  EXPECT_EQ(SlotText(set, RecordIndex(1, 0x30)), "only here");
  EXPECT_EQ(SlotText(set, RecordIndex(0, 0x20)), "");
  EXPECT_EQ(SlotText(set, RecordIndex(3, 0x21)), "");
  EXPECT_EQ(set.stringBytes, other.stringBytes);
  EXPECT_EQ(set.MacroCount(), 0u);
  std::string saved;
  ASSERT_TRUE(ProfileFileBytes(set, saved));
  // Serialising the loaded set again must give the other file's exact bytes, so no leftover text
  // from the rich file adds to the area.
  EXPECT_EQ(saved, otherFile);

  ASSERT_TRUE(LoadProfileBytes(richFile, set));
  std::string tooManyActions = richFile;
  const uint16_t actions = kMaxMacroActions + 1;
  // The first macro's action count is set one past the limit while its header stays valid.
  std::memcpy(&tooManyActions[kImageSize + offsetof(MacroRecord, actionCount)], &actions, sizeof actions);
  const struct {
    const char* name;
    std::string bytes;
  } broken[] = {
      {"shorter than an image", richFile.substr(0, kImageSize - 1)},
      {"shorter than its header says", richFile.substr(0, richFile.size() - 1)},
      {"a macro with too many actions", tooManyActions},
  };
  // After each rejected load the set is serialised again and must equal the rich file, so no part
  // of image, macros or texts was overwritten.
  for (const auto& file : broken) {
    EXPECT_FALSE(LoadProfileBytes(file.bytes, set)) << file.name;
    std::string after;
    ASSERT_TRUE(ProfileFileBytes(set, after));
    EXPECT_EQ(after, richFile) << file.name;
    EXPECT_EQ(SlotText(set, RecordIndex(3, 0x21)), "/usr/bin/true") << file.name;
  }
}

TEST_F(ProfileStoreTest, OneShortTextMakesAFileOfImagePlusEightBytes) {
  ProfileSet working;
  working.image = CreateDefaultImage();
  // The value 77 is given but not kept: a text record's value is set to its text's offset in the
  // area, which is 0 for the only text.
  SetAssignment(working, 1, 0x1E, AssignmentKind::kTextBlock, 0, 77, "xyz");
  const std::string path = folder.File("text.fwc");
  ASSERT_TRUE(SaveWorkingAs(working, true, path, writer));
  const std::vector<uint8_t> bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), kImageSize + 8);
  EXPECT_EQ(working.image->records[RecordIndex(1, 0x1E)].value, 0u);
  const std::vector<uint8_t> area(bytes.end() - 8, bytes.end());
  // The text is stored as little-endian UTF-16 with a two-byte terminator: 3 units plus terminator
  // make 8 bytes.
  EXPECT_EQ(area, (std::vector<uint8_t>{'x', 0, 'y', 0, 'z', 0, 0, 0}));
}

TEST_F(ProfileStoreTest, LongTextsLoadWholeAndSaveBackByteForByte) {
  // Texts longer than the editors make: a 300-unit text block and a program path of 600 units.
  const std::u16string block(300, u'b');
  // The emoji takes a surrogate pair, so the path has 258 + 2 + 340 = 600 UTF-16 units.
  const std::u16string path16 = std::u16string(258, u'p') + u"\U0001F600" + std::u16string(340, u'q');
  auto image = CreateDefaultImage();
  image->records[RecordIndex(0, 0x1E)] = KeyAssignment{static_cast<uint16_t>(AssignmentKind::kTextBlock), 0, 0, 0, 0};
  // The second text starts after the first: 300 units of 2 bytes plus a 2-byte terminator give
  // offset 602.
  const uint32_t second = static_cast<uint32_t>(block.size() * 2 + 2);
  image->records[RecordIndex(2, 0x30)] =
      KeyAssignment{static_cast<uint16_t>(AssignmentKind::kProgramLaunch), 0, second, 0, 0};
  std::vector<uint8_t> area;
  for (const std::u16string* text : {&block, &path16}) {
    // Each unit is written low byte first, then high byte, matching the little-endian area format.
    for (char16_t unit : *text) area.insert(area.end(), {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8)});
    area.insert(area.end(), {0, 0});
  }
  // The header is written for the hand-built area size, so the file is valid before the code under
  // test has written anything.
  WriteImageHeader(*image, 0, static_cast<uint32_t>(area.size()), 0);
  std::vector<uint8_t> bytes(kImageSize);
  std::memcpy(bytes.data(), image.get(), kImageSize);
  bytes.insert(bytes.end(), area.begin(), area.end());
  const std::string original = folder.File("long.fwc");
  WriteBytes(original, bytes);

  ProfileSet loaded;
  ASSERT_TRUE(LoadFile(original, loaded));
  EXPECT_EQ(loaded.strings[RecordIndex(0, 0x1E)].text, block);
  EXPECT_EQ(loaded.strings[RecordIndex(2, 0x30)].text, path16);
  const std::string saved = folder.File("saved.fwc");
  ASSERT_TRUE(SaveWorkingAs(loaded, true, saved, writer));
  // Saving the loaded set must give the hand-built bytes back exactly, so long texts are neither
  // cut nor moved.
  EXPECT_EQ(ReadBytes(saved), bytes);
}

// A text record whose offset lies outside its file's area has no text. Saved, its records that share
// one text get copies each, so the area grows past that old offset: the record must not then read
// part of another record's text as its own (a program path it never had).
TEST_F(ProfileStoreTest, ARecordWithoutATextKeepsNoneThroughASave) {
  const std::u16string text = u"abcdefghijklmnop";
  auto image = CreateDefaultImage();
  const auto kind = static_cast<uint16_t>(AssignmentKind::kProgramLaunch);
  image->records[RecordIndex(0, 0x1E)] = KeyAssignment{kind, 0, 0, 0, 0};
  // Both records have offset 0 and so share one text; a save writes a separate copy for each.
  image->records[RecordIndex(0, 0x1F)] = KeyAssignment{kind, 0, 0, 0, 0};   // shares the first text
  // The area holds 16 units plus a terminator, 34 bytes, so offset 40 points past its end.
  image->records[RecordIndex(0, 0x20)] = KeyAssignment{kind, 0, 40, 0, 0};  // past the 34-byte area
  std::vector<uint8_t> area;
  for (char16_t unit : text) area.insert(area.end(), {static_cast<uint8_t>(unit), 0});
  area.insert(area.end(), {0, 0});
  WriteImageHeader(*image, 0, static_cast<uint32_t>(area.size()), 0);
  std::string bytes(kImageSize, '\0');
  std::memcpy(bytes.data(), image.get(), kImageSize);
  bytes.append(area.begin(), area.end());

  ProfileSet set;
  ASSERT_TRUE(LoadProfileBytes(bytes, set));
  // A record whose offset is outside the area loads with an empty text.
  EXPECT_EQ(SlotText(set, RecordIndex(0, 0x20)), "");
  std::string saved;
  // After this save the two copies make the area 68 bytes long, which now covers offset 40; the
  // record must still have no text when loaded again.
  ASSERT_TRUE(ProfileFileBytes(set, saved));
  ProfileSet again;
  ASSERT_TRUE(LoadProfileBytes(saved, again));
  EXPECT_EQ(SlotText(again, RecordIndex(0, 0x1E)), "abcdefghijklmnop");
  EXPECT_EQ(SlotText(again, RecordIndex(0, 0x1F)), "abcdefghijklmnop");
  EXPECT_EQ(SlotText(again, RecordIndex(0, 0x20)), "");
  std::string savedAgain;
  ASSERT_TRUE(ProfileFileBytes(again, savedAgain));
  // A second save gives the same bytes, so the layout is stable once copies are split.
  EXPECT_TRUE(savedAgain == saved);  // byte for byte
}

TEST_F(ProfileStoreTest, RecordsSharingALongTextGetWholeCopiesOnlyAsFarAsTheAreaGoes) {
  auto image = CreateDefaultImage();
  for (int key : {0x1E, 0x1F, 0x20}) {
    image->records[RecordIndex(1, key)] = KeyAssignment{static_cast<uint16_t>(AssignmentKind::kTextBlock), 0, 0, 0, 0};
  }
  std::vector<uint8_t> area;
  for (int i = 0; i < 300; ++i) area.insert(area.end(), {'t', 0});
  area.insert(area.end(), {0, 0});
  ProfileSet set;
  set.image = std::move(image);
  // LoadStringArea is given the area directly, with no header or file around it.
  LoadStringArea(set, area.data(), area.size());
  EXPECT_EQ(set.strings[RecordIndex(1, 0x1E)].text.size(), 300u);
  // Copies for the records that share the text are cut to kMaxTextUnits, while the first record
  // keeps all 300 units.
  EXPECT_EQ(set.strings[RecordIndex(1, 0x1F)].text.size(), kMaxTextUnits);
  EXPECT_EQ(set.strings[RecordIndex(1, 0x20)].text.size(), kMaxTextUnits);
  // 300 units plus terminator is 602 bytes; each of the two copies adds kMaxTextUnits units of 2
  // bytes plus a 2-byte terminator.
  EXPECT_EQ(set.stringBytes, 602u + 2 * (kMaxTextUnits * 2 + 2));
}

TEST_F(ProfileStoreTest, SaveWorkingNeverCreatesTheWorkingFile) {
  ProfileSet working;
  ASSERT_TRUE(CreateDefaultWorking(working));
  // SaveWorking only replaces an existing working file; with none on disk it fails and creates
  // nothing.
  EXPECT_FALSE(SaveWorking(working, true, paths, writer));
  EXPECT_NE(access(WorkingFilePath(paths).c_str(), F_OK), 0);
  // The flag argument is written into the header, so a fresh default file can carry flag 1.
  ASSERT_TRUE(CreateDefaultFile(WorkingFilePath(paths), 1, writer));
  EXPECT_EQ(ReadBytes(WorkingFilePath(paths))[30], 1);  // the flag byte asked for
  SetAssignment(working, 0, 0x1E, AssignmentKind::kDisabled, 0, 0);
  EXPECT_TRUE(SaveWorking(working, true, paths, writer));
  ProfileSet loaded;
  ASSERT_TRUE(LoadFile(WorkingFilePath(paths), loaded));
  // Bank 0's record for key 0x1E sits at index 0x1E, and the test expects kDisabled to be stored
  // as kind 1.
  EXPECT_EQ(loaded.image->records[0x1E].kind, 1);
  // SaveWorking writes flag 0 into the header even though the file on disk had flag 1.
  EXPECT_EQ(loaded.image->header.flag, 0);
}

TEST_F(ProfileStoreTest, FailingWriterReportsFailureAndKeepsThePreviousFile) {
  ProfileSet working;
  FillRichSet(working);
  const std::string path = folder.File("kept.fwc");
  ASSERT_TRUE(SaveWorkingAs(working, true, path, writer));
  const std::vector<uint8_t> before = ReadBytes(path);
  SetAssignment(working, 0, 0x1E, AssignmentKind::kDisabled, 0, 0);
  FailingWriter failing;
  EXPECT_FALSE(SaveWorkingAs(working, true, path, failing));
  EXPECT_FALSE(CreateDefaultFile(path, 0, failing));
  // Each of the two calls tries one replacement and gives up after it fails.
  EXPECT_EQ(failing.attempts, 2);
  EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(ProfileStoreTest, SaveIntoAFolderThatCannotBeWrittenFailsCleanly) {
  ProfileSet working;
  FillRichSet(working);
  // A missing parent folder makes the save fail instead of creating the folders.
  EXPECT_FALSE(SaveWorkingAs(working, true, folder.File("no/such/folder/x.fwc"), writer));
  // Root ignores the read-only mode, so the rest of the test would not hold for it.
  if (geteuid() == 0) return;  // permissions do not bind root
  const std::string path = folder.File("locked.fwc");
  ASSERT_TRUE(SaveWorkingAs(working, true, path, writer));
  const std::vector<uint8_t> before = ReadBytes(path);
  chmod(path.c_str(), 0444);
  SetAssignment(working, 0, 0x1E, AssignmentKind::kDisabled, 0, 0);
  // The file must keep its earlier bytes; a save that fails leaves the old file in place.
  EXPECT_FALSE(SaveWorkingAs(working, true, path, writer));  // a read-only file is not replaced
  EXPECT_EQ(ReadBytes(path), before);
}

// Each test changes the bytes of a valid saved file, writes them back and expects the load to fail
// with the target set unchanged.
class BrokenFileTest : public ProfileStoreTest {
 protected:
  void SetUp() override {
    ProfileStoreTest::SetUp();
    FillRichSet(source);
    ASSERT_TRUE(SaveWorkingAs(source, true, path, writer));
    bytes = ReadBytes(path);
    FillRichSet(target);
    // The target has a text the source lacks, so a partial load would show up as that text being
    // lost.
    SetAssignment(target, 1, 0x40, AssignmentKind::kTextBlock, 0, 0, "keep me");
  }

  // The load must fail and leave the target exactly as it was.
  void ExpectRejectedAndTargetKept() {
    // The changed bytes are written only here, so each test edits the buffer first and then calls
    // this.
    WriteBytes(path, bytes);
    EXPECT_FALSE(LoadFile(path, target));
    ASSERT_TRUE(target.image);
    EXPECT_EQ(target.MacroCount(), 2u);
    EXPECT_EQ(SlotText(target, RecordIndex(1, 0x40)), "keep me");
  }

  // Changes a header field in the buffer and renews its checksum, so the load fails on the field's
  // rule, not on the checksum.
  void SetHeader(void (*change)(ProfileImageHeader&)) {
    ProfileImageHeader header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    change(header);
    header.checksum = HeaderChecksum(header);
    std::memcpy(bytes.data(), &header, sizeof(header));
  }

  ProfileSet source;
  ProfileSet target;
  // The folder member is built before this initialiser runs, so folder.File can be called here.
  std::string path = folder.File("broken.fwc");
  std::vector<uint8_t> bytes;
};

TEST_F(BrokenFileTest, TruncatedFile) {
  bytes.resize(bytes.size() - 1);
  ExpectRejectedAndTargetKept();
  EXPECT_EQ(ValidateFile(path, prompt, texts), FileCheck::kInvalid);
}

TEST_F(BrokenFileTest, TruncatedInsideTheImage) {
  // 1000 bytes end inside the image itself, before the header's sections.
  bytes.resize(1000);
  ExpectRejectedAndTargetKept();
}

TEST_F(BrokenFileTest, HeaderClaimingMoreMacrosThanTheFileHolds) {
  // 100 macros is within the count limit, but the file holds only two, so the size check must
  // reject it.
  SetHeader([](ProfileImageHeader& h) { h.macroCount = 100; });
  ExpectRejectedAndTargetKept();
}

TEST_F(BrokenFileTest, HeaderClaimingTooManyMacros) {
  // 0xFFFF is above the count limit and must be rejected before any size is computed from it.
  SetHeader([](ProfileImageHeader& h) { h.macroCount = 0xFFFF; });
  ExpectRejectedAndTargetKept();
}

TEST_F(BrokenFileTest, HeaderClaimingAHugeStringArea) {
  // A string size near the top of uint32_t must not wrap the total to a small value and get
  // through the size check.
  SetHeader([](ProfileImageHeader& h) { h.stringBytes = 0xFFFFFFF0u; });
  ExpectRejectedAndTargetKept();
}

TEST_F(BrokenFileTest, MacroClaimingMoreThanItsActions) {
  // This points at the second macro's action count, since the first MacroRecord comes before it.
  const size_t actionCountAt = kImageSize + sizeof(MacroRecord) + offsetof(MacroRecord, actionCount);
  bytes[actionCountAt] = 0xA1;  // 4001
  bytes[actionCountAt + 1] = 0x0F;
  ExpectRejectedAndTargetKept();
}

TEST_F(BrokenFileTest, UnterminatedNameAndTextStayInsideTheirFields) {
  const size_t nameAt = kImageSize + offsetof(MacroRecord, name);
  // 500 bytes of 'n' and 0 make 250 units with no terminator; the loaded name is expected to hold
  // 249 of them, so reading stops at the field's end.
  for (size_t i = 0; i < 500; ++i) bytes[nameAt + i] = (i % 2) ? 0 : 'n';
  // The last text loses its terminator: it now runs to the end of the string area.
  bytes[bytes.size() - 1] = 0;
  // The last text in the area is the program path; its terminator becomes 'e', and the loader is
  // expected to read up to the end of the area and no further.
  bytes[bytes.size() - 2] = 'e';
  WriteBytes(path, bytes);
  ProfileSet loaded;
  ASSERT_TRUE(LoadFile(path, loaded));
  EXPECT_EQ(MacroName(loaded.macros[0]), std::string(249, 'n'));
  EXPECT_EQ(SlotText(loaded, RecordIndex(3, 0x21)), "/usr/bin/truee");
}

}  // namespace
}  // namespace keyvane
