// The profile list dialog on a simulated keyboard: its rows, the checked profile, New, Load,
// Delete and Apply, with file choosers and messages answered through the prompt.
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "device/device_command.h"
#include "keyboard_data/profile_store.h"
#include "platform/ini_document.h"
#include "platform/settings_store.h"
#include "support/profile_update_fixture.h"
#include "ui/editors/profile_list/profile_list_dialog.h"
#include "ui/widgets/report_ctrl.h"

using namespace keyvane;
using namespace keyvane::testing;

// Each test drives the dialog through its named buttons and list. The fixture's prompt answers
// file choosers from a queue and records every message.
class ProfileListDialogTest : public QObject {
  Q_OBJECT

 private:
  // A new fixture is made in init and destroyed in cleanup, so no session state carries from one
  // test to the next.
  std::unique_ptr<ProfileUpdateFixture> f;
  // The dialog holds references into the fixture's session, so cleanup resets it before the
  // fixture.
  std::unique_ptr<CKeyvane_DlgProfile> dialog;

  // Builds the dialog over the fixture's current session. It is called again after a new
  // StartSession so the dialog sees the new session.
  void MakeDialog() {
    dialog = std::make_unique<CKeyvane_DlgProfile>(f->session->Profiles(), f->session->Connection(), f->paths,
                                                   f->session->Texts(), f->prompt, f->registry, nullptr);
  }
  // Looks the list up by object name; renaming the widget makes this return null.
  CReportCtrl* List() { return dialog->findChild<CReportCtrl*>("PROGRAM_LIST"); }
  CPngButton* Button(const char* name) { return dialog->findChild<CPngButton*>(name); }
  // Checks that the button exists and is enabled before clicking, so clicking a disabled button
  // fails the check instead of silently doing nothing.
  void Click(const char* name) {
    CPngButton* button = Button(name);
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Column 1 holds each row's name; column 2 holds its folder.
  QStringList Names() {
    QStringList names;
    for (int row = 0; row < List()->GetItemCount(); ++row) names << List()->GetItemText(row, 1);
    return names;
  }
  std::string Setting(const std::string& name) {
    return IniDocument::Load(f->paths.settingsFile).Get(kSettingsSection, name).value_or("<none>");
  }
  // Creates any parent folders (for example "games/") and writes a default profile file there.
  // Returns an empty string if writing fails.
  std::string ProfileFile(const std::string& name) {
    const std::string path = f->folder.File(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!CreateDefaultFile(path, 0, f->writer)) return {};
    return path;
  }
  // True if any report sent to the simulated keyboard carries the write-device-info command in its
  // command-number byte.
  bool ActiveProfileWritten() {
    for (const SimTraceEntry& entry : f->SentToKeyboard()) {
      if (entry.report[kCommandNumberPos] == kCmdWriteDeviceInfo) return true;
    }
    return false;
  }

 private slots:
  // Every test opens the dialog on a started session with a connected keyboard.
  void init() {
    f = std::make_unique<ProfileUpdateFixture>();
    f->StartSession();
    MakeDialog();
  }
  void cleanup() {
    dialog.reset();
    f.reset();
  }

  // F1 emits helpRequested once while the dialog is open.
  void f1AsksForTheHelpPage() {
    QSignalSpy help(dialog.get(), &CKeyvane_DlgProfile::helpRequested);
    WhileOpen(*dialog, [&] { QTest::keyClick(dialog.get(), Qt::Key_F1); });
    QCOMPARE(help.count(), 1);
  }

  // The keyboard's profile 1 is checked when the dialog opens. Apply starts disabled because
  // nothing has changed yet. The registry marks the editor open only while the dialog runs.
  void theActiveProfileIsCheckedAtOpening() {
    f->session->Connection().SetActiveProfile(1);
    QCOMPARE(f->keyboard->ActiveProfile(), 1);
    WhileOpen(*dialog, [&] {
      QVERIFY(f->registry.IsOpen(Editor::ProfileList));
      QCOMPARE(List()->GetItemCount(), 3);
      QCOMPARE(Names(), QStringList({"Profile 1", "Profile 2", "Profile 3"}));
      QCOMPARE(List()->GetFirstChecked(), 1);
      QVERIFY(!Button("CONTROL2_APPLY")->isEnabled());
      QVERIFY(!f->registry.HasUnappliedChanges(Editor::ProfileList));
    });
    QVERIFY(!f->registry.IsOpen(Editor::ProfileList));
  }

  // Unchecking the only checked row counts as a change. Apply then stores the count (3) and the
  // first row's file as PROFILE01. It writes no active profile, so the keyboard stays on 0, and
  // the dialog stays open.
  void applyWithNoRowCheckedStoresTheRowsAndKeepsTheActiveProfile() {
    QSignalSpy applied(dialog.get(), &CKeyvane_DlgProfile::applied);
    WhileOpen(*dialog, [&] {
      List()->SetCheck(0, false);
      QVERIFY(Button("CONTROL2_APPLY")->isEnabled());
      QVERIFY(f->registry.HasUnappliedChanges(Editor::ProfileList));
      f->keyboard->ClearTrace();
      Click("CONTROL2_APPLY");
      QVERIFY(!Button("CONTROL2_APPLY")->isEnabled());
      QVERIFY(dialog->isVisible());
    });
    QCOMPARE(applied.count(), 1);
    QCOMPARE(Setting("PROFILE00"), std::string("3"));
    QCOMPARE(Setting("PROFILE01"), WorkingFilePath(f->paths));
    QVERIFY(!ActiveProfileWritten());
    QCOMPARE(f->keyboard->ActiveProfile(), 0);
  }

  // OK with row 2 checked accepts the dialog and switches the keyboard to profile 2.
  void checkingAnotherRowAndOkMakesItActive() {
    const int result = WhileOpen(*dialog, [&] {
      List()->SetCheck(2, true);
      QCOMPARE(List()->GetFirstChecked(), 2);
      Click("CONTROL_OK");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(f->keyboard->ActiveProfile(), 2);
  }

  // The queued answers go in order: "new-one" to Add, then fps to Load. Add saves "new-one.fwc".
  // The shown names drop the folder and extension. Stored keys count from PROFILE01, so the fourth
  // and fifth rows land in PROFILE04 and PROFILE05.
  void rowsAreStoredAndReadBackInANewSession() {
    const std::string fps = ProfileFile("games/fps.fwc");
    f->prompt.files = {f->folder.File("new-one"), fps};
    WhileOpen(*dialog, [&] {
      Click("FUNC_ADD");
      Click("FUNC_LOAD");
      QCOMPARE(Names(), QStringList({"Profile 1", "Profile 2", "Profile 3", "new-one", "fps"}));
      Click("CONTROL_OK");
    });
    QCOMPARE(Setting("PROFILE00"), std::string("5"));
    QCOMPARE(Setting("PROFILE04"), f->folder.File("new-one.fwc"));
    QCOMPARE(Setting("PROFILE05"), fps);

    // The old dialog is destroyed before a new session starts, because it refers to the old one.
    dialog.reset();
    f->StartSession();
    MakeDialog();
    WhileOpen(*dialog, [&] {
      QCOMPARE(Names(), QStringList({"Profile 1", "Profile 2", "Profile 3", "new-one", "fps"}));
      // The folder column keeps the trailing separator.
      QCOMPARE(List()->GetItemText(4, 2).toStdString(), f->folder.File("games/"));
      // Row 0 is checked because the keyboard's profile is still 0.
      QCOMPARE(List()->GetFirstChecked(), 0);
    });
  }

  // Add uses a save chooser and writes a valid default file of kImageSize bytes at once. Cancel
  // drops the row and stores no settings, but the file stays on disk.
  void addWritesAValidDefaultFileThatStaysWhenCancelled() {
    f->prompt.files = {f->folder.File("fresh.fwc")};
    WhileOpen(*dialog, [&] {
      Click("FUNC_ADD");
      QCOMPARE(List()->GetItemCount(), 4);
      QVERIFY(Button("CONTROL2_APPLY")->isEnabled());
      Click("CONTROL_CANCEL");
    });
    QCOMPARE(f->prompt.fileRequests.size(), size_t(1));
    QVERIFY(f->prompt.fileRequests[0].save);
    QCOMPARE(ValidateFile(f->folder.File("fresh.fwc"), f->prompt, f->texts), FileCheck::kValid);
    QCOMPARE(std::filesystem::file_size(f->folder.File("fresh.fwc")), uintmax_t(kImageSize));
    QCOMPARE(Setting("PROFILE00"), std::string("<none>"));
    // The added row was forgotten with Cancel.
    WhileOpen(*dialog, [&] { QCOMPARE(List()->GetItemCount(), 3); });
  }

  // With no answers queued, both choosers come back cancelled. Each is asked once, nothing is
  // added, and no message appears.
  void aCancelledChooserChangesNothing() {
    WhileOpen(*dialog, [&] {
      Click("FUNC_ADD");
      Click("FUNC_LOAD");
      QCOMPARE(List()->GetItemCount(), 3);
      QVERIFY(!Button("CONTROL2_APPLY")->isEnabled());
    });
    QCOMPARE(f->prompt.fileRequests.size(), size_t(2));
    QVERIFY(f->prompt.messages.empty());
  }

  // A changed first byte makes Load show exactly one message, which names the file. No row is
  // added.
  void loadOfACorruptFileShowsTheFormatMessageAndAddsNothing() {
    std::string bytes = f->folder.Read(ProfileFile("good.fwc"));
    bytes[0] = 0;  // no longer the profile file's magic
    const std::string corrupt = f->folder.Write("corrupt.fwc", bytes);
    f->prompt.files = {corrupt};
    WhileOpen(*dialog, [&] {
      Click("FUNC_LOAD");
      QCOMPARE(List()->GetItemCount(), 3);
      QVERIFY(!Button("CONTROL2_APPLY")->isEnabled());
    });
    QCOMPARE(f->prompt.messages.size(), size_t(1));
    QVERIFY(f->prompt.messages[0].find(corrupt) != std::string::npos);
  }

  // Loading and then applying gives a baseline of four rows with Apply disabled. Deleting with no
  // selection, or deleting row 1 (one of the keyboard's profiles), changes nothing. Deleting the
  // loaded row 3 removes it from the list and enables Apply, but leaves the file on disk.
  void deleteRemovesOnlyAListedFile() {
    f->prompt.files = {ProfileFile("a.fwc")};
    WhileOpen(*dialog, [&] {
      Click("FUNC_LOAD");
      Click("CONTROL2_APPLY");
      // Nothing selected, then the keyboard's own profile: nothing changes, Apply stays as it was.
      for (const int row : {-1, 1}) {
        List()->clearSelection();
        if (row >= 0) List()->SelectItem(row, true);
        Click("FUNC_DELETE");
        QCOMPARE(List()->GetItemCount(), 4);
        QVERIFY(!Button("CONTROL2_APPLY")->isEnabled());
      }
      List()->clearSelection();
      List()->SelectItem(3, true);
      Click("FUNC_DELETE");
      QCOMPARE(List()->GetItemCount(), 3);
      QVERIFY(Button("CONTROL2_APPLY")->isEnabled());
      QVERIFY(std::filesystem::exists(f->folder.File("a.fwc")));
    });
  }

  // The file is stored with OK and then deleted. On reopening, its row shows "(missing)". Checking
  // that row and applying gives one message naming the file and sends no active-profile write.
  void aListedFileThatIsGoneIsMarkedMissing() {
    const std::string gone = ProfileFile("gone.fwc");
    f->prompt.files = {gone};
    WhileOpen(*dialog, [&] {
      Click("FUNC_LOAD");
      Click("CONTROL_OK");
    });
    std::filesystem::remove(gone);
    WhileOpen(*dialog, [&] {
      QCOMPARE(List()->GetItemCount(), 4);
      QVERIFY2(List()->GetItemText(3, 1).contains("(missing)"), qPrintable(List()->GetItemText(3, 1)));
      // Checking it and applying tells the user and leaves the keyboard alone.
      f->keyboard->ClearTrace();
      List()->SetCheck(3, true);
      Click("CONTROL2_APPLY");
      QCOMPARE(f->prompt.messages.size(), size_t(1));
      QVERIFY(f->prompt.messages[0].find(gone) != std::string::npos);
      QVERIFY(!ActiveProfileWritten());
    });
  }

  // SelectProfile from the main window checks that row and discards the pending change. -1 checks
  // the keyboard's current profile, row 0 here.
  void aSwitchInTheMainWindowChecksItsRowAndDisablesApply() {
    WhileOpen(*dialog, [&] {
      List()->SetCheck(1, true);
      QVERIFY(Button("CONTROL2_APPLY")->isEnabled());
      dialog->SelectProfile(2);
      QCOMPARE(List()->GetFirstChecked(), 2);
      QVERIFY(!Button("CONTROL2_APPLY")->isEnabled());
      QVERIFY(!f->registry.HasUnappliedChanges(Editor::ProfileList));
      // The profile menu's default entry: the keyboard's profile (0 here) is checked again.
      List()->SetCheck(1, true);
      dialog->SelectProfile(-1);
      QCOMPARE(List()->GetFirstChecked(), 0);
      QVERIFY(!Button("CONTROL2_APPLY")->isEnabled());
    });
  }

  // CloseAll rejects the open dialog, so the row loaded before it is never stored.
  void theMainWindowsCloseRequestCancels() {
    f->prompt.files = {ProfileFile("b.fwc")};
    const int result = WhileOpen(*dialog, [&] {
      Click("FUNC_LOAD");
      f->registry.CloseAll();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(Setting("PROFILE00"), std::string("<none>"));
  }
};

// Supplies main() with the application object the dialog needs.
QTEST_MAIN(ProfileListDialogTest)
#include "test_profile_list.moc"
