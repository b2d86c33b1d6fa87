/*
 * Checks writing through IniDocument::Set, Remove and ToBytes, and through
 * WritePrivateProfileString, which reads a file, edits it and writes it back. An edit replaces,
 * inserts or deletes whole lines and leaves every other byte, the line endings and the encoding as
 * they were. A changed document answers Get, KeyNames and SectionNames at once, not only after a
 * round trip through bytes. Names and values no INI line can hold are refused without touching the
 * document. File failures report an error and keep the old file.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/file_replace.h"
#include "platform/ini.h"
#include "platform/ini_document.h"
#include "support/temp_folder.h"
#include "platform/utf16.h"

namespace keyvane {
namespace {

using testing::TempFolder;

// Wraps UTF-8 text as UTF-16LE with its BOM, so one before/after pair serves every encoding.
std::string Utf16File(std::string_view utf8) {
  return "\xFF\xFE" + Utf16UnitsToLeBytes(Utf8ToUtf16(utf8));
}

TEST(IniWrite, ChangesOneLineAndKeepsTheRestAndTheEncoding) {
  const std::string before =
      "; user colours\r\n"
      "[LANGUAGE]\r\n"
      "  Language = 0   ; chosen at install\r\n"
      "[ENGINSH]\r\n"
      "MAIN_CAPTION=\xE9\x94\xAE\xE7\x9B\x98\r\n"
      "odd line without equals\r\n";
  // Only the text after '=' is replaced: the key with its surrounding spaces stays, while the
  // spaces after '=' and the trailing "; chosen at install" go, since the reader counts them as
  // part of the old value.
  const std::string after =
      "; user colours\r\n"
      "[LANGUAGE]\r\n"
      "  Language =1\r\n"
      "[ENGINSH]\r\n"
      "MAIN_CAPTION=\xE9\x94\xAE\xE7\x9B\x98\r\n"
      "odd line without equals\r\n";
  const struct {
    const char* name;
    std::string before, after;
  } files[] = {
      {"utf8", before, after},
      {"utf8 bom", "\xEF\xBB\xBF" + before, "\xEF\xBB\xBF" + after},
      {"utf16le bom", Utf16File(before), Utf16File(after)},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    TempFolder folder;
    const std::string path = folder.Write("language.ini", file.before);
    // The lower-case names still find "[LANGUAGE]" and "Language".
    ASSERT_TRUE(WritePrivateProfileString("language", "language", "1", path));
    EXPECT_EQ(TempFolder::Read(path), file.after);
    EXPECT_EQ(GetPrivateProfileString("LANGUAGE", "LANGUAGE", "", 260, path), "1");
  }
}

TEST(IniWrite, AddsKeysAtTheEndOfTheirSectionAndMissingSectionsAtTheEnd) {
  IniDocument doc = IniDocument::FromBytes("[A]\nx=1\n\n[B]\ny=2");
  ASSERT_TRUE(doc.Set("a", "z", "3"));
  ASSERT_TRUE(doc.Set("B", "w", "4"));
  ASSERT_TRUE(doc.Set("C", "v", "5"));
  // "z" lands after the last key of [A], ahead of the blank line. "w" needs a line ending written
  // before it because "y=2" had none, and the missing [C] is added at the end.
  EXPECT_EQ(doc.ToBytes(), "[A]\nx=1\nz=3\n\n[B]\ny=2\nw=4\n[C]\nv=5\n");
}

TEST(IniWrite, EditsKeepTheFilesLineEndingsAndEncoding) {
  const struct {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::string after;
  } cases[] = {
      {"header is the last line", "[A]", "A", "k", "[A]\nk=v\n"},
      {"last line has no ending", "[A]\nx=1", "A", "x", "[A]\nx=v"},
      {"crlf file gets crlf lines", "[A]\r\nx=1\r\n", "B", "k", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
      {"empty file", "", "A", "k", "[A]\nk=v\n"},
      {"utf16 file gets a new section", Utf16File("[A]\r\n"), "B", "k",
       Utf16File("[A]\r\n[B]\r\nk=v\r\n")},
      {"utf8 bom file gets a new key", "\xEF\xBB\xBF[A]\n", "A", "k", "\xEF\xBB\xBF[A]\nk=v\n"},
      {"keys before any section are left alone", "k=0\n[A]\n", "A", "k", "k=0\n[A]\nk=v\n"},
  };
  // New lines copy the file's line ending and use LF when there is none to copy. A rewritten last
  // line keeps its lack of an ending. A key above every section is not in [A], so [A] gets a line
  // of its own.
  for (const auto& c : cases) {
    IniDocument doc = IniDocument::FromBytes(c.before);
    ASSERT_TRUE(doc.Set(c.section, c.key, "v")) << c.name;
    EXPECT_EQ(doc.ToBytes(), c.after) << c.name;
  }
}

TEST(IniWrite, NewFileIsCreatedWithTheFirstKey) {
  TempFolder folder;
  const std::string path = folder.File("settings.ini");
  ASSERT_TRUE(WritePrivateProfileString("PROFILES", "Flip", "1", path));
  // A file that does not exist is created with LF endings and no BOM.
  EXPECT_EQ(TempFolder::Read(path), "[PROFILES]\nFlip=1\n");
  EXPECT_EQ(GetPrivateProfileInt("profiles", "flip", 0, path), 1);
}

TEST(IniWrite, ValuesReadBackExactlyAsWritten) {
  IniDocument doc;
  for (const std::string value : {"plain", "", "  leading", "trailing  ", "\"quoted\"", "'single'",
                                  "\"half", "a=b;c", "\xE2\x86\x93"}) {
    // The value must survive ToBytes and a fresh parse, so Set has to write outer spaces and
    // quotes in a form that the reader's trimming and quote stripping give back; "a=b;c" shows
    // that ';' inside a value is kept.
    ASSERT_TRUE(doc.Set("S", "K", value)) << value;
    EXPECT_EQ(IniDocument::FromBytes(doc.ToBytes()).Get("S", "K"), value) << value;
  }
}

// A change is read back from the same document at once, not only once it is written out and read
// again; a repeated key keeps its first line, and the keys around the changed line keep theirs.
TEST(IniWrite, AChangedValueReadsBackAtOnceFromTheSameDocument) {
  IniDocument doc = IniDocument::FromBytes(
      "[S]\n  Indented Key  =  old value  \nTwice=first\nTwice=second\nAfter=kept\n[s]\nLater=too\n");
  for (const std::string value : {"", "a much longer value than before", "  padded  ", "\"quoted\"", "x"}) {
    ASSERT_TRUE(doc.Set("s", "indented key", value)) << value;
    ASSERT_TRUE(doc.Set("S", "TWICE", value + "!")) << value;
    for (const IniDocument& read : {doc, IniDocument::FromBytes(doc.ToBytes())}) {
      EXPECT_EQ(read.Get("S", "Indented Key"), value);
      EXPECT_EQ(read.Get("S", "Twice"), value + "!");
      EXPECT_EQ(read.Get("S", "After"), "kept");
      EXPECT_EQ(read.Get("S", "Later"), "too");
      EXPECT_EQ(read.KeyNames("S"), (std::vector<std::string_view>{"Indented Key", "Twice", "After", "Later"}));
    }
  }
  // Only the first "Twice" line changes, and the key text "  Indented Key  =" is kept. KeyNames
  // merges [S] with [s] and lists "Twice" once.
  EXPECT_EQ(doc.ToBytes(), "[S]\n  Indented Key  =x\nTwice=x!\nTwice=second\nAfter=kept\n[s]\nLater=too\n");
}

// Keys and sections added in the middle and at the end are found in the same document at once, and
// so are the keys whose lines moved down to make room.
TEST(IniWrite, AddedKeysAndTheKeysAfterThemReadBackAtOnce) {
  IniDocument doc = IniDocument::FromBytes("[A]\nx=1\n\n[B]\ny=2\n[a]\nq=9");
  ASSERT_TRUE(doc.Set("a", "z", "3"));
  ASSERT_TRUE(doc.Set("B", "w", "4"));
  ASSERT_TRUE(doc.Set("C", "v", "5"));
  ASSERT_TRUE(doc.Set("c", "u", "6"));
  ASSERT_TRUE(doc.Set("b", "y", "changed"));
  ASSERT_TRUE(doc.Set("A", "q", "first block wins"));
  // "q" is changed in place in the second block [a], while the new "z" goes to the first block
  // [A]. "u" joins the [C] added just before it. SectionNames keeps "A" and "a" apart as separate
  // blocks.
  ASSERT_EQ(doc.ToBytes(), "[A]\nx=1\nz=3\n\n[B]\ny=changed\nw=4\n[a]\nq=first block wins\n[C]\nv=5\nu=6\n");
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {{"A", "x", "1"}, {"A", "z", "3"}, {"A", "q", "first block wins"}, {"B", "y", "changed"},
               {"B", "w", "4"}, {"C", "v", "5"},  {"C", "u", "6"}};
  for (const IniDocument& read : {doc, IniDocument::FromBytes(doc.ToBytes())}) {
    for (const auto& c : cases) EXPECT_EQ(read.Get(c.section, c.key), c.value) << c.section << c.key;
    EXPECT_EQ(read.KeyNames("a"), (std::vector<std::string_view>{"x", "z", "q"}));
    EXPECT_EQ(read.KeyNames("C"), (std::vector<std::string_view>{"v", "u"}));
    EXPECT_EQ(read.SectionNames(), (std::vector<std::string_view>{"A", "B", "a", "C"}));
  }
}

// A document kept open and changed thousands of times (the settings of a running program) keeps
// every line's text right, through every reuse of the memory its old values took.
TEST(IniWrite, ManyChangesToOneDocumentKeepEveryLine) {
  IniDocument doc = IniDocument::FromBytes("; kept comment\r\n[S]\r\nFirst=1\r\n");
  const std::string padding(200, 'v');
  // Traced end state: rounds 2995 to 2999 set K0 to K4 in turn. The only removal among them is at
  // round 2996, which removes K4 ((2996 + 3) % 5 = 4), and round 2999 sets K4 again, so every key
  // ends with its last value.
  for (int round = 0; round < 3000; ++round) {
    ASSERT_TRUE(doc.Set("S", "K" + std::to_string(round % 5), std::to_string(round) + padding));
    if (round % 7 == 0) doc.Remove("S", "K" + std::to_string((round + 3) % 5));
  }
  std::string expected = "; kept comment\r\n[S]\r\nFirst=1\r\n";
  for (const IniDocument& read : {doc, IniDocument::FromBytes(doc.ToBytes())}) {
    EXPECT_EQ(read.Get("S", "First"), "1");
    for (int last = 2995; last < 3000; ++last) {
      const std::string key = "K" + std::to_string(last % 5);
      EXPECT_EQ(read.Get("S", key), std::to_string(last) + padding) << key;
    }
  }
  // Only the untouched prefix is compared, since the order of the K lines after removals and
  // re-additions is not fixed by this test.
  EXPECT_EQ(doc.ToBytes().substr(0, expected.size()), expected);
}

TEST(IniWrite, NamesAndValuesAnIniLineCannotHoldAreRefused) {
  IniDocument doc = IniDocument::FromBytes("[S]\nK=v\n");
  const std::string before = doc.ToBytes();
  EXPECT_FALSE(doc.Set("S", "K", "two\nlines"));
  EXPECT_FALSE(doc.Set("S", "K", "cr\rhere"));
  EXPECT_FALSE(doc.Set("S", "a=b", "v"));
  EXPECT_FALSE(doc.Set("S", "", "v"));
  EXPECT_FALSE(doc.Set("S]x", "K", "v"));
  EXPECT_FALSE(doc.Set("", "K", "v"));
  EXPECT_FALSE(doc.Set("S", "[K", "v"));
  EXPECT_EQ(doc.ToBytes(), before);
}

TEST(IniWrite, RemoveDeletesEveryLineOfTheKey) {
  IniDocument doc = IniDocument::FromBytes("[S]\nK=1\nL=2\nk=3\n");
  doc.Remove("s", "K");
  EXPECT_EQ(doc.ToBytes(), "[S]\nL=2\n");
}

// In every section of the name, and nowhere else; the document finds the rest at once, and keys
// added afterwards land where they belong.
TEST(IniWrite, RemoveReachesEverySectionOfTheNameAndKeepsTheRestFound) {
  IniDocument doc = IniDocument::FromBytes("k=0\n[S]\nK=1\nL=2\n; K=comment\n[T]\nK=x\n[s]\nk=3\nM=4\nK = 5\n");
  // " s " is trimmed and matched without case, so K lines go from both [S] and [s], "K = 5"
  // included. The comment line, the key above every section and [T] are untouched.
  doc.Remove(" s ", "K");
  ASSERT_EQ(doc.ToBytes(), "k=0\n[S]\nL=2\n; K=comment\n[T]\nK=x\n[s]\nM=4\n");
  ASSERT_TRUE(doc.Set("S", "N", "6"));
  ASSERT_TRUE(doc.Set("s", "K", "7"));
  // With K gone from both blocks, both new keys join the first block after its last line, even
  // when that line is a comment.
  ASSERT_EQ(doc.ToBytes(), "k=0\n[S]\nL=2\n; K=comment\nN=6\nK=7\n[T]\nK=x\n[s]\nM=4\n");
  for (const IniDocument& read : {doc, IniDocument::FromBytes(doc.ToBytes())}) {
    EXPECT_EQ(read.Get("S", "L"), "2");
    EXPECT_EQ(read.Get("S", "M"), "4");
    EXPECT_EQ(read.Get("S", "N"), "6");
    EXPECT_EQ(read.Get("S", "K"), "7");
    EXPECT_EQ(read.Get("T", "K"), "x");
    EXPECT_EQ(read.KeyNames("S"), (std::vector<std::string_view>{"L", "N", "K", "M"}));
  }
}

TEST(IniWrite, AFileThatCannotBeReadIsNotOverwritten) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("taken.ini"));
  std::string error;
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", folder.File("taken.ini"), &error));
  EXPECT_FALSE(error.empty());
  // A directory at the path cannot be read as a file, so the write stops and the directory is left
  // in place.
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken.ini")));
}

TEST(IniWrite, WriteIntoAMissingFolderFailsCleanly) {
  TempFolder folder;
  std::string error;
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", folder.File("no/such/a.ini"), &error));
  // The error names the path, and the missing folders are not created.
  EXPECT_NE(error.find("no/such"), std::string::npos) << error;
}

// Holds the file-size limit low for the life of the object, so that every write past it fails
// the way a full disk fails.
class FileSizeLimit {
 public:
  // The old limits are saved first so the destructor can restore them. SIGXFSZ is ignored because
  // its default action ends the process; with it ignored, a write past the limit fails with EFBIG.
  // Only the soft limit changes, and active_ records whether setrlimit succeeded.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  // Restores the saved limit and handler whether or not setrlimit succeeded.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  bool active() const { return active_; }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
  bool active_ = false;
};

TEST(IniWrite, AFailedWriteLeavesTheOldFileIntactAndNoLeftovers) {
  TempFolder folder;
  const std::string original = "[S]\nK=old\nOther=kept\n";
  const std::string path = folder.Write("a.ini", original);
  const std::string huge(64 * 1024, 'x');
  std::string error;
  bool written = true;
  {
    // The limit is confined to this block, so the reads and the folder listing below run without
    // it.
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.active());
    written = WritePrivateProfileString("S", "K", huge, path, &error);
  }
  EXPECT_FALSE(written);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(TempFolder::Read(path), original);
  // Only a.ini may remain, so the failed attempt leaves nothing else behind in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(FileReplace, CreateFoldersMakesEveryMissingParent) {
  TempFolder folder;
  // Every missing level is made, an existing folder counts as success, and a regular file standing
  // where a folder is needed makes the call fail with an error.
  EXPECT_TRUE(CreateFolders(folder.File("a/b/c")));
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("a/b/c")));
  EXPECT_TRUE(CreateFolders(folder.File("a/b/c/")));  // already there
  folder.Write("file", "");
  std::string error;
  EXPECT_FALSE(CreateFolders(folder.File("file/sub"), &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace keyvane
