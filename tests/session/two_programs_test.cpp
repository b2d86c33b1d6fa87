// Two programs on one keyboard: the per-user keyboard lock they take around every change, and the
// session noticing that another program rewrote the working file.
#include <unistd.h>

#include "keyboard_data/key_codes.h"
#include "keyboard_data/profile_store.h"
#include "session/session_fixture.h"

namespace keyvane::testing {
namespace {

class TwoPrograms : public SessionFixture {
 protected:
  void SetUp() override {
    MakeSession(kAcceptedKeyboards[0], WithLock(windowLock));
    StartAndWaitForArrival();
  }
  void TearDown() override {
    SessionFixture::TearDown();
    session.reset();  // before the lock it uses
  }
  SessionOptions WithLock(UserLock& lock) {
    SessionOptions options;
    options.keyboardLock = &lock;
    return options;
  }
  // What another program does to the working file: key `code` of profile 0 becomes a single key.
  void OtherProgramRemaps(int code, uint32_t to) {
    ProfileSet other;
    ASSERT_TRUE(LoadFile(session->Profiles().WorkingFile(), other));
    RecordOf(other, 0, IndexOfCode(code))->kind = static_cast<uint16_t>(AssignmentKind::kSingleKey);
    RecordOf(other, 0, IndexOfCode(code))->value = to;
    ASSERT_TRUE(SaveWorkingAs(other, true, session->Profiles().WorkingFile(), writer));
  }

  std::string lockFile = folder.File("run/keyvane/keyboard.lock");
  UserLock windowLock{lockFile, "keyvane"};
};

TEST_F(TwoPrograms, TheKeyboardGoesToOneProgramAtATimeAndTheOtherLearnsWhoHasIt) {
  UserLock otherProgram(lockFile, "keyvanectl");
  {
    const UserLockHold held = session->HoldKeyboard(std::chrono::milliseconds(0));
    ASSERT_TRUE(held.Held());
    // Takes within the program nest.
    const UserLockHold again = session->HoldKeyboard(std::chrono::milliseconds(0));
    EXPECT_TRUE(again.Held());
    LockHolder holder;
    EXPECT_FALSE(otherProgram.Acquire(std::chrono::milliseconds(50), &holder));
    EXPECT_EQ(holder.program, "keyvane");
    EXPECT_EQ(holder.pid, static_cast<long>(getpid()));
  }
  // Released with the last hold; now the other program has it and the session waits in vain.
  LockHolder none;
  ASSERT_TRUE(otherProgram.Acquire(std::chrono::milliseconds(0), &none));
  const UserLockHold refused = session->HoldKeyboard(std::chrono::milliseconds(100));
  EXPECT_FALSE(refused.Held());
  EXPECT_EQ(DescribeHolder(refused.Holder()), "keyvanectl (pid " + std::to_string(getpid()) + ")");
  otherProgram.Release();
  EXPECT_TRUE(session->HoldKeyboard(std::chrono::milliseconds(0)).Held());
}

TEST_F(TwoPrograms, AWorkingFileAnotherProgramRewroteIsReloadedOnce) {
  // The session's own saves are no change of another program's.
  ASSERT_TRUE(session->Profiles().AssignKey(0, IndexOfCode(0x1F), AssignmentKind::kDisabled, 0, 0));
  ASSERT_TRUE(session->Profiles().Apply());
  EXPECT_EQ(session->RefreshFromWorkingFile(false), WorkingFileRefresh::kUnchanged);

  OtherProgramRemaps(0x1E, 0x30);
  const int lightingShows = window.lightingShows;
  EXPECT_EQ(session->RefreshFromWorkingFile(false), WorkingFileRefresh::kReloaded);
  EXPECT_EQ(KindInWorkingSet(0, 0x1E), AssignmentKind::kSingleKey);
  EXPECT_EQ(window.lightingShows, lightingShows + 1);
  EXPECT_EQ(session->RefreshFromWorkingFile(false), WorkingFileRefresh::kUnchanged);
}

TEST_F(TwoPrograms, PendingEditsAndABusyKeyboardPutTheReloadOff) {
  const struct {
    const char* situation;
    bool pendingEdit;
    bool dropPendingEdits;
    bool otherHoldsTheKeyboard;
    WorkingFileRefresh expected;
  } cases[] = {
      {"edits pending", true, false, false, WorkingFileRefresh::kPendingEditsKept},
      {"the other program still at work", false, false, true, WorkingFileRefresh::kKeyboardBusy},
      {"edits dropped on request", true, true, false, WorkingFileRefresh::kReloaded},
  };
  uint32_t usage = 0x30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    if (c.pendingEdit) {
      ASSERT_TRUE(session->Profiles().AssignKey(0, IndexOfCode(0x20), AssignmentKind::kDisabled, 0, 0));
    }
    OtherProgramRemaps(0x1E, ++usage);
    UserLock otherProgram(lockFile, "keyvanectl");
    LockHolder holder;
    if (c.otherHoldsTheKeyboard) {
      ASSERT_TRUE(otherProgram.Acquire(std::chrono::milliseconds(0), &holder));
    }
    EXPECT_EQ(session->RefreshFromWorkingFile(c.dropPendingEdits), c.expected);
    const bool reloaded = c.expected == WorkingFileRefresh::kReloaded;
    EXPECT_EQ(KindInWorkingSet(0, 0x20), c.pendingEdit && !reloaded ? AssignmentKind::kDisabled
                                                                     : AssignmentKind::kDefault);
    EXPECT_EQ(session->Profiles().ApplyPending(), c.pendingEdit && !reloaded);
    if (c.otherHoldsTheKeyboard) otherProgram.Release();
    // Whatever was put off is done at the next look.
    EXPECT_EQ(session->RefreshFromWorkingFile(true), reloaded ? WorkingFileRefresh::kUnchanged
                                                              : WorkingFileRefresh::kReloaded);
  }
}

}  // namespace
}  // namespace keyvane::testing
