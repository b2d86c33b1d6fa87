// Undo and redo of the working set's edits that Apply has not sent.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "session/edit_step_names.h"
#include "session/session_fixture.h"
#include "shell/language_texts.h"

namespace keyvane::testing {
namespace {

// Key codes that the tests assign. A is remapped to B, and C is the key that plays macros.
// IndexOfCode turns each code into its record in a profile.
constexpr int kKeyA = 0x1E;
constexpr int kKeyB = 0x30;
constexpr int kKeyC = 0x2E;

// Builds a macro with two cycles whose actions all use key C. The first action field is 30, and
// the third field alternates 0, 1, 0 by action index. `actions` must fit in the macro's action
// array, because nothing here checks the count.
MacroRecord MakeMacro(const std::string& name, uint16_t number, uint16_t actions) {
  MacroRecord macro{};
  SetMacroName(macro, name);
  macro.cycles = 2;
  macro.number = number;
  macro.actionCount = actions;
  for (uint16_t i = 0; i < actions; ++i) macro.actions[i] = MacroAction{30, static_cast<uint16_t>(kKeyC), static_cast<uint16_t>(i % 2)};
  return macro;
}

// The session's simulated keyboard has already arrived, so Apply, Undo and ApplyPending all act on
// a connected keyboard.
class EditHistoryTest : public SessionFixture {
 protected:
  void SetUp() override {
    MakeSession(kAcceptedKeyboards[0]);
    StartAndWaitForArrival();
    // The edits below target profile 0 and expect it to be the one in use.
    ASSERT_EQ(session->Connection().ActiveProfile(), 0);
  }

  // Every byte of the working set: image, macros, texts and their total.
  std::vector<uint8_t> WorkingBytes() {
    // Gathers the image, each macro record, each string slot's text (two bytes per unit) with its
    // byteLength, and the strings' total size. Comparing the results catches an undo that leaves
    // any of these parts behind.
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
  // Marking the set modified makes Apply send this baseline, so ApplyPending is false before the
  // edits start.
  Profiles().MarkModified();
  (void)Profiles().Apply();
  ASSERT_FALSE(Profiles().ApplyPending());
  // This is the state the keyboard holds, and undoing every edit must land back on it exactly.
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

  // Four undos for the four steps: two key assignments, the macro assignment and the macro commit.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Profiles().Undo());
  EXPECT_EQ(WorkingBytes(), applied);
  // Back at what the keyboard holds: nothing to apply.
  EXPECT_FALSE(Profiles().ApplyPending());
  // Redo offers the earliest undone step first, named after the key and its new target.
  EXPECT_EQ(Profiles().RedoName(), "A \u2192 key B");

  ASSERT_TRUE(Profiles().Redo());
  EXPECT_TRUE(Profiles().ApplyPending());
  // The first redo plus these three replays all four steps, so one more redo has nothing left and
  // returns false.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Profiles().Redo());
  EXPECT_FALSE(Profiles().Redo());
  EXPECT_EQ(WorkingBytes(), edited);
}

// The second identical assignment records no step, so a single undo empties the history. After
// redo and undo, a different edit discards the redo side.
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

// A reload replaces the working set, so both the undo and redo histories are cleared.
TEST_F(EditHistoryTest, ReloadingTheWorkingSetForgetsItsHistory) {
  ASSERT_TRUE(Profiles().AssignKey(0, IndexOfCode(kKeyA), AssignmentKind::kSingleKey, 0, kKeyB));
  ASSERT_TRUE(Profiles().CanUndo());
  (void)Profiles().ReloadFromKeyboard(false);
  EXPECT_FALSE(Profiles().CanUndo());
  EXPECT_FALSE(Profiles().CanRedo());
}

// ApplyPending is expected to track whether the working set differs from what was last applied,
// not just whether an edit was made. Undo makes an Apply pending again, and redo clears it.
TEST_F(EditHistoryTest, UndoingPastTheAppliedStateNeedsAnApplyAgain) {
  ASSERT_TRUE(Profiles().AssignKey(0, IndexOfCode(kKeyA), AssignmentKind::kSingleKey, 0, kKeyB));
  ASSERT_TRUE(Profiles().Apply());
  ASSERT_FALSE(Profiles().ApplyPending());
  ASSERT_TRUE(Profiles().Undo());
  EXPECT_TRUE(Profiles().ApplyPending()) << "the keyboard still has A → B";
  ASSERT_TRUE(Profiles().Redo());
  EXPECT_FALSE(Profiles().ApplyPending());
}

// The undo entries name their step in the language the window shows: every word comes from the
// language texts, nothing is left in English.
TEST(EditStepNames, EveryWordComesFromTheLanguageTexts) {
  // Each step word gets a translation, so any English word left in a generated name would fail the
  // comparison.
  LanguageTexts texts;
  for (const auto& [key, word] : std::vector<std::pair<const char*, const char*>>{
           {"STEP_KEY", "按键"}, {"STEP_DEFAULT", "默认"}, {"STEP_DISABLED", "禁用"}, {"STEP_MACRO", "宏"},
           {"STEP_SECOND_SET", "第二组"}, {"STEP_RECORD", "记录"}, {"STEP_PROGRAM", "程序"}, {"STEP_KIND", "类型"}}) {
    texts.Set(key, word);
  }
  // Macro number 7 in the set lets a macro assignment with value 7 be named by the macro's name,
  // Boost.
  ProfileSet set;
  MacroRecord boost = MakeMacro("Boost", 7, 1);
  set.macros.push_back(boost);
  struct Case {
    int record;
    uint16_t kind;
    uint32_t value;
    std::string name;
  };
  // Each expected string shows how the kinds are named: 0 default, 1 disabled, 2 key plus a
  // target, 3 program, 4 macro plus its name. Any other kind, like 99, falls back to the record
  // and kind numbers. kExtraButtonRecord+2 is G3, and nine records further it is G3 of the second
  // set.
  const Case cases[] = {
      {IndexOfCode(kKeyA), 2, kKeyB, "A \u2192 按键 B"},
      {IndexOfCode(kKeyA), 0, 0, "A \u2192 默认"},
      {kExtraButtonRecord + 2, 1, 0, "G3 \u2192 禁用"},
      {kExtraButtonRecord + 9 + 2, 3, 0, "G3 (第二组) \u2192 程序"},
      {IndexOfCode(kKeyA), 4, 7, "A \u2192 宏 Boost"},
      {300, 99, 0, "记录 300 \u2192 类型 99"},
  };
  for (const Case& c : cases) {
    KeyAssignment assignment{};
    assignment.kind = c.kind;
    assignment.value = c.value;
    EXPECT_EQ(AssignmentStepName(c.record, assignment, set, texts), c.name) << c.record;
  }
}

}  // namespace
}  // namespace keyvane::testing
