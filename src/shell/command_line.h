#pragma once

// The start switches: "/Start" starts in the notification area without opening the window when the
// keyboard is found; "/Kill" asks the running instance to exit. Both are matched without regard to
// case, also in the form "--start" / "--kill"; other arguments are ignored. The caller walks the
// switches in order, because a "/Kill" that finds a running instance ends the walk.
#include <string>
#include <vector>

namespace keyvane {

enum class StartSwitch { kStart, kKill };

// The recognised switches among the arguments that follow the program path, in order.
std::vector<StartSwitch> ParseStartSwitches(const std::vector<std::string>& arguments);
// The same from main's arguments (argv[0], the program path, is skipped).
std::vector<StartSwitch> ParseStartSwitches(int argc, const char* const* argv);

}  // namespace keyvane
