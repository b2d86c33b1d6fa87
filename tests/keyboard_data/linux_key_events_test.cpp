// Linux key events read as the key codes of the keyboard's tables.
#include "keyboard_data/linux_key_events.h"

#include <gtest/gtest.h>

#include "keyboard_data/key_codes.h"

namespace keyvane {
namespace {

TEST(LinuxKeyEvents, EvdevKeysGiveTheirKeyCodesThroughTheKeyMessage) {
  struct Case {
    int evdev;
    int code;
  } cases[] = {
      {30, 0x01E},   // A
      {42, 0x02A},   // left Shift
      {54, 0x036},   // right Shift (never extended)
      {69, 0x145},   // Num Lock, not Pause
      {119, 0x045},  // Pause
      {96, 0x11C},   // keypad Enter, extended
      {99, 0x137},   // Print Screen
      {125, 0x15B},  {126, 0x15C}, {127, 0x15D},  // Windows keys and Applications
      {113, 0x120},  // mute, a media key
      {164, 0x122},  // play/pause
      {55, 0x037},   // keypad *
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.evdev);
    EXPECT_EQ(CodeOfEvdevKey(c.evdev), c.code);
    for (const bool release : {false, true}) {
      const KeyMessage message = KeyMessageOfEvdev(c.evdev, release, false);
      EXPECT_EQ(CodeOfKeyEvent(message.virtualKey, message.flags), c.code);
      EXPECT_EQ((message.flags & kKeyFlagRelease) != 0, release);
    }
  }
}

TEST(LinuxKeyEvents, RepeatsAreMarkedAsKeysThatWereDownAndUnknownKeysHaveNoCode) {
  EXPECT_TRUE(KeyMessageOfEvdev(30, false, true).flags & kKeyFlagWasDown);
  EXPECT_FALSE(KeyMessageOfEvdev(30, false, false).flags & kKeyFlagWasDown);
  EXPECT_EQ(CodeOfEvdevKey(0), 0);
  EXPECT_EQ(CodeOfEvdevKey(85), 0);  // Zenkaku/Hankaku: the keyboard has no such key
  EXPECT_EQ(CodeOfEvdevKey(600), 0);
  EXPECT_EQ(KeyMessageOfEvdev(600, false, false).virtualKey, 0);
}

}  // namespace
}  // namespace keyvane
