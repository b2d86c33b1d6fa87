#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace keyvane {

// Every file-system path the utility uses, built once from the folder of the running executable.
// Folders end in '/'.
struct AppPaths {
  std::string programFile;          // full path of the executable
  std::string programName;          // file name of the executable
  std::string appFolder;            // folder of the executable
  std::string helpFolder;           // appFolder + "Help/"
  std::string mainSkinFile;         // appFolder + "Skins/Main.ini"
  std::string skinFolder;           // appFolder + "Skins/"
  std::string userColourPrefix;     // appFolder + "Skins/UserDengColor_"
  std::string profileSkinFile, profileSkinFolder;
  std::string updateSkinFile, updateSkinFolder;
  std::string packageFolder;        // appFolder + "Package"
  std::string compositeSkinFile, compositeSkinFolder;
  std::string daemonExecutable;     // appFolder + "Kelvard.exe"
  std::string languageFile;         // appFolder + "Skins/language.ini"

  // Per-user places standing in for the Windows ones.
  std::string documentsFolder;      // XDG documents folder
  std::string userSkinFolder;       // $XDG_CONFIG_HOME/keyvane/Skins/: per-user copies of files
                                    // written "into the application folder"
  std::string settingsFile;         // $XDG_CONFIG_HOME/Keyvane_Tarsil/<program name>.ini
};

// Builds every entry from the full path of the executable and the per-user environment.
AppPaths BuildAppPaths(std::string_view programFile, const Environment& env);

// The same for the running executable, found through /proc/self/exe; nothing when that link
// cannot be read.
std::optional<AppPaths> BuildAppPathsForThisProgram(const Environment& env);

// The per-user copy of a file of the shipped Skins folder: the same file name in userSkinFolder.
std::string UserCopyOf(const AppPaths& paths, std::string_view shippedFile);

}  // namespace keyvane
