// Profile files from the command line: backup and restore through the keyboard, validation, and
// the JSON form on real files.
#include <filesystem>

#include "cli/cli_fixture.h"

namespace keyvane::testing {
namespace {

class CliFiles : public CliFixture {};

TEST_F(CliFiles, BackupThenRestoreBringsTheKeyboardBack) {
  ASSERT_EQ(Sim({"macro", "add", "Kept", "+A", "-A"}).exitCode, 0);
  ASSERT_EQ(Sim({"key", "set", "A", "macro:Kept"}).exitCode, 0);
  ASSERT_EQ(Sim({"key", "set", "--profile", "2", "B", "disabled"}).exitCode, 0);
  ASSERT_EQ(Sim({"backup", "saved.fwc"}).exitCode, 0);
  const std::string tables = Sim({"sim", "dump", "keytables"}).out;
  const std::string macros = Dump("macros");

  ASSERT_EQ(Sim({"--yes", "macro", "delete", "Kept"}).exitCode, 0);
  ASSERT_EQ(Sim({"key", "set", "--profile", "2", "B", "default"}).exitCode, 0);
  ASSERT_NE(Sim({"sim", "dump", "keytables"}).out, tables);

  const CliResult restored = Sim({"restore", "saved.fwc"});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(Sim({"sim", "dump", "keytables"}).out, tables);
  EXPECT_EQ(Dump("macros"), macros);
  const CliResult shown = Run({"show", "saved.fwc"});
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_NE(shown.out.find("macro:Kept"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("macro 1 \"Kept\", 1 cycles, 2 actions: +A -A"), std::string::npos);
}

TEST_F(CliFiles, InvalidFilesAreRefusedWithTheReasonAndLeaveTheKeyboardAlone) {
  ASSERT_EQ(Sim({"backup", "good.fwc"}).exitCode, 0);
  const std::string good = Read(home.File("good.fwc"));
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
  EXPECT_EQ(Run({"validate", "missing.fwc"}).exitCode, 3);
  EXPECT_EQ(Sim({"sim", "dump", "keytables"}).out, tables);
}

TEST_F(CliFiles, JsonFormGivesTheSameFileBack) {
  ASSERT_EQ(Sim({"macro", "add", "Twice", "+Num 7", "500", "-Num 7"}).exitCode, 0);
  ASSERT_EQ(Sim({"key", "set", "--profile", "1", "Page Up", "media:Mute"}).exitCode, 0);
  ASSERT_EQ(Sim({"backup", "p.fwc"}).exitCode, 0);
  home.Write("p.fwc", Read(home.File("p.fwc")) + std::string("\x01\x02\x03", 3));  // bytes no field describes

  ASSERT_EQ(Run({"to-json", "p.fwc", "p.json"}).exitCode, 0);
  const CliResult back = Run({"from-json", "p.json", "q.fwc"});
  ASSERT_EQ(back.exitCode, 0) << back.err;
  EXPECT_EQ(Read(home.File("q.fwc")), Read(home.File("p.fwc")));
  const std::string json = Read(home.File("p.json"));
  EXPECT_NE(json.find(R"("key": "Page Up", "kindName": "media", "meaning": "media:Mute")"), std::string::npos);
  EXPECT_NE(json.find(R"("steps": "+Num 7, 500, -Num 7")"), std::string::npos);
  EXPECT_NE(json.find(R"("trailing": "010203")"), std::string::npos);
  // The same through stdout and stdin.
  const CliResult piped = Run({"to-json", "p.fwc"});
  EXPECT_EQ(piped.out, json);
}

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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    home.Write(c.name, c.text);
    const CliResult result = Run({"from-json", c.name, "out.fwc"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(std::ifstream(home.File("out.fwc")).good());
  }
  EXPECT_EQ(Run({"to-json", "nothing.fwc"}).exitCode, 3);
}

}  // namespace
}  // namespace keyvane::testing
