/*
 * Checks that BuildAppPaths derives every program, skin, help and per-user path from the
 * executable's path and an Environment, and that UserCopyOf moves a shipped skin file into the
 * per-user skin folder. The tests compare whole strings, so separators matter: every folder ends
 * in "/" except packageFolder, which the expected values show without one. One test builds real
 * folder layouts under a temporary root to check where shipped data is looked up. The others cover
 * an executable with no folder or at the root, a very long folder, and the running binary itself.
 */
#include "shell/app_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace keyvane {
namespace {

using testing::TempFolder;

// The second Environment field acts as the configuration folder, as the expectations show. Its
// user-dirs.dirs supplies the documents folder with $HOME replaced by the home path, so
// documentsFolder becomes home/Docs/. Per-user skins and the settings file also land under cfg.
TEST(AppPaths, EveryEntryFromTheExecutablePath) {
  TempFolder home;
  home.Write("cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  const Environment env{home.path(), home.File("cfg"), ""};
  const AppPaths p = BuildAppPaths("/opt/keyvane/keyvane", env);

  // Each row carries its field's name so that a failure at the loop below is reported by name and
  // not by position.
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
  // UserCopyOf keeps the file's name within the shipped skin folder and places it under the
  // per-user skin folder. For example, /opt/keyvane/Skins/language.ini becomes
  // cfg/keyvane/Skins/language.ini, and a colour file built from userColourPrefix maps the same
  // way.
  EXPECT_EQ(UserCopyOf(p, p.languageFile), home.File("cfg/keyvane/Skins/language.ini"));
  EXPECT_EQ(UserCopyOf(p, p.userColourPrefix + "2.userd"),
            home.File("cfg/keyvane/Skins/UserDengColor_2.userd"));
}

// Where each shipped data folder is found, for an executable in <root>/usr/bin/: beside it wins,
// else <root>/usr/share/keyvane/, else beside it again (the place a message should name).
TEST(AppPaths, InstalledCopyFindsItsDataUnderThePrefix) {
  // Each case lists the folders to create, relative to a fresh root, and the expected skin, help
  // and package locations, also relative to that root.
  const struct {
    const char* layout;
    std::vector<std::string> folders;  // made under the temporary root
    std::string skins, help, package;  // expected, relative to the root
  } cases[] = {
      {"installed", {"usr/share/keyvane/Skins", "usr/share/keyvane/Help", "usr/share/keyvane/Package"},
       "usr/share/keyvane/Skins/", "usr/share/keyvane/Help/", "usr/share/keyvane/Package"},
      {"beside wins", {"usr/bin/Skins", "usr/bin/Help", "usr/bin/Package", "usr/share/keyvane/Skins",
                       "usr/share/keyvane/Help", "usr/share/keyvane/Package"},
       "usr/bin/Skins/", "usr/bin/Help/", "usr/bin/Package"},
      {"each folder on its own", {"usr/bin/Skins", "usr/share/keyvane/Help"},
       "usr/bin/Skins/", "usr/share/keyvane/Help/", "usr/bin/Package"},
      {"nowhere", {"usr/share/keyvane"}, "usr/bin/Skins/", "usr/bin/Help/", "usr/bin/Package"},
      {"a file is not a folder", {"usr/bin", "usr/share/keyvane"},
       "usr/bin/Skins/", "usr/bin/Help/", "usr/bin/Package"},
  };
  for (const auto& c : cases) {
    TempFolder root;
    for (const std::string& folder : c.folders) std::filesystem::create_directories(root.File(folder));
    // A plain file named Skins is put where the shared skin folder would be. The lookup must
    // therefore ask for a directory, not just an existing path, and it falls back to
    // usr/bin/Skins/.
    if (std::string(c.layout) == "a file is not a folder") root.Write("usr/share/keyvane/Skins", "");
    // Only the home path is given. With no configuration folder, per-user skins fall under
    // home/.config, as checked below.
    const AppPaths p = BuildAppPaths(root.File("usr/bin/keyvane"), Environment{root.path(), "", ""});
    // Every skin-derived file (language, main skin, colour prefix) follows whichever skin folder
    // was chosen, so they never split between two places.
    EXPECT_EQ(p.skinFolder, root.File(c.skins)) << c.layout;
    EXPECT_EQ(p.languageFile, root.File(c.skins + "language.ini")) << c.layout;
    EXPECT_EQ(p.mainSkinFile, root.File(c.skins + "Main.ini")) << c.layout;
    EXPECT_EQ(p.userColourPrefix, root.File(c.skins + "UserDengColor_")) << c.layout;
    EXPECT_EQ(p.helpFolder, root.File(c.help)) << c.layout;
    EXPECT_EQ(p.packageFolder, root.File(c.package)) << c.layout;
    // The executable's own folder and the per-user places do not move.
    EXPECT_EQ(p.appFolder, root.File("usr/bin/")) << c.layout;
    EXPECT_EQ(p.daemonExecutable, root.File("usr/bin/Kelvard.exe")) << c.layout;
    EXPECT_EQ(p.userSkinFolder, root.File(".config/keyvane/Skins/")) << c.layout;
  }
}

// "keyvane" has no folder part and "/keyvane" sits at the root. In both cases skinFolder must
// still be exactly appFolder followed by "Skins/".
TEST(AppPaths, ExecutablesAtTheTopOfTheTreeKeepTheirFolder) {
  for (const char* program : {"keyvane", "/keyvane"}) {
    const AppPaths p = BuildAppPaths(program, Environment{"/home/ann", "", ""});
    EXPECT_EQ(p.skinFolder, p.appFolder + "Skins/") << program;
  }
}

TEST(AppPaths, LongPathsAreKeptWhole) {
  // A folder name of 300 characters; the derived paths must contain it in full, with nothing cut.
  const std::string folder = "/" + std::string(300, 'a') + "/";
  const AppPaths p = BuildAppPaths(folder + "keyvane", Environment{"/home/ann", "", ""});
  EXPECT_EQ(p.appFolder, folder);
  EXPECT_EQ(p.languageFile, folder + "Skins/language.ini");
}

// Uses the path of the running binary, named test_shell; programFile must split exactly into
// appFolder plus programName.
TEST(AppPaths, TheRunningProgramIsFound) {
  const auto p = BuildAppPathsForThisProgram(Environment{"/home/ann", "", ""});
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->programName, "test_shell");
  EXPECT_EQ(p->appFolder + p->programName, p->programFile);
  // documentsFolder ends in '/' even though no configuration folder, and so no user-dirs file, is
  // given.
  EXPECT_EQ(p->documentsFolder.back(), '/');
}

}  // namespace
}  // namespace keyvane
