// Two keyvanectl runs at once on one keyboard: each takes the keyboard for its whole command, so no
// read-modify-write of the keyboard, the working file or a colour file loses the other's change.
#include <unistd.h>

#include <regex>

#include "cli/cli_fixture.h"
#include "platform/user_lock.h"

namespace keyvane::testing {
namespace {

class CliTwoPrograms : public CliFixture {
 protected:
  // Runs each pair's two commands at the same time, one pair after the other; false when any run
  // did not exit 0.
  bool RunPairsAtOnce(const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>& pairs) {
    std::string script = "cd " + Quote(home.path()) + " && failed=0";
    for (const auto& [first, second] : pairs) {
      const std::string errors = " >/dev/null 2>>" + Quote(home.File("errors.txt"));
      script += " && {" + CommandLine(Simulated(first)) + errors + " & one=$!;" + CommandLine(Simulated(second)) +
                errors + " & two=$!; wait $one || failed=1; wait $two || failed=1; }";
    }
    script += "; exit $failed";
    return std::system(script.c_str()) == 0;
  }
  std::vector<std::string> Simulated(std::vector<std::string> args) {
    args.insert(args.begin(), {"--simulate", "--sim-state", home.File("keyboard.state")});
    return args;
  }
};

TEST_F(CliTwoPrograms, MacrosAddedAtTheSameTimeAreAllKept) {
  std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> pairs;
  for (int i = 0; i < 20; ++i) {
    pairs.push_back({{"macro", "add", "a" + std::to_string(i), "+A", "-A"},
                     {"macro", "add", "b" + std::to_string(i), "+B", "-B"}});
  }
  EXPECT_TRUE(RunPairsAtOnce(pairs)) << Read(home.File("errors.txt"));
  const CliResult listed = Sim({"macro", "list"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  for (int i = 0; i < 20; ++i) {
    for (const char* prefix : {"a", "b"}) {
      const std::string name = prefix + std::to_string(i);
      EXPECT_NE(listed.out.find("  " + name + "  ("), std::string::npos) << name << " lost:\n" << listed.out;
    }
  }
}

TEST_F(CliTwoPrograms, ColourFileEntriesWrittenAtTheSameTimeAreAllKept) {
  ASSERT_EQ(Sim({"lighting", "effect", "20"}).exitCode, 0);
  const std::vector<std::string> keys = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
                                         "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "1", "2",
                                         "3", "4", "5", "6", "7", "8", "9", "0", "F1", "F2", "F3", "F4"};
  std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> pairs;
  for (size_t i = 0; i + 1 < keys.size(); i += 2) {
    pairs.push_back({{"lighting", "key", keys[i], "ff0000"}, {"lighting", "key", keys[i + 1], "00ff00"}});
  }
  EXPECT_TRUE(RunPairsAtOnce(pairs)) << Read(home.File("errors.txt"));
  // One "index=r,g,b,flag" line per painted key in the active mode's section.
  const std::string colours = Read(home.File(".config/keyvane/Skins/UserDengColor_0.userd"));
  const std::regex entry(R"(\n\d+=(255,0,0|0,255,0),0)");
  const auto count = std::distance(std::sregex_iterator(colours.begin(), colours.end(), entry), std::sregex_iterator());
  EXPECT_EQ(count, static_cast<long>(keys.size())) << colours;
}

TEST_F(CliTwoPrograms, ASecondProgramWaitsThenNamesTheOneThatHasTheKeyboard) {
  ASSERT_EQ(Sim({"macro", "add", "Kept", "+A", "-A"}).exitCode, 0);
  UserLock window(home.File("run/keyvane/keyboard.lock"), "keyvane");
  LockHolder holder;
  ASSERT_TRUE(window.Acquire(std::chrono::milliseconds(0), &holder));
  const CliResult busy = Sim({"macro", "add", "Lost", "+B", "-B"});
  EXPECT_EQ(busy.exitCode, 2);
  EXPECT_NE(busy.err.find("keyvane (pid " + std::to_string(getpid()) + ") is using it"), std::string::npos)
      << busy.err;
  // Commands on files alone do not wait.
  EXPECT_EQ(Run({"validate", "Documents/Vexa_Keyboard/$Profile0"}).exitCode, 0);
  window.Release();
  const CliResult listed = Sim({"macro", "list"});
  EXPECT_NE(listed.out.find("Kept"), std::string::npos);
  EXPECT_EQ(listed.out.find("Lost"), std::string::npos);
}

}  // namespace
}  // namespace keyvane::testing
