// The device watcher and the hardware-event watcher against a simulated keyboard: arrival, the
// one-time window opening, removal and re-arrival, and the keyboard's own events.
#include "keyboard_data/profile_store.h"
#include "session/session_fixture.h"

namespace keyvane::testing {
namespace {

class WatcherTest : public SessionFixture {};

TEST_F(WatcherTest, KeyboardPresentAtStartArrivesWritesWorkingFileAndOpensWindowOnce) {
  MakeSession(kAcceptedKeyboards[0]);
  StartAndWaitForArrival();
  ASSERT_TRUE(window.WaitFor([&] {
    return window.opens == 1 && !window.trayStates.empty() &&
           window.trayStates.back() == TrayState::Connected;
  }));
  EXPECT_EQ(ValidateFile(session->WorkingFile(), prompt, session->texts), kFileValid);
  EXPECT_EQ(session->ActiveProfile(), Sim().ActiveProfile());
  EXPECT_EQ(session->notification.macroAreaSize, Sim().Memory().MacroCapacity());
  EXPECT_TRUE(prompt.messages.empty());
  // A second look a while later: still one arrival and one 'OPEN'.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::lock_guard<std::mutex> lock(window.mutex);
  EXPECT_EQ(window.opens, 1);
  EXPECT_EQ(window.arrivals, 1);
}

TEST_F(WatcherTest, StartedInTrayArrivesWithoutOpeningTheWindow) {
  MakeSession(kAcceptedKeyboards[0], SessionOptions{true});
  StartAndWaitForArrival();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::lock_guard<std::mutex> lock(window.mutex);
  EXPECT_EQ(window.opens, 0);
}

TEST_F(WatcherTest, SecondModelSetsItsGeometryBeforeTheArrivalWork) {
  MakeSession(kAcceptedKeyboards[1]);
  StartAndWaitForArrival();
  EXPECT_EQ(session->link.keyTableSize, 512);
  EXPECT_EQ(session->link.keyCount, 128);
  EXPECT_EQ(session->link.lightingParamPosition, 17);
  const std::vector<uint8_t> factory = Sim().FactoryKeyTable();
  EXPECT_TRUE(std::equal(factory.begin(), factory.begin() + 512, session->defaultKeyTable.bytes.begin()));
}

TEST_F(WatcherTest, UnplugReportsRemovalAndReplugReloads) {
  MakeSession(kAcceptedKeyboards[0]);
  StartAndWaitForArrival();
  ASSERT_TRUE(window.WaitFor([&] { return window.opens == 1; }));

  Sim().Unplug();
  ASSERT_TRUE(window.WaitFor([&] {
    return window.editorCloses == 1 && window.hides == 1 && !window.trayStates.empty() &&
           window.trayStates.back() == TrayState::Absent;
  }));
  EXPECT_EQ(session->notification.activeProfile, -1);
  EXPECT_EQ(session->link.present, 0);

  Sim().Plug();
  ASSERT_TRUE(window.WaitFor([&] {
    return window.arrivals == 2 && window.trayStates.back() == TrayState::Connected;
  }));
  EXPECT_EQ(session->ActiveProfile(), Sim().ActiveProfile());
  std::lock_guard<std::mutex> lock(window.mutex);
  EXPECT_EQ(window.opens, 1) << "only the first arrival opens the window";
}

TEST_F(WatcherTest, KeyboardPluggedInAfterStartNeverOpensTheWindow) {
  MakeSession(kAcceptedKeyboards[0]);
  Sim().Unplug();
  session->StartWatchers();
  ASSERT_TRUE(RecordingWindow::Eventually([&] { return session->notification.startupDone == 1; }));
  Sim().Plug();
  ASSERT_TRUE(window.WaitFor([&] { return window.arrivals == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::lock_guard<std::mutex> lock(window.mutex);
  EXPECT_EQ(window.opens, 0);
}

TEST_F(WatcherTest, FailedFactoryTableReadShowsTheMessageAndKeepsTheTable) {
  MakeSession(kAcceptedKeyboards[0]);
  const DefaultKeyTable before = session->defaultKeyTable;
  // Requests: 1 wake-up, 2 warm-up, 3 the first chunk of the factory table.
  Sim().RefuseRequest(3, 255);
  StartAndWaitForArrival();
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0], session->texts.Get("MAIN_DEFAULT_MATRIX_PROMPT"));
  EXPECT_EQ(before.bytes, session->defaultKeyTable.bytes);
}

TEST_F(WatcherTest, ConsumerEventsSetTimersAndTrayStates) {
  MakeSession(kAcceptedKeyboards[0]);
  StartAndWaitForArrival();
  ASSERT_TRUE(window.WaitFor([&] {
    return !window.trayStates.empty() && window.trayStates.back() == TrayState::Connected;
  }));
  // The event watcher looks for the consumer interface once a second; wait until it listens.
  const uint16_t events[] = {0x0401, 0x1801, 0x0402, 0x1234, 0x1811, 0x1810};
  bool listening = false;
  for (int attempt = 0; attempt < 50 && !listening; ++attempt) {
    ASSERT_TRUE(Sim().SendConsumerEvent(0x0401, true));
    std::unique_lock<std::mutex> lock(window.mutex);
    listening = window.changed.wait_for(lock, std::chrono::milliseconds(100),
                                        [&] { return !window.timers.empty(); });
  }
  ASSERT_TRUE(listening);
  {
    std::lock_guard<std::mutex> lock(window.mutex);
    window.timers.clear();
  }
  const size_t traysBefore = window.trayStates.size();
  for (uint16_t usage : events) ASSERT_TRUE(Sim().SendConsumerEvent(usage, true));
  ASSERT_TRUE(window.WaitFor([&] { return window.trayStates.size() >= traysBefore + 2; }));
  session->FlushTray();
  std::lock_guard<std::mutex> lock(window.mutex);
  EXPECT_EQ(window.timers, (std::vector<int>{kTimerLightingReload, kTimerFactoryReset}));
  EXPECT_EQ(std::vector<TrayState>(window.trayStates.begin() + static_cast<long>(traysBefore),
                                   window.trayStates.end()),
            (std::vector<TrayState>{TrayState::Busy, TrayState::Connected}));
}

TEST_F(WatcherTest, StoppingTheSessionEndsBothWatchers) {
  MakeSession(kAcceptedKeyboards[0]);
  StartAndWaitForArrival();
  session->StopWatchers();
  session.reset();  // joins the threads; a hang here fails the test by its time-out
  SUCCEED();
}

}  // namespace
}  // namespace keyvane::testing
