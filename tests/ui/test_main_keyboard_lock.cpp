// Two programs on one keyboard: while another program (keyvanectl, here a real second process)
// keeps the per-user keyboard lock, every command of the window that would write the keyboard or
// the user's files writes nothing and tells the user, once, which program has the keyboard; once
// that program is done, the same command writes.
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "keyboard_data/key_codes.h"
#include "other_program.h"
#include "shell/safe_format.h"
#include "ui/app/window_editors.h"
#include "ui/editors/profile_list/profile_list_dialog.h"
#include "ui/lighting/lighting_panel.h"
#include "ui/widgets/report_ctrl.h"
#include "ui_session_fixture.h"

using namespace keyvane;
using keyvane::testing::OtherProgram;
using keyvane::testing::UiSession;

namespace {

// Everything of the keyboard a command could change.
struct KeyboardBytes {
  // One entry per profile, three in all, for each kind of data.
  std::vector<uint8_t> keyTables[3];
  std::array<uint8_t, kSimLightingRecordSize> lighting[3];
  std::vector<uint8_t> colours[3];
  int activeProfile = -1;
  uint64_t writes = 0;  // write groups completed and writes outside a group

  // Snapshots every profile and the active one, read straight from the simulated keyboard.
  explicit KeyboardBytes(SimulatedKeyboard& keyboard) {
    for (int p = 0; p < 3; ++p) {
      keyTables[p] = keyboard.KeyTable(p);
      lighting[p] = keyboard.LightingRecord(p);
      colours[p] = keyboard.KeyColours(p);
    }
    activeProfile = keyboard.ActiveProfile();
    // Counting both grouped and ungrouped writes means a write that leaves the bytes as they were
    // still shows up.
    writes = keyboard.WriteGroups().completed + keyboard.WriteGroups().writesOutside;
  }
  // Equal only if every byte of every profile, the active profile and the write count all match.
  bool operator==(const KeyboardBytes& other) const {
    for (int p = 0; p < 3; ++p) {
      if (keyTables[p] != other.keyTables[p] || lighting[p] != other.lighting[p] || colours[p] != other.colours[p]) {
        return false;
      }
    }
    return activeProfile == other.activeProfile && writes == other.writes;
  }
};

// name labels the data row; run carries the command out on the window or an editor.
struct Command {
  const char* name;
  std::function<void(UiSession&, WindowEditors&)> run;
};

// The next profile after the active one, wrapping: active 2 gives 0.
int OtherProfile(UiSession& ui) { return (ui.keyboard.ActiveProfile() + 1) % 3; }

// Built once, so a row's index keeps pointing at the same command.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"Apply", [](UiSession& ui, WindowEditors&) { ui.window->Apply(); }},
      {"OK", [](UiSession& ui, WindowEditors&) { QTest::mouseClick(ui.Button(control::kOk), Qt::LeftButton); }},
      {"import",
       [](UiSession& ui, WindowEditors&) {
         // The import dialog is answered with the file exported before the lock was taken.
         ui.prompt.files = {ui.folder.path().toStdString() + "/saved.fwc"};
         ui.window->ImportProfileFile();
       }},
      {"restore default",
       [](UiSession& ui, WindowEditors&) {
         ui.prompt.answers = {true};
         QTest::mouseClick(ui.Button(control::kDefault), Qt::LeftButton);
       }},
      {"restore default answered No",
       [](UiSession& ui, WindowEditors&) { QTest::mouseClick(ui.Button(control::kDefault), Qt::LeftButton); }},
      {"report rate",
       [](UiSession& ui, WindowEditors&) {
         const int now = ui.session->Lighting().State().reportRateIndex;
         // The next of the four rates, wrapping, so the click always asks for a change.
         QTest::mouseClick(ui.Button(control::kReportRates[size_t((now + 1) % 4)]), Qt::LeftButton);
       }},
      {"profile button",
       [](UiSession& ui, WindowEditors&) {
         QTest::mouseClick(ui.Button(control::kProfile1 + OtherProfile(ui)), Qt::LeftButton);
       }},
      {"profile menu",
       [](UiSession& ui, WindowEditors&) {
         ui.window->ChooseProfileMenuItem(kProfileMenuFirstProfileItem + OtherProfile(ui));
       }},
      {"lighting panel", [](UiSession&, WindowEditors& editors) { editors.Lighting().RestoreDefaultLighting(); }},
      {"profile list",
       [](UiSession& ui, WindowEditors& editors) {
         CKeyvane_DlgProfile& list = editors.ProfileList();
         // Queued before Open, so these steps run from the event loop while the list dialog is
         // open; reject closes it afterwards.
         QTimer::singleShot(0, &list, [&ui, &list] {
           list.findChild<CReportCtrl*>("PROGRAM_LIST")->SetCheck(OtherProfile(ui), true);
           QTest::mouseClick(list.findChild<CPngButton*>("CONTROL2_APPLY"), Qt::LeftButton);
           list.reject();
         });
         (void)list.Open();
       }},
  };
  return commands;
}

}  // namespace

class TestMainKeyboardLock : public QObject {
  Q_OBJECT

 private slots:
  void aCommandWritesNothingWhileAnotherProgramHasTheKeyboard_data() {
    QTest::addColumn<int>("command");
    // One row per command, named after it, carrying its index into Commands.
    for (size_t i = 0; i < Commands().size(); ++i) QTest::newRow(Commands()[i].name) << int(i);
  }

  void aCommandWritesNothingWhileAnotherProgramHasTheKeyboard() {
    QFETCH(int, command);
    const Command& tried = Commands()[size_t(command)];
    // The window's lock and the second process use the same file, in a folder that belongs to this
    // test.
    const std::string lockFile = lockFolder_.path().toStdString() + "/keyvane/keyboard.lock";
    UserLock windowLock(lockFile, "keyvane");
    SessionOptions options;
    options.keyboardLock = &windowLock;
    UiSession ui(options);
    QVERIFY(ui.StartAndWaitForArrival());
    WindowEditors editors(*ui.session, *ui.window, ui.adapter, ui.prompt, ui.registry);
    // Exports while the keyboard is still free, giving the import command a file to read.
    ui.prompt.files = {ui.folder.path().toStdString() + "/saved.fwc"};
    ui.window->ExportProfileFile();
    // An edit waiting to be applied, so that Apply and OK have something to write.
    QVERIFY(ui.session->Profiles().AssignKey(ui.keyboard.ActiveProfile(), IndexOfCode(0x01E),
                                             AssignmentKind::kDisabled, 0, 0));
    ui.window->SetApplyPending(true);
    // No message yet, so the single message checked later comes from the refused command.
    QVERIFY(ui.prompt.messages.empty());

    OtherProgram keyvanectl;
    // The lock is taken by a real second process, not by this one.
    QVERIFY(keyvanectl.Take(lockFile));
    const KeyboardBytes before(ui.keyboard);
    tried.run(ui, editors);
    // A refused Apply must not leave a background apply running.
    QVERIFY(!ui.window->ApplyRunning());
    QVERIFY(before == KeyboardBytes(ui.keyboard));
    QCOMPARE(ui.prompt.messages.size(), size_t{1});
    // The holder is named by the other program's name and process id.
    const std::string holder = "keyvanectl (pid " + std::to_string(keyvanectl.Pid()) + ")";
    QCOMPARE(ui.prompt.messages[0], FormatWithText(ui.texts.Get("MAIN_KEYBOARD_BUSY"), holder));

    // Once the other program is done, the same command reaches the keyboard.
    keyvanectl.Release();
    tried.run(ui, editors);
    // Apply may run in the background; this waits up to twenty seconds for it to finish.
    QTRY_VERIFY_WITH_TIMEOUT(!ui.window->ApplyRunning(), 20000);
    QVERIFY(!(before == KeyboardBytes(ui.keyboard)));
    // Once the keyboard is free the command succeeds and adds no second message.
    QCOMPARE(ui.prompt.messages.size(), size_t{1});
  }

 private:
  // Made once for the test object, so every data row uses the same lock folder.
  QTemporaryDir lockFolder_;
};

QTEST_MAIN(TestMainKeyboardLock)
#include "test_main_keyboard_lock.moc"
