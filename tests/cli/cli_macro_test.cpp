// Macros from the command line end in the keyboard's macro area; deleting one that keys still
// play asks first.
#include "cli/cli_fixture.h"

namespace keyvane::testing {
namespace {

class CliMacro : public CliFixture {};

TEST_F(CliMacro, AddedMacroIsEncodedInTheKeyboardsMacroArea) {
  // +KEY presses, -KEY releases and a bare number delays the action after it: four actions, with
  // 30 ms before H is released.
  const CliResult added = Sim({"macro", "add", "Greet", "--cycles", "3", "+Shift", "+H", "30", "-H", "-Shift"});
  ASSERT_EQ(added.exitCode, 0) << added.err;
  const std::string area = Dump("macros");
  // Magic, one macro with names; block: 4 actions, 3 cycles, 5 name characters.
  EXPECT_EQ(area.substr(0, 4), "aa55");
  // Hex positions are twice the byte offsets: the count is bytes 4 and 5, the block header bytes
  // 18 to 21, and 4-byte actions start at byte 22, so 44 is the first action and 60 the third (44
  // + 2 × 8).
  EXPECT_EQ(area.substr(8, 4), "0100");
  EXPECT_EQ(area.substr(36, 8), "04000305");
  // Press of left Shift: type 2, press bit, no delay, modifier bit 2; release of H after 30 ms.
  EXPECT_EQ(area.substr(44, 8), "00a00102");
  EXPECT_EQ(area.substr(60, 8), "0320020b");

  // The lookup uses "greet", so the name matches whatever its case.
  const CliResult shown = Sim({"--json", "macro", "show", "greet"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_NE(shown.out.find(R"({"delay": 30, "code": 35, "key": "H", "press": false})"), std::string::npos) << shown.out;
  const CliResult listed = Sim({"macro", "list"});
  // 0 keys: nothing plays Greet yet.
  EXPECT_NE(listed.out.find("1  Greet  (4 actions, 3 cycles, 0 keys)"), std::string::npos) << listed.out;
}

TEST_F(CliMacro, KeysPlayMacrosByTheirPositionInTheArea) {
  ASSERT_EQ(Sim({"macro", "add", "One", "+A", "-A"}).exitCode, 0);
  ASSERT_EQ(Sim({"macro", "add", "Two", "+B", "-B"}).exitCode, 0);
  // The :5 suffix sets the macro's cycles, as "5 cycles" in the listing shows.
  ASSERT_EQ(Sim({"key", "set", "F1", "macro:Two:5"}).exitCode, 0);
  // keytable1 is not written here, so F1's factory entry 02023a still marks its position;
  // keytable0 must hold 050101 there, playing the second macro in the area.
  const size_t f1 = PositionOf(Dump("keytable1"), "02023a");
  EXPECT_EQ(EntryAt(Dump("keytable0"), f1), "050101");
  EXPECT_NE(Sim({"macro", "list"}).out.find("2  Two  (2 actions, 5 cycles, 1 keys)"), std::string::npos);
}

TEST_F(CliMacro, DeletingAMacroInUseAsksAndNoKeepsIt) {
  ASSERT_EQ(Sim({"macro", "add", "One", "+A", "-A"}).exitCode, 0);
  ASSERT_EQ(Sim({"key", "set", "F1", "macro:One"}).exitCode, 0);
  // F1's factory entry, from the untouched keytable1, to compare with after the delete.
  const std::string factoryF1 = EntryAt(Dump("keytable1"), PositionOf(Dump("keytable1"), "02023a"));
  // Standard input is empty, so the question is answered no: exit 5 and the count stays at one
  // macro.
  const CliResult declined = Sim({"macro", "delete", "One"});
  EXPECT_EQ(declined.exitCode, 5);
  EXPECT_NE(declined.err.find("[y/N] no"), std::string::npos) << declined.err;
  EXPECT_EQ(Dump("macros").substr(8, 4), "0100");

  // --yes answers the question; "one" in lower case still names One.
  const CliResult deleted = Sim({"--yes", "macro", "delete", "one"});
  EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
  EXPECT_EQ(Dump("macros").substr(8, 4), "0000");
  // F1 goes back to its own function rather than playing whatever macro comes first.
  const size_t f1 = PositionOf(Dump("keytable1"), "02023a");
  EXPECT_EQ(EntryAt(Dump("keytable0"), f1), factoryF1);
  EXPECT_NE(Sim({"keys"}).out.find("F1 "), std::string::npos);
  // Neither the numbered form nor the name may remain; keys runs again for each.
  for (const std::string line : {"macro:#", "macro:One"}) EXPECT_EQ(Sim({"keys"}).out.find(line), std::string::npos);
}

TEST_F(CliMacro, BadMacrosAreRefusedBeforeTheKeyboardIsTouched) {
  ASSERT_EQ(Sim({"macro", "add", "Taken", "+A"}).exitCode, 0);
  const std::string before = Dump("macros");
  // All exit 3: delays up to 40950, names of 1 to 249 characters, names unique whatever their
  // case, and "Taken" suggested for a missing name.
  ExpectRefusals({
      {{"macro", "add", "Slow", "+A", "40960", "-A"}, "40950"},
      {{"macro", "add", "Empty"}, "at least one action"},
      {{"macro", "add", "Dangling", "+A", "10"}, "followed by an action"},
      {{"macro", "add", "Typo", "+Spacee"}, "\"Space\""},
      {{"macro", "add", "Word", "A"}, "+KEY presses a key"},
      {{"macro", "add", "taken", "+A"}, "already a macro"},
      {{"macro", "add", std::string(250, 'n'), "+A"}, "1 to 249"},
      {{"macro", "add", "Loop", "--cycles", "0", "+A"}, "--cycles"},
      {{"macro", "show", "Missing"}, "\"Taken\""},
  }, 3);
  // The area must match its copy byte for byte, Taken included.
  EXPECT_EQ(Dump("macros"), before);
}

TEST_F(CliMacro, ControlCharactersOfNamesAreShownEscapedNotSentToTheTerminal) {
  // Clears the screen, then forges a line of its own; C1's CSI is the same in one character.
  const std::string name = std::string("Evil\x1b[2J\nF2              disabled\t\x7f") + "\xc2\x9b" "1m";
  const std::string shown = R"(Evil\x1b[2J\x0aF2              disabled\x09\x7f\u009b1m)";
  ASSERT_EQ(Sim({"macro", "add", name, "+A", "-A"}).exitCode, 0);
  ASSERT_EQ(Sim({"key", "set", "F1", "macro:" + name}).exitCode, 0);
  // The backup lets show read the same name from a file, without the keyboard.
  ASSERT_EQ(Sim({"backup", "evil.fwc"}).exitCode, 0);
  const std::vector<std::vector<std::string>> commands = {
      {"macro", "list"}, {"macro", "show", name}, {"keys"}, {"show", "evil.fwc"}};
  for (const auto& command : commands) {
    // command[1 % command.size()] is the second word, or for {"keys"} the first again, as 1 % 1 =
    // 0.
    SCOPED_TRACE(command.front() + " " + command[1 % command.size()]);
    // show reads the backup file and needs no simulated keyboard.
    const CliResult result = command.front() == "show" ? Run(command) : Sim(command);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(shown), std::string::npos) << result.out;
    // None of the raw bytes, nor a newline starting a forged F2 line, may reach standard output.
    for (const char* raw : {"\x1b", "\x7f", "\xc2\x9b", "\t", "\nF2 "}) {
      EXPECT_EQ(result.out.find(raw), std::string::npos) << result.out;
    }
  }
  // --json already escapes them its own way.
  EXPECT_NE(Sim({"--json", "macro", "list"}).out.find(R"(Evil\u001b[2J\nF2)"), std::string::npos);
}

TEST_F(CliMacro, MacrosBeyondTheKeyboardsCapacityAreRefused) {
  // 4096 bytes: 16 header bytes, then 2 + 4 + 4 × actions per macro.
  std::vector<std::string> args{"macro", "add", "Huge"};
  // 1100 actions need 16 + 2 + 4 + 4 × 1100 = 4422 bytes, past 4096; at most 1018 actions fit.
  for (int i = 0; i < 1100; ++i) args.push_back(i % 2 ? "-A" : "+A");
  const CliResult result = Sim(args);
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.err.find("room for 4096"), std::string::npos) << result.err;
  // The macro count is still zero.
  EXPECT_EQ(Dump("macros").substr(8, 4), "0000");
}

}  // namespace
}  // namespace keyvane::testing

