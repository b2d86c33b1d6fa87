// Apply, profile switching and the profile menu of a session whose keyboard has arrived.
#include <set>

#include "device/device_command.h"
#include "keyboard_data/key_codes.h"
#include "keyboard_data/profile_store.h"
#include "session/session_fixture.h"

namespace keyvane::testing {
namespace {

// Key codes that IndexOfCode turns into key slots; the tests give key A the function of key B.
constexpr int kKeyA = 0x1E;
constexpr int kKeyB = 0x30;

// Each test starts on the first accepted model, after the keyboard has arrived, with profile 0
// active.
class ProfileSwitchingTest : public SessionFixture {
 protected:
  void SetUp() override {
    MakeSession(kAcceptedKeyboards[0]);
    StartAndWaitForArrival();
    ASSERT_EQ(session->Connection().ActiveProfile(), 0);
    // Clearing the trace after the arrival keeps the arrival's own reads and writes out of
    // Requests, so an empty request list means the test itself caused no traffic.
    Sim().ClearTrace();
  }

  // The user gives key A of `profile` the function of key B.
  void RemapAToB(int profile) {
    ASSERT_TRUE(session->Profiles().AssignKey(profile, IndexOfCode(kKeyA), AssignmentKind::kSingleKey, 0, kKeyB));
    // The set is also marked modified, which gives Apply and the switching prompt an edit to act
    // on.
    session->Profiles().MarkModified();
  }

  AssignmentKind KindOfA(int profile) { return KindInWorkingSet(profile, kKeyA); }

  // Command numbers and offsets of every request the keyboard received.
  std::vector<std::pair<int, int>> Requests() {
    std::vector<std::pair<int, int>> requests;
    for (const SimTraceEntry& entry : Sim().Trace()) {
      // Only reports sent to the keyboard on the vendor interface count; replies and
      // consumer-interface traffic are skipped.
      if (entry.direction != SimDirection::ToKeyboard || entry.interface != SimInterface::Vendor) continue;
      // The offset is 16 bits, low byte first: `<<` binds tighter than `|`, so bytes 0x00 and 0x02
      // give 0x00 | 0x200 = 512.
      requests.emplace_back(entry.report[kCommandNumberPos],
                            entry.report[kCommandOffsetPos] | entry.report[kCommandOffsetPos + 1] << 8);
    }
    return requests;
  }
};

TEST_F(ProfileSwitchingTest, ApplyDownloadsOnlyTheActiveProfileAndTheMacroArea) {
  // A copy of all three key tables from before the edits, so the test can show that only profile
  // 0's changed.
  const std::vector<uint8_t> before[3] = {Sim().KeyTable(0), Sim().KeyTable(1), Sim().KeyTable(2)};
  RemapAToB(0);
  RemapAToB(1);  // edited too, but not the active profile: stays in the working file only
  ASSERT_TRUE(session->Profiles().Apply());
  EXPECT_FALSE(session->Profiles().ApplyPending());

  std::set<int> commands;
  for (const auto& [command, offset] : Requests()) {
    commands.insert(command);
    if (command == kCmdWriteKeyTable) {
      // Key-table writes at offset 512 or above would reach a table other than profile 0's.
      EXPECT_LT(offset, 512) << "a key table other than profile 0's";
    }
  }
  // The whole download is the begin and end pair around key-table and macro-area writes; no
  // device-information write is sent, so the active profile is left alone.
  EXPECT_EQ(commands, (std::set<int>{kCmdBeginWrite, kCmdEndWrite, kCmdWriteKeyTable, kCmdWriteMacroArea}));
  EXPECT_NE(Sim().KeyTable(0), before[0]);
  EXPECT_EQ(Sim().KeyTable(1), before[1]);
  EXPECT_EQ(Sim().KeyTable(2), before[2]);
  // Both edits are in the working file.
  ProfileSet reloaded;
  // Reading the saved file back from disk shows that profile 1's edit was kept, even though the
  // keyboard never received it.
  ASSERT_TRUE(LoadFile(session->Profiles().WorkingFile(), reloaded));
  EXPECT_EQ(RecordOf(reloaded, 1, IndexOfCode(kKeyA))->kind, static_cast<uint16_t>(AssignmentKind::kSingleKey));
  // Note changes the window's counters under window.mutex, so the test reads them under the same
  // lock.
  std::lock_guard<std::mutex> lock(window.mutex);
  EXPECT_EQ(window.progressStarts, 1);
  EXPECT_EQ(window.progressStops, 1);
}

TEST_F(ProfileSwitchingTest, ApplyWithNothingModifiedOnlyShowsTheBusyPicture) {
  // With nothing modified, Apply still succeeds and shows the busy picture once, but sends the
  // keyboard nothing.
  ASSERT_TRUE(session->Profiles().Apply());
  EXPECT_TRUE(Requests().empty());
  std::lock_guard<std::mutex> lock(window.mutex);
  EXPECT_EQ(window.progressStarts, 1);
  EXPECT_EQ(window.progressStops, 1);
}

TEST_F(ProfileSwitchingTest, SwitchWithUnsavedEditsAnsweredYesAppliesFirst) {
  const std::vector<uint8_t> before = Sim().KeyTable(0);
  RemapAToB(0);
  // The scripted prompt uses this answer for the next question; the test then checks that exactly
  // one question was asked.
  prompt.answers.push_back(true);
  ASSERT_TRUE(session->Profiles().SwitchProfile(1));
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0], session->Texts().Get("PROFILE_SELECT_PROMPT"));
  // Answering yes downloads profile 0's edit before the switch, and the edit stays in the working
  // set afterwards.
  EXPECT_NE(Sim().KeyTable(0), before);
  EXPECT_EQ(Sim().ActiveProfile(), 1);
  EXPECT_EQ(session->Connection().ActiveProfile(), 1);
  EXPECT_FALSE(session->Profiles().ApplyPending());
  EXPECT_EQ(KindOfA(0), AssignmentKind::kSingleKey);
}

TEST_F(ProfileSwitchingTest, SwitchWithUnsavedEditsAnsweredNoDiscardsEditsOfAllProfiles) {
  const std::vector<uint8_t> before = Sim().KeyTable(0);
  RemapAToB(0);
  RemapAToB(2);
  prompt.answers.push_back(false);
  // Answering no reverts every edited profile, the inactive profile 2 as well, and leaves the
  // keyboard's table as it was.
  ASSERT_TRUE(session->Profiles().SwitchProfile(1));
  EXPECT_EQ(KindOfA(0), AssignmentKind::kDefault);
  EXPECT_EQ(KindOfA(2), AssignmentKind::kDefault);
  EXPECT_EQ(Sim().KeyTable(0), before);
  EXPECT_EQ(Sim().ActiveProfile(), 1);
  EXPECT_FALSE(session->Profiles().ApplyPending());
}

TEST_F(ProfileSwitchingTest, SwitchWhileTheKeyEditorIsOpenIsRefused) {
  // When the window reports an open key editor, the switch returns false and shows one message
  // instead of asking; the keyboard and the cached profile both stay at 0.
  window.editorOpen = true;
  EXPECT_FALSE(session->Profiles().SwitchProfile(2));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0], session->Texts().Get("PROFILE_SEELCT_PROMPT2"));
  EXPECT_EQ(Sim().ActiveProfile(), 0);
  EXPECT_EQ(session->Connection().ActiveProfile(), 0);
}

TEST_F(ProfileSwitchingTest, ProfileNumbersAboveTwoSwitchToTheFirstProfile) {
  ASSERT_TRUE(session->Profiles().SwitchProfile(2));
  EXPECT_EQ(Sim().ActiveProfile(), 2);
  // 7 lies outside profiles 0 to 2, so profile 0 is selected; the window list records 2 and then
  // 0.
  ASSERT_TRUE(session->Profiles().SwitchProfile(7));
  EXPECT_EQ(Sim().ActiveProfile(), 0);
  std::lock_guard<std::mutex> lock(window.mutex);
  EXPECT_EQ(window.listSelections, (std::vector<int>{2, 0}));
  EXPECT_EQ(window.shownProfiles.back(), 0);
}

TEST_F(ProfileSwitchingTest, SetActiveProfileRefusedAtTheWriteLeavesTheProfileUnknown) {
  // The next two requests are the device information's read and write.
  Sim().RefuseRequest(Sim().RequestCount() + 2, 255);
  session->Connection().SetActiveProfile(2);
  // After the refused write the cache holds -1; ActiveProfile then asks the keyboard, which is
  // still on 0.
  EXPECT_EQ(session->Connection().CachedActiveProfile(), -1);
  EXPECT_EQ(Sim().ActiveProfile(), 0);
  // The next question goes to the keyboard again.
  EXPECT_EQ(session->Connection().ActiveProfile(), 0);
}

TEST_F(ProfileSwitchingTest, DefaultMenuItemChangesNothingAndChecksTheActiveProfile) {
  ASSERT_TRUE(session->Profiles().SwitchProfile(2));
  Sim().ClearTrace();
  // -1 is the default menu item: it sends no device-information write, and profile 2 stays active.
  ASSERT_TRUE(session->Profiles().SwitchProfile(-1));
  for (const auto& request : Requests()) EXPECT_NE(request.first, kCmdWriteDeviceInfo);
  EXPECT_EQ(Sim().ActiveProfile(), 2);

  const ProfileMenu& menu = session->Profiles().Menu();
  // Menu layout: the default item, a separator, then one item per profile with ids counting up
  // from kProfileMenuFirstProfileItem; only the active profile's item, i == 2, is checked.
  ASSERT_EQ(menu.items.size(), 5u);
  EXPECT_EQ(menu.items[0].id, kProfileMenuDefaultItem);
  EXPECT_EQ(menu.items[0].text, session->Texts().Get("DEFAULT_PROFILE_NAME"));
  EXPECT_TRUE(menu.items[1].separator);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(menu.items[2 + i].id, kProfileMenuFirstProfileItem + i);
    EXPECT_EQ(menu.items[2 + i].text, "$Profile0");
    EXPECT_EQ(menu.items[2 + i].checked, i == 2);
  }
  EXPECT_EQ(menu.caption, "$Profile0");
  EXPECT_EQ(menu.tooltip, session->Texts().Get("PROFILE_TIP") + "$Profile0");
}

TEST_F(ProfileSwitchingTest, ReloadFromAKeyboardThatStopsAnsweringGivesADefaultImage) {
  RemapAToB(0);
  // With writes stalled and the cached profile forgotten, the reload cannot read the keyboard; it
  // reports kKeyboardNotReadable, drops the pending remap and leaves no apply pending.
  Sim().StallWrites(true);
  session->Connection().ForgetActiveProfile();  // so the reload has to ask the keyboard
  EXPECT_EQ(session->Profiles().ReloadFromKeyboard(false), ReloadOutcome::kKeyboardNotReadable);
  EXPECT_EQ(KindOfA(0), AssignmentKind::kDefault);
  EXPECT_FALSE(session->Profiles().ApplyPending());
}

}  // namespace
}  // namespace keyvane::testing
