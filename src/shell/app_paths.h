#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace keyvane {

// Every file-system path the utility uses, built once from the folder of the running executable.
// The shipped data folders (Skins, Help, Package) sit beside the executable in a build tree; an
// installed copy finds each one that is not there in <prefix>/share/keyvane/ instead, where
// <prefix> is the parent of the executable's folder. Folders end in '/'.
struct AppPaths {
  std::string programFile;          // full path of the executable
  std::string programName;          // file name of the executable
  std::string appFolder;            // folder of the executable
  std::string helpFolder;           // <data> + "Help/"
  std::string mainSkinFile;         // <data> + "Skins/Main.ini"
  std::string skinFolder;           // <data> + "Skins/"
  std::string userColourPrefix;     // <data> + "Skins/UserDengColor_"
  std::string profileSkinFile, profileSkinFolder;
  std::string updateSkinFile, updateSkinFolder;
  std::string packageFolder;        // <data> + "Package"
  std::string compositeSkinFile, compositeSkinFolder;
  std::string daemonExecutable;     // appFolder + "Kelvard.exe"
  std::string languageFile;         // <data> + "Skins/language.ini"

  // Per-user places standing in for the Windows ones.
  std::string documentsFolder;      // XDG documents folder
  std::string userSkinFolder;       // $XDG_CONFIG_HOME/keyvane/Skins/: per-user copies of files
                                    // written "into the application folder"
  std::string settingsFile;         // $XDG_CONFIG_HOME/Keyvane_Tarsil/<program name>.ini
  // The lock every program of the keyboard takes around a change (platform/user_lock.h):
  // $XDG_RUNTIME_DIR/keyvane/keyboard.lock, else beside the per-user copies. Empty: no locking
  // (tests that build their own paths).
  std::string keyboardLockFile;
};

// Builds every entry from the full path of the executable and the per-user environment; looks at
// the file system only to choose between beside the executable and <prefix>/share/keyvane/.
AppPaths BuildAppPaths(std::string_view programFile, const Environment& env);

// The same for the running executable, found through /proc/self/exe; nothing when that link
// cannot be read.
std::optional<AppPaths> BuildAppPathsForThisProgram(const Environment& env);

// The per-user copy of a file of the shipped Skins folder: the same file name in userSkinFolder.
std::string UserCopyOf(const AppPaths& paths, std::string_view shippedFile);

}  // namespace keyvane
