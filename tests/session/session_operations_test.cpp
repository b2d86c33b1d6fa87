// The session's use-case operations that keyvanectl and the window share: macros added, committed
// and deleted, restoring the defaults, and where the watchers' work runs.
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <thread>

#include "device/device_command.h"
#include "device/keyboard_events.h"
#include "keyboard_data/macro_area.h"
#include "lighting/lighting_state.h"
#include "session/session_fixture.h"

namespace keyvane::testing {
namespace {

// Key codes for IndexOfCode; every macro that Macro builds plays key B.
constexpr int kKeyA = 0x1E;
constexpr int kKeyB = 0x30;

// Builds a zeroed macro with one cycle and `actions` steps that alternate press and release of key
// B, each with the same first value, 10; actions = 3 gives press, release, press. Because of the
// memset, number and newFlag start at 0, and actions = 0 gives an empty macro.
std::unique_ptr<MacroRecord> Macro(const std::string& name, size_t actions = 1) {
  auto macro = std::make_unique<MacroRecord>();
  std::memset(macro.get(), 0, sizeof *macro);
  SetMacroName(*macro, name);
  macro->cycles = 1;
  macro->actionCount = static_cast<uint16_t>(actions);
  for (size_t i = 0; i < actions; ++i) {
    macro->actions[i] = MacroAction{10, static_cast<uint16_t>(kKeyB), i % 2 ? kDirectionRelease : kDirectionPress};
  }
  return macro;
}

// SetUp leaves the trace as the arrival left it, so KeyTablesWritten means something only after a
// test clears it.
class SessionOperationsTest : public SessionFixture {
 protected:
  void SetUp() override {
    MakeSession(kAcceptedKeyboards[0]);
    StartAndWaitForArrival();
    ASSERT_EQ(session->Connection().ActiveProfile(), 0);
  }

  std::vector<std::string> MacroNames() {
    std::vector<std::string> names;
    session->Profiles().WithWorkingSet([&](const ProfileSet& working) {
      for (const MacroRecord& macro : working.macros) names.push_back(MacroName(macro));
    });
    return names;
  }

  // How many key tables the keyboard was sent since the trace was last cleared.
  size_t KeyTablesWritten() {
    // A report counts when it is a vendor key-table write whose offset is a multiple of 512, where
    // a table starts; offsets 0, 512 and 1024 count three, and 256 counts none.
    size_t count = 0;
    for (const SimTraceEntry& entry : Sim().Trace()) {
      count += entry.direction == SimDirection::ToKeyboard && entry.interface == SimInterface::Vendor &&
               entry.report[kCommandNumberPos] == kCmdWriteKeyTable &&
               (entry.report[kCommandOffsetPos] | entry.report[kCommandOffsetPos + 1] << 8) % 512 == 0;
    }
    return count;
  }
};

TEST_F(SessionOperationsTest, AddMacroNumbersItOrTellsWhyNot) {
  ProfileEditing& profiles = session->Profiles();
  auto first = Macro("Reload");
  // The first macro gets number 1, and adding it leaves an apply pending.
  ASSERT_EQ(profiles.AddMacro(*first).outcome, MacroAddOutcome::kAdded);
  EXPECT_EQ(first->number, 1);
  EXPECT_TRUE(profiles.ApplyPending());

  // Names are compared without regard to case: "RELOAD" is refused, and takenBy gives the stored
  // spelling, "Reload".
  auto sameName = Macro("RELOAD");
  const MacroAddResult taken = profiles.AddMacro(*sameName);
  EXPECT_EQ(taken.outcome, MacroAddOutcome::kNameTaken);
  EXPECT_EQ(taken.takenBy, "Reload");

  // A macro with kMaxMacroActions steps needs more bytes than the keyboard's macro area holds, so
  // it is refused with the byte count it would need.
  auto huge = Macro("Huge", kMaxMacroActions);
  const uint32_t capacity = session->Connection().MacroCapacity();
  ASSERT_GT(capacity, 0u);
  const MacroAddResult noRoom = profiles.AddMacro(*huge);
  EXPECT_EQ(noRoom.outcome, MacroAddOutcome::kNoRoom);
  EXPECT_GT(noRoom.bytesNeeded, capacity);
  EXPECT_EQ(MacroNames(), std::vector<std::string>{"Reload"}) << "a refused macro leaves the list as it was";

  // Empty macros fill the list up to kMaxMacros, numbered 2, 3 and so on; the next one is refused
  // for the count, not for room.
  for (int i = 2; i <= static_cast<int>(kMaxMacros); ++i) {
    auto macro = Macro("m" + std::to_string(i), 0);
    ASSERT_EQ(profiles.AddMacro(*macro).outcome, MacroAddOutcome::kAdded) << i;
    EXPECT_EQ(macro->number, i);
  }
  auto oneTooMany = Macro("last", 0);
  EXPECT_EQ(profiles.AddMacro(*oneTooMany).outcome, MacroAddOutcome::kTooMany);
}

TEST_F(SessionOperationsTest, DeletingAMacroKeysStillPlayAsksAndRewritesEveryProfile) {
  ProfileEditing& profiles = session->Profiles();
  auto macro = Macro("Combo");
  ASSERT_EQ(profiles.AddMacro(*macro).outcome, MacroAddOutcome::kAdded);
  // The key's value is the macro's number.
  ASSERT_TRUE(profiles.AssignKey(0, IndexOfCode(kKeyA), AssignmentKind::kMacro, 1, macro->number));
  ASSERT_TRUE(profiles.Apply());

  // Each answer is used by one question: false declines, and both the macro and the key's kind
  // stay as they were.
  prompt.answers = {false};
  EXPECT_EQ(profiles.DeleteMacro(0), MacroDeleteOutcome::kDeclined);
  EXPECT_EQ(MacroNames(), std::vector<std::string>{"Combo"});
  EXPECT_EQ(KindInWorkingSet(0, kKeyA), AssignmentKind::kMacro);

  prompt.answers = {true};
  // Deleting turns every key that played the macro back to default; a second delete at index 0
  // finds no macro.
  EXPECT_EQ(profiles.DeleteMacro(0), MacroDeleteOutcome::kDeleted);
  EXPECT_TRUE(MacroNames().empty());
  EXPECT_EQ(KindInWorkingSet(0, kKeyA), AssignmentKind::kDefault) << "the key no longer plays a macro";
  EXPECT_EQ(profiles.DeleteMacro(0), MacroDeleteOutcome::kNoSuchMacro);

  Sim().ClearTrace();
  // After a macro delete, Apply sends all three profiles' key tables, not only the active one's.
  ASSERT_TRUE(profiles.Apply());
  EXPECT_EQ(KeyTablesWritten(), 3u) << "every profile may still hold a key of the deleted macro";
}

TEST_F(SessionOperationsTest, CommitMacrosRepairsKeysOfMacrosThatAreGoneOrWhoseNumberANewMacroTook) {
  ProfileEditing& profiles = session->Profiles();
  auto kept = Macro("Kept");
  auto dropped = Macro("Dropped");
  ASSERT_EQ(profiles.AddMacro(*kept).outcome, MacroAddOutcome::kAdded);
  ASSERT_EQ(profiles.AddMacro(*dropped).outcome, MacroAddOutcome::kAdded);
  ASSERT_TRUE(profiles.AssignKey(0, IndexOfCode(kKeyA), AssignmentKind::kMacro, 1, kept->number));
  ASSERT_TRUE(profiles.AssignKey(1, IndexOfCode(kKeyB), AssignmentKind::kMacro, 1, dropped->number));
  ASSERT_TRUE(profiles.Apply());

  // The editor dropped the second macro and recorded a new one that took its number.
  auto fresh = Macro("Fresh");
  // Fresh takes Dropped's number and has newFlag set, so the profile 1 key that holds that number
  // must be treated as pointing at a macro that is gone.
  fresh->number = dropped->number;
  fresh->newFlag = 1;
  std::vector<MacroRecord> edited;
  edited.push_back(*kept);
  edited.push_back(*fresh);
  EXPECT_TRUE(profiles.CommitMacros(std::move(edited)));

  // Kept's key still plays its macro, Dropped's key goes back to default rather than playing
  // Fresh, the commit leaves an apply pending, and newFlag is cleared on every macro.
  EXPECT_EQ(KindInWorkingSet(0, kKeyA), AssignmentKind::kMacro);
  EXPECT_EQ(KindInWorkingSet(1, kKeyB), AssignmentKind::kDefault) << "it must not play the new macro";
  EXPECT_TRUE(profiles.ApplyPending());
  session->Profiles().WithWorkingSet([](const ProfileSet& working) {
    for (const MacroRecord& macro : working.macros) EXPECT_EQ(macro.newFlag, 0) << MacroName(macro);
  });
}

TEST_F(SessionOperationsTest, RestoreDefaultsClearsTheKeysAppliesAndResetsTheReportRate) {
  ProfileEditing& profiles = session->Profiles();
  ASSERT_TRUE(profiles.AssignKey(0, IndexOfCode(kKeyA), AssignmentKind::kSingleKey, 0, kKeyB));
  ASSERT_TRUE(profiles.Apply());
  const std::vector<uint8_t> remapped = Sim().KeyTable(0);
  // The report rate is stored in lighting record 0 at record::kReportRate; setting it to 2 shows
  // that RestoreDefaults puts it back to 0.
  ASSERT_TRUE(session->Lighting().SetReportRate(2));
  ASSERT_EQ(Sim().LightingRecord(0)[record::kReportRate], 2);

  // Restores keys A and B of profile 0 and downloads at once: no apply is left pending, and the
  // keyboard's table equals the factory table again.
  EXPECT_TRUE(session->RestoreDefaults(0, {IndexOfCode(kKeyA), IndexOfCode(kKeyB)}));
  EXPECT_EQ(KindInWorkingSet(0, kKeyA), AssignmentKind::kDefault);
  EXPECT_FALSE(profiles.ApplyPending());
  EXPECT_NE(Sim().KeyTable(0), remapped);
  EXPECT_EQ(Sim().KeyTable(0), Sim().FactoryKeyTable()) << "key A does what it does by default again";
  EXPECT_EQ(Sim().LightingRecord(0)[record::kReportRate], 0);
}

// A user-interface thread of its own: work handed to the executor waits in a queue until the test
// thread runs it, as a window's event loop would.
class QueuedUiThread : public UiExecutor, public NoWindow {
 public:
  // Posting only queues the work; nothing runs until RunUntil drains the queue on the test thread.
  void Post(std::function<void()> work) override {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(work));
    changed_.notify_all();
  }
  void RunAndWait(std::function<void()> work) override {
    // On the UI thread itself the work runs directly; queuing it there would block a thread that
    // is waiting for work only it can run.
    if (std::this_thread::get_id() == uiThread_) return work();
    bool done = false;
    // From any other thread the work is queued together with a done flag, and the caller blocks
    // until the UI thread has run it; the flag is set under mutex_, so the wait cannot miss it.
    Post([&] {
      work();
      std::lock_guard<std::mutex> lock(mutex_);
      done = true;
      changed_.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return done; });
  }
  // Runs queued work on the calling thread until `finished` holds; false when `limit` passed first.
  bool RunUntil(const std::function<bool()>& finished, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Each item runs outside the lock, so it may Post again without blocking on mutex_; RunUntil
    // returns false if the queue stays empty until the deadline.
    while (!finished()) {
      std::function<void()> work;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_until(lock, deadline, [&] { return !queue_.empty(); })) return false;
        work = std::move(queue_.front());
        queue_.pop_front();
      }
      work();
    }
    return true;
  }

  // The window: notes on which threads it was called.
  void OpenWindow() override { Note(); }
  void ShowKeyView(int) override { Note(); }
  void ShowLighting() override {
    Note();
    ++lightingShows;
  }
  void SetTrayState(TrayState state) override {
    Note();
    trayStates.push_back(state);
  }

  // Taken when the object is constructed, so the constructing test thread counts as the UI thread.
  std::thread::id uiThread_ = std::this_thread::get_id();
  std::set<std::thread::id> callers;
  int lightingShows = 0;
  std::vector<TrayState> trayStates;

 private:
  // Collects the id of every thread that called the window; the test expects exactly one.
  void Note() { callers.insert(std::this_thread::get_id()); }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
};

// The queued object is both the session's executor and its window, so watcher work reaches the
// window only through RunUntil on the test thread.
TEST(SessionExecutor, TheWatchersWorkReachesTheWindowOnlyOnItsThread) {
  TempFolder folder;
  SimulatedKeyboard keyboard(kAcceptedKeyboards[0]);
  AppPaths paths;
  paths.documentsFolder = folder.path() + "/";
  paths.userSkinFolder = folder.path() + "/Skins/";
  ScriptedPrompt prompt;
  FileWriter writer;
  QueuedUiThread ui;
  KeyvaneSession session(keyboard, paths, TestTexts(), ui, ui, prompt, writer);
  session.StartWatchers();
  ASSERT_TRUE(ui.RunUntil([&] { return ui.lightingShows == 1 && !ui.trayStates.empty(); }));
  EXPECT_EQ(session.LastArrivalReload(), ReloadOutcome::kFromKeyboard);

  // The keyboard changes its lighting itself: the reload is queued, not run on the event watcher.
  bool reloaded = false;
  // Up to 50 tries of 100 ms each, about five seconds, which covers the watcher's once-a-second
  // look for the consumer interface.
  for (int attempt = 0; attempt < 50 && !reloaded; ++attempt) {
    ASSERT_TRUE(keyboard.SendConsumerEvent(kEventLightingChanged, true));
    // The event watcher looks for the consumer interface once a second: send until it listens.
    reloaded = ui.RunUntil([&] { return ui.lightingShows > 1; }, std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(reloaded);
  // The watchers are stopped first, so no thread can add a caller after the set is compared.
  session.StopWatchers();
  EXPECT_EQ(ui.callers, std::set<std::thread::id>{ui.uiThread_});
}

}  // namespace
}  // namespace keyvane::testing
