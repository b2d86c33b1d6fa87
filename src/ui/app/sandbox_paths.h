#pragma once

// The paths of a run that reads the skin of `skinFolder` and keeps every per-user file (documents,
// the user's copies of skin files, settings) in `userFolder`: for tests and the screenshot tool,
// which must not touch the user's own files. Both folders end in '/'.
#include <string>

#include "shell/app_paths.h"

namespace keyvane {

inline AppPaths SandboxPaths(const std::string& skinFolder, const std::string& userFolder) {
  AppPaths paths;
  paths.programName = "keyvane";
  paths.appFolder = userFolder;
  paths.skinFolder = skinFolder;
  paths.mainSkinFile = skinFolder + "Main.ini";
  paths.compositeSkinFile = skinFolder + "Composite.ini";
  paths.profileSkinFile = skinFolder + "Profile.ini";
  paths.updateSkinFile = skinFolder + "UpdateDlg.ini";
  paths.compositeSkinFolder = paths.profileSkinFolder = paths.updateSkinFolder = skinFolder;
  paths.languageFile = skinFolder + "language.ini";
  paths.userColourPrefix = skinFolder + "UserDengColor_";
  paths.helpFolder = userFolder + "Help/";
  paths.documentsFolder = userFolder;
  paths.userSkinFolder = userFolder + "Skins/";
  paths.settingsFile = userFolder + "settings.ini";
  return paths;
}

}  // namespace keyvane
