// Profile files from the command line: backup and restore through the keyboard, validation, and
// the JSON form on real files.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <future>

#include "cli/cli_fixture.h"

namespace keyvane::testing {
namespace {

class CliFiles : public CliFixture {
 protected:
  // Runs keyvanectl with its standard output a pipe, as in "keyvanectl … | less".
  CliResult RunIntoPipe(const std::vector<std::string>& args) {
    // The tool's output passes through cat into stdout.txt, so its standard output is a pipe;
    // standard error and the tool's exit status go to files, since the pipeline's own status is
    // cat's.
    std::string command = "cd " + Quote(home.path()) + " && { HOME=" + Quote(home.path()) + " " + Quote(KEYVANE_CLI);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += " 2>" + Quote(home.File("stderr.txt")) + " </dev/null; echo $? >" + Quote(home.File("rc.txt")) +
               "; } | cat >" + Quote(home.File("stdout.txt"));
    // Here std::system reports cat's status, so 0 means the pipeline ran, not that the tool
    // succeeded.
    EXPECT_EQ(std::system(command.c_str()), 0);
    CliResult result;
    // The leading 0 keeps stoi from throwing on an empty rc.txt: "0" + "3\n" reads as 3, and "0"
    // alone as 0.
    result.exitCode = std::stoi("0" + Read(home.File("rc.txt")));
    result.out = Read(home.File("stdout.txt"));
    result.err = Read(home.File("stderr.txt"));
    return result;
  }
};

// Backs up after adding a macro, binding A to it and disabling B in profile 2. Two of those
// changes are then undone, and restore must bring back the key tables and the macro area exactly.
TEST_F(CliFiles, BackupThenRestoreBringsTheKeyboardBack) {
  ASSERT_EQ(Sim({"macro", "add", "Kept", "+A", "-A"}).exitCode, 0);
  ASSERT_EQ(Sim({"key", "set", "A", "macro:Kept"}).exitCode, 0);
  ASSERT_EQ(Sim({"key", "set", "--profile", "2", "B", "disabled"}).exitCode, 0);
  ASSERT_EQ(Sim({"backup", "saved.fwc"}).exitCode, 0);
  const std::string tables = Sim({"sim", "dump", "keytables"}).out;
  const std::string macros = Dump("macros");

  ASSERT_EQ(Sim({"--yes", "macro", "delete", "Kept"}).exitCode, 0);
  ASSERT_EQ(Sim({"key", "set", "--profile", "2", "B", "default"}).exitCode, 0);
  // Makes sure the undo really changed the tables; otherwise the final comparison would prove
  // nothing.
  ASSERT_NE(Sim({"sim", "dump", "keytables"}).out, tables);

  const CliResult restored = Sim({"restore", "saved.fwc"});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(Sim({"sim", "dump", "keytables"}).out, tables);
  EXPECT_EQ(Dump("macros"), macros);
  // show reads the file alone, without the simulated keyboard.
  const CliResult shown = Run({"show", "saved.fwc"});
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_NE(shown.out.find("macro:Kept"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("macro 1 \"Kept\", 1 cycles, 2 actions: +A -A"), std::string::npos);
}

TEST_F(CliFiles, InvalidFilesAreRefusedWithTheReasonAndLeaveTheKeyboardAlone) {
  ASSERT_EQ(Sim({"backup", "good.fwc"}).exitCode, 0);
  const std::string good = Read(home.File("good.fwc"));
  // Each copy breaks one header field: the first byte, the byte at 31 that WithMacros fills with
  // the sum, and byte 14, the macro count, set to 101.
  std::string badMagic = good, badChecksum = good, tooMany = good;
  badMagic[0] = 'X';
  badChecksum[31] = static_cast<char>(badChecksum[31] + 1);
  tooMany[14] = 101;
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"short.fwc", good.substr(0, 1000), "shorter than a profile image"},
      {"magic.fwc", badMagic, "wrong magic"},
      {"checksum.fwc", badChecksum, "checksum"},
      {"many.fwc", tooMany, "above 100"},
  };
  // The tables are captured before the loop and compared after it, so no refused restore may have
  // written anything.
  const std::string tables = Sim({"sim", "dump", "keytables"}).out;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    home.Write(c.name, c.bytes);
    const CliResult checked = Run({"validate", c.name});
    EXPECT_EQ(checked.exitCode, 3);
    EXPECT_NE(checked.err.find(c.reason), std::string::npos) << checked.err;
    EXPECT_EQ(Sim({"restore", c.name}).exitCode, 3);
  }
  EXPECT_EQ(Run({"validate", "good.fwc"}).exitCode, 0);
  // A file that does not exist is also refused with exit code 3.
  EXPECT_EQ(Run({"validate", "missing.fwc"}).exitCode, 3);
  EXPECT_EQ(Sim({"sim", "dump", "keytables"}).out, tables);
}

// A profile file holding `count` copies of the first macro of `file`, each with `actions` actions
// (numbered 1, 2, …), with its header made valid again.
std::string WithMacros(const std::string& file, int count, uint16_t actions) {
  // The profile image takes the first 32832 bytes, and each macro record is 32512 bytes. The first
  // record is copied, and its action count at offset 508 and its number at offset 506 are written
  // as 16-bit values in the machine's byte order.
  constexpr size_t kImage = 32832, kMacro = 32512;
  std::string macro = file.substr(kImage, kMacro);
  std::memcpy(&macro[508], &actions, 2);
  // At most 4000 steps of 8 bytes are written from offset 512, which fills the record exactly, so
  // a count of 4001 claims one action more than the record holds; byte 6 of each step alternates
  // between 0 and 1.
  for (uint16_t i = 0; i < actions && i < 4000; ++i) {
    const uint8_t step[8] = {0, 0, 0, 0, 0x1E, 0, static_cast<uint8_t>(i % 2), 0};
    std::memcpy(&macro[512 + 8 * i], step, 8);
  }
  std::string bytes = file.substr(0, kImage);
  for (uint16_t n = 1; n <= count; ++n) {
    std::memcpy(&macro[506], &n, 2);
    bytes += macro;
  }
  // Byte 8 gets the new total size and byte 14 the macro count. The checksum comes last because it
  // covers them: byte 31 is the 8-bit sum of bytes 0 to 30, wrapping at 256.
  const uint32_t total = static_cast<uint32_t>(bytes.size());
  const uint16_t macros = static_cast<uint16_t>(count);
  std::memcpy(&bytes[8], &total, 4);
  std::memcpy(&bytes[14], &macros, 2);
  uint8_t sum = 0;
  for (int i = 0; i < 31; ++i) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(bytes[i]));
  bytes[31] = static_cast<char>(sum);
  return bytes;
}

TEST_F(CliFiles, RestoringTheWorkingFileItselfRestoresWhatItHeld) {
  ASSERT_EQ(Sim({"macro", "add", "Kept", "+A", "-A"}).exitCode, 0);
  ASSERT_EQ(Sim({"key", "set", "F1", "macro:Kept"}).exitCode, 0);
  // Read before the macro is deleted, so it still holds the macro and the binding.
  const std::string working = "Documents/Vexa_Keyboard/$Profile0";
  const std::string saved = Read(home.File(working));
  const std::string tables = Sim({"sim", "dump", "keytables"}).out;
  ASSERT_EQ(Sim({"--yes", "macro", "delete", "Kept"}).exitCode, 0);
  // The user puts the old working file back and restores it: the arrival that runs first must not
  // overwrite it with the keyboard's present content.
  home.Write(working, saved);
  const CliResult restored = Sim({"restore", working});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(Sim({"sim", "dump", "keytables"}).out, tables);
  EXPECT_NE(Sim({"macro", "list"}).out.find("1  Kept  (2 actions, 1 cycle, 1 keys)"), std::string::npos);
}

TEST_F(CliFiles, ARestoreWhoseMacrosDoNotFitFailsWithOneMessage) {
  ASSERT_EQ(Sim({"macro", "add", "Small", "+A", "-A"}).exitCode, 0);
  ASSERT_EQ(Sim({"backup", "small.fwc"}).exitCode, 0);
  // Two macros of 1500 actions each, far more than the keyboard's 4096 bytes of macro room.
  home.Write("big.fwc", WithMacros(Read(home.File("small.fwc")), 2, 1500));
  const std::string macros = Dump("macros");

  const CliResult restored = Sim({"restore", "big.fwc"});
  EXPECT_EQ(restored.exitCode, 4);
  EXPECT_EQ(restored.out, "");
  // One line, saying why and what to do.
  EXPECT_EQ(std::count(restored.err.begin(), restored.err.end(), '\n'), 1) << restored.err;
  EXPECT_NE(restored.err.find("its macros take 12028 bytes, the keyboard has room for 4096; nothing was written"),
            std::string::npos)
      << restored.err;
  EXPECT_EQ(restored.err.find("big.fwc written to the keyboard"), std::string::npos);
  EXPECT_EQ(Dump("macros"), macros);
  // The working file holds what the user asked for, the keyboard what it held.
  const std::string working = Read(home.File("Documents/Vexa_Keyboard/$Profile0"));
  EXPECT_EQ(working, Read(home.File("big.fwc")));
}

// validate, show and restore must all give the same exit code and reason. A count of 4001 is
// refused even with a single macro, and with two macros the first bad one is named.
TEST_F(CliFiles, ValidateAnswersWhetherRestoreWouldTakeTheFile) {
  ASSERT_EQ(Sim({"macro", "add", "Small", "+A", "-A"}).exitCode, 0);
  ASSERT_EQ(Sim({"backup", "small.fwc"}).exitCode, 0);
  const std::string small = Read(home.File("small.fwc"));
  const struct {
    const char* name;
    std::string bytes;
    int exitCode;
    const char* reason;
  } cases[] = {
      {"good.fwc", small, 0, ""},
      {"fits.fwc", WithMacros(small, 1, 20), 0, ""},
      {"claims.fwc", WithMacros(small, 1, 4001), 3, "macro 1 claims 4001 actions"},
      {"second.fwc", WithMacros(small, 2, 4001), 3, "macro 1 claims 4001 actions"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    home.Write(c.name, c.bytes);
    const CliResult checked = Run({"validate", c.name});
    EXPECT_EQ(checked.exitCode, c.exitCode);
    // An empty reason is found at position 0 of any text, so for the good cases only the exit
    // codes are checked.
    EXPECT_NE(checked.err.find(c.reason), std::string::npos) << checked.err;
    EXPECT_EQ(Run({"show", c.name}).exitCode, c.exitCode);
    const CliResult restored = Sim({"restore", c.name});
    EXPECT_EQ(restored.exitCode, c.exitCode) << restored.err;
    EXPECT_NE(restored.err.find(c.reason), std::string::npos) << restored.err;
  }
}

TEST_F(CliFiles, JsonFormGivesTheSameFileBack) {
  ASSERT_EQ(Sim({"macro", "add", "Twice", "+Num 7", "500", "-Num 7"}).exitCode, 0);
  ASSERT_EQ(Sim({"key", "set", "--profile", "1", "Page Up", "media:Mute"}).exitCode, 0);
  ASSERT_EQ(Sim({"backup", "p.fwc"}).exitCode, 0);
  home.Write("p.fwc", Read(home.File("p.fwc")) + std::string("\x01\x02\x03", 3));  // bytes no field describes

  ASSERT_EQ(Run({"to-json", "p.fwc", "p.json"}).exitCode, 0);
  const CliResult back = Run({"from-json", "p.json", "q.fwc"});
  ASSERT_EQ(back.exitCode, 0) << back.err;
  // The round trip must reproduce the file byte for byte, including the three extra bytes the JSON
  // keeps as hex.
  EXPECT_EQ(Read(home.File("q.fwc")), Read(home.File("p.fwc")));
  const std::string json = Read(home.File("p.json"));
  EXPECT_NE(json.find(R"("key": "Page Up", "kindName": "media", "meaning": "media:Mute")"), std::string::npos);
  EXPECT_NE(json.find(R"("steps": "+Num 7, 500, -Num 7")"), std::string::npos);
  EXPECT_NE(json.find(R"("trailing": "010203")"), std::string::npos);
  // The same through stdout and stdin.
  const CliResult piped = Run({"to-json", "p.fwc"});
  // With no output name, to-json prints the same text it wrote to the file.
  EXPECT_EQ(piped.out, json);
}

// Each writer exits 4 when the target folder does not exist, including the simulated state file
// saved after a command.
TEST_F(CliFiles, FilesThatCannotBeWrittenExitWithFour) {
  const CliResult backup = Sim({"backup", "no/such/folder/x.fwc"});
  EXPECT_EQ(backup.exitCode, 4);
  EXPECT_NE(backup.err.find("could not read the keyboard into"), std::string::npos) << backup.err;
  ASSERT_EQ(Sim({"backup", "p.fwc"}).exitCode, 0);
  ASSERT_EQ(Run({"to-json", "p.fwc", "p.json"}).exitCode, 0);
  EXPECT_EQ(Run({"to-json", "p.fwc", "no/such/folder/p.json"}).exitCode, 4);
  EXPECT_EQ(Run({"from-json", "p.json", "no/such/folder/p.fwc"}).exitCode, 4);
  const CliResult state = Run({"--sim-state", "no/such/folder/k.state", "info"});
  EXPECT_EQ(state.exitCode, 4);
  EXPECT_NE(state.err.find("cannot save the simulated keyboard"), std::string::npos) << state.err;
}

TEST_F(CliFiles, AWorkingFileThatCannotBeWrittenStopsEditsBeforeTheyWipeTheKeyboard) {
  ASSERT_EQ(Sim({"key", "set", "A", "key:B"}).exitCode, 0);
  const std::string tables = Sim({"sim", "dump", "keytables"}).out;
  // The profile folder is taken by a file: the keyboard cannot be read into the working file.
  std::filesystem::remove_all(home.File("Documents/Vexa_Keyboard"));
  home.Write("Documents/Vexa_Keyboard", "in the way");
  // The edit stops with exit code 4, and the key tables stay as they were.
  const CliResult result = Sim({"key", "set", "Esc", "disabled"});
  EXPECT_EQ(result.exitCode, 4);
  EXPECT_NE(result.err.find("working file"), std::string::npos) << result.err;
  EXPECT_EQ(Sim({"sim", "dump", "keytables"}).out, tables);
}

TEST_F(CliFiles, HostileJsonFailsWithThreeAndWritesNothing) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"deep.json", std::string(5000, '[')},
      {"garbage.json", "\x01\x02 not json"},
      {"other.json", R"({"format": "something else", "formatVersion": 1})"},
  };
  // Deeply nested brackets, binary junk and a different format name each exit 3 and create no
  // output file; to-json of a missing file also exits 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    home.Write(c.name, c.text);
    const CliResult result = Run({"from-json", c.name, "out.fwc"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(std::ifstream(home.File("out.fwc")).good());
  }
  EXPECT_EQ(Run({"to-json", "nothing.fwc"}).exitCode, 3);
}

TEST_F(CliFiles, ToJsonWritesWhereverItsOutputPoints) {
  ASSERT_EQ(Sim({"backup", "p.fwc"}).exitCode, 0);
  ASSERT_EQ(Run({"to-json", "p.fwc", "reference.json"}).exitCode, 0);
  const std::string json = Read(home.File("reference.json"));
  ASSERT_FALSE(json.empty());
  // A named pipe blocks its writer until a reader opens it, so the reading side starts on its own
  // thread before the tool runs.
  ASSERT_EQ(mkfifo(home.File("fifo").c_str(), 0600), 0);
  home.Write("target.json", "old");
  std::filesystem::create_symlink(home.File("target.json"), home.File("link.json"));
  // 255 bytes is the usual limit for a single file name.
  const std::string longName = std::string(250, 'j') + ".json";  // 255 bytes

  enum class Lands { Stdout, Fifo, File, Nowhere };
  const struct {
    const char* out;
    bool pipedStdout;
    Lands lands;
    std::string file;  // for Lands::File
  } cases[] = {
      {"-", false, Lands::Stdout, ""},
      {"/dev/stdout", true, Lands::Stdout, ""},
      {"/proc/self/fd/1", true, Lands::Stdout, ""},
      {"/dev/null", false, Lands::Nowhere, ""},
      {"fifo", false, Lands::Fifo, ""},
      {"link.json", false, Lands::File, "target.json"},  // a link the user names is followed
      {longName.c_str(), false, Lands::File, longName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    std::future<std::string> fromFifo;
    if (c.lands == Lands::Fifo) {
      fromFifo = std::async(std::launch::async, [this] { return Read(home.File("fifo")); });
    }
    // /dev/stdout and /proc/self/fd/1 are tested with standard output piped, so opening them
    // reaches the pipe.
    const CliResult result = c.pipedStdout ? RunIntoPipe({"to-json", "p.fwc", c.out}) : Run({"to-json", "p.fwc", c.out});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Only the cases that land on standard output may print there; all others must leave it empty.
    EXPECT_EQ(result.out, c.lands == Lands::Stdout ? json : "");
    if (c.lands == Lands::Fifo) {
      EXPECT_EQ(fromFifo.get(), json);
    }
    if (c.lands == Lands::File) {
      EXPECT_EQ(Read(home.File(c.file)), json);
    }
  }
  // The special files themselves must still be what they were, not replaced by regular files.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_fifo(home.File("fifo")));
  EXPECT_TRUE(std::filesystem::is_symlink(home.File("link.json")));
  // And back from the long name into another of the same length.
  const std::string otherLongName = std::string(250, 'f') + ".fwc";
  const CliResult back = Run({"from-json", longName, otherLongName});
  EXPECT_EQ(back.exitCode, 0) << back.err;
  EXPECT_EQ(Read(home.File(otherLongName)), Read(home.File("p.fwc")));
}

TEST_F(CliFiles, FilesOfTheSystemThatAreLinksAreReplacedNotWrittenThrough) {
  ASSERT_EQ(Sim({"key", "set", "A", "key:B"}).exitCode, 0);
  // The working file links to a copy of itself, as a planted link to a file of another user would;
  // the state file links to nothing, as a link to a file the save would create would.
  const std::string copy = home.Write("elsewhere/copy", Read(home.File("Documents/Vexa_Keyboard/$Profile0")));
  std::filesystem::remove(home.File("Documents/Vexa_Keyboard/$Profile0"));
  std::filesystem::create_symlink(copy, home.File("Documents/Vexa_Keyboard/$Profile0"));
  std::filesystem::remove(home.File("keyboard.state"));
  std::filesystem::create_symlink(home.File("elsewhere/created"), home.File("keyboard.state"));
  const std::string before = Read(copy);

  // The edit saves both the working file and the state file.
  const CliResult result = Sim({"key", "set", "B", "key:C"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  for (const char* file : {"Documents/Vexa_Keyboard/$Profile0", "keyboard.state"}) {
    SCOPED_TRACE(file);
    // symlink_status looks at the name itself, so a regular file here means each link was replaced
    // rather than followed.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(home.File(file))));
  }
  // The file the link pointed to is unchanged, and the dangling link's target was never created.
  EXPECT_EQ(Read(copy), before);
  EXPECT_FALSE(std::filesystem::exists(home.File("elsewhere/created")));
  EXPECT_EQ(Run({"validate", "Documents/Vexa_Keyboard/$Profile0"}).exitCode, 0);
}

TEST_F(CliFiles, BackupRefusesWhatIsNoFileAndNeverWritesThroughALink) {
  home.Write("target.fwc", "old");
  std::filesystem::create_symlink(home.File("target.fwc"), home.File("link.fwc"));
  std::filesystem::create_symlink("/dev/null", home.File("null.fwc"));
  const struct {
    const char* file;
    int exitCode;
  } cases[] = {
      {"/dev/null", 4},
      {"null.fwc", 4},  // a link to a device
      {"link.fwc", 0},  // a link to a file: replaced by the backup
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Sim({"backup", c.file}).exitCode, c.exitCode);
  }
  // The device and the link to it are untouched; link.fwc becomes a regular, valid backup while
  // target.fwc still holds old.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_symlink(home.File("null.fwc")));
  EXPECT_EQ(Read(home.File("target.fwc")), "old");
  EXPECT_EQ(Run({"validate", "link.fwc"}).exitCode, 0);
  EXPECT_FALSE(std::filesystem::is_symlink(home.File("link.fwc")));
}

TEST_F(CliFiles, TheNextSaveRemovesTheTemporaryFilesOfInterruptedSaves) {
  ASSERT_EQ(Sim({"key", "set", "A", "key:B"}).exitCode, 0);
  const struct {
    const char* file;
    bool removed;
  } cases[] = {
      {"Documents/Vexa_Keyboard/$Profile0.tmp-0badf00d", true},
      {"Documents/Vexa_Keyboard/$Profile0.tmp-00000001", true},
      {"keyboard.state.tmp-12345678", true},
      {"Documents/Vexa_Keyboard/saved.fwc.tmp-0badf00d", false},  // another file's, saved another time
  };
  // Leftover temporary files are planted before the next save, which must remove those of the
  // files it writes and keep the one that belongs to another name.
  for (const auto& c : cases) home.Write(c.file, "half a save");
  ASSERT_EQ(Sim({"key", "set", "A", "key:C"}).exitCode, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(std::filesystem::exists(home.File(c.file)), !c.removed);
  }
}

}  // namespace
}  // namespace keyvane::testing
