#pragma once

// CKeyvaneApp: one run of the keyvane program. It reads the command line, settles which copy runs
// (a later start hands 'OPEN' or 'KILL' to the first and ends), starts the companion daemon, builds
// the session on the keyboard (or the simulated one), the main window and its tray icon, and runs
// until the window's Exit.
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keyvane {

struct AppOptions {
  bool simulate = false;
  int simulatedModel = 0;  // 0: 0C45:652F, 1: 320F:5064
  std::string simState;    // load from / save to this file (implies simulate)
  bool startInTray = false;
  bool kill = false;       // "/Kill" seen before any "/Start" decides nothing: order is kept below
  std::vector<std::string> switchesInOrder;  // "start" / "kill", in command-line order
  std::string error;       // a malformed option
};

AppOptions ParseAppOptions(const std::vector<std::string>& arguments);

class CKeyvaneApp {
 public:
  // Runs the program; the exit code.
  int Run(const AppOptions& options);
};

// Starts "Kelvard" beside the executable when it is there, detached and without arguments; nothing
// happens, and nothing is said, when it is not.
void StartDaemon(const std::string& appFolder);
// Deletes the user's autostart entry "AppName.desktop": the program never starts itself at logon.
void RemoveAutostartEntry(const std::string& configHome);

}  // namespace keyvane
