// The firmware update dialog on a simulated keyboard: the updater chosen through the prompt, the
// boot-mode report, the updater started for real, and every message of a failure.
#include <sys/stat.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "device/device_command.h"
#include "keyboard_data/profile_store.h"
#include "support/profile_update_fixture.h"
#include "ui/editors/update/update_dialog.h"
#include "ui/widgets/color_static.h"

using namespace keyvane;
using namespace keyvane::testing;

// The fixture's prompt supplies chooser answers from a queue and records messages. Its simulated
// keyboard records every report it receives.
class UpdateDialogTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProfileUpdateFixture> f;
  // Destroyed before the fixture in cleanup, because it refers to the fixture's session.
  std::unique_ptr<CKeyvane_DlgUpdate> dialog;

  // Needs a started session, so every test calls StartSession first.
  void MakeDialog() {
    dialog = std::make_unique<CKeyvane_DlgUpdate>(f->session->Connection(), f->session->Profiles(), f->paths,
                                                  f->session->Texts(), f->prompt, f->registry, nullptr);
  }
  // Fails the check if the named button is not found.
  void Click(const char* name) {
    auto* button = dialog->findChild<CPngButton*>(name);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The label shows the chosen path as its tooltip, which is empty once the choice is forgotten.
  QString ShownPath() { return dialog->findChild<ColorStatic*>("CONTROL_UPStatic")->toolTip(); }

  // An executable in the Package folder, queued as the chooser's answer.
  std::string Updater(const std::string& name, const std::string& content) {
    // Writes the script under Package, marks it executable, and appends it to the chooser's queue,
    // so several calls are answered in order.
    const std::string path = f->folder.Write("Package/" + name, content);
    ::chmod(path.c_str(), 0755);
    f->prompt.files.push_back(path);
    return path;
  }

 private slots:
  // Only the fixture is made here, because tests differ in whether a keyboard is connected when
  // the session starts.
  void init() { f = std::make_unique<ProfileUpdateFixture>(); }
  void cleanup() {
    dialog.reset();
    f.reset();
  }

  // Update with no file gives exactly one error message, sends nothing, and keeps the dialog open.
  // Closing it tells the registry the editor has closed.
  void updateWithoutAChosenFileSaysSoAndSendsNothing() {
    f->StartSession();
    MakeDialog();
    WhileOpen(*dialog, [&] {
      QVERIFY(f->registry.IsOpen(Editor::FirmwareUpdate));
      Click("CONTROL_UPButton");
      QVERIFY(dialog->isVisible());
    });
    QCOMPARE(f->prompt.messages, std::vector<std::string>{f->Text("MAIN_UPDATE_ERROR_TEXT")});
    QVERIFY(f->SentToKeyboard().empty());
    QVERIFY(!f->registry.IsOpen(Editor::FirmwareUpdate));
  }

  void f1AsksForTheHelpPageAndSendsNothing() {
    f->StartSession();
    MakeDialog();
    QSignalSpy help(dialog.get(), &CKeyvane_DlgUpdate::helpRequested);
    WhileOpen(*dialog, [&] { QTest::keyClick(dialog.get(), Qt::Key_F1); });
    QCOMPARE(help.count(), 1);
    QVERIFY(f->SentToKeyboard().empty());
  }

  // With no keyboard, Update shows the boot-mode message but keeps the chosen path.
  void withoutAKeyboardTheBootModeMessageShows() {
    f->StartSession(false);
    MakeDialog();
    const std::string updater = Updater("updater", "#!/bin/sh\nexit 0\n");
    WhileOpen(*dialog, [&] {
      Click("CONTROL_OPENButton");
      Click("CONTROL_UPButton");
      QVERIFY(dialog->isVisible());
    });
    QCOMPARE(f->prompt.messages, std::vector<std::string>{f->Text("MAIN_BOOT_ERROR_TEXT")});
    QCOMPARE(dialog->UpdaterPath(), updater);
  }

  // The script writes pwd to a temporary file and renames it, so the marker appears only when
  // complete. Exactly one 64-byte report is sent: byte 0 is 4, and both the command-number and
  // length bytes hold kCmdEnterBootMode. Afterwards the dialog is accepted and its path is
  // cleared.
  void updateSendsExactlyTheBootModeReportAndStartsTheUpdaterInThePackageFolder() {
    f->StartSession();
    MakeDialog();
    const std::string marker = f->folder.File("updater-ran");
    const std::string updater = Updater("updater", "#!/bin/sh\npwd > '" + marker + ".tmp' && mv '" + marker +
                                                       ".tmp' '" + marker + "'\n");
    const int result = WhileOpen(*dialog, [&] {
      Click("CONTROL_OPENButton");
      QCOMPARE(ShownPath().toStdString(), updater);
      Click("CONTROL_UPButton");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    const std::vector<SimTraceEntry> sent = f->SentToKeyboard();
    QCOMPARE(sent.size(), size_t(1));
    std::array<uint8_t, 64> bootMode{};
    bootMode[0] = 4;
    bootMode[kCommandNumberPos] = kCmdEnterBootMode;
    bootMode[kCommandLengthPos] = kCmdEnterBootMode;
    QVERIFY(sent[0].report == bootMode);
    QVERIFY(f->keyboard->InBootMode());
    QVERIFY(f->prompt.messages.empty());
    // Polls for up to 10 seconds, because the updater runs as a separate process.
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(marker), 10000);
    const std::string ranIn = f->folder.Read(marker);
    // Canonical paths are compared, so links or relative parts in the package folder path do not
    // cause a mismatch.
    QCOMPARE(std::filesystem::canonical(ranIn.substr(0, ranIn.find('\n'))),
             std::filesystem::canonical(f->paths.packageFolder));
    QCOMPARE(dialog->UpdaterPath(), std::string());
  }

  // A script whose interpreter is missing fails to start. That gives the shell error and empties
  // the path and its label, so the next Update asks for a file. The boot-mode report from the
  // first attempt is the only one sent.
  void aFailedStartEmptiesThePathAndTheNextUpdateAsksForAFile() {
    f->StartSession();
    MakeDialog();
    Updater("broken", "#!/no/such/interpreter\n");
    WhileOpen(*dialog, [&] {
      Click("CONTROL_OPENButton");
      Click("CONTROL_UPButton");
      QVERIFY(dialog->isVisible());
      QCOMPARE(dialog->UpdaterPath(), std::string());
      QCOMPARE(ShownPath(), QString());
      Click("CONTROL_UPButton");
    });
    QCOMPARE(f->prompt.messages,
             (std::vector<std::string>{f->Text("MAIN_SHELL_ERROR_TEXT"), f->Text("MAIN_UPDATE_ERROR_TEXT")}));
    QCOMPARE(f->SentToKeyboard().size(), size_t(1));  // the one boot-mode report
  }

  // Escape closes the dialog but keeps the chosen path. The cancel button forgets it. The second
  // chooser has no queued answer, so it comes back cancelled and clears the path just chosen.
  void escapeKeepsTheChoiceCancelForgetsIt() {
    f->StartSession();
    MakeDialog();
    const std::string updater = Updater("updater", "#!/bin/sh\nexit 0\n");
    WhileOpen(*dialog, [&] {
      Click("CONTROL_OPENButton");
      QTest::keyClick(dialog.get(), Qt::Key_Escape);
    });
    QCOMPARE(dialog->UpdaterPath(), updater);
    WhileOpen(*dialog, [&] {
      QCOMPARE(ShownPath().toStdString(), updater);
      Click("CONTROL_CUPButton");
    });
    QCOMPARE(dialog->UpdaterPath(), std::string());
    // A cancelled chooser forgets the previous choice too.
    Updater("updater", "#!/bin/sh\nexit 0\n");
    WhileOpen(*dialog, [&] {
      Click("CONTROL_OPENButton");
      Click("CONTROL_OPENButton");
      QCOMPARE(dialog->UpdaterPath(), std::string());
    });
    QVERIFY(f->SentToKeyboard().empty());
  }

  // The chooser answers "backup" and the saved file gets the .fwc extension. It must pass
  // validation, and exactly one success message is shown.
  void backupSavesTheWorkingSet() {
    f->StartSession();
    MakeDialog();
    f->prompt.files.push_back(f->folder.File("backup"));
    WhileOpen(*dialog, [&] { Click("CONTROL_BACKUPButton"); });
    QCOMPARE(f->prompt.messages, std::vector<std::string>{f->Text("MAIN_UPDATE_BACKUP_OK")});
    QCOMPARE(ValidateFile(f->folder.File("backup.fwc"), f->prompt, f->texts), FileCheck::kValid);
  }
};

// Supplies main() with the application object the dialog needs.
QTEST_MAIN(UpdateDialogTest)
#include "test_update_dialog.moc"
