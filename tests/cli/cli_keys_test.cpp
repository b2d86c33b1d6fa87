// Setting keys from the command line ends in the keyboard's key tables.
#include "cli/cli_fixture.h"

namespace keyvane::testing {
namespace {

class CliKeys : public CliFixture {
 protected:
  // Key positions found through their factory entries: A is keyboard usage 4, Esc usage 0x29.
  size_t PositionOfA() { return PositionOf(Dump("keytable2"), "020204"); }
  // Both positions are read from keytable2, which no test in this file writes, so its factory
  // entries stay findable; each call runs a fresh sim dump.
  size_t PositionOfEsc() { return PositionOf(Dump("keytable2"), "020229"); }
};

// The cases run in order on one keyboard, each overwriting the last entry; the final "default"
// must bring back 020204, the very entry PositionOfA searched for.
TEST_F(CliKeys, EachAssignmentReachesTheActiveProfilesKeyTable) {
  const struct {
    const char* assignment;
    const char* entry;
  } cases[] = {
      {"key:B", "020205"},          {"key:Right Ctrl", "020110"}, {"key:0x2A", "020102"},
      {"disabled", "000000"},       {"macro-stop", "050200"},     {"media:Play/Pause", "03cd00"},
      {"media:1", "03cd00"},        {"function:copy", "050504"},  {"default", "020204"},
  };
  const size_t a = PositionOfA();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignment);
    const CliResult result = Sim({"key", "set", "a", c.assignment});
    // A failed set stops the test, since the entry read next would still be the previous case's.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(EntryAt(Dump("keytable0"), a), c.entry);
  }
}

TEST_F(CliKeys, AnotherProfileIsWrittenWithoutTouchingTheActiveOne) {
  const std::string before = Dump("keytable0");
  // Only keytable1 may change: the active profile's keytable0 is compared byte for byte with its
  // earlier copy.
  ASSERT_EQ(Sim({"key", "set", "--profile", "1", "Esc", "disabled"}).exitCode, 0);
  EXPECT_EQ(EntryAt(Dump("keytable1"), PositionOfEsc()), "000000");
  EXPECT_EQ(Dump("keytable0"), before);
  const CliResult keys = Sim({"--json", "keys", "--profile", "1"});
  // The JSON object is matched as one string, so field order and spacing are tested too.
  EXPECT_NE(keys.out.find(R"({"key": "Esc", "code": 1, "kind": 1, "value": 0, "assignment": "disabled"})"),
            std::string::npos) << keys.out;
}

TEST_F(CliKeys, KeysListsWhatEachKeyDoes) {
  ASSERT_EQ(Sim({"key", "set", "Num 7", "media:Mute"}).exitCode, 0);
  const CliResult keys = Sim({"keys"});
  ASSERT_EQ(keys.exitCode, 0) << keys.err;
  // One column for every assignment, after the longest name ("Previous Track").
  const auto columnOf = [&](const std::string& line, const std::string& assignment) -> long {
    // The column is counted from the newline before the line's name, the same way on every line,
    // and is -1 when the assignment is missing or only appears on a later line. E.g. if
    // "media:Mute" starts 20 characters after that newline for "Num 7", Page Up's and Previous
    // Track's "default" must also start at 20.
    const size_t at = keys.out.find("\n  " + line + " ");
    if (at == std::string::npos) return -1;
    const size_t end = keys.out.find('\n', at + 1);
    const size_t found = keys.out.find(assignment, at);
    if (found == std::string::npos || found > end) return -1;
    return static_cast<long>(found - at);
  };
  const long column = columnOf("Num 7", "media:Mute");
  EXPECT_GT(column, 0) << keys.out;
  EXPECT_EQ(columnOf("Page Up", "default"), column);
  EXPECT_EQ(columnOf("Previous Track", "default"), column);
}

TEST_F(CliKeys, WrongNamesAreRefusedWithTheCloseOnesAndChangeNothing) {
  const std::string before = Dump("keytable0");
  // Every refusal exits 3; "macro:Nothing" fails with "no macros" because this keyboard has none.
  ExpectRefusals({
      {{"key", "set", "Escp", "disabled"}, "did you mean \"Esc\""},
      {{"key", "set", "Num 77", "disabled"}, "\"Num 7\""},
      {{"key", "set", "A", "key:Volume Up"}, "unknown key"},
      {{"key", "set", "A", "media:Louder"}, "accepted: \"Media Player\""},
      {{"key", "set", "A", "function:Paste2"}, "unknown keyboard function"},
      {{"key", "set", "A", "macro:Nothing"}, "no macros"},
      {{"key", "set", "A", "launch:rockets"}, "accepted: default, disabled"},
      {{"key", "set", "--profile", "5", "A", "default"}, "--profile takes 0, 1 or 2"},
  }, 3);
  EXPECT_EQ(Dump("keytable0"), before);
}

TEST_F(CliKeys, ChineseNamesAreAcceptedForMediaFunctions) {
  ASSERT_EQ(Sim({"key", "set", "A", "media:静音"}).exitCode, 0);
  // The Chinese name is accepted on input and shown back by the listing under --lang zh.
  EXPECT_EQ(EntryAt(Dump("keytable0"), PositionOfA()), "03e200");
  const CliResult keys = Sim({"--lang", "zh", "keys"});
  EXPECT_NE(keys.out.find("media:静音"), std::string::npos) << keys.out;
}

TEST_F(CliKeys, TheSecondModelUsesItsOwnKeyTableSize) {
  ASSERT_EQ(Sim({"key", "set", "A", "disabled"}, "--simulate=b").exitCode, 0);
  const std::string table = Sim({"sim", "dump", "keytables"}, "--simulate=b").out;
  EXPECT_NE(table.find("keytable0 "), std::string::npos);
  // "keytable0 " is 10 characters, so the first line's hex runs from index 10 to its newline: 512
  // bytes × 2 digits = 1024.
  EXPECT_EQ(table.substr(10, table.find('\n') - 10).size(), 512u * 2);
}

}  // namespace
}  // namespace keyvane::testing
