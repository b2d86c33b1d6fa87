#include "shell/app_paths.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace keyvane {
namespace {

using testing::TempFolder;

TEST(AppPaths, EveryEntryFromTheExecutablePath) {
  TempFolder home;
  home.Write("cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  const Environment env{home.path(), home.File("cfg"), ""};
  const AppPaths p = BuildAppPaths("/opt/keyvane/keyvane", env);

  const struct {
    const char* name;
    std::string actual, expected;
  } entries[] = {
      {"programFile", p.programFile, "/opt/keyvane/keyvane"},
      {"programName", p.programName, "keyvane"},
      {"appFolder", p.appFolder, "/opt/keyvane/"},
      {"helpFolder", p.helpFolder, "/opt/keyvane/Help/"},
      {"mainSkinFile", p.mainSkinFile, "/opt/keyvane/Skins/Main.ini"},
      {"skinFolder", p.skinFolder, "/opt/keyvane/Skins/"},
      {"userColourPrefix", p.userColourPrefix, "/opt/keyvane/Skins/UserDengColor_"},
      {"profileSkinFile", p.profileSkinFile, "/opt/keyvane/Skins/Profile.ini"},
      {"profileSkinFolder", p.profileSkinFolder, "/opt/keyvane/Skins/"},
      {"updateSkinFile", p.updateSkinFile, "/opt/keyvane/Skins/UpdateDlg.ini"},
      {"updateSkinFolder", p.updateSkinFolder, "/opt/keyvane/Skins/"},
      {"packageFolder", p.packageFolder, "/opt/keyvane/Package"},
      {"compositeSkinFile", p.compositeSkinFile, "/opt/keyvane/Skins/Composite.ini"},
      {"compositeSkinFolder", p.compositeSkinFolder, "/opt/keyvane/Skins/"},
      {"daemonExecutable", p.daemonExecutable, "/opt/keyvane/Kelvard.exe"},
      {"languageFile", p.languageFile, "/opt/keyvane/Skins/language.ini"},
      {"documentsFolder", p.documentsFolder, home.File("Docs/")},
      {"userSkinFolder", p.userSkinFolder, home.File("cfg/keyvane/Skins/")},
      {"settingsFile", p.settingsFile, home.File("cfg/Keyvane_Tarsil/keyvane.ini")},
  };
  for (const auto& e : entries) EXPECT_EQ(e.actual, e.expected) << e.name;
  EXPECT_EQ(UserCopyOf(p, p.languageFile), home.File("cfg/keyvane/Skins/language.ini"));
  EXPECT_EQ(UserCopyOf(p, p.userColourPrefix + "2.userd"),
            home.File("cfg/keyvane/Skins/UserDengColor_2.userd"));
}

TEST(AppPaths, LongPathsAreKeptWhole) {
  const std::string folder = "/" + std::string(300, 'a') + "/";
  const AppPaths p = BuildAppPaths(folder + "keyvane", Environment{"/home/ann", "", ""});
  EXPECT_EQ(p.appFolder, folder);
  EXPECT_EQ(p.languageFile, folder + "Skins/language.ini");
}

TEST(AppPaths, TheRunningProgramIsFound) {
  const auto p = BuildAppPathsForThisProgram(Environment{"/home/ann", "", ""});
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->programName, "test_shell");
  EXPECT_EQ(p->appFolder + p->programName, p->programFile);
  EXPECT_EQ(p->documentsFolder.back(), '/');
}

}  // namespace
}  // namespace keyvane
