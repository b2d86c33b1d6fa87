// The key dialog's Macro page: the macro list, the action list, the recorder and the memory meter,
// on a session with a simulated keyboard; recorded keys are given as native scan codes.
#include <QtTest>
#include <cstring>

#include "keyboard_data/macro_area.h"
#include "keyboard_data/macro_memory.h"
#include "support/composite_fixture.h"

using namespace keyvane;
using namespace keyvane::testing;

namespace {

// Native evdev codes fed to the simulated keyboard while recording.
constexpr int kEvdevA = 30, kEvdevB = 48, kEvdevLeftMeta = 125, kEvdevSysRq = 99, kEvdevMute = 113;
// Control ids that the Macro page's Button lookup takes.
constexpr int kRecord = 1020, kAdd = 1017, kDelete = 1018, kDeleteAction = 1021, kClear = 1022, kTop = 1023,
              kDown = 1025;
const int kRecordA = IndexOfCode(0x1E);
// Record of the C key, used as the key that other profiles assign a macro to.
const int kRecordC = IndexOfCode(0x2E);

// Collects the code of each action below actionCount, in order, so that a whole recording can be
// compared in one QCOMPARE.
std::vector<uint16_t> Codes(const MacroRecord& macro) {
  std::vector<uint16_t> codes;
  for (int i = 0; i < macro.actionCount; ++i) codes.push_back(macro.actions[i].code);
  return codes;
}

// Collects each action's wait in milliseconds, in the same order as Codes.
std::vector<uint32_t> Delays(const MacroRecord& macro) {
  std::vector<uint32_t> delays;
  for (int i = 0; i < macro.actionCount; ++i) delays.push_back(macro.actions[i].delayMs);
  return delays;
}

// Compares the records byte for byte with memcmp. Names, padding and action slots past actionCount
// must match too, not just the fields that Codes and Delays read.
bool SameMacros(const std::vector<MacroRecord>& a, const std::vector<MacroRecord>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(MacroRecord)) == 0;
}

}  // namespace

class CompositeMacroTest : public QObject {
  Q_OBJECT

 private slots:
  // With recorded delays on, the keys are: A press, A repeat, A release, Mute, B press. The repeat
  // is dropped and Mute is passed on, so the codes come out as 0x1E, 0x1E, 0x30, with the second
  // one a release. Each action's delay is the wait after it, so the last delay is 0.
  void recordingGivesTheWaitAfterEachActionAndTheLastZero() {
    CompositeSession s;
    s.Open(kRecordA);
    MacroPage& page = s.dialog->Macro();
    s.dialog->Control(Keyvane_DlgComposite::kMacroTab).click();
    page.Button(kAdd).click();
    // A click toggles the box, so it is clicked only when unchecked, which leaves it checked
    // whatever state it started in.
    if (!page.RecordDelayBox().isChecked()) page.RecordDelayBox().click();
    QElapsedTimer elapsed;
    elapsed.start();
    page.Button(kRecord).click();
    QVERIFY(page.Recording());
    // While recording, Add and the macro list are disabled, so the macro being recorded cannot
    // change under it.
    QVERIFY(!page.Button(kAdd).isEnabled());
    QVERIFY(!page.MacroList().isEnabled());
    s.Key(kEvdevA, false);
    s.Key(kEvdevA, false, true);  // auto-repeat of the held key
    s.Key(kEvdevA, true);
    s.Key(kEvdevMute, false);  // a media key goes on to the desktop
    s.Key(kEvdevB, false);
    page.Button(kRecord).click();
    QVERIFY(!page.Recording());
    const qint64 total = elapsed.elapsed();
    QVERIFY(s.dialog->ApplyAssignment());
    const std::vector<MacroRecord> macros = s.WorkingMacros();
    QCOMPARE(macros.size(), size_t{1});
    QCOMPARE(Codes(macros[0]), (std::vector<uint16_t>{0x1E, 0x1E, 0x30}));
    QCOMPARE(macros[0].actions[1].direction, kDirectionRelease);
    const std::vector<uint32_t> delays = Delays(macros[0]);
    // Only an upper bound is checked, because the timer also covers the time before the first key
    // and after B.
    QVERIFY(delays[0] + delays[1] <= static_cast<uint32_t>(total));
    QCOMPARE(delays[2], 0u);
    // The key plays the new macro.
    QCOMPARE(s.Record(0, kRecordA).kind, uint16_t{4});
    QCOMPARE(s.Record(0, kRecordA).value, uint32_t{macros[0].number});
  }

  // Without recorded delays, every wait is 50 except the last, which is 0. The Left Meta stroke
  // gives a press and a release of 0x15B, and Print Screen gives two actions of 0x137.
  void withoutRecordedDelaysEveryWaitIsFiftyAndSpecialKeysRecordOnRelease() {
    CompositeSession s;
    s.Open(kRecordA);
    MacroPage& page = s.dialog->Macro();
    s.dialog->Control(Keyvane_DlgComposite::kMacroTab).click();
    page.Button(kAdd).click();
    if (page.RecordDelayBox().isChecked()) page.RecordDelayBox().click();
    page.Button(kRecord).click();
    s.Stroke(kEvdevLeftMeta);
    s.Key(kEvdevSysRq, false);
    s.Key(kEvdevSysRq, true);
    // Cancel during a recording stops it and discards the new macro, so the working set stays
    // empty.
    s.dialog->Control(Keyvane_DlgComposite::kCancel).click();  // stops the recording and drops it all
    QVERIFY(!page.Recording());
    QVERIFY(s.WorkingMacros().empty());

    // The delay box is not touched again. The expected waits of 50 show that it stayed unchecked
    // from the first run.
    s.Open(kRecordA);
    s.dialog->Control(Keyvane_DlgComposite::kMacroTab).click();
    page.Button(kAdd).click();
    page.Button(kRecord).click();
    s.Stroke(kEvdevLeftMeta);
    s.Key(kEvdevSysRq, false);
    s.Key(kEvdevSysRq, true);
    s.dialog->Control(Keyvane_DlgComposite::kOk).click();
    const std::vector<MacroRecord> macros = s.WorkingMacros();
    QCOMPARE(macros.size(), size_t{1});
    QCOMPARE(Codes(macros[0]), (std::vector<uint16_t>{0x15B, 0x15B, 0x137, 0x137}));
    QCOMPARE(Delays(macros[0]), (std::vector<uint32_t>{50, 50, 50, 0}));
  }

  // Add takes the lowest free number. With 1 and 3 in use, the new macro is number 2, named
  // Macro2, appended last, with a cycle count of 1.
  void addAfterMacro10CreatesMacro2WithTheLowestFreeNumber() {
    CompositeSession s;
    (void)s.Profiles().CommitMacros({TestMacro("Macro10", 1), TestMacro("Other", 3)});
    s.Open(kRecordA);
    MacroPage& page = s.dialog->Macro();
    s.dialog->Control(Keyvane_DlgComposite::kMacroTab).click();
    page.Button(kAdd).click();
    QCOMPARE(page.MacroList().currentText(), QString("Macro2"));
    QCOMPARE(page.Macros().back().number, uint16_t{2});
    QCOMPARE(page.CyclesField().text(), QString("1"));
  }

  // Macro 2 is assigned to C on profiles 0 and 2. Deleting it after a confirmation sets both keys
  // back to kind 0, and the next Apply writes three key tables.
  void aDeletedMacrosKeysBecomeDefaultAndEveryProfileIsWritten() {
    CompositeSession s;
    (void)s.Profiles().CommitMacros({TestMacro("First", 1), TestMacro("Second", 2)});
    QVERIFY(s.Profiles().AssignKey(0, kRecordC, AssignmentKind::kMacro, 1, 2));
    QVERIFY(s.Profiles().AssignKey(2, kRecordC, AssignmentKind::kMacro, 1, 2));
    QVERIFY(s.Profiles().Apply());
    s.Open(kRecordA);
    MacroPage& page = s.dialog->Macro();
    s.dialog->Control(Keyvane_DlgComposite::kMacroTab).click();
    page.MacroList().setCurrentIndex(1);
    // Setting the index does not emit activated, so the signal is sent by hand to make the page
    // switch to that macro.
    emit page.MacroList().activated(1);
    // The prompt answers yes to the single question that Delete asks, whose text is checked below.
    s.prompt.answers = {true};
    page.Button(kDelete).click();
    QCOMPARE(s.prompt.questions, std::vector<std::string>{"really remove?"});
    QCOMPARE(page.MacroList().count(), 1);
    s.dialog->Control(Keyvane_DlgComposite::kOk).click();
    QCOMPARE(s.Record(0, kRecordC).kind, uint16_t{0});
    QCOMPARE(s.Record(2, kRecordC).kind, uint16_t{0});
    // The keyboard's trace is emptied so that only the writes made by the next Apply are counted.
    s.keyboard->ClearTrace();
    QVERIFY(s.Profiles().Apply());
    QCOMPARE(s.KeyTablesWritten(), size_t{3});
  }

  void aMacroKeyWithoutNumberGetsTheFirstMacro() {
    CompositeSession s;
    (void)s.Profiles().CommitMacros({TestMacro("First", 4), TestMacro("Second", 2)});
    // Keys that point at macro number 0 open on the first macro in the list, number 4, and OK
    // stores 4. The commit also fills in the key on profile 1, which the dialog never opened.
    QVERIFY(s.Profiles().AssignKey(0, kRecordA, AssignmentKind::kMacro, 1, 0));
    QVERIFY(s.Profiles().AssignKey(1, kRecordC, AssignmentKind::kMacro, 1, 0));
    s.Open(kRecordA);
    QCOMPARE(s.dialog->Mode(), uint16_t{4});
    QCOMPARE(s.dialog->Macro().SelectedPosition(), 0);
    s.dialog->Control(Keyvane_DlgComposite::kOk).click();
    QCOMPARE(s.Record(0, kRecordA).value, 4u);
    QCOMPARE(s.Record(1, kRecordC).value, 4u);  // repaired by the commit too
  }

  // Runs a mix of edits: add and record, delete an action, move to top, clear after confirmation,
  // delete a macro. Cancel must then leave the working macros byte-identical to the snapshot.
  void cancelLeavesTheMacroAreaUnchanged() {
    CompositeSession s;
    (void)s.Profiles().CommitMacros({TestMacro("First", 1), TestMacro("Second", 2, 6)});
    const std::vector<MacroRecord> before = s.WorkingMacros();
    s.Open(kRecordA);
    MacroPage& page = s.dialog->Macro();
    s.dialog->Control(Keyvane_DlgComposite::kMacroTab).click();
    page.Button(kAdd).click();
    page.Button(kRecord).click();
    s.Stroke(kEvdevB);
    page.Button(kRecord).click();
    page.MacroList().setCurrentIndex(1);
    emit page.MacroList().activated(1);
    page.ActionList().SelectItem(2, true);
    page.Button(kDeleteAction).click();
    page.Button(kTop).click();
    s.prompt.answers = {true};
    page.Button(kClear).click();
    page.MacroList().setCurrentIndex(0);
    emit page.MacroList().activated(0);
    page.Button(kDelete).click();
    s.dialog->Control(Keyvane_DlgComposite::kCancel).click();
    QVERIFY(SameMacros(s.WorkingMacros(), before));
  }

  void cycleFieldHoldsItsLimits() {
    CompositeSession s;
    s.Open(kRecordA);
    MacroPage& page = s.dialog->Macro();
    s.dialog->Control(Keyvane_DlgComposite::kMacroTab).click();
    page.Button(kAdd).click();
    // Typed values are clamped to the range 1 to 255: "-5" and "0" show 1, "300" shows 255, and
    // "42" stays 42.
    const std::pair<const char*, const char*> cases[] = {{"-5", "1"}, {"300", "255"}, {"42", "42"}, {"0", "1"}};
    for (const auto& [typed, shown] : cases) {
      page.CyclesField().clear();
      QTest::keyClicks(&page.CyclesField(), typed);
      QCOMPARE(page.CyclesField().text(), QString(shown));
    }
    page.CyclesField().clear();
    QTest::keyClicks(&page.CyclesField(), "x");
    // Text that is not a number reads back as 1 through Cycles.
    QCOMPARE(page.Cycles(), 1);
  }

  void movingAndEditingActions() {
    CompositeSession s;
    (void)s.Profiles().CommitMacros({TestMacro("Moves", 1, 3)});
    s.Open(kRecordA);
    MacroPage& page = s.dialog->Macro();
    s.dialog->Control(Keyvane_DlgComposite::kMacroTab).click();
    // The macro has three actions. Moving the first one down leaves the selection on row 1, and
    // the new first row shows an up arrow.
    QCOMPARE(page.ActionList().GetItemCount(), 3);
    page.ActionList().SelectItem(0, true);
    page.ActionList().setCurrentItem(page.ActionList().topLevelItem(0));
    page.Button(kDown).click();
    QCOMPARE(page.ActionList().GetFirstSelected(), 1);
    QCOMPARE(page.ActionList().GetItemText(0, 1), QString("\u2191"));
    // A delay of 50005 is refused with one message. The next edit's 1234 is stored as 1230, and
    // the expected list holds 40000 in the third slot.
    emit page.ActionList().itemEdited(2, 2, "50005");
    QCOMPARE(s.prompt.messages.size(), size_t{1});
    emit page.ActionList().itemEdited(1, 2, "1234");
    s.dialog->Control(Keyvane_DlgComposite::kOk).click();
    const std::vector<uint32_t> delays = Delays(s.WorkingMacros()[0]);
    QCOMPARE(delays, (std::vector<uint32_t>{20, 1230, 40000}));
  }

  void typedNamesRenameTheMacroAndLongNamesAreCut() {
    CompositeSession s;
    s.Open(kRecordA);
    MacroPage& page = s.dialog->Macro();
    s.dialog->Control(Keyvane_DlgComposite::kMacroTab).click();
    QLineEdit* field = page.MacroList().lineEdit();
    // Typing into the edit field of the empty list creates one macro, named by the typed text.
    QTest::keyClicks(field, "Jump");
    QCOMPARE(page.Macros().size(), size_t{1});
    QCOMPARE(MacroName(page.Macros()[0]), std::string("Jump"));
    // A pasted name of 300 Chinese characters.
    const QString pasted(300, QChar(0x4E2D));
    field->setText(pasted);
    // setText does not emit textEdited, so the signal is sent by hand, as a paste would send it.
    // The 300-character name is cut to 249 characters, both in the record and in the list.
    emit field->textEdited(pasted);
    QCOMPARE(MacroNameLength(page.Macros()[0]), size_t{249});
    QCOMPARE(page.MacroList().currentText().size(), 249);
  }

  void meterDecidesAsTheDownloadAndTurnsRedWhenTheMacrosDoNotFit() {
    CompositeSession s;
    s.Open(kRecordA);
    MacroPage& page = s.dialog->Macro();
    s.dialog->Control(Keyvane_DlgComposite::kMacroTab).click();
    page.Button(kAdd).click();
    // The meter shows "used / capacity", where the used figure includes names, and it reports the
    // capacity the connection gives.
    const uint32_t capacity = s.session->Connection().MacroCapacity();
    QVERIFY(capacity > 0);
    QCOMPARE(page.Meter().Use().capacity, capacity);
    QCOMPARE(page.Meter().Text(), QString("%1 / %2").arg(page.Meter().Use().withNames).arg(capacity));
    const QColor fitting = page.Meter().BarColour();
    // Record until the macro is past the keyboard's capacity.
    page.Button(kRecord).click();
    while (page.Meter().Use().fits) s.Stroke(kEvdevA);
    page.Button(kRecord).click();
    const MacroMemoryUse use = page.Meter().Use();
    // The meter's verdict must match MacroMemoryOf on the same macros, and the bar must turn the
    // red colour.
    QCOMPARE(use.fits, MacroMemoryOf(page.Macros(), capacity).fits);
    QVERIFY(page.Meter().BarColour() != fitting);
    QCOMPARE(page.Meter().BarColour(), QColor(0xff, 0x5a, 0x5f));
    s.dialog->Control(Keyvane_DlgComposite::kOk).click();
    // Messages are cleared so that the count below includes only the message from Apply's refusal.
    s.prompt.messages.clear();
    QVERIFY(!s.Profiles().Apply());  // the download refuses what the meter showed red
    QCOMPARE(s.prompt.messages.size(), size_t{1});
  }
};

QTEST_MAIN(CompositeMacroTest)
#include "test_composite_macro.moc"
