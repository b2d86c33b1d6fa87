// The profile list's rows kept in the settings, the files it adds, and making a row the profile in
// use, on a session whose simulated keyboard has arrived.
#include <filesystem>

#include "device/device_command.h"
#include "keyboard_data/key_codes.h"
#include "keyboard_data/profile_store.h"
#include "platform/ini_document.h"
#include "platform/settings_store.h"
#include "session/profile_list.h"
#include "session/session_fixture.h"

namespace keyvane::testing {
namespace {

constexpr int kKeyA = 0x1E;
constexpr int kKeyB = 0x30;

// Every test starts with the keyboard arrived and a list built on the session's parts.
class ProfileListTest : public SessionFixture {
 protected:
  void SetUp() override {
    MakeSession(kAcceptedKeyboards[0]);
    StartAndWaitForArrival();
    MakeList();
  }

  // Kept separate so a test can rebuild the list after replacing the session.
  void MakeList() {
    list = std::make_unique<ProfileList>(session->Profiles(), session->Connection(), session->Paths(),
                                         session->Texts(), prompt, writer);
  }

  // A valid default profile file at `name` under the test folder.
  std::string ProfileFile(const std::string& name) {
    const std::string path = folder.File(name);
    // Parent folders are created first because some names include subfolders.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(CreateDefaultFile(path, 0, writer));
    return path;
  }

  // Only the paths are compared, so a changed missing flag does not affect equality.
  std::vector<std::string> PathsOf(const std::vector<ProfileRow>& rows) {
    std::vector<std::string> paths;
    for (const ProfileRow& row : rows) paths.push_back(row.path);
    return paths;
  }

  std::string Setting(const std::string& name) {
    return IniDocument::Load(session->Paths().settingsFile).Get(kSettingsSection, name).value_or("<none>");
  }

  // Requests that change the keyboard's memory (everything but reads).
  int WritesToKeyboard() {
    int writes = 0;
    for (const SimTraceEntry& entry : Sim().Trace()) {
      if (entry.direction != SimDirection::ToKeyboard || entry.interface != SimInterface::Vendor) continue;
      const int command = entry.report[kCommandNumberPos];
      if (command == kCmdBeginWrite || command == kCmdWriteKeyTable || command == kCmdWriteMacroArea ||
          command == kCmdWriteDeviceInfo) {
        ++writes;
      }
    }
    return writes;
  }

  std::unique_ptr<ProfileList> list;
};

TEST_F(ProfileListTest, BeforeAnythingIsStoredTheKeyboardsThreeProfilesAreListed) {
  const std::vector<ProfileRow> rows = list->ReadRows();
  ASSERT_EQ(rows.size(), 3u);
  for (const ProfileRow& row : rows) {
    // With no stored rows, each of the keyboard's three profiles is shown as the working file in
    // the profile folder.
    EXPECT_EQ(row.path, WorkingFilePath(session->Paths()));
    EXPECT_EQ(row.Name(), "$Profile0");
    EXPECT_EQ(row.Folder(), ProfileFolder(session->Paths()) + "/");
    EXPECT_FALSE(row.missing);
  }
  EXPECT_EQ(list->ActiveRow(), 0);
}

TEST_F(ProfileListTest, RowsAreStoredInTheSettingsAndReadBackByANewSession) {
  std::vector<ProfileRow> rows = list->ReadRows();
  rows.push_back({ProfileFile("games/fps.fwc"), false});
  rows.push_back({ProfileFile("work/office.fwc"), false});
  ASSERT_EQ(list->Apply(rows, -1), ProfileListApply::kApplied);
  // PROFILE00 holds the row count, 3 + 2 = 5. Row n is stored under PROFILE0n counting from 1, so
  // the two added files land in PROFILE04 and PROFILE05.
  EXPECT_EQ(Setting("PROFILE00"), "5");
  EXPECT_EQ(Setting("PROFILE01"), WorkingFilePath(session->Paths()));
  EXPECT_EQ(Setting("PROFILE04"), folder.File("games/fps.fwc"));
  EXPECT_EQ(Setting("PROFILE05"), folder.File("work/office.fwc"));

  // The list is dropped before the session it was built from, and the watchers are stopped before
  // the session goes, so the new session reads only what the settings file holds.
  list.reset();
  session->StopWatchers();
  session.reset();
  MakeSession(kAcceptedKeyboards[0]);
  MakeList();
  EXPECT_EQ(PathsOf(list->ReadRows()), PathsOf(rows));

  // A shorter list does not bring deleted rows back.
  rows.erase(rows.begin() + 3);
  ASSERT_EQ(list->Apply(rows, -1), ProfileListApply::kApplied);
  // Removing row index 3 leaves four rows. The old PROFILE05 key is deleted rather than left
  // stale, so it cannot be read back as a fifth row.
  EXPECT_EQ(Setting("PROFILE00"), "4");
  EXPECT_EQ(Setting("PROFILE05"), "<none>");
  EXPECT_EQ(PathsOf(list->ReadRows()), PathsOf(rows));
}

TEST_F(ProfileListTest, PathsOfAnyLengthAndOddSpellingAreKeptWhole) {
  std::string deep = "profiles";
  while (deep.size() < 400) deep += "/a-folder-with-a-rather-long-name";
  const std::vector<std::string> names = {deep + "/long.fwc", " leading and trailing blanks .fwc",
                                          "\"quoted\".fwc", "semi;colon=equals.fwc"};
  std::vector<ProfileRow> rows = list->ReadRows();
  for (const std::string& name : names) rows.push_back({ProfileFile(name), false});
  // Index 3 is the first added row, after the keyboard's three.
  ASSERT_GT(rows[3].path.size(), 400u);
  ASSERT_EQ(list->Apply(rows, -1), ProfileListApply::kApplied);
  const std::vector<ProfileRow> read = list->ReadRows();
  EXPECT_EQ(PathsOf(read), PathsOf(rows));
  for (const ProfileRow& row : read) EXPECT_FALSE(row.missing) << row.path;
}

TEST_F(ProfileListTest, AFileThatIsGoneIsListedAsMissingAndNeverLoaded) {
  std::vector<ProfileRow> rows = list->ReadRows();
  rows.push_back({ProfileFile("gone.fwc"), false});
  ASSERT_EQ(list->Apply(rows, -1), ProfileListApply::kApplied);
  // The row is stored first, then its file is deleted, so the next read must report it missing
  // rather than drop it.
  std::filesystem::remove(folder.File("gone.fwc"));

  rows = list->ReadRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[3].missing);
  EXPECT_EQ(rows[3].path, folder.File("gone.fwc"));

  Sim().ClearTrace();
  prompt.messages.clear();
  // Checking a missing file fails before the keyboard is touched. The one message names the path,
  // and the stored row stays.
  EXPECT_EQ(list->Apply(rows, 3), ProfileListApply::kFileNotLoaded);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].find(folder.File("gone.fwc")), std::string::npos);
  EXPECT_EQ(WritesToKeyboard(), 0);
  EXPECT_EQ(Setting("PROFILE04"), folder.File("gone.fwc")) << "kept for when the file comes back";
}

TEST_F(ProfileListTest, AddWritesAFreshDefaultProfileWhereTheUserChose) {
  // The user's edits of the working set are not what a new profile holds.
  ASSERT_TRUE(session->Profiles().AssignKey(0, IndexOfCode(kKeyA), AssignmentKind::kSingleKey, 0, kKeyB));
  prompt.files.push_back(folder.File("fresh"));
  const std::optional<ProfileRow> row = list->AddNew();
  ASSERT_TRUE(row);
  // The chosen name "fresh" gets the .fwc extension.
  EXPECT_EQ(row->path, folder.File("fresh.fwc"));
  ASSERT_EQ(prompt.fileRequests.size(), 1u);
  EXPECT_TRUE(prompt.fileRequests[0].save);
  // The save dialog proposes the profile folder followed by the translated new-profile name and
  // .fwc.
  EXPECT_EQ(prompt.fileRequests[0].folder,
            ProfileFolder(session->Paths()) + session->Texts().Get("PROFILE_NEW") + ".fwc");

  EXPECT_EQ(ValidateFile(row->path, prompt, session->Texts()), FileCheck::kValid);
  const std::string bytes = TempFolder::Read(row->path);
  // A fresh file is exactly one image long, with no macros and key A at its default.
  ASSERT_EQ(bytes.size(), kImageSize);
  ProfileSet loaded;
  ASSERT_TRUE(LoadFile(row->path, loaded));
  EXPECT_EQ(loaded.macros.size(), 0u);
  EXPECT_EQ(RecordOf(loaded, 0, IndexOfCode(kKeyA))->kind, static_cast<uint16_t>(AssignmentKind::kDefault));
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(ProfileListTest, ACancelledChooserChangesNothing) {
  EXPECT_FALSE(list->AddNew());
  // Both dialogs are opened and cancelled. The profile folder keeps only the working file, and no
  // settings file is created.
  EXPECT_FALSE(list->LoadExisting());
  EXPECT_EQ(prompt.fileRequests.size(), 2u);
  EXPECT_TRUE(prompt.messages.empty());
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(ProfileFolder(session->Paths()))) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"$Profile0"});
  EXPECT_FALSE(std::filesystem::exists(session->Paths().settingsFile));
}

TEST_F(ProfileListTest, LoadAddsOnlyValidProfileFiles) {
  const std::string valid = ProfileFile("valid.fwc");
  std::string bytes = TempFolder::Read(valid);
  std::string badHeader = bytes;
  // Byte 14 of the header is the field that the inline comment describes.
  badHeader[14] = 101;  // more macros than a profile file can hold
  const struct {
    const char* name;
    std::string bytes;
    bool accepted;
  } cases[] = {
      {"valid.fwc", bytes, true},
      {"bad-header.fwc", badHeader, false},
      {"short.fwc", bytes.substr(0, 100), false},
      {"empty.fwc", "", false},
  };
  // Each file goes through the open dialog. Only the valid one becomes a row; each rejected file
  // produces exactly one message naming its path.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.name, c.bytes);
    prompt.messages.clear();
    prompt.files.push_back(path);
    const std::optional<ProfileRow> row = list->LoadExisting();
    EXPECT_EQ(row.has_value(), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(row->path, path);
      EXPECT_TRUE(prompt.messages.empty());
    } else {
      ASSERT_EQ(prompt.messages.size(), 1u) << "one format message naming the file";
      EXPECT_NE(prompt.messages[0].find(path), std::string::npos);
    }
  }
  EXPECT_FALSE(prompt.fileRequests.back().save);
}

TEST_F(ProfileListTest, ApplyMakesTheCheckedKeyboardProfileActive) {
  const std::vector<ProfileRow> rows = list->ReadRows();
  const size_t shown = window.shownProfiles.size();
  // Checking row 1 selects the keyboard's profile 1. The window receiving another profile display
  // shows the working set was reloaded.
  ASSERT_EQ(list->Apply(rows, 1), ProfileListApply::kApplied);
  EXPECT_EQ(Sim().ActiveProfile(), 1);
  EXPECT_EQ(list->ActiveRow(), 1);
  EXPECT_GT(window.shownProfiles.size(), shown) << "the working set was read again";

  // No row checked: the rows are stored and the profile read again, the active profile stays.
  Sim().ClearTrace();
  ASSERT_EQ(list->Apply(rows, -1), ProfileListApply::kApplied);
  EXPECT_EQ(Sim().ActiveProfile(), 1);
  // With no row checked, the three rows are still saved. No device-info write is sent, so the
  // keyboard's active profile stays 1.
  EXPECT_EQ(Setting("PROFILE00"), "3");
  for (const SimTraceEntry& entry : Sim().Trace()) {
    if (entry.direction == SimDirection::ToKeyboard && entry.interface == SimInterface::Vendor) {
      EXPECT_NE(entry.report[kCommandNumberPos], kCmdWriteDeviceInfo);
    }
  }
}

TEST_F(ProfileListTest, UnappliedEditsAreOfferedToBeAppliedBeforeTheProfileChanges) {
  // Runs No first, then Yes. Each pass edits profile 1 again while row 0 is checked, so the
  // question is asked both times.
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "Yes" : "No");
    ASSERT_TRUE(session->Profiles().AssignKey(1, IndexOfCode(kKeyA), AssignmentKind::kSingleKey, 0, kKeyB));
    session->Profiles().MarkModified();
    prompt.questions.clear();
    prompt.answers = {save};
    ASSERT_EQ(list->Apply(list->ReadRows(), 0), ProfileListApply::kApplied);
    EXPECT_EQ(prompt.questions, std::vector<std::string>{session->Texts().Get("PROFILE_SELECT_PROMPT")});
    // Either answer leaves nothing pending. Yes applies the edit, and No throws it away by
    // reloading.
    EXPECT_FALSE(session->Profiles().ApplyPending());
    // Yes sent the edit of the profile that is not active too, so the reload reads it back; No
    // dropped it.
    EXPECT_EQ(KindInWorkingSet(1, kKeyA), save ? AssignmentKind::kSingleKey : AssignmentKind::kDefault);
  }
}

TEST_F(ProfileListTest, ApplyOfACheckedFileGivesTheKeyboardItsProfiles) {
  const std::vector<uint8_t> before = Sim().KeyTable(0);
  ASSERT_TRUE(session->Profiles().AssignKey(0, IndexOfCode(kKeyA), AssignmentKind::kSingleKey, 0, kKeyB));
  // Export and then reload, so the A-to-B edit exists only in the file.
  ASSERT_TRUE(session->Profiles().Export(folder.File("a-is-b.fwc")));
  (void)session->Profiles().ReloadFromKeyboard(false);  // the edit is now only in the file
  ASSERT_EQ(KindInWorkingSet(0, kKeyA), AssignmentKind::kDefault);

  std::vector<ProfileRow> rows = list->ReadRows();
  rows.push_back({folder.File("a-is-b.fwc"), false});
  // Checking the file row (index 3) writes its tables to the keyboard and reloads them into the
  // working set.
  ASSERT_EQ(list->Apply(rows, 3), ProfileListApply::kApplied);
  EXPECT_NE(Sim().KeyTable(0), before);
  EXPECT_EQ(KindInWorkingSet(0, kKeyA), AssignmentKind::kSingleKey);
  EXPECT_EQ(Sim().ActiveProfile(), 0) << "a file is not one of the keyboard's profiles";
}

TEST_F(ProfileListTest, SettingsThatCannotBeWrittenAreReportedAndNothingElseHappens) {
  // A folder where the settings file should be: it can be neither read as a file nor replaced.
  std::filesystem::create_directories(session->Paths().settingsFile);
  Sim().ClearTrace();
  // The settings are saved before anything else. When that fails, row 2's profile is not selected
  // and no write reaches the keyboard.
  EXPECT_EQ(list->Apply(list->ReadRows(), 2), ProfileListApply::kSettingsNotSaved);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(Sim().ActiveProfile(), 0);
  EXPECT_EQ(WritesToKeyboard(), 0);
}

TEST(ProfileRowNames, NameAndFolder) {
  const struct {
    const char* path;
    const char* name;
    const char* folder;
  } cases[] = {
      {"/home/u/Documents/Vexa_Keyboard/$Profile0", "$Profile0", "/home/u/Documents/Vexa_Keyboard/"},
      {"/p/fps.fwc", "fps", "/p/"},
      {"/p/my.game.fwc", "my.game", "/p/"},
      {"/p/.hidden", ".hidden", "/p/"},
      {"plain.fwc", "plain", ""},
  };
  // Name drops the folder and only a trailing .fwc: "my.game.fwc" gives "my.game", a leading-dot
  // name stays whole, and a bare file name has an empty folder.
  for (const auto& c : cases) {
    EXPECT_EQ((ProfileRow{c.path, false}.Name()), c.name) << c.path;
    EXPECT_EQ((ProfileRow{c.path, false}.Folder()), c.folder) << c.path;
  }
  // WithProfileExtension adds .fwc unless the file name already has an extension. A dot in the
  // folder name or a leading dot does not count, so only "new.bin" is left unchanged.
  EXPECT_EQ(WithProfileExtension("/p/new"), "/p/new.fwc");
  EXPECT_EQ(WithProfileExtension("/p.d/new"), "/p.d/new.fwc");
  EXPECT_EQ(WithProfileExtension("/p/.new"), "/p/.new.fwc");
  EXPECT_EQ(WithProfileExtension("/p/new.bin"), "/p/new.bin");
}

}  // namespace
}  // namespace keyvane::testing
