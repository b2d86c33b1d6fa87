// The one-shot arrival keyvanectl uses: one search on the caller's thread, then the same arrival
// work the device watcher does.
#include <gtest/gtest.h>

#include "keyboard_data/file_writer.h"
#include "session/keyvane_session.h"
#include "simulator/simulated_keyboard.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

namespace keyvane::testing {
namespace {

// Counts arrivals: each one ends by showing the lighting it read.
class ArrivalCountingWindow : public NoWindow {
 public:
  // Each arrival ends in one call here, so the count is the number of arrivals.
  void ShowLighting() override { ++arrivals; }
  int arrivals = 0;
};

// Declared after the objects it is given, session is destroyed first, while the keyboard, window,
// executor, prompt and writer still exist.
struct OneShotSession {
  explicit OneShotSession(const KeyboardModel& model) : keyboard(model) {
    AppPaths paths;
    // Both folders lie in the temporary folder and end in a slash.
    paths.documentsFolder = folder.path() + "/";
    paths.userSkinFolder = folder.path() + "/Skins/";
    session = std::make_unique<KeyvaneSession>(keyboard, paths, LanguageTexts(), window, executor, prompt, writer);
  }
  TempFolder folder;
  SimulatedKeyboard keyboard;
  ArrivalCountingWindow window;
  DirectExecutor executor;
  ScriptedPrompt prompt;
  FileWriter writer;
  std::unique_ptr<KeyvaneSession> session;
};

TEST(ConnectOnce, FindsTheKeyboardTakesItsGeometryAndRunsTheArrival) {
  // Every accepted model must connect and report its own geometry.
  for (const KeyboardModel& model : kAcceptedKeyboards) {
    SCOPED_TRACE(model.keyTableSize);
    OneShotSession one(model);
    // The lambda runs at once: it copies the simulated memory, changes one byte and hands it back
    // before connecting.
    one.keyboard.SetMemory([&] {
      SimMemory memory = one.keyboard.Memory();
      memory.info[10] = 2;  // active profile
      return memory;
    }());
    // One ConnectOnce must give exactly one arrival, a reload from the keyboard and profile 2
    // carried into the lighting state.
    ASSERT_TRUE(one.session->ConnectOnce());
    EXPECT_EQ(one.window.arrivals, 1);
    EXPECT_TRUE(one.session->Connection().Present());
    EXPECT_EQ(one.session->LastArrivalReload(), ReloadOutcome::kFromKeyboard);
    EXPECT_EQ(one.session->Connection().Geometry().keyTableSize, model.keyTableSize);
    EXPECT_EQ(one.session->Connection().Geometry().keyCount, model.keyCount);
    EXPECT_EQ(one.session->Connection().Geometry().lightingParamPosition, model.lightingParamPosition);
    EXPECT_EQ(one.session->Connection().ActiveProfile(), 2);
    EXPECT_EQ(one.session->Lighting().State().activeProfile, 2) << "the lighting follows the keyboard's profile";
    EXPECT_FALSE(one.session->Lighting().State().entryMap.count == 0) << "the lighting was read";
  }
}

TEST(ConnectOnce, AnUnpluggedKeyboardIsNotFoundAndNothingArrives) {
  OneShotSession one(kAcceptedKeyboards[0]);
  // With no keyboard to find, ConnectOnce returns false and none of the arrival work runs.
  one.keyboard.Unplug();
  EXPECT_FALSE(one.session->ConnectOnce());
  EXPECT_EQ(one.window.arrivals, 0);
  EXPECT_FALSE(one.session->Connection().Present());
}

}  // namespace
}  // namespace keyvane::testing
