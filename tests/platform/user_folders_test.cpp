/*
 * Tests for finding per-user folders. ConfigHome takes the XDG config home when it is absolute,
 * dropping a trailing slash, and otherwise uses home/.config. DocumentsFolderFromUserDirs picks
 * the documents folder out of user-dirs.dirs text. DocumentsFolder reads that file under the
 * config home and falls back to home/Documents, always ending in a slash. PathToRead and
 * PrepareUserCopy choose between a per-user copy of a shipped file and the shipped file itself.
 */
#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/environment.h"
#include "platform/ini.h"
#include "support/temp_folder.h"

namespace keyvane {
namespace {

using testing::TempFolder;

TEST(Environment, ConfigHomeFallsBackToDotConfig) {
  const struct {
    Environment env;
    std::string expected;
  } cases[] = {
      {{"/home/ann", "/home/ann/cfg", ""}, "/home/ann/cfg"},
      {{"/home/ann", "/home/ann/cfg/", ""}, "/home/ann/cfg"},
      {{"/home/ann", "", ""}, "/home/ann/.config"},
      {{"/home/ann/", "relative/cfg", ""}, "/home/ann/.config"},  // relative values are invalid
  };
  // The config value is streamed with any failure so that the failing case can be identified.
  for (const auto& c : cases) EXPECT_EQ(c.env.ConfigHome(), c.expected) << c.env.xdgConfigHome;
}

// In these cases the last matching line wins and the value must be quoted. $HOME is replaced only
// when it is followed by a slash or the closing quote. Escaped quotes are unescaped, spaces around
// the name and "=" are allowed, and commented lines are skipped. A relative result gives "".
TEST(UserFolders, DocumentsLineOfUserDirs) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/ann/Documents"},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       "/home/ann/Dokumente"},
      {"XDG_DOCUMENTS_DIR=\"/data/docs\"", "/data/docs"},
      {"  XDG_DOCUMENTS_DIR = \"$HOME/My \\\"Docs\\\"\"\n", "/home/ann/My \"Docs\""},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/ann"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "/home/ann/b"},
      {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", ""},
      {"XDG_DOCUMENTS_DIR=$HOME/unquoted\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated\n", ""},
      {"XDG_DOCUMENTS_DIRX=\"$HOMEX/x\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOMEX/x\"\n", ""},
      {"#XDG_DOCUMENTS_DIR=\"$HOME/commented\"\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    // An empty result means the text held no usable documents line.
    EXPECT_EQ(DocumentsFolderFromUserDirs(c.text, "/home/ann"), c.expected) << c.text;
  }
}

TEST(UserFolders, DocumentsFolderFromAFakeEnvironment) {
  TempFolder home;
  const Environment env{home.path(), home.File("config"), ""};
  // With no user-dirs.dirs present, home/Documents/ is returned.
  EXPECT_EQ(DocumentsFolder(env), home.File("Documents/"));  // no user-dirs.dirs

  home.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n");
  EXPECT_EQ(DocumentsFolder(env), home.File("Papiere/"));

  // The home folder has a trailing slash and there is no XDG config home, so user-dirs.dirs is
  // read from home/.config.
  const Environment withoutXdg{home.path() + "/", "", ""};
  home.Write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n");
  // An absolute value that already ends in a slash comes back with just one slash.
  EXPECT_EQ(DocumentsFolder(withoutXdg), "/srv/docs/");
  // The skin folder is the config home plus keyvane/Skins/.
  EXPECT_EQ(UserSkinFolder(withoutXdg), home.File(".config/keyvane/Skins/"));
}

TEST(UserFolders, PerUserCopyIsReadWhenPresentAndStartedFromTheShippedFile) {
  TempFolder folder;
  const std::string shipped =
      folder.Write("app/Skins/language.ini", "[LANGUAGE]\nlanguage=1\n[ENGINSH]\nK=v\n");
  const std::string copy = folder.File("config/keyvane/Skins/language.ini");
  // Until the per-user copy exists, the shipped file is the one to read.
  EXPECT_EQ(PathToRead(copy, shipped), shipped);

  ASSERT_TRUE(PrepareUserCopy(copy, shipped));
  // The lower-case section name still updates [LANGUAGE], and only the copy changes; the shipped
  // file keeps language=1.
  ASSERT_TRUE(WritePrivateProfileString("language", "language", "0", copy));
  EXPECT_EQ(PathToRead(copy, shipped), copy);
  EXPECT_EQ(TempFolder::Read(copy), "[LANGUAGE]\nlanguage=0\n[ENGINSH]\nK=v\n");
  EXPECT_EQ(TempFolder::Read(shipped), "[LANGUAGE]\nlanguage=1\n[ENGINSH]\nK=v\n");

  // An existing copy is kept as it is.
  ASSERT_TRUE(PrepareUserCopy(copy, shipped));
  EXPECT_EQ(TempFolder::Read(copy), "[LANGUAGE]\nlanguage=0\n[ENGINSH]\nK=v\n");
}

TEST(UserFolders, PrepareWithoutAShippedFileOnlyCreatesTheFolders) {
  TempFolder folder;
  const std::string copy = folder.File("config/keyvane/Skins/UserDengColor_0.userd");
  // The shipped file is absent, yet preparing still succeeds: it creates the folders and writes no
  // file.
  ASSERT_TRUE(PrepareUserCopy(copy, folder.File("app/Skins/UserDengColor_0.userd")));
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("config/keyvane/Skins")));
  EXPECT_FALSE(std::filesystem::exists(copy));
}

}  // namespace
}  // namespace keyvane
