/*
 * Checks ReadLockLights, which scans a folder of LED entries, each a subfolder holding a
 * brightness file, and reports the caps, num and scroll lock states. A lock is lit when any entry
 * named for it in the "input<n>::" form reads as a number other than zero. Entries from several
 * keyboards therefore combine, while other lights, look-alike names and unreadable values count as
 * off.
 */
#include "platform/lock_lights.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace keyvane {
namespace {

using testing::TempFolder;

struct Light {
  const char* name;
  const char* brightness;
};

TEST(LockLights, ALockIsOnWhenAnyKeyboardShowsItLit) {
  const struct {
    const char* situation;
    std::vector<Light> lights;
    // LockLights compares in the order caps, num, scroll, as the "each of its own" case shows.
    LockLights expected;
  } cases[] = {
      {"no keyboard lights", {}, {}},
      {"each of its own",
       {{"input3::capslock", "1\n"}, {"input3::numlock", "0\n"}, {"input3::scrolllock", "1\n"}},
       {true, false, true}},
      {"a second keyboard lights what the first does not",
       {{"input3::numlock", "0\n"}, {"input9::numlock", "255\n"}},
       {false, true, false}},
      {"other lights and look-alike names count for nothing",
       {{"input3::kana", "1\n"}, {"input3::compose", "1\n"}, {"capslock", "1\n"}, {"input3::capslock-x", "1\n"}},
       {}},
      {"an empty or unreadable brightness is off", {{"input3::capslock", ""}, {"input3::numlock", "x\n"}}, {}},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    (void)mkdir(folder.File("leds").c_str(), 0700);
    for (const Light& light : c.lights) folder.Write(std::string("leds/") + light.name + "/brightness", light.brightness);
    EXPECT_EQ(ReadLockLights(folder.File("leds")), c.expected) << c.situation;
  }
}

TEST(LockLights, AMissingFolderOrAFifoForBrightnessReadsAsOffWithoutHanging) {
  TempFolder folder;
  EXPECT_EQ(ReadLockLights(folder.File("none")), LockLights{});
  (void)mkdir(folder.File("leds").c_str(), 0700);
  (void)mkdir(folder.File("leds/input3::capslock").c_str(), 0700);
  ASSERT_EQ(mkfifo(folder.File("leds/input3::capslock/brightness").c_str(), 0600), 0);
  // A FIFO with no writer would block an ordinary read; the call must instead return with every
  // lock off.
  EXPECT_EQ(ReadLockLights(folder.File("leds")), LockLights{});
}

}  // namespace
}  // namespace keyvane
