/*
 * Tests for SettingsStore. The settings file sits in the config home under a fixed folder, and is
 * named after the program's base name with any extension replaced by ".ini" and its case kept.
 * Values written by one store are read back by a fresh store on the same file, and missing keys
 * give the caller's default. A write that cannot create the settings folder returns false and
 * fills in an error text.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace keyvane {
namespace {

using testing::TempFolder;

TEST(SettingsStore, FileIsNamedAfterTheProgram) {
  const Environment env{"/home/ann", "/home/ann/.cfg", ""};
  EXPECT_EQ(SettingsFilePath(env, "keyvane"), "/home/ann/.cfg/Keyvane_Tarsil/keyvane.ini");
  // The ".exe" extension gives way to ".ini", and the capital K is kept.
  EXPECT_EQ(SettingsFilePath(env, "Keyvane.exe"), "/home/ann/.cfg/Keyvane_Tarsil/Keyvane.ini");
  // Only the last path component counts, so the folders before it do not appear in the file name.
  EXPECT_EQ(SettingsFilePath(env, "/opt/kv/bin/keyvane"),
            "/home/ann/.cfg/Keyvane_Tarsil/keyvane.ini");
}

TEST(SettingsStore, ValuesSurviveANewStoreAndMissingOnesGiveTheDefault) {
  TempFolder home;
  // The XDG config home is empty, so the file falls under home/.config, as the check on
  // again.file() below shows.
  const Environment env{home.path(), "", ""};
  SettingsStore store(env, "keyvane");
  EXPECT_EQ(store.ReadProfileInt("PROFILES", "Flip", 5), 5);  // nothing written yet
  EXPECT_EQ(store.ReadProfileString("PROFILES", "PROFILE01", "none"), "none");

  ASSERT_TRUE(store.WriteProfileInt("PROFILES", "Flip", 1));
  ASSERT_TRUE(store.WriteProfileString("PROFILES", "PROFILE01", home.File("Documents/a b.fwc")));
  ASSERT_TRUE(store.WriteProfileInt("PROFILES", "RecordDelay", 0));

  const SettingsStore again(env, "keyvane");
  EXPECT_EQ(again.file(), home.File(".config/Keyvane_Tarsil/keyvane.ini"));
  // The section and key are given in lower case yet still find "PROFILES"/"Flip", so lookup
  // ignores case.
  EXPECT_EQ(again.ReadProfileInt("profiles", "flip", 5), 1);
  EXPECT_EQ(again.ReadProfileInt("PROFILES", "RecordDelay", 1), 0);
  EXPECT_EQ(again.ReadProfileString("PROFILES", "PROFILE01", ""), home.File("Documents/a b.fwc"));
  // The file holds one section with its keys in the order they were written, and a path containing
  // a space is stored without quotes.
  EXPECT_EQ(
      TempFolder::Read(again.file()),
      "[PROFILES]\nFlip=1\nPROFILE01=" + home.File("Documents/a b.fwc") + "\nRecordDelay=0\n");
}

TEST(SettingsStore, AnUnwritableSettingsFolderIsReported) {
  TempFolder home;
  // A plain file stands where the settings folder must be created, so the folder cannot be made.
  home.Write("cfg/Keyvane_Tarsil", "a file where the folder should be");
  SettingsStore store(Environment{home.path(), home.File("cfg"), ""}, "keyvane");
  std::string error;
  EXPECT_FALSE(store.WriteProfileInt("PROFILES", "Flip", 1, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace keyvane
