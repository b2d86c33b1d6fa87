/*
 * Picks the start switches out of the program's arguments, keeping their order and any repeats so
 * the caller can act on each in turn; anything it does not recognise is dropped.
 */
#include "shell/command_line.h"

#include <string_view>

namespace keyvane {
namespace {

// Only a's capital letters are lowered, so b must already be lower case, as both switch names
// passed here are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char ca = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (ca != b[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<StartSwitch> ParseStartSwitches(const std::vector<std::string>& arguments) {
  std::vector<StartSwitch> switches;
  for (const std::string& argument : arguments) {
    if (EqualsIgnoringCase(argument, "/kill") || EqualsIgnoringCase(argument, "--kill")) {
      switches.push_back(StartSwitch::kKill);
    } else if (EqualsIgnoringCase(argument, "/start") || EqualsIgnoringCase(argument, "--start")) {
      switches.push_back(StartSwitch::kStart);
    }
  }
  return switches;
}

std::vector<StartSwitch> ParseStartSwitches(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    // Null entries are skipped rather than copied.
    if (argv[i]) arguments.emplace_back(argv[i]);
  }
  return ParseStartSwitches(arguments);
}

}  // namespace keyvane
