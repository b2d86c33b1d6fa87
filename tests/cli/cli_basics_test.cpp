// keyvanectl's options, help, exit codes and the keyboard's own facts.
#include <regex>

#include "cli/cli_fixture.h"

namespace keyvane::testing {
namespace {

class CliBasics : public CliFixture {};

// Each case pairs arguments with text that standard error must contain, and 1 is the exit code
// expected of every case.
TEST_F(CliBasics, UsageMistakesExitWithOneAndSayWhatIsAccepted) {
  ExpectRefusals({
      {{}, "usage: keyvanectl"},
      {{"--frobnicate", "info"}, "unknown option --frobnicate"},
      {{"--simulate=c", "info"}, "--simulate takes a or b"},
      {{"--lang", "fr", "info"}, "--lang takes en or zh"},
      {{"--sim-state"}, "--sim-state needs a value"},
      {{"--sim-state=", "info"}, "--sim-state needs a file name"},
      {{"--sim-state", "", "info"}, "--sim-state needs a file name"},
      {{"inf"}, "did you mean \"info\""},
      {{"--simulate", "key", "put", "A", "default"}, "key set"},
      {{"--simulate", "macro"}, "list, show, add or delete"},
      {{"--simulate", "lighting", "sparkle"}, "unknown lighting setting"},
      {{"--simulate", "sim", "dump", "everything"}, "parts: info, keytables"},
      {{"sim", "dump"}, "add --simulate"},
  }, 1, false);
}

// Every command must appear in the tool's help indented by two spaces, and its own --help must
// exit 0 and start with its usage line (rfind at position 0 tests the prefix).
TEST_F(CliBasics, HelpForTheToolAndEveryCommand) {
  const CliResult tool = Run({"--help"});
  EXPECT_EQ(tool.exitCode, 0);
  for (const char* command : {"devices", "info", "profile", "keys", "key", "macro", "lighting", "report-rate", "backup",
                              "restore", "validate", "show", "to-json", "from-json", "sim"}) {
    SCOPED_TRACE(command);
    EXPECT_NE(tool.out.find(std::string("  ") + command), std::string::npos);
    const CliResult help = Run({command, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind(std::string("usage: keyvanectl [options] ") + command, 0), 0u) << help.out;
  }
}

// The two simulated models must differ in id, key count and key-table size, checked once in JSON
// output and once in text output.
TEST_F(CliBasics, DevicesListsTheSimulatedKeyboardOfEachModel) {
  const CliResult a = Run({"--simulate", "--json", "devices"});
  EXPECT_EQ(a.exitCode, 0) << a.err;
  EXPECT_NE(a.out.find(R"("id": "0c45:652f", "keyCount": 119, "keyTableSize": 357)"), std::string::npos) << a.out;
  const CliResult b = Run({"--simulate=b", "devices"});
  EXPECT_EQ(b.exitCode, 0) << b.err;
  EXPECT_NE(b.out.find("320f:5064  128 keys  key table 512 bytes"), std::string::npos) << b.out;
}

TEST_F(CliBasics, InfoReportsFirmwareProfileCapacityAndEffects) {
  const CliResult result = Sim({"--json", "info"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find(R"("activeProfile": 0)"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(R"("macroCapacity": 4096)"), std::string::npos);
  EXPECT_NE(result.out.find(R"({"code": 20, "name": )"), std::string::npos);
  // The firmware version is the device information's bytes 8-9.
  const std::string info = Dump("info");
  // Dump gives hex with two characters per byte, so bytes 8 and 9 sit at offsets 16 and 18; the
  // version shows byte 9 first, then byte 8.
  EXPECT_NE(result.out.find("\"firmware\": \"0x" + info.substr(18, 2) + info.substr(16, 2) + "\""), std::string::npos);
}

TEST_F(CliBasics, ProfileSwitchesTheKeyboardsActiveProfile) {
  EXPECT_EQ(Sim({"profile", "2"}).exitCode, 0);
  // Hex offset 20 is byte 10 of the device information, which must now read profile 2.
  EXPECT_EQ(Dump("info").substr(20, 2), "02");
  const CliResult shown = Sim({"profile"});
  EXPECT_NE(shown.out.find("active profile 2"), std::string::npos) << shown.out;
  // Profile 3 is refused with exit code 3 and leaves profile 2 active.
  EXPECT_EQ(Sim({"profile", "3"}).exitCode, 3);
  EXPECT_EQ(Dump("info").substr(20, 2), "02");
}

TEST_F(CliBasics, ReportRateIsWrittenIntoTheActiveProfilesLightingRecord) {
  ASSERT_EQ(Sim({"profile", "1"}).exitCode, 0);
  ASSERT_EQ(Sim({"report-rate", "2"}).exitCode, 0);
  // Offset 30 is byte 15 of the lighting record: only profile 1's record changes, and profile 0's
  // keeps 00.
  EXPECT_EQ(Dump("lighting1").substr(30, 2), "02");
  EXPECT_EQ(Dump("lighting0").substr(30, 2), "00");
  EXPECT_EQ(Sim({"report-rate", "4"}).exitCode, 3);
}

TEST_F(CliBasics, TraceShowsEveryRequestAndAnswer) {
  const CliResult result = Sim({"--trace", "profile"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Each traced line is 64 bytes in hex, 04 followed by 126 more digits, marked > for a request
  // and < for an answer on standard error.
  const std::regex request("^> 04[0-9a-f]{126}$"), answer("^< 04[0-9a-f]{126}$");
  int requests = 0, answers = 0;
  std::istringstream lines(result.err);
  for (std::string line; std::getline(lines, line);) {
    requests += std::regex_match(line, request);
    answers += std::regex_match(line, answer);
  }
  EXPECT_GT(requests, 10);
  // Equal counts mean every request got an answer.
  EXPECT_EQ(requests, answers);
}

TEST_F(CliBasics, ADamagedStateFileIsRefusedAndKept) {
  const std::string state = home.Write("keyboard.state", "not a keyboard");
  const CliResult result = Sim({"info"});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.err.find("cannot load the simulated keyboard"), std::string::npos) << result.err;
  // The file is left byte for byte as it was, so a failed load never overwrites the state.
  EXPECT_EQ(Read(state), "not a keyboard");
}

TEST_F(CliBasics, WithoutAKeyboardCommandsExitWithTwo) {
  // The test is skipped when a real device is found, because info would then succeed.
  if (Run({"devices"}).exitCode == 0) GTEST_SKIP() << "a real keyboard is plugged in";
  const CliResult result = Run({"info"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("no keyboard found"), std::string::npos) << result.err;
}

TEST_F(CliBasics, SimulatedEventsAreHandledAsTheWindowHandlesThem) {
  for (const char* event : {"lighting", "reset", "busy", "idle"}) {
    SCOPED_TRACE(event);
    EXPECT_EQ(Sim({"sim", "event", event}).exitCode, 0);
  }
  // Each named event exits 0, and an unknown one is a usage mistake with exit code 1.
  EXPECT_EQ(Sim({"sim", "event", "explode"}).exitCode, 1);
}

}  // namespace
}  // namespace keyvane::testing
