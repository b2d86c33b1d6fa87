// The key dialog's frame and its Single key, Multimedia and Function key pages, on a session with
// a simulated keyboard; keys are given as native scan codes.
#include <QProcessEnvironment>
#include <QtTest>

#include "support/composite_fixture.h"
#include "ui/editors/composite/dialog_placement.h"

using namespace keyvane;
using namespace keyvane::testing;

namespace {

// Native evdev codes that the simulated keyboard is fed. They differ from the values the dialog
// stores: B arrives as 48, but the first test expects it to be stored as 0x30.
constexpr int kEvdevA = 30, kEvdevB = 48, kEvdevLeftMeta = 125, kEvdevRightMeta = 126, kEvdevCompose = 127,
              kEvdevSysRq = 99, kEvdevMute = 113;
// Record index of the A key, looked up from its stored scan code. It is the record edited in every
// test except the G-key and macro-key tests.
const int kRecordA = IndexOfCode(0x1E);

}  // namespace

class CompositeDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Covers the whole OK path. A stroke fills the Single key field and enables Apply. OK then emits
  // keyChanged once with the record index, closes the dialog and its registry entry, and stores
  // kind 2 with value 0x30. It also leaves an apply pending, whose undo name reads from the edited
  // key to the captured one.
  void capturedKeyIsStoredAndReachesTheKeyboard() {
    CompositeSession s;
    QVERIFY(s.connected);
    s.Open(kRecordA);
    QCOMPARE(s.dialog->Mode(), uint16_t{0});
    s.Stroke(kEvdevB);
    QCOMPARE(s.dialog->SingleKey().Field().text(), QString("B"));
    QVERIFY(s.dialog->ApplyButton().isEnabled());
    QSignalSpy changed(s.dialog.get(), &Keyvane_DlgComposite::keyChanged);
    s.dialog->Control(Keyvane_DlgComposite::kOk).click();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), kRecordA);
    // After OK the open count drops to zero, which matches the registry no longer listing the key
    // editor as open.
    QCOMPARE(s.dialog->OpenCount(), 0);
    QVERIFY(!s.registry.IsOpen(Editor::KeyAssignment));
    const KeyAssignment record = s.Record(0, kRecordA);
    QCOMPARE(record.kind, uint16_t{2});
    QCOMPARE(record.value, 0x30u);
    // The edit only sits in the working set until Apply sends it, so ApplyPending has to be true
    // first.
    QVERIFY(s.Profiles().ApplyPending());
    QVERIFY(s.Profiles().Apply());
    QCOMPARE(s.Profiles().UndoName(), std::string("A \u2192 key B"));
  }

  // Pressing the key that is being edited stores kind 0, the key's default, instead of a mapping
  // from A to itself.
  void pressingTheEditedKeyItselfStoresItsDefault() {
    CompositeSession s;
    s.Open(kRecordA);
    s.Stroke(kEvdevA);
    QVERIFY(s.dialog->ApplyAssignment());
    QCOMPARE(s.Record(0, kRecordA).kind, uint16_t{0});
  }

  void windowsAndApplicationKeysAreCapturedMediaKeysAreNot() {
    CompositeSession s;
    s.Open(kRecordA);
    // Each pair is an evdev code and the value stored for it. After the three captured keys the
    // record holds 0x15D. It must still hold that value after Mute, which shows the media key was
    // passed on rather than captured.
    const std::pair<int, int> keys[] = {{kEvdevLeftMeta, 0x15B}, {kEvdevRightMeta, 0x15C}, {kEvdevCompose, 0x15D}};
    for (const auto& [evdev, code] : keys) {
      s.Stroke(evdev);
      QVERIFY(s.dialog->ApplyAssignment());
      QCOMPARE(s.Record(0, kRecordA).value, static_cast<uint32_t>(code));
    }
    s.Stroke(kEvdevMute);  // goes on to the desktop
    QVERIFY(s.dialog->ApplyAssignment());
    QCOMPARE(s.Record(0, kRecordA).value, 0x15Du);
  }

  void printScreenCountsOnReleaseAndRepeatsCaptureNothing() {
    CompositeSession s;
    s.Open(kRecordA);
    // Print Screen fills the field only on its release (second argument true). A repeat of A
    // (third argument true) counts as no fresh press, so the record keeps B's 0x30 from the press
    // before it.
    s.Key(kEvdevSysRq, false);
    QCOMPARE(s.dialog->SingleKey().Field().text(), QString());
    s.Key(kEvdevSysRq, true);
    QVERIFY(!s.dialog->SingleKey().Field().text().isEmpty());
    QVERIFY(s.dialog->ApplyAssignment());
    QCOMPARE(s.Record(0, kRecordA).value, 0x137u);
    s.Key(kEvdevB, false);
    s.Key(kEvdevA, false, true);  // a held A repeating: not a fresh press
    QVERIFY(s.dialog->ApplyAssignment());
    QCOMPARE(s.Record(0, kRecordA).value, 0x30u);
  }

  // For two G-key records, the extra field keeps the key's own code on both the Single key page
  // and the Media page. The Macro page reuses extra for the cycle count: typing 7 stores extra 7,
  // and value 1 is the number of the only committed macro.
  void gKeysCarryTheirCodeOnEveryPageButMacro() {
    CompositeSession s;
    s.Profiles().CommitMacros({TestMacro("Macro1", 1)});
    const std::pair<int, uint16_t> keys[] = {{kExtraButtonRecord + 2, 0x0303}, {kExtraButtonRecord + 9, 0x1301}};
    for (const auto& [record, extra] : keys) {
      s.Open(record);
      s.Stroke(kEvdevB);
      QVERIFY(s.dialog->ApplyAssignment());
      QCOMPARE(s.Record(0, record).extra, extra);
      s.dialog->Control(Keyvane_DlgComposite::kMediaTab).click();
      s.dialog->Media().Select(3);
      QVERIFY(s.dialog->ApplyAssignment());
      QCOMPARE(s.Record(0, record).kind, uint16_t{7});
      QCOMPARE(s.Record(0, record).value, 3u);
      QCOMPARE(s.Record(0, record).extra, extra);
      s.dialog->Control(Keyvane_DlgComposite::kMacroTab).click();
      s.dialog->Macro().CyclesField().setText("7");
      QVERIFY(s.dialog->ApplyAssignment());
      QCOMPARE(s.Record(0, record).kind, uint16_t{4});
      QCOMPARE(s.Record(0, record).extra, uint16_t{7});
      QCOMPARE(s.Record(0, record).value, 1u);
      // Rejecting closes the dialog so that the next pass of the loop can open the other record.
      s.dialog->reject();
    }
  }

  // A text-block record has no page of its own, so it opens on the Single key page. OK keeps kind
  // 6 but stores value 0, and the record's text comes back empty. The text starts as "unread" so
  // that an empty result proves the callback ran.
  void recordsOfKindsWithoutAPageOpenOnTheSingleKeyPageAndOkKeepsTheirKind() {
    CompositeSession s;
    QVERIFY(s.Profiles().AssignKey(0, kRecordA, AssignmentKind::kTextBlock, 0, 0, "typed text"));
    s.Open(kRecordA);
    QVERIFY(s.dialog->SingleKey().Field().isVisible());
    s.dialog->Control(Keyvane_DlgComposite::kOk).click();
    const KeyAssignment record = s.Record(0, kRecordA);
    QCOMPARE(record.kind, uint16_t{6});
    QCOMPARE(record.value, 0u);
    std::string text = "unread";
    s.Profiles().WithWorkingSet([&](const ProfileSet& working) { text = SlotText(working, kRecordA); });
    QCOMPARE(text, std::string());
  }

  void clearRestoresTheDefaultAndFunctionPageStoresThePosition() {
    CompositeSession s;
    s.Open(kRecordA);
    // The Function page stores kind 8 with the selected position as its value (5 here). Clear then
    // resets the mode to 0, so the next apply stores the default kind.
    s.dialog->Control(Keyvane_DlgComposite::kFunctionTab).click();
    s.dialog->Function().Select(5);
    QVERIFY(s.dialog->ApplyAssignment());
    QCOMPARE(s.Record(0, kRecordA).kind, uint16_t{8});
    QCOMPARE(s.Record(0, kRecordA).value, 5u);
    s.dialog->Control(Keyvane_DlgComposite::kClear).click();
    QCOMPARE(s.dialog->Mode(), uint16_t{0});
    QVERIFY(s.dialog->ApplyAssignment());
    QCOMPARE(s.Record(0, kRecordA).kind, uint16_t{0});
  }

  void macroKeyOpensWithOnlyTheMacroPage() {
    CompositeSession s;
    // The second argument opens the record as a macro key. The dialog starts in mode 4, the other
    // page tabs and Clear are disabled, the Single key tab shows no text, and only the macro list
    // is visible.
    s.Open(kExtraButtonRecord + 8, true);
    QCOMPARE(s.dialog->Mode(), uint16_t{4});
    for (const int tab : {Keyvane_DlgComposite::kSingleKeyTab, Keyvane_DlgComposite::kMediaTab,
                          Keyvane_DlgComposite::kFunctionTab, Keyvane_DlgComposite::kClear}) {
      QVERIFY(!s.dialog->Control(tab).isEnabled());
    }
    QCOMPARE(s.dialog->Control(Keyvane_DlgComposite::kSingleKeyTab).text(), QString());
    QVERIFY(s.dialog->Macro().MacroList().isVisible());
    QVERIFY(!s.dialog->SingleKey().Field().isVisible());
  }

  void cancelAndCloseRequestsStoreNothingAndEnterOrEscapeDoNotEndIt() {
    CompositeSession s;
    s.Open(kRecordA);
    QCOMPARE(s.dialog->OpenCount(), 1);
    QVERIFY(s.registry.IsOpen(Editor::KeyAssignment));
    s.Stroke(kEvdevB);
    // Neither Escape nor Return may end the dialog; only CloseIfOpen does. Closing stores nothing,
    // so the record stays at kind 0 and no apply is pending.
    QTest::keyClick(s.dialog.get(), Qt::Key_Escape);
    QTest::keyClick(s.dialog.get(), Qt::Key_Return);
    QVERIFY(s.dialog->isVisible());
    s.dialog->CloseIfOpen();
    QVERIFY(!s.dialog->isVisible());
    QCOMPARE(s.dialog->OpenCount(), 0);
    QCOMPARE(s.Record(0, kRecordA).kind, uint16_t{0});
    QVERIFY(!s.Profiles().ApplyPending());
  }

  void unknownActiveProfileStoresNothing() {
    CompositeSession s;
    s.Open(kRecordA);
    s.Stroke(kEvdevB);
    // With the active profile forgotten and the keyboard unplugged, apply fails, shows exactly one
    // message and leaves the record at its default.
    s.session->Connection().ForgetActiveProfile();
    s.keyboard->Unplug();
    QVERIFY(!s.dialog->ApplyAssignment());
    QCOMPARE(s.prompt.messages.size(), size_t{1});
    QCOMPARE(s.Record(0, kRecordA).kind, uint16_t{0});
  }

  // Traces PlaceBesideKey with a 600 by 400 dialog on a 1920 by 1080 screen. For a key at
  // (100,100,40,40) the dialog sits at the key's bottom-right corner (140,140). Near the bottom it
  // goes above, at y = 900 - 400 = 500. Near the right edge it goes left, at x = 1800 - 600 =
  // 1200.
  void placedOnTheFirstSideWithRoom() {
    const QRect screen(0, 0, 1920, 1080);
    const QSize dialog(600, 400);
    struct Case {
      QRect key;
      QPoint expected;
    } cases[] = {
        {QRect(100, 100, 40, 40), QPoint(140, 140)},     // right and below
        {QRect(100, 900, 40, 40), QPoint(140, 500)},     // right and above
        {QRect(1800, 100, 40, 40), QPoint(1200, 140)},   // left and below
        {QRect(1800, 900, 40, 40), QPoint(1200, 500)},   // bottom-right corner: above-left
    };
    for (const Case& c : cases) QCOMPARE(PlaceBesideKey(c.key, dialog, screen), c.expected);
    // On a 500 by 300 screen the dialog fits on no side. The expected point is the first choice,
    // right of and below the key at (50,50).
    QCOMPARE(PlaceBesideKey(QRect(10, 10, 40, 40), dialog, QRect(0, 0, 500, 300)), QPoint(50, 50));
  }

  // A fake onboard script is put on PATH. Each time it starts, it appends its process id to a file
  // and leaves a sleeping child behind. Clicking the on-screen keyboard button twice must leave
  // exactly one line in that file.
  void onScreenKeyboardIsNotStartedTwice() {
    TempFolder bin;
    const std::string started = bin.File("started");
    // The script writes both its own id and its child's id, so that both can be killed at the end.
    const std::string script = bin.Write("onboard", "#!/bin/sh\necho $$ >> '" + started + "'\nsleep 30 &\necho $! > '" + started + ".child'\nwait\n");
    QFile::setPermissions(QString::fromStdString(script), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // The temporary folder goes first on PATH so the script is found before any installed program
    // of the same name. The old PATH is restored once the session's scope has closed.
    qputenv("PATH", QByteArray::fromStdString(bin.path()) + ":" + oldPath);
    {
      CompositeSession s;
      s.Open(kRecordA);
      s.dialog->Control(Keyvane_DlgComposite::kOsk).click();
      // The script starts asynchronously, so QTRY_VERIFY polls until the id file has content.
      QTRY_VERIFY(!TempFolder::Read(started).empty());
      QTRY_VERIFY(s.dialog->Osk().Running());
      s.dialog->Control(Keyvane_DlgComposite::kOsk).click();
      s.dialog->reject();
    }
    qputenv("PATH", oldPath);
    const std::string pids = TempFolder::Read(started);
    // Each start writes one line, so one newline means exactly one start.
    QCOMPARE(std::count(pids.begin(), pids.end(), '\n'), 1L);
    // Kills the script and its sleeping child so that neither outlives the test.
    QProcess::execute("kill", {QString::fromStdString(pids).trimmed(),
                               QString::fromStdString(TempFolder::Read(started + ".child")).trimmed()});
  }
};

QTEST_MAIN(CompositeDialogTest)
#include "test_composite_dialog.moc"
