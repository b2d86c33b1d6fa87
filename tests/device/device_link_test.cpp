// The keyboard geometry in the link: a reader on one thread never sees half of one model and half
// of another while the device watcher replaces it on its own.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "device/accepted_keyboards.h"
#include "device/device_link.h"
#include "simulator/simulated_keyboard.h"

namespace keyvane::test {
namespace {

KeyboardGeometry GeometryOf(const KeyboardModel& model) {
  return {model.keyTableSize, model.profileStride, model.keyCount, model.lightingParamPosition};
}

bool SameGeometry(const KeyboardGeometry& a, const KeyboardGeometry& b) {
  return a.keyTableSize == b.keyTableSize && a.profileStride == b.profileStride && a.keyCount == b.keyCount &&
         a.lightingParamPosition == b.lightingParamPosition;
}

TEST(DeviceLinkGeometry, StartsAsTheFirstModelAndIsNeverSeenHalfReplaced) {
  SimulatedKeyboard keyboard(kAcceptedKeyboards[0]);
  DeviceLink link(keyboard);
  const KeyboardGeometry models[] = {GeometryOf(kAcceptedKeyboards[0]), GeometryOf(kAcceptedKeyboards[1])};
  EXPECT_TRUE(SameGeometry(link.Geometry(), models[0]));

  std::atomic<bool> stop{false};
  std::thread watcher([&] {
    for (int i = 0; !stop; ++i) link.SetGeometry(models[i % 2]);
  });
  int mixed = 0;
  for (int i = 0; i < 200000; ++i) {
    const KeyboardGeometry seen = link.Geometry();
    mixed += !SameGeometry(seen, models[0]) && !SameGeometry(seen, models[1]);
  }
  stop = true;
  watcher.join();
  EXPECT_EQ(mixed, 0);
}

}  // namespace
}  // namespace keyvane::test
