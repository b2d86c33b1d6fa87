// Profile files that lie about their texts, and working files that cannot be written. Whatever the
// file says, a load reads only inside it and gives a set that saves and loads again; a save that
// cannot be made leaves the previous file whole and Apply pending.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "keyboard_data/download.h"
#include "reliability/fault_fixture.h"

namespace keyvane::testing {
namespace {

// --- texts at odd offsets -------------------------------------------------------------------------

constexpr int kTextRecord = RecordIndex(0, 0x20);   // a text block
constexpr int kOtherRecord = RecordIndex(1, 0x21);  // a program launch, the second text

class OddTextOffsets : public ::testing::Test {
 protected:
  void SetUp() override {
    ProfileSet set;
    set.image = CreateDefaultImage();
    ASSERT_TRUE(SetAssignment(set, 0, 0x20, AssignmentKind::kTextBlock, 0, 0, "hello"));
    ASSERT_TRUE(SetAssignment(set, 1, 0x21, AssignmentKind::kProgramLaunch, 0, 0, "/bin/ls"));
    ASSERT_TRUE(SaveWorkingAs(set, true, path, writer));
    bytes = ReadBytes(path);
    ASSERT_EQ(StringBytes(), (5 + 1 + 7 + 1) * 2u);
  }

  uint32_t StringBytes() const {
    ProfileImageHeader header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    return header.stringBytes;
  }
  // Stores `offset` as the string-area offset of record `record` (the header does not cover it).
  void SetOffset(int record, uint32_t offset) {
    const size_t at = offsetof(ProfileImage, records) + static_cast<size_t>(record) * sizeof(KeyAssignment) +
                      offsetof(KeyAssignment, value);
    std::memcpy(bytes.data() + at, &offset, sizeof(offset));
  }

  TempFolder folder;
  std::string path = folder.File("texts.fwc");
  FileWriter writer;
  std::vector<uint8_t> bytes;
};

TEST_F(OddTextOffsets, TextsComeOnlyFromInsideTheAreaAndTheSetSavesSound) {
  struct Case {
    uint32_t offset;
    const char* text;  // what the text-block key reads
  };
  const uint32_t area = (5 + 1 + 7 + 1) * 2;
  const Case cases[] = {
      {1, "hello"},          // inside the first character: rounded down to it
      {4, "llo"},            // into the middle of a text
      {10, ""},              // onto a terminator
      {12, "/bin/ls"},       // onto the other key's text: both keys share it
      {area - 1, ""},        // the last byte: half a character
      {area, ""},            // just past the area
      {0x7FFFFFFF, ""},      // far past it
      {0xFFFFFFFF, ""},      // where an unsigned sum wraps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    SetUp();
    SetOffset(kTextRecord, c.offset);
    WriteBytes(path, bytes);
    ProfileSet loaded;
    ASSERT_TRUE(LoadFile(path, loaded));
    EXPECT_EQ(SlotText(loaded, kTextRecord), c.text);
    EXPECT_EQ(SlotText(loaded, kOtherRecord), "/bin/ls");

    // Saved again, every text gets its own place and the file is sound.
    const std::string again = folder.File("again.fwc");
    ASSERT_TRUE(SaveWorkingAs(loaded, true, again, writer));
    ScriptedPrompt prompt;
    EXPECT_EQ(ValidateFile(again, prompt, TestTexts()), FileCheck::kValid);
    ProfileSet reloaded;
    ASSERT_TRUE(LoadFile(again, reloaded));
    EXPECT_EQ(SlotText(reloaded, kTextRecord), c.text);
    EXPECT_EQ(SlotText(reloaded, kOtherRecord), "/bin/ls");
    EXPECT_TRUE(prompt.messages.empty());
  }
}

// --- working files that cannot be written ---------------------------------------------------------

// Replaces files like the real writer until told to fail, then fails every replacement the way a
// full disk does: the new file is never complete, so the old one stays.
class FillingDiskWriter : public FileWriter {
 public:
  bool Replace(const std::string& path, std::string_view bytes) override {
    if (full) {
      ++refused;
      return false;
    }
    return FileWriter::Replace(path, bytes);
  }
  bool full = false;
  int refused = 0;
};

class UnwritableWorkingFile : public SessionFixture {
 protected:
  void SetUp() override {
    writerInUse = &filling;
    MakeSession(kAcceptedKeyboards[0]);
    StartAndWaitForArrival();
  }

  void RemapKey(int code, uint32_t to) {
    ASSERT_TRUE(session->Profiles().AssignKey(0, IndexOfCode(code), AssignmentKind::kSingleKey, 0, to));
    session->Profiles().MarkModified();
  }
  uint16_t KindInFile(int code) {
    ProfileSet loaded;
    EXPECT_TRUE(LoadFile(session->Profiles().WorkingFile(), loaded));
    return loaded.image ? RecordOf(loaded, 0, IndexOfCode(code))->kind : 0xFFFF;
  }
  // The user was told that the working file could not be written, and where it is.
  void ExpectToldOfTheFailedSave() {
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_NE(prompt.messages.back().find(session->Profiles().WorkingFile()), std::string::npos)
        << prompt.messages.back();
  }

  FillingDiskWriter filling;
};

TEST_F(UnwritableWorkingFile, AFullDiskKeepsTheLastSavedFileAndApplyPending) {
  RemapKey(0x1E, 0x30);
  ASSERT_TRUE(session->Profiles().Apply());
  const std::string saved = TempFolder::Read(session->Profiles().WorkingFile());

  filling.full = true;
  RemapKey(0x1F, 0x31);
  EXPECT_FALSE(session->Profiles().Apply());
  EXPECT_GE(filling.refused, 1);
  ExpectToldOfTheFailedSave();
  EXPECT_TRUE(session->Profiles().ApplyPending()) << "Apply stays enabled: the edit is not saved";
  EXPECT_EQ(TempFolder::Read(session->Profiles().WorkingFile()), saved);
  EXPECT_EQ(KindInFile(0x1E), static_cast<uint16_t>(AssignmentKind::kSingleKey));
  EXPECT_EQ(KindInFile(0x1F), static_cast<uint16_t>(AssignmentKind::kDefault));

  // Room again: the same Apply saves both edits.
  filling.full = false;
  ASSERT_TRUE(session->Profiles().Apply());
  EXPECT_FALSE(session->Profiles().ApplyPending());
  EXPECT_EQ(KindInFile(0x1F), static_cast<uint16_t>(AssignmentKind::kSingleKey));
}

TEST_F(UnwritableWorkingFile, AFullDiskAtArrivalLeavesTheLastSavedFile) {
  RemapKey(0x1E, 0x30);
  ASSERT_TRUE(session->Profiles().Apply());
  const std::string saved = TempFolder::Read(session->Profiles().WorkingFile());

  filling.full = true;
  EXPECT_EQ(session->Profiles().ReloadFromKeyboard(false), ReloadOutcome::kWorkingFileNotWritable);
  EXPECT_GE(filling.refused, 1);
  EXPECT_EQ(TempFolder::Read(session->Profiles().WorkingFile()), saved);
  EXPECT_EQ(KindInFile(0x1E), static_cast<uint16_t>(AssignmentKind::kSingleKey));

  filling.full = false;
  EXPECT_EQ(session->Profiles().ReloadFromKeyboard(false), ReloadOutcome::kFromKeyboard);
  EXPECT_EQ(KindInWorkingSet(0, 0x1E), AssignmentKind::kSingleKey);
}

TEST_F(UnwritableWorkingFile, AReadOnlyFolderKeepsTheFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  RemapKey(0x1E, 0x30);
  ASSERT_TRUE(session->Profiles().Apply());
  const std::string saved = TempFolder::Read(session->Profiles().WorkingFile());
  const std::string folderPath = ProfileFolder(session->Paths());
  ASSERT_EQ(chmod(folderPath.c_str(), 0555), 0);
  RemapKey(0x1F, 0x31);
  EXPECT_FALSE(session->Profiles().Apply());
  ExpectToldOfTheFailedSave();
  EXPECT_TRUE(session->Profiles().ApplyPending());
  chmod(folderPath.c_str(), 0755);
  EXPECT_EQ(TempFolder::Read(session->Profiles().WorkingFile()), saved);
}

TEST_F(UnwritableWorkingFile, AWorkingFileReplacedByAFolderIsNotWrittenThrough) {
  RemapKey(0x1E, 0x30);
  ASSERT_TRUE(session->Profiles().Apply());
  const std::string file = session->Profiles().WorkingFile();
  ASSERT_EQ(unlink(file.c_str()), 0);
  ASSERT_EQ(mkdir(file.c_str(), 0755), 0);
  RemapKey(0x1F, 0x31);
  EXPECT_FALSE(session->Profiles().Apply());
  ExpectToldOfTheFailedSave();
  EXPECT_TRUE(session->Profiles().ApplyPending());
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode)) << "nothing replaced what stands at the working file's place";
}

}  // namespace
}  // namespace keyvane::testing
