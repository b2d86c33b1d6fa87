// Undo and redo of the working set's edits that Apply has not sent.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "session/session_fixture.h"

namespace keyvane::testing {
namespace {

constexpr int kKeyA = 0x1E;
constexpr int kKeyB = 0x30;
constexpr int kKeyC = 0x2E;

MacroRecord MakeMacro(const std::string& name, uint16_t number, uint16_t actions) {
  MacroRecord macro{};
  SetMacroName(macro, name);
  macro.cycles = 2;
  macro.number = number;
  macro.actionCount = actions;
  for (uint16_t i = 0; i < actions; ++i) macro.actions[i] = MacroAction{30, static_cast<uint16_t>(kKeyC), static_cast<uint16_t>(i % 2)};
  return macro;
}

class EditHistoryTest : public SessionFixture {
 protected:
  void SetUp() override {
    MakeSession(kAcceptedKeyboards[0]);
    StartAndWaitForArrival();
    ASSERT_EQ(session->Connection().ActiveProfile(), 0);
  }

  // Every byte of the working set: image, macros, texts and their total.
  std::vector<uint8_t> WorkingBytes() {
    std::vector<uint8_t> bytes;
    session->Profiles().WithWorkingSet([&](const ProfileSet& working) {
      const auto put = [&](const void* data, size_t size) {
        const auto* at = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), at, at + size);
      };
      put(working.image.get(), sizeof(ProfileImage));
      put(working.macros.data(), working.macros.size() * sizeof(MacroRecord));
      for (const StringSlot& slot : working.strings) {
        put(slot.text.data(), slot.text.size() * 2);
        put(&slot.byteLength, sizeof slot.byteLength);
      }
      put(&working.stringBytes, sizeof working.stringBytes);
    });
    return bytes;
  }

  ProfileEditing& Profiles() { return session->Profiles(); }
};

TEST_F(EditHistoryTest, UndoAndRedoOfThreeEditsRestoreTheWorkingSetByteForByte) {
  (void)Profiles().CommitMacros({MakeMacro("First", 1, 2)});
  Profiles().MarkModified();
  (void)Profiles().Apply();
  ASSERT_FALSE(Profiles().ApplyPending());
  const std::vector<uint8_t> applied = WorkingBytes();

  ASSERT_TRUE(Profiles().AssignKey(0, IndexOfCode(kKeyA), AssignmentKind::kSingleKey, 0, kKeyB));
  ASSERT_TRUE(Profiles().AssignKey(0, kExtraButtonRecord + 2, AssignmentKind::kProgramLaunch, 0x0303, 0, "/usr/bin/xterm"));
  // The macro the key plays is replaced by two others: the key's number is repaired too.
  ASSERT_TRUE(Profiles().AssignKey(0, IndexOfCode(kKeyC), AssignmentKind::kMacro, 2, 1));
  (void)Profiles().CommitMacros({MakeMacro("Second", 2, 4), MakeMacro("Third", 3, 1)});
  const std::vector<uint8_t> edited = WorkingBytes();
  ASSERT_NE(edited, applied);
  EXPECT_TRUE(Profiles().ApplyPending());
  EXPECT_EQ(Profiles().UndoName(), "macros");

  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Profiles().Undo());
  EXPECT_EQ(WorkingBytes(), applied);
  // Back at what the keyboard holds: nothing to apply.
  EXPECT_FALSE(Profiles().ApplyPending());
  EXPECT_EQ(Profiles().RedoName(), "A \u2192 key B");

  ASSERT_TRUE(Profiles().Redo());
  EXPECT_TRUE(Profiles().ApplyPending());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Profiles().Redo());
  EXPECT_FALSE(Profiles().Redo());
  EXPECT_EQ(WorkingBytes(), edited);
}

TEST_F(EditHistoryTest, ANewEditDropsWhatWasUndoneAndUnchangedEditsAreNoSteps) {
  ASSERT_TRUE(Profiles().AssignKey(0, IndexOfCode(kKeyA), AssignmentKind::kSingleKey, 0, kKeyB));
  ASSERT_TRUE(Profiles().AssignKey(0, IndexOfCode(kKeyA), AssignmentKind::kSingleKey, 0, kKeyB));
  ASSERT_TRUE(Profiles().Undo());
  EXPECT_FALSE(Profiles().CanUndo()) << "the repeated assignment changed nothing";
  ASSERT_TRUE(Profiles().Redo());
  ASSERT_TRUE(Profiles().Undo());
  ASSERT_TRUE(Profiles().AssignKey(0, IndexOfCode(kKeyB), AssignmentKind::kDisabled, 0, 0));
  EXPECT_FALSE(Profiles().CanRedo());
  EXPECT_EQ(Profiles().UndoName(), "B \u2192 disabled");
}

TEST_F(EditHistoryTest, ReloadingTheWorkingSetForgetsItsHistory) {
  ASSERT_TRUE(Profiles().AssignKey(0, IndexOfCode(kKeyA), AssignmentKind::kSingleKey, 0, kKeyB));
  ASSERT_TRUE(Profiles().CanUndo());
  (void)Profiles().ReloadFromKeyboard(false);
  EXPECT_FALSE(Profiles().CanUndo());
  EXPECT_FALSE(Profiles().CanRedo());
}

TEST_F(EditHistoryTest, UndoingPastTheAppliedStateNeedsAnApplyAgain) {
  ASSERT_TRUE(Profiles().AssignKey(0, IndexOfCode(kKeyA), AssignmentKind::kSingleKey, 0, kKeyB));
  ASSERT_TRUE(Profiles().Apply());
  ASSERT_FALSE(Profiles().ApplyPending());
  ASSERT_TRUE(Profiles().Undo());
  EXPECT_TRUE(Profiles().ApplyPending()) << "the keyboard still has A → B";
  ASSERT_TRUE(Profiles().Redo());
  EXPECT_FALSE(Profiles().ApplyPending());
}

}  // namespace
}  // namespace keyvane::testing
