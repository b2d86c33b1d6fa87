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

class ArrivalCountingWindow : public NoWindow {
 public:
  void ProfilesArrived() override {
    ++arrivals;
    if (session) session->HandleArrival();
  }
  KeyvaneSession* session = nullptr;
  int arrivals = 0;
};

struct OneShotSession {
  explicit OneShotSession(const KeyboardModel& model) : keyboard(model) {
    AppPaths paths;
    paths.documentsFolder = folder.path() + "/";
    paths.userSkinFolder = folder.path() + "/Skins/";
    session = std::make_unique<KeyvaneSession>(keyboard, paths, LanguageTexts(), window, prompt, writer);
    window.session = session.get();
  }
  TempFolder folder;
  SimulatedKeyboard keyboard;
  ArrivalCountingWindow window;
  ScriptedPrompt prompt;
  FileWriter writer;
  std::unique_ptr<KeyvaneSession> session;
};

TEST(ConnectOnce, FindsTheKeyboardTakesItsGeometryAndRunsTheArrival) {
  for (const KeyboardModel& model : kAcceptedKeyboards) {
    SCOPED_TRACE(model.keyTableSize);
    OneShotSession one(model);
    one.keyboard.SetMemory([&] {
      SimMemory memory = one.keyboard.Memory();
      memory.info[10] = 2;  // active profile
      return memory;
    }());
    ASSERT_TRUE(one.session->ConnectOnce());
    EXPECT_EQ(one.window.arrivals, 1);
    EXPECT_EQ(one.session->link.present, 1);
    EXPECT_EQ(one.session->link.keyTableSize, model.keyTableSize);
    EXPECT_EQ(one.session->link.keyCount, model.keyCount);
    EXPECT_EQ(one.session->link.lightingParamPosition, model.lightingParamPosition);
    EXPECT_EQ(one.session->ActiveProfile(), 2);
    EXPECT_EQ(one.session->lighting.state.activeProfile, 2) << "the lighting follows the keyboard's profile";
    EXPECT_FALSE(one.session->lighting.state.entryMap.count == 0) << "the lighting was read";
  }
}

TEST(ConnectOnce, AnUnpluggedKeyboardIsNotFoundAndNothingArrives) {
  OneShotSession one(kAcceptedKeyboards[0]);
  one.keyboard.Unplug();
  EXPECT_FALSE(one.session->ConnectOnce());
  EXPECT_EQ(one.window.arrivals, 0);
  EXPECT_EQ(one.session->link.present, 0);
}

}  // namespace
}  // namespace keyvane::testing
