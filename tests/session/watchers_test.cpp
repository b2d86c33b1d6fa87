// The device watcher and the hardware-event watcher against a simulated keyboard: arrival, the
// one-time window opening, removal and re-arrival, and the keyboard's own events.
#include "device/keyboard_events.h"
#include "keyboard_data/profile_store.h"
#include "session/session_fixture.h"

namespace keyvane::testing {
namespace {

// Every test builds its own session with its own model and options, so the fixture adds nothing.
class WatcherTest : public SessionFixture {};

TEST_F(WatcherTest, KeyboardPresentAtStartArrivesWritesWorkingFileAndOpensWindowOnce) {
  MakeSession(kAcceptedKeyboards[0]);
  StartAndWaitForArrival();
  ASSERT_TRUE(window.WaitFor([&] {
    return window.opens == 1 && !window.trayStates.empty() &&
           window.trayStates.back() == TrayState::Connected;
  }));
  // The working file written at arrival must pass validation with no message shown.
  EXPECT_EQ(ValidateFile(session->Profiles().WorkingFile(), prompt, session->Texts()), FileCheck::kValid);
  EXPECT_EQ(session->Connection().ActiveProfile(), Sim().ActiveProfile());
  EXPECT_EQ(session->Connection().MacroCapacity(), Sim().Memory().MacroCapacity());
  EXPECT_TRUE(prompt.messages.empty());
  // A second look a while later: still one arrival and one 'OPEN'.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::lock_guard<std::mutex> lock(window.mutex);
  EXPECT_EQ(window.opens, 1);
  EXPECT_EQ(window.lightingShows, 1);
}

TEST_F(WatcherTest, StartedInTrayArrivesWithoutOpeningTheWindow) {
  // The first option set to true starts the session in the tray: the keyboard arrives, but the
  // window is not opened.
  MakeSession(kAcceptedKeyboards[0], SessionOptions{true});
  StartAndWaitForArrival();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::lock_guard<std::mutex> lock(window.mutex);
  EXPECT_EQ(window.opens, 0);
}

TEST_F(WatcherTest, SecondModelSetsItsGeometryBeforeTheArrivalWork) {
  MakeSession(kAcceptedKeyboards[1]);
  StartAndWaitForArrival();
  // The second model's geometry must be set before the arrival reads the factory table; its first
  // 512 bytes must match the simulator's.
  EXPECT_EQ(session->Connection().Geometry().keyTableSize, 512);
  EXPECT_EQ(session->Connection().Geometry().keyCount, 128);
  EXPECT_EQ(session->Connection().Geometry().lightingParamPosition, 17);
  const std::vector<uint8_t> factory = Sim().FactoryKeyTable();
  EXPECT_TRUE(std::equal(factory.begin(), factory.begin() + 512, session->Profiles().FactoryTable().bytes.begin()));
}

TEST_F(WatcherTest, UnplugReportsRemovalAndReplugReloads) {
  MakeSession(kAcceptedKeyboards[0]);
  StartAndWaitForArrival();
  ASSERT_TRUE(window.WaitFor([&] { return window.opens == 1; }));

  // Removal closes the editors and hides the window once, sets the tray to Absent, and resets the
  // cached profile to -1.
  Sim().Unplug();
  ASSERT_TRUE(window.WaitFor([&] {
    return window.editorCloses == 1 && window.hides == 1 && !window.trayStates.empty() &&
           window.trayStates.back() == TrayState::Absent;
  }));
  EXPECT_EQ(session->Connection().CachedActiveProfile(), -1);
  EXPECT_FALSE(session->Connection().Present());

  // The replug is a second arrival, the second lighting show, yet the window is not opened again.
  Sim().Plug();
  ASSERT_TRUE(window.WaitFor([&] {
    return window.lightingShows == 2 && window.trayStates.back() == TrayState::Connected;
  }));
  EXPECT_EQ(session->Connection().ActiveProfile(), Sim().ActiveProfile());
  std::lock_guard<std::mutex> lock(window.mutex);
  EXPECT_EQ(window.opens, 1) << "only the first arrival opens the window";
}

TEST_F(WatcherTest, KeyboardPluggedInAfterStartNeverOpensTheWindow) {
  MakeSession(kAcceptedKeyboards[0]);
  Sim().Unplug();
  session->StartWatchers();
  // The window is not told when startup is done, so Eventually polls for it before the keyboard is
  // plugged in.
  ASSERT_TRUE(RecordingWindow::Eventually([&] { return session->Connection().StartupDone(); }));
  Sim().Plug();
  ASSERT_TRUE(window.WaitFor([&] { return window.lightingShows == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::lock_guard<std::mutex> lock(window.mutex);
  EXPECT_EQ(window.opens, 0);
}

TEST_F(WatcherTest, FailedFactoryTableReadShowsTheMessageAndKeepsTheTable) {
  MakeSession(kAcceptedKeyboards[0]);
  const DefaultKeyTable before = session->Profiles().FactoryTable();
  // Requests: 1 wake-up, 2 warm-up, 3 the first chunk of the factory table.
  Sim().RefuseRequest(3, 255);
  StartAndWaitForArrival();
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0], session->Texts().Get("MAIN_DEFAULT_MATRIX_PROMPT"));
  EXPECT_EQ(before.bytes, session->Profiles().FactoryTable().bytes);
}

TEST_F(WatcherTest, ConsumerEventsReloadTheLightingFollowAResetAndSetTrayStates) {
  MakeSession(kAcceptedKeyboards[0]);
  StartAndWaitForArrival();
  ASSERT_TRUE(window.WaitFor([&] {
    return !window.trayStates.empty() && window.trayStates.back() == TrayState::Connected;
  }));
  // The event watcher looks for the consumer interface once a second; wait until it listens.
  const uint16_t events[] = {kEventLightingChanged, 0x1801, kEventFactoryReset, 0x1234, kEventBusy, kEventIdle};
  bool listening = false;
  // Lighting changes are sent until one produces a lighting show within 100 ms, so the events
  // below are not lost before the watcher listens.
  for (int attempt = 0; attempt < 50 && !listening; ++attempt) {
    int shows = 0;
    {
      std::lock_guard<std::mutex> lock(window.mutex);
      shows = window.lightingShows;
    }
    ASSERT_TRUE(Sim().SendConsumerEvent(kEventLightingChanged, true));
    std::unique_lock<std::mutex> lock(window.mutex);
    listening = window.changed.wait_for(lock, std::chrono::milliseconds(100),
                                        [&] { return window.lightingShows > shows; });
  }
  ASSERT_TRUE(listening);
  size_t traysBefore = 0, selectionsBefore = 0;
  int showsBefore = 0;
  {
    std::lock_guard<std::mutex> lock(window.mutex);
    traysBefore = window.trayStates.size();
    selectionsBefore = window.listSelections.size();
    showsBefore = window.lightingShows;
  }
  for (uint16_t usage : events) ASSERT_TRUE(Sim().SendConsumerEvent(usage, true));
  // Waiting for the two tray states from busy and idle also means the earlier events in the list
  // have been handled.
  ASSERT_TRUE(window.WaitFor([&] { return window.trayStates.size() >= traysBefore + 2; }));
  session->FlushTray();
  std::lock_guard<std::mutex> lock(window.mutex);
  // The lighting change and the reset add two lighting shows, the reset adds one list selection,
  // and busy then idle give Busy then Connected.
  EXPECT_EQ(window.lightingShows, showsBefore + 2) << "the lighting change and the reset each reload the lighting";
  EXPECT_EQ(window.listSelections.size(), selectionsBefore + 1) << "the reset follows the keyboard's profile";
  EXPECT_EQ(std::vector<TrayState>(window.trayStates.begin() + static_cast<long>(traysBefore),
                                   window.trayStates.end()),
            (std::vector<TrayState>{TrayState::Busy, TrayState::Connected}));
}

TEST_F(WatcherTest, StoppingTheSessionEndsBothWatchers) {
  MakeSession(kAcceptedKeyboards[0]);
  StartAndWaitForArrival();
  session->StopWatchers();
  // After the reset the fixture's TearDown finds no session and calls nothing.
  session.reset();  // joins the threads; a hang here fails the test by its time-out
  SUCCEED();
}

}  // namespace
}  // namespace keyvane::testing
