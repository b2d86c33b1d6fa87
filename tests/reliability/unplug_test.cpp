// The keyboard pulled out in the middle of a download, of a keyboard read and of a lighting write
// group, at a chosen report. Every call comes back, says it failed (unless the part that counts was
// already done), leaves a working file that loads with what was last saved, and a re-plugged
// keyboard takes the same work again.
#include <ostream>

#include "device/device_commands.h"
#include "lighting/lighting_device.h"
#include "reliability/fault_fixture.h"

namespace keyvane::testing {
namespace {

struct UnplugCase {
  const char* name;
  uint8_t command;
  int nth;        // which request of the command (1-based) is the last the keyboard takes
  bool succeeds;  // whether the operation still reports success
};

std::string CaseName(const ::testing::TestParamInfo<UnplugCase>& info) { return info.param.name; }
void PrintTo(const UnplugCase& c, std::ostream* out) { *out << c.name; }

// --- download -------------------------------------------------------------------------------------

class UnplugDuringDownload : public FaultFixture, public ::testing::WithParamInterface<UnplugCase> {};

TEST_P(UnplugDuringDownload, ApplyStaysPendingAndTheSavedEditSurvives) {
  const UnplugCase& c = GetParam();
  Arrive(kAcceptedKeyboards[0]);
  RemapAToB();
  UnplugAtRequest(c.command, c.nth);

  const bool applied = ComesBack<bool>([&] { return session->Profiles().Apply(); });
  EXPECT_EQ(applied, c.succeeds);
  EXPECT_EQ(session->Profiles().ApplyPending(), !c.succeeds) << "a failed Apply stays enabled for another try";
  {
    std::lock_guard<std::mutex> lock(window.mutex);
    EXPECT_EQ(window.progressStarts, window.progressStops) << "the busy picture is hidden again";
  }
  WaitForRemoval();
  // The working file was saved before the download began.
  ExpectWorkingFileHolds(0, AssignmentKind::kSingleKey);

  Replug();
  RemapAToB();
  ASSERT_TRUE(session->Profiles().Apply());
  EXPECT_TRUE(KeyboardMapsAToB(0));
  EXPECT_FALSE(session->Profiles().ApplyPending());
  ExpectWorkingFileHolds(0, AssignmentKind::kSingleKey);
  EXPECT_FALSE(Sim().WriteGroups().open);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, UnplugDuringDownload,
    ::testing::Values(UnplugCase{"BeginWrite", kCmdBeginWrite, 1, false},
                      UnplugCase{"MacroArea", kCmdWriteMacroArea, 1, false},
                      UnplugCase{"FirstKeyTableChunk", kCmdWriteKeyTable, 1, false},
                      UnplugCase{"FourthKeyTableChunk", kCmdWriteKeyTable, 4, false},
                      UnplugCase{"LastKeyTableChunk", kCmdWriteKeyTable, 7, false},
                      UnplugCase{"EndWrite", kCmdEndWrite, 1, true}),
    CaseName);

// --- reading the keyboard into the working file ---------------------------------------------------

class UnplugDuringKeyboardRead : public FaultFixture, public ::testing::WithParamInterface<UnplugCase> {};

TEST_P(UnplugDuringKeyboardRead, TheWorkingFileIsLeftAsItWas) {
  const UnplugCase& c = GetParam();
  Arrive(kAcceptedKeyboards[1]);
  RemapAToB();
  ASSERT_TRUE(session->Profiles().Apply());
  const std::vector<uint8_t> saved = WorkingFileBytes();
  UnplugAtRequest(c.command, c.nth);

  EXPECT_EQ(ComesBack<ReloadOutcome>([&] { return session->Profiles().ReloadFromKeyboard(false); }),
            ReloadOutcome::kKeyboardNotReadable);
  EXPECT_EQ(WorkingFileBytes(), saved) << "a read cut short writes no file";
  ExpectWorkingFileHolds(0, AssignmentKind::kSingleKey);
  // An unreadable keyboard leaves a default image, never a half-read one.
  EXPECT_EQ(KindInWorkingSet(0, kKeyA), AssignmentKind::kDefault);
  WaitForRemoval();

  Replug();  // the arrival reads the keyboard again
  EXPECT_EQ(KindInWorkingSet(0, kKeyA), AssignmentKind::kSingleKey);
  ExpectWorkingFileHolds(0, AssignmentKind::kSingleKey);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, UnplugDuringKeyboardRead,
    ::testing::Values(UnplugCase{"FirstKeyTableChunk", kCmdReadKeyTable, 1, false},
                      UnplugCase{"SecondProfilesTable", kCmdReadKeyTable, 12, false},
                      UnplugCase{"MacroAreaHeader", kCmdReadMacroArea, 1, false},
                      UnplugCase{"MacroArea", kCmdReadMacroArea, 2, false}),
    CaseName);

// --- lighting write groups ------------------------------------------------------------------------

class UnplugDuringLightingWrite : public FaultFixture, public ::testing::WithParamInterface<UnplugCase> {
 protected:
  // Every key of the active profile a colour of its own.
  KeyColourTable Painted() {
    KeyColourTable colours = session->Lighting().KeyColours();
    for (size_t i = 0; i < colours.bytes.size(); ++i) colours.bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    return colours;
  }
  DeviceResult WriteAll(const KeyColourTable& colours) {
    return WriteAllKeyColours(session->Connection().Link(), session->Lighting().State(), colours);
  }
};

TEST_P(UnplugDuringLightingWrite, TheWriteFailsAndSucceedsAfterReplugging) {
  const UnplugCase& c = GetParam();
  Arrive(kAcceptedKeyboards[0]);
  const std::vector<uint8_t> workingFile = WorkingFileBytes();
  const KeyColourTable colours = Painted();
  UnplugAtRequest(c.command, c.nth);

  const DeviceResult result = ComesBack<DeviceResult>([&] { return WriteAll(colours); });
  if (c.succeeds) {
    EXPECT_EQ(result, DeviceResult::kOk);
  } else {
    // The write of the report after the unplug fails (-1), or the watcher already saw the
    // keyboard go and nothing was sent (0).
    EXPECT_TRUE(result == DeviceResult::kWriteFailed || result == DeviceResult::kNoAnswer)
        << static_cast<int>(result);
  }
  WaitForRemoval();
  EXPECT_EQ(WorkingFileBytes(), workingFile);

  Replug();
  ASSERT_EQ(WriteAll(colours), DeviceResult::kOk);
  const int profile = session->Lighting().State().activeProfile;
  const std::vector<uint8_t> block = Sim().KeyColours(profile);
  const size_t written = static_cast<size_t>(Sim().Model().keyCount / 18 + 1) * 54;
  EXPECT_TRUE(std::equal(block.begin(), block.begin() + written, colours.bytes.begin() + profile * 512));
  EXPECT_FALSE(Sim().WriteGroups().open);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, UnplugDuringLightingWrite,
    ::testing::Values(UnplugCase{"BeginWrite", kCmdBeginWrite, 1, false},
                      UnplugCase{"FirstColourChunk", kCmdWriteKeyColours, 1, false},
                      UnplugCase{"ThirdColourChunk", kCmdWriteKeyColours, 3, false},
                      UnplugCase{"LastColourChunk", kCmdWriteKeyColours, 7, false},
                      UnplugCase{"EndWrite", kCmdEndWrite, 1, true}),
    CaseName);

}  // namespace
}  // namespace keyvane::testing
