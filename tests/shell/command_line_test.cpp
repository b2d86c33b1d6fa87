/*
 * Checks that ParseStartSwitches picks /Start and /Kill, and their "--" forms, out of the
 * arguments in any letter case. It keeps their order and any repeats, and it ignores every other
 * argument, including near misses such as "/Starts", "-start" or "/Kill ". The argc/argv overload
 * treats argv[0] as the program path and skips it.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace keyvane {
namespace {

using S = StartSwitch;

TEST(StartSwitches, RecognisedInOrderInAnyCase) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<StartSwitch> expected;
  } cases[] = {
      {{}, {}},
      {{"/Start"}, {S::kStart}},
      {{"/start"}, {S::kStart}},
      {{"/START"}, {S::kStart}},
      {{"/Kill"}, {S::kKill}},
      {{"/kILL"}, {S::kKill}},
      {{"--start"}, {S::kStart}},
      {{"--KILL"}, {S::kKill}},
      {{"/Start", "/Kill"}, {S::kStart, S::kKill}},
      {{"/Kill", "/Start"}, {S::kKill, S::kStart}},
      {{"--verbose", "/Start", "file.fwc", "/Kill"}, {S::kStart, S::kKill}},
      {{"/Starts", "Start", "-start", "/Kil", "/Kill ", "/Start=1"}, {}},
      {{"/Start", "/Start"}, {S::kStart, S::kStart}},
  };
  // Each argument is bracketed in the failure message so that empty arguments and trailing blanks
  // such as "/Kill " stay visible.
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.arguments) joined += "[" + a + "]";
    EXPECT_EQ(ParseStartSwitches(c.arguments), c.expected) << joined;
  }
}

TEST(StartSwitches, TheProgramPathIsNotAnArgument) {
  // argv[0] is "/Start" but is taken as the program path, so only "/kill" counts. With argc 0
  // nothing is read at all.
  const char* argv[] = {"/Start", "/kill", nullptr};
  EXPECT_EQ(ParseStartSwitches(2, argv), (std::vector<StartSwitch>{S::kKill}));
  EXPECT_TRUE(ParseStartSwitches(0, argv).empty());
}

}  // namespace
}  // namespace keyvane
