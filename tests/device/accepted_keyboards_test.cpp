/*
 * Checks which keyboards are accepted: device paths are matched on their vendor and product
 * markers, and each accepted pair maps to a model with fixed table size, key count and
 * lighting-parameter position.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/accepted_keyboards.h"

namespace keyvane {
namespace {

TEST(MatchPath, AcceptsOnlyTheTwoKeyboardsWhateverTheLetterCase) {
  // A path passes only if both markers are present, read as hexadecimal in any letter case or
  // order, and form one known pair.
  const struct {
    const char* path;
    bool accepted;
  } cases[] = {
      {"/dev/hidraw3#vid_0c45&pid_652f&mi_02", true},
      {"/dev/hidraw3#VID_0C45&PID_652F&MI_02", true},
      {"\\\\?\\hid#vid_320f&pid_5064&mi_01&col02#7&1", true},
      {"/dev/hidraw3#vid_0c45&pid_5064&mi_02", false},  // ids of two different keyboards
      {"/dev/hidraw3#vid_320f&pid_652f", false},
      {"/dev/hidraw3#pid_652f&vid_0c45", true},         // marker order does not matter
      {"/dev/hidraw3#vid_0c45", false},                 // no product marker reads as 0
      {"/dev/hidraw3", false},
      {"/dev/hidraw3#vid_10c45&pid_652f", false},       // wider than 16 bits is not 0x0c45
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchPath(c.path), c.accepted) << c.path;
}

TEST(AcceptedKeyboards, GeometryOfEachModel) {
  const KeyboardModel* first = FindAcceptedKeyboard(0x0C45, 0x652F);
  const KeyboardModel* second = FindAcceptedKeyboard(0x320F, 0x5064);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->keyTableSize, 357);
  EXPECT_EQ(first->keyCount, 119);
  EXPECT_EQ(first->lightingParamPosition, 8);
  EXPECT_EQ(second->keyTableSize, 512);
  EXPECT_EQ(second->keyCount, 128);
  EXPECT_EQ(second->lightingParamPosition, 17);
  // Lookup needs the exact pair; one keyboard's vendor with the other's product finds nothing.
  EXPECT_EQ(FindAcceptedKeyboard(0x0C45, 0x5064), nullptr);
}

}  // namespace
}  // namespace keyvane
