/*
 * Checks CIniFile reads. An empty or missing value gives nullopt unless a default is passed, and
 * values longer than 2046 units are cut. Each read reflects the file as it now is on disk, whether
 * it was changed through the same object, by WritePrivateProfileString, or by pointing SetPath at
 * another file.
 */
#include "shell/ini_file.h"

#include <gtest/gtest.h>

#include "platform/ini.h"
#include "support/temp_folder.h"

namespace keyvane {
namespace {

using testing::TempFolder;

TEST(CIniFile, EmptyValuesGiveNothing) {
  TempFolder folder;
  const CIniFile ini(folder.Write("Main.ini", "[SCREEN]\nMain=main.png\nMask=\n"));
  EXPECT_EQ(ini.GetString("SCREEN", "Main"), "main.png");
  // "Mask=" holds an empty value, and it reads the same as a key that is not there.
  EXPECT_EQ(ini.GetString("SCREEN", "Mask"), std::nullopt);
  EXPECT_EQ(ini.GetString("SCREEN", "Missing"), std::nullopt);
  EXPECT_EQ(ini.GetString("SCREEN", "Missing", "main.png"), "main.png");
}

TEST(CIniFile, ValuesAreCutTo2046Units) {
  TempFolder folder;
  const CIniFile ini(folder.Write("a.ini", "[S]\nK=" + std::string(3000, 'v') + "\n"));
  // 3000 characters are written and only the first 2046 come back.
  EXPECT_EQ(ini.GetString("S", "K"), std::string(2046, 'v'));
}

TEST(CIniFile, SeesChangesMadeThroughItselfAndByOthers) {
  TempFolder folder;
  const std::string path = folder.Write("Main.ini", "[Control_Name]\nUsb=Report rate\n");
  CIniFile ini(path);
  EXPECT_EQ(ini.GetString("Control_Name", "Usb"), "Report rate");

  ASSERT_TRUE(ini.WriteString("Control_Name", "Usb", "Polling rate"));
  EXPECT_EQ(ini.GetString("Control_Name", "Usb"), "Polling rate");

  ASSERT_TRUE(WritePrivateProfileString("Control_Name", "Usb", "Rate", path));  // another writer
  // The next GetString returns what the other writer stored, not the value written through this
  // object.
  EXPECT_EQ(ini.GetString("Control_Name", "Usb"), "Rate");

  ini.SetPath(folder.File("other.ini"));
  // After SetPath names a file that does not exist, the same key reads as absent.
  EXPECT_EQ(ini.GetString("Control_Name", "Usb"), std::nullopt);
}

}  // namespace
}  // namespace keyvane
