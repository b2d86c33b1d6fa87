/*
 * ParseSkinRect reads up to four integers (x, y, width, height) into a SkinRect. Each field not
 * read stays 1. Parsing stops at the first field that is not a number or is not followed directly
 * by a comma, and out-of-range numbers are clamped to the int range. IsOutsideSkin looks only at x
 * and y. ReadSkinRect reads the value from a CIniFile and gives 1,1,1,1 for a missing key.
 */
#include "shell/skin_rect.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "shell/ini_file.h"

namespace keyvane {
namespace {

TEST(SkinRect, ParseTable) {
  const struct {
    const char* value;
    SkinRect expected;
  } cases[] = {
      {"10,20,30,40", {10, 20, 30, 40}},
      {"1,1,1,1,x", {1, 1, 1, 1}},  // the default
      {"10,20,30,40,extra", {10, 20, 30, 40}},
      {" 10, 20,\t30, 40", {10, 20, 30, 40}},  // blanks before a number are skipped
      {"-5,+6,7,8", {-5, 6, 7, 8}},
      {"10,20", {10, 20, 1, 1}},  // fewer numbers: the rest keep 1
      {"10,20,30", {10, 20, 30, 1}},
      {"10", {10, 1, 1, 1}},
      {"10 ,20,30,40", {10, 1, 1, 1}},  // a comma must follow the number directly
      {"10;20;30;40", {10, 1, 1, 1}},
      {"10,,30,40", {10, 1, 1, 1}},
      {"10,x,30,40", {10, 1, 1, 1}},
      {"12px,20,30,40", {12, 1, 1, 1}},
      {"", {1, 1, 1, 1}},
      {"none", {1, 1, 1, 1}},
      {"-,1,2,3", {1, 1, 1, 1}},
      {"99999999999,-99999999999,0,0", {2147483647, -2147483647 - 1, 0, 0}},
  };
  for (const auto& c : cases) {
    // "10 ,20" stops after x because of the blank before the comma. "-,1,2,3" parses nothing,
    // because a sign with no digits is not a number.
    const SkinRect r = ParseSkinRect(c.value);
    EXPECT_EQ(r, c.expected) << c.value << " gave " << r.x << "," << r.y << "," << r.width << ","
                             << r.height;
  }
}

// A control counts as outside only when x and y are both 1, whatever its width and height. An
// unparsable value also gives 1,1, so it counts as outside.
TEST(SkinRect, OnlyXAndYOfOneMarkAControlOutsideTheSkin) {
  EXPECT_TRUE(IsOutsideSkin(ParseSkinRect("1,1,80,20")));
  EXPECT_TRUE(IsOutsideSkin(ParseSkinRect("garbage")));
  EXPECT_FALSE(IsOutsideSkin(ParseSkinRect("1,2,80,20")));
  EXPECT_FALSE(IsOutsideSkin(ParseSkinRect("0,0,80,20")));
}

TEST(SkinRect, ReadFromASkinFileWithTheDefaultForMissingKeys) {
  testing::TempFolder folder;
  const CIniFile skin(folder.Write("Main.ini", "[BUTTONINFO]\nCONTROL_OK=\"300,400,60,24\"\n"));
  // The section and key match in any case, and the value wrapped in double quotes still parses as
  // four numbers.
  EXPECT_EQ(ReadSkinRect(skin, "buttoninfo", "control_ok"), (SkinRect{300, 400, 60, 24}));
  EXPECT_EQ(ReadSkinRect(skin, "BUTTONINFO", "CONTROL_HELP"), (SkinRect{1, 1, 1, 1}));
}

}  // namespace
}  // namespace keyvane
