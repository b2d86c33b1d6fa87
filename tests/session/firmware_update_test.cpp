// The firmware update: the updater chosen in the Package folder, the keyboard sent to its boot
// loader, the updater started, and the working set backed up first.
#include <sys/stat.h>

#include <filesystem>

#include "device/device_command.h"
#include "keyboard_data/profile_store.h"
#include "session/firmware_update.h"
#include "session/session_fixture.h"

namespace keyvane::testing {
namespace {

// SetUp does not wait for the keyboard, so the no-keyboard test can skip Arrive.
class FirmwareUpdateTest : public SessionFixture {
 protected:
  void SetUp() override { MakeSession(kAcceptedKeyboards[0]); }

  void Arrive() {
    // Clearing the trace after arrival leaves only the reports that the update itself sends.
    StartAndWaitForArrival();
    Sim().ClearTrace();
  }

  void MakeUpdate() {
    // The launcher only records the program and folder it was given and returns startSucceeds, so
    // no updater process is actually run.
    update = std::make_unique<FirmwareUpdate>(session->Connection(), session->Profiles(), session->Paths(),
                                              session->Texts(), prompt, [this](const std::string& program,
                                                                               const std::string& folder) {
                                                starts.emplace_back(program, folder);
                                                return startSucceeds;
                                              });
  }

  // An executable file in the Package folder, chosen through the chooser.
  std::string ChooseUpdater(const std::string& name = "updater", int mode = 0755) {
    // A small shell script. The mode decides whether the update treats it as runnable; the
    // non-executable case passes 0644.
    const std::string path = folder.Write("Package/" + name, "#!/bin/sh\nexit 0\n");
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
    // The queued path is the chooser's answer. With the queue empty, ChooseUpdater acts as a
    // cancelled chooser.
    prompt.files.push_back(path);
    update->ChooseUpdater();
    EXPECT_EQ(update->UpdaterPath(), path);
    return path;
  }

  // Only reports toward the keyboard are kept; replies are dropped.
  std::vector<SimTraceEntry> SentToKeyboard() {
    std::vector<SimTraceEntry> sent;
    for (const SimTraceEntry& entry : Sim().Trace()) {
      if (entry.direction == SimDirection::ToKeyboard) sent.push_back(entry);
    }
    return sent;
  }

  std::string Text(const char* key) { return session->Texts().Get(key); }

  std::unique_ptr<FirmwareUpdate> update;
  std::vector<std::pair<std::string, std::string>> starts;
  bool startSucceeds = true;
};

TEST_F(FirmwareUpdateTest, BootModeSendsExactlyTheBootModeReportThenStartsTheUpdater) {
  Arrive();
  MakeUpdate();
  const std::string updater = ChooseUpdater();
  // Exactly one open dialog is asked for, and it starts in the Package folder with a trailing
  // slash.
  ASSERT_EQ(prompt.fileRequests.size(), 1u);
  EXPECT_FALSE(prompt.fileRequests[0].save);
  EXPECT_EQ(prompt.fileRequests[0].folder, session->Paths().packageFolder + "/");

  EXPECT_EQ(update->Update(), UpdateOutcome::kStarted);
  const std::vector<SimTraceEntry> sent = SentToKeyboard();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].interface, SimInterface::Vendor);
  // The expected report is byte 0 set to 4 and the boot-mode command in both the number and length
  // positions, with every other byte zero.
  std::array<uint8_t, 64> expected{};
  expected[0] = 4;
  expected[kCommandNumberPos] = kCmdEnterBootMode;
  expected[kCommandLengthPos] = kCmdEnterBootMode;
  EXPECT_EQ(sent[0].report, expected);
  EXPECT_TRUE(Sim().InBootMode());

  // The updater is started once, from the Package folder without the trailing slash. The chosen
  // path is then forgotten.
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].first, updater);
  EXPECT_EQ(starts[0].second, session->Paths().packageFolder);
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_EQ(update->UpdaterPath(), "");
}

TEST_F(FirmwareUpdateTest, WithoutARunnableUpdaterNothingIsSent) {
  Arrive();
  MakeUpdate();
  const struct {
    const char* what;
    std::function<void()> choose;
  } cases[] = {
      {"nothing chosen", [] {}},
      {"chooser cancelled after a choice", [&] { ChooseUpdater(); update->ChooseUpdater(); }},
      {"not executable", [&] { ChooseUpdater("readme.txt", 0644); }},
      {"a folder", [&] {
         std::filesystem::create_directories(folder.File("Package/folder"));
         prompt.files.push_back(folder.File("Package/folder"));
         update->ChooseUpdater();
       }},
      {"gone since it was chosen", [&] { std::filesystem::remove(ChooseUpdater("vanishing")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgetting the previous choice keeps one case's updater from leaking into the next.
    update->ForgetUpdater();
    c.choose();
    // Messages from choosing are cleared so that only Update's own message is compared.
    prompt.messages.clear();
    EXPECT_EQ(update->Update(), UpdateOutcome::kNoUpdater);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{Text("MAIN_UPDATE_ERROR_TEXT")});
    // The updater is checked before anything is sent, so the keyboard never goes into its boot
    // loader here.
    EXPECT_TRUE(SentToKeyboard().empty());
    EXPECT_TRUE(starts.empty());
  }
}

TEST_F(FirmwareUpdateTest, WithoutAKeyboardTheBootModeMessageShowsAndTheChoiceIsKept) {
  // With no keyboard, the boot-mode step fails. The choice is kept so that a later Update, after
  // plugging in, needs no new choice.
  MakeUpdate();  // the keyboard never arrived
  const std::string updater = ChooseUpdater();
  EXPECT_EQ(update->Update(), UpdateOutcome::kNoBootMode);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{Text("MAIN_BOOT_ERROR_TEXT")});
  EXPECT_TRUE(starts.empty());
  EXPECT_EQ(update->UpdaterPath(), updater);
}

TEST_F(FirmwareUpdateTest, AFailedStartForgetsTheUpdaterAndTheNextUpdateAsksForOne) {
  Arrive();
  MakeUpdate();
  startSucceeds = false;
  ChooseUpdater();
  // The keyboard is already in boot mode when the start fails. The path is forgotten, so the
  // second Update reports no updater and does not launch again.
  EXPECT_EQ(update->Update(), UpdateOutcome::kNotStarted);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{Text("MAIN_SHELL_ERROR_TEXT")});
  EXPECT_EQ(update->UpdaterPath(), "");
  EXPECT_TRUE(Sim().InBootMode()) << "the keyboard waits in its boot loader";

  prompt.messages.clear();
  EXPECT_EQ(update->Update(), UpdateOutcome::kNoUpdater);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{Text("MAIN_UPDATE_ERROR_TEXT")});
  EXPECT_EQ(starts.size(), 1u);
}

TEST_F(FirmwareUpdateTest, BackupSavesTheWholeWorkingSetWhereTheUserChose) {
  Arrive();
  MakeUpdate();
  // An edit that exists only in the working set. Finding it in the backup proves the backup holds
  // the working set.
  ASSERT_TRUE(session->Profiles().AssignKey(2, 5, AssignmentKind::kSingleKey, 0, 0x30));
  prompt.files.push_back(folder.File("before-update"));
  EXPECT_TRUE(update->Backup());
  EXPECT_EQ(prompt.messages, std::vector<std::string>{Text("MAIN_UPDATE_BACKUP_OK")});
  EXPECT_TRUE(prompt.fileRequests.back().save);

  // Backup adds the .fwc extension to the chosen name.
  const std::string backup = folder.File("before-update.fwc");
  EXPECT_EQ(ValidateFile(backup, prompt, session->Texts()), FileCheck::kValid);
  ProfileSet loaded;
  ASSERT_TRUE(LoadFile(backup, loaded));
  EXPECT_EQ(RecordOf(loaded, 2, 5)->kind, static_cast<uint16_t>(AssignmentKind::kSingleKey));
  EXPECT_TRUE(SentToKeyboard().empty()) << "a backup is the working set, not a read of the keyboard";
}

TEST_F(FirmwareUpdateTest, BackupThatCannotBeWrittenSaysSoAndACancelledOneSaysNothing) {
  Arrive();
  MakeUpdate();
  // Nothing is queued, so the save dialog counts as cancelled: the result is false and no message
  // is shown.
  EXPECT_FALSE(update->Backup());
  EXPECT_TRUE(prompt.messages.empty());

  // The parent folder does not exist, so the write fails and the NG message is shown.
  prompt.files.push_back(folder.File("no/such/folder/backup.fwc"));
  EXPECT_FALSE(update->Backup());
  EXPECT_EQ(prompt.messages, std::vector<std::string>{Text("MAIN_UPDATE_BACKUP_NG")});
}

}  // namespace
}  // namespace keyvane::testing
