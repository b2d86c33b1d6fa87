// The main window on the simulated keyboard: showing and hiding, the keyboard picture, and the
// commands that reach the keyboard, checked on the keyboard's own bytes.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <cstring>
#include <fstream>
#include <set>
#include <vector>

#include "keyboard_data/key_codes.h"
#include "shell/language_file.h"
#include "shell/safe_format.h"
#include "ui/main/about_dlg.h"
#include "ui/main/key_button_table.h"
#include "ui_session_fixture.h"

using namespace keyvane;
using keyvane::testing::UiSession;

// Makes KeyContext storable in a QVariant, which value<KeyContext>() needs when a test reads the
// argument that a QSignalSpy recorded.
Q_DECLARE_METATYPE(keyvane::KeyContext)

namespace {

// Control ids of the key buttons that the tests click. The data rows below pair kKeyA with record
// IndexOfCode(0x01E) and kG3 with record 258.
constexpr int kKeyA = 1058;
constexpr int kG1 = 1000;
constexpr int kG3 = 1002;

// Counts how often a widget is shown.
class ShowCounter : public QObject {
 public:
  // The counter is a local declared after the session, so it is destroyed first, and Qt drops a
  // destroyed filter from the widget's list. It must be built before the window is first shown, or
  // that show goes uncounted.
  explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
  // The number of Show events seen since construction. Qt sends Show only when the widget turns
  // visible, so this counts openings rather than calls to show().
  int shows = 0;

 protected:
  // Returning false passes every event on to the widget, so counting never changes how the window
  // behaves.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shows;
    return false;
  }
};

}  // namespace

// Qt Test runs each private slot as one test, and each *_data slot feeds rows to the slot of the
// same name. Every test builds its own UiSession, so no keyboard, prompt or file state carries
// from one test into the next.
class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  // Also registers the type at run time, so a QSignalSpy on editKeyRequested can record a
  // KeyContext argument.
  void initTestCase() { qRegisterMetaType<KeyContext>(); }

  // The counter is attached before the start, so the single expected show includes the first one.
  void keyboardPresentAtStartShowsTheWindowOnce() {
    UiSession ui;
    ShowCounter counter(ui.window.get());
    QVERIFY(ui.StartAndWaitForArrival());
    QTRY_VERIFY(ui.window->isVisible());
    // Anything still queued that would open the window again gets its turn here and would raise
    // the count to 2.
    QCoreApplication::processEvents();  // nothing else queued may open it again
    QCOMPARE(counter.shows, 1);
    // With the keyboard present, no prompt of any kind is expected.
    QVERIFY(ui.prompt.messages.empty());
  }

  void startInTrayKeepsTheWindowHidden() {
    SessionOptions options;
    options.startInTray = true;
    UiSession ui(options);
    QVERIFY(ui.StartAndWaitForArrival());
    // The one-time 'OPEN' is queued before the first search is marked done.
    QTRY_VERIFY(ui.session->Connection().StartupDone());
    // Lets the queued open run before the check, so the check sees the option's effect instead of
    // passing only because nothing has run yet.
    QCoreApplication::processEvents();
    QVERIFY(!ui.window->isVisible());
  }

  void openWithoutKeyboardSaysSoAndStaysHidden() {
    // No keyboard is plugged, so no arrival will come to wait for. The window is initialised
    // directly instead.
    UiSession ui({}, /*plugged=*/false);
    ui.window->Initialise();
    QTRY_VERIFY(ui.session->Connection().StartupDone());
    // Asking for the window without a keyboard gives exactly one message, the no-device text, and
    // leaves the window hidden.
    ui.window->ShowMainWindow();
    QVERIFY(!ui.window->isVisible());
    QCOMPARE(ui.prompt.messages.size(), size_t{1});
    QCOMPARE(ui.prompt.messages[0], ui.texts.Get("MAIN_NO_DEVICE_PROMPT"));
  }

  // No tray host (offscreen has none): the no-keyboard message once start-up is done, since
  // nothing else could show it.
  void withoutTrayHostAnAbsentKeyboardIsToldAtStart() {
    // This fails, rather than skips, when a tray host is present, because the expected path exists
    // only without one.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    UiSession ui({}, /*plugged=*/false);
    ui.window->Initialise();
    // With no keyboard, the pending open turns into the no-device message once start-up ends.
    ui.window->OpenOnceStarted();
    QTRY_COMPARE(ui.prompt.messages.size(), size_t{1});
    QCOMPARE(ui.prompt.messages[0], ui.texts.Get("MAIN_NO_DEVICE_PROMPT"));
    // Counting lightingShown shows that the later arrival was fully handled. Without it, the
    // hidden check could pass only because the arrival had not yet been processed.
    int arrivals = 0;
    connect(&ui.adapter, &WindowAdapter::lightingShown, [&arrivals] { ++arrivals; });
    ui.keyboard.Plug();  // a keyboard plugged in later does not open the window
    QTRY_VERIFY(arrivals > 0);
    // Gives any open queued by the arrival a chance to run before visibility is checked.
    QCoreApplication::processEvents();
    QVERIFY(!ui.window->isVisible());
  }

  // No tray host and the keyboard there: the arrival opens the window once start-up is done, and
  // only once.
  void withoutTrayHostAPresentKeyboardOpensTheWindowOnce() {
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    UiSession ui;
    // The counter is attached before Initialise, so the open caused by the arrival is counted.
    ShowCounter counter(ui.window.get());
    ui.window->Initialise();
    ui.window->OpenOnceStarted();
    QTRY_VERIFY(ui.session->Connection().StartupDone());
    QTRY_VERIFY(ui.window->isVisible());
    QTest::qWait(100);  // the start-up watch has run out meanwhile
    // After the start-up watch ends, the arrival and the end of start-up together have still shown
    // the window only once.
    QCOMPARE(counter.shows, 1);
    QVERIFY(ui.prompt.messages.empty());
  }

  void removalHidesTheWindowAndClosesEditors() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    QTRY_VERIFY(ui.window->isVisible());
    // The dialog is parented to the window so it goes with it, and it is registered as the
    // key-assignment editor so the removal can find and close it.
    auto* editor = new QDialog(ui.window.get());
    editor->show();
    ui.registry.Opened(Editor::KeyAssignment, editor);
    // The removal must hide the window, hide the editor and drop its registry entry.
    ui.keyboard.Unplug();
    QTRY_VERIFY(!ui.window->isVisible());
    QTRY_VERIFY(!editor->isVisible());
    QVERIFY(!ui.registry.IsOpen(Editor::KeyAssignment));
  }

  // Each row gives the clicked control id, the record it must ask to edit, and whether the request
  // is macro-only. Only the G9 row sets macroOnly.
  void clickingAKeyAsksToEditItsRecord_data() {
    QTest::addColumn<int>("controlId");
    QTest::addColumn<int>("record");
    QTest::addColumn<bool>("macroOnly");
    QTest::newRow("G3") << kG3 << 258 << false;
    // This row's record comes from the key code through IndexOfCode, while the other rows give
    // fixed record numbers.
    QTest::newRow("A") << kKeyA << IndexOfCode(0x01E) << false;
    QTest::newRow("G9 macro only") << 1143 << 264 << true;
  }

  void clickingAKeyAsksToEditItsRecord() {
    QFETCH(int, controlId);
    QFETCH(int, record);
    QFETCH(bool, macroOnly);
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    QSignalSpy spy(ui.window.get(), &CKeyvaneDlg::editKeyRequested);
    // One left click must emit editKeyRequested exactly once, carrying the context.
    QTest::mouseClick(ui.window->KeyButton(controlId), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // The first emission's first argument, converted back through the registered metatype.
    const auto context = spy.at(0).at(0).value<KeyContext>();
    QCOMPARE(context.record, record);
    QCOMPARE(context.controlId, controlId);
    QCOMPARE(context.macroOnly, macroOnly);
  }

  void aKeyClickHandlerTakesTheClick() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    QSignalSpy spy(ui.window.get(), &CKeyvaneDlg::editKeyRequested);
    int taken = 0;
    // ++taken > 0 is true from the first call (1 > 0), so the handler reports the click as
    // handled. The test expects a handled click to emit no editKeyRequested.
    ui.window->SetKeyClickHandler([&taken](int) { return ++taken > 0; });
    QTest::mouseClick(ui.window->KeyButton(kKeyA), Qt::LeftButton);
    QCOMPARE(taken, 1);
    QCOMPARE(spy.count(), 0);
  }

  void colourKeysModeTogglesTheFlagOfTheRightRecord() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    const int profile = ui.keyboard.ActiveProfile();
    QSignalSpy spy(ui.window.get(), &CKeyvaneDlg::editKeyRequested);
    // kSwitch turns colour-keys mode on. Its caption changes to the colour text, and clicking it
    // again brings back the function text.
    QTest::mouseClick(ui.Button(control::kSwitch), Qt::LeftButton);
    QVERIFY(ui.window->ColourKeysMode());
    QCOMPARE(ui.Button(control::kSwitch)->text(), QString::fromStdString(ui.texts.Get("MAIN_SWITCH_COLOR_TEXT")));
    // G1 shares the flag of A, the first key of the table (record 0).
    QTest::mouseClick(ui.window->KeyButton(kG1), Qt::LeftButton);
    // In colour-keys mode, a key click toggles a flag and asks for no editor.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(ui.Record(profile, 0).colourFlag, 1u);
    // Record 256 stays 0, so the click did not land on a separate record of its own.
    QCOMPARE(ui.Record(profile, 256).colourFlag, 0u);
    // Both buttons share the flag, so they show the same look.
    QCOMPARE(ui.window->KeyButton(kKeyA)->CurrentLook(), ui.window->KeyButton(kG1)->CurrentLook());
    // The change is pending, so Apply becomes available.
    QVERIFY(ui.Button(control::kApply)->isEnabled());
    // Clicking A flips the same shared flag back to 0, which shows that the flag toggles rather
    // than being set.
    QTest::mouseClick(ui.window->KeyButton(kKeyA), Qt::LeftButton);
    QCOMPARE(ui.Record(profile, 0).colourFlag, 0u);
    QTest::mouseClick(ui.Button(control::kSwitch), Qt::LeftButton);
    QCOMPARE(ui.Button(control::kSwitch)->text(), QString::fromStdString(ui.texts.Get("MAIN_SWITCH_FUNCTION_TEXT")));
  }

  void aSetKeyIsCheckedAndSaysWhatItDoes() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    const int profile = ui.keyboard.ActiveProfile();
    // A becomes a single key sending 0x030, and that key itself is disabled. The tooltips expect
    // 0x030 to be named B, the same key as button 1075.
    QVERIFY(ui.session->Profiles().AssignKey(profile, IndexOfCode(0x01E), AssignmentKind::kSingleKey, 0, 0x030));
    QVERIFY(ui.session->Profiles().AssignKey(profile, IndexOfCode(0x030), AssignmentKind::kDisabled, 0, 0));
    // The assignments go through the session, not the window, so the buttons are refreshed before
    // they are read.
    ui.window->RefreshKeyboardView();
    CPngButton* a = ui.window->KeyButton(kKeyA);
    QVERIFY(a->IsChecked());
    // The tooltip is built as name + KEY_PROMPT_SET + KEY_PROMPT_SINGLE + target name + ")", so
    // here it is "A" + set + single + "B)".
    QCOMPARE(a->TooltipText(), QString::fromStdString("A" + ui.texts.Get("KEY_PROMPT_SET") +
                                                      ui.texts.Get("KEY_PROMPT_SINGLE") + "B)"));
    CPngButton* b = ui.window->KeyButton(1075);
    QVERIFY(b->IsChecked());
    QCOMPARE(b->TooltipText(), QString::fromStdString("B" + ui.texts.Get("KEY_PROMPT_SET")));
    // An untouched key is unchecked and its tooltip is just its name.
    QVERIFY(!ui.window->KeyButton(1073)->IsChecked());
    QCOMPARE(ui.window->KeyButton(1073)->TooltipText(), QStringLiteral("C"));
  }

  void aReportRateButtonWritesByte15OfTheActiveProfile() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    const int profile = ui.keyboard.ActiveProfile();
    // The third report-rate button writes 2 into byte 15 of the active lighting record. Here the
    // button index and the stored value are equal.
    QTest::mouseClick(ui.Button(control::kReportRates[2]), Qt::LeftButton);
    QCOMPARE(int(ui.keyboard.LightingRecord(profile)[15]), 2);
    QVERIFY(ui.Button(control::kReportRates[2])->IsChecked());
    // The rate buttons act as one choice, so checking one unchecks the others.
    QVERIFY(!ui.Button(control::kReportRates[0])->IsChecked());
  }

  void restoreDefaultAnsweredNoStillWritesPresetColour0() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    const int profile = ui.keyboard.ActiveProfile();
    // The byte offset of the preset colour inside the lighting record comes from the keyboard's
    // geometry, not from a constant.
    const int position = ui.session->Connection().Geometry().lightingParamPosition;
    QVERIFY(ui.session->Lighting().SetPresetColour(2));
    QCOMPARE(int(ui.keyboard.LightingRecord(profile)[static_cast<size_t>(position)]), 2);
    QVERIFY(ui.session->Profiles().AssignKey(profile, IndexOfCode(0x01E), AssignmentKind::kDisabled, 0, 0));
    // The prompt's answer queue answers the single restore question with No.
    ui.prompt.answers = {false};
    QTest::mouseClick(ui.Button(control::kDefault), Qt::LeftButton);
    QCOMPARE(ui.prompt.questions.size(), size_t{1});
    // Even after No, the preset colour is written back to 0, while the disabled key is kept.
    QCOMPARE(int(ui.keyboard.LightingRecord(profile)[static_cast<size_t>(position)]), 0);
    QCOMPARE(ui.Record(profile, IndexOfCode(0x01E)).kind, uint16_t(AssignmentKind::kDisabled));  // No keeps the keys
  }

  void restoreDefaultAnsweredYesClearsEveryKeyAndApplies() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    const int profile = ui.keyboard.ActiveProfile();
    QVERIFY(ui.session->Profiles().AssignKey(profile, IndexOfCode(0x01E), AssignmentKind::kDisabled, 0, 0));
    QVERIFY(ui.ApplyAndWait());
    // The snapshot is taken after an Apply, so it holds the disabled key as the keyboard stores
    // it.
    const std::vector<uint8_t> disabled = ui.keyboard.KeyTable(profile);
    const size_t presetPosition = static_cast<size_t>(ui.session->Connection().Geometry().lightingParamPosition);
    QVERIFY(ui.session->Lighting().SetPresetColour(2));
    QVERIFY(ui.session->Lighting().SetReportRate(3));
    ui.prompt.answers = {true};
    QTest::mouseClick(ui.Button(control::kDefault), Qt::LeftButton);
    QTRY_VERIFY(!ui.window->ApplyRunning());  // downloaded beside the event loop, as Apply is
    // Yes resets the record to default and downloads it, so the keyboard table differs from the
    // snapshot, and Apply goes grey because nothing is pending.
    QCOMPARE(ui.Record(profile, IndexOfCode(0x01E)).kind, uint16_t(AssignmentKind::kDefault));
    QVERIFY(ui.keyboard.KeyTable(profile) != disabled);
    QVERIFY(!ui.Button(control::kApply)->isEnabled());
    // Then the first report rate and the first preset colour.
    QCOMPARE(int(ui.keyboard.LightingRecord(profile)[15]), 0);
    QVERIFY(ui.Button(control::kReportRates[0])->IsChecked());
    QCOMPARE(int(ui.keyboard.LightingRecord(profile)[presetPosition]), 0);
  }

  void importOfABadFileSaysSoAndChangesNothing() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    // A file whose contents are not a profile.
    const std::string bad = ui.folder.path().toStdString() + "/bad.fwc";
    std::ofstream(bad) << "not a profile file";
    // The key tables of all three profiles and the count of finished write groups are saved, so
    // the test can show that nothing reached the keyboard.
    const std::vector<uint8_t> before[3] = {ui.keyboard.KeyTable(0), ui.keyboard.KeyTable(1), ui.keyboard.KeyTable(2)};
    const auto groups = ui.keyboard.WriteGroups();
    ui.prompt.files = {bad};
    ui.window->ImportProfileFile();
    QTRY_VERIFY(!ui.window->ApplyRunning());  // read and downloaded beside the event loop
    QCOMPARE(ui.prompt.messages.size(), size_t{1});
    QCOMPARE(ui.prompt.messages[0], ui.texts.Get("MAIN_PROMPT_INPORT"));
    for (int p = 0; p < 3; ++p) QCOMPARE(ui.keyboard.KeyTable(p), before[p]);
    // An unchanged completed count means no write group finished, so nothing was sent.
    QCOMPARE(ui.keyboard.WriteGroups().completed, groups.completed);
  }

  void exportWritesAllFourBanksAndImportBringsThemBack() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    // Each bank gets a different key disabled (codes 0x01E to 0x021), so swapped banks would fail
    // the final check.
    for (int bank = 0; bank < 4; ++bank) {
      QVERIFY(ui.session->Profiles().AssignKey(bank, IndexOfCode(0x01E + bank), AssignmentKind::kDisabled, 0, 0));
    }
    const std::string file = ui.folder.path().toStdString() + "/all.fwc";
    ui.prompt.files = {file};
    ui.window->ExportProfileFile();
    QVERIFY(QFile::exists(QString::fromStdString(file)));
    // Every change is undone before the import, so only the file can bring them back.
    for (int bank = 0; bank < 4; ++bank) {
      QVERIFY(ui.session->Profiles().AssignKey(bank, IndexOfCode(0x01E + bank), AssignmentKind::kDefault, 0, 0));
    }
    ui.prompt.files = {file};
    ui.window->ImportProfileFile();
    QTRY_VERIFY(!ui.window->ApplyRunning());
    // No message means the import was accepted.
    QVERIFY(ui.prompt.messages.empty());
    for (int bank = 0; bank < 4; ++bank) {
      QCOMPARE(ui.Record(bank, IndexOfCode(0x01E + bank)).kind, uint16_t(AssignmentKind::kDisabled));
    }
  }

  void enterAndEscapeDoNothing() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    QTRY_VERIFY(ui.window->isVisible());
    const int profile = ui.keyboard.ActiveProfile();
    QVERIFY(ui.session->Profiles().AssignKey(profile, IndexOfCode(0x01E), AssignmentKind::kDisabled, 0, 0));
    // An Apply is pending, so Return or Enter would have something to trigger if the keys reached
    // the buttons.
    ui.window->SetApplyPending(true);
    const uint64_t groups = ui.keyboard.WriteGroups().completed;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(ui.window.get(), key);
    QVERIFY(ui.window->isVisible());
    // Nothing was written, and the change stays pending after the three key presses.
    QCOMPARE(ui.keyboard.WriteGroups().completed, groups);
    QVERIFY(ui.session->Profiles().ApplyPending());
  }

  // The working file cannot be written: the window says why it shows factory
  // settings, and asks before an Apply would send them over the keyboard's own keys.
  void aDefaultImageIsExplainedAndApplyOverItAsksFirst() {
    UiSession ui;
    // The writer refuses, so the working file cannot be written and the arrival reload reports
    // kWorkingFileNotWritable.
    ui.writer.refuse = true;
    QVERIFY(ui.StartAndWaitForArrival());
    QCOMPARE(ui.session->LastArrivalReload(), ReloadOutcome::kWorkingFileNotWritable);
    QTRY_COMPARE(ui.prompt.messages.size(), size_t{1});
    // The message names the working file's path.
    QVERIFY(ui.prompt.messages[0].find(ui.session->Profiles().WorkingFile()) != std::string::npos);
    const int profile = ui.keyboard.ActiveProfile();
    const std::vector<uint8_t> before = ui.keyboard.KeyTable(profile);
    QVERIFY(ui.session->Profiles().AssignKey(profile, IndexOfCode(0x01E), AssignmentKind::kDisabled, 0, 0));
    ui.window->SetApplyPending(true);
    // The question asked before an Apply over the factory image is answered No.
    ui.prompt.answers = {false};
    QTest::mouseClick(ui.Button(control::kApply), Qt::LeftButton);
    QCOMPARE(ui.prompt.questions.size(), size_t{1});
    // After No, the keyboard keeps its table and Apply stays available for a later try.
    QCOMPARE(ui.keyboard.KeyTable(profile), before);
    QVERIFY(ui.Button(control::kApply)->isEnabled());
    QCOMPARE(ui.prompt.messages.size(), size_t{1});  // told once
  }

  // The keyboard is written beside the window: the click returns at once, the busy picture turns
  // while the download runs and is gone after it, and the bytes land.
  void applyRunsBesideTheWindowWithTheBusyPictureTurning() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    // The busy picture is found by its object name and is hidden before any download.
    auto* busy = ui.window->findChild<QLabel*>("CONTROL_JDTStatic");
    QVERIFY(busy != nullptr && !busy->isVisible());
    const int profile = ui.keyboard.ActiveProfile();
    const std::vector<uint8_t> before = ui.keyboard.KeyTable(profile);
    QVERIFY(ui.session->Profiles().AssignKey(profile, IndexOfCode(0x01E), AssignmentKind::kDisabled, 0, 0));
    ui.window->SetApplyPending(true);
    ui.keyboard.SetLatencyMs(20);  // a download slow enough to watch
    std::set<qint64> framesShown;
    // Every 10 ms the watch records the cache key of the shown pixmap. Two or more distinct keys
    // mean the picture changed while it was visible. isVisibleTo checks visibility relative to the
    // window, whether or not the window itself is on screen.
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, [&] {
      if (busy->isVisibleTo(ui.window.get())) framesShown.insert(busy->pixmap().cacheKey());
    });
    watch.start();
    QTest::mouseClick(ui.Button(control::kApply), Qt::LeftButton);
    // Checked right after the click, without waiting: the click returned while the download still
    // runs.
    QVERIFY(ui.window->ApplyRunning());
    QVERIFY(!ui.Button(control::kApply)->isEnabled());
    // A long timeout, because the 20 ms latency makes each request slow.
    QTRY_VERIFY_WITH_TIMEOUT(!ui.window->ApplyRunning(), 20000);
    QVERIFY2(framesShown.size() >= 2, "the busy picture did not turn while the keyboard was written");
    QVERIFY(!busy->isVisibleTo(ui.window.get()));
    QVERIFY(ui.keyboard.KeyTable(profile) != before);
    QVERIFY(!ui.Button(control::kApply)->isEnabled());
    QVERIFY(!ui.session->Profiles().ApplyPending());
  }

  // While the download runs, clicks on the window start nothing else.
  void clicksDuringAnApplyAreDropped() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    const int profile = ui.keyboard.ActiveProfile();
    QVERIFY(ui.session->Profiles().AssignKey(profile, IndexOfCode(0x01E), AssignmentKind::kDisabled, 0, 0));
    ui.window->SetApplyPending(true);
    ui.keyboard.SetLatencyMs(20);
    QSignalSpy edits(ui.window.get(), &CKeyvaneDlg::editKeyRequested);
    // Apply is started directly, and the clicks that follow land while it runs.
    ui.window->Apply();
    QVERIFY(ui.window->ApplyRunning());
    QTest::mouseClick(ui.window->KeyButton(kKeyA), Qt::LeftButton);
    QTest::mouseClick(ui.Button(control::kReportRates[3]), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!ui.window->ApplyRunning(), 20000);
    QCOMPARE(edits.count(), 0);
    // Byte 15 never became 3, so the report-rate click was dropped, not queued.
    QVERIFY(int(ui.keyboard.LightingRecord(profile)[15]) != 3);
    QTest::mouseClick(ui.window->KeyButton(kKeyA), Qt::LeftButton);  // and work again afterwards
    QCOMPARE(edits.count(), 1);
  }

  // Closing the program or pulling the keyboard while the download runs: the close waits for the
  // download to end (the keyboard is not left half written), the removal makes it fail and keeps
  // the edits for the next Apply.
  void closingOrRemovalDuringAnApplyIsSafe_data() {
    // Close and removal rows share the same setup up to the moment of interruption.
    QTest::addColumn<bool>("unplug");
    QTest::newRow("close") << false;
    QTest::newRow("removal") << true;
  }

  void closingOrRemovalDuringAnApplyIsSafe() {
    QFETCH(bool, unplug);
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    const int profile = ui.keyboard.ActiveProfile();
    const std::vector<uint8_t> before = ui.keyboard.KeyTable(profile);
    QVERIFY(ui.session->Profiles().AssignKey(profile, IndexOfCode(0x01E), AssignmentKind::kDisabled, 0, 0));
    ui.window->SetApplyPending(true);
    ui.keyboard.SetLatencyMs(20);
    // A baseline request count, so the wait below can tell when the download has moved past its
    // first requests.
    const uint64_t requests = ui.keyboard.RequestCount();
    ui.window->Apply();
    QVERIFY(ui.window->ApplyRunning());
    // More than two requests past the baseline means at least three were sent for this Apply.
    QTRY_VERIFY(ui.keyboard.RequestCount() > requests + 2);  // well into the download
    if (unplug) {
      // The removal makes the download fail: the edit stays pending and Apply stays available.
      ui.keyboard.Unplug();
      QTRY_VERIFY_WITH_TIMEOUT(!ui.window->ApplyRunning(), 20000);
      QVERIFY(ui.session->Profiles().ApplyPending());
      QVERIFY(ui.Button(control::kApply)->isEnabled());
    } else {
      // The close returns only after the download ends. That is why ApplyRunning is checked
      // without waiting, and why the new table is found on the keyboard.
      ui.window->CloseMainWindow();
      QVERIFY(!ui.window->ApplyRunning());
      QVERIFY(ui.keyboard.KeyTable(profile) != before);
      QVERIFY(!ui.keyboard.WriteGroups().open);  // no write group left open
    }
  }

  void aProfileButtonSwitchesTheKeyboardAndTheActiveOneChangesNothing() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    const int start = ui.keyboard.ActiveProfile();
    // Picks another of the three profiles, wrapping around: 0→1, 1→2, 2→0.
    const int other = (start + 1) % 3;
    QTest::mouseClick(ui.Button(control::kProfile1 + other), Qt::LeftButton);
    QCOMPARE(ui.keyboard.ActiveProfile(), other);
    QVERIFY(ui.Button(control::kProfile1 + other)->IsChecked());
    QVERIFY(!ui.Button(control::kProfile1 + start)->IsChecked());
    const std::vector<uint8_t> tables[3] = {ui.keyboard.KeyTable(0), ui.keyboard.KeyTable(1), ui.keyboard.KeyTable(2)};
    // Clicking the profile that is already active again must leave the active profile and all
    // three tables as they were.
    QTest::mouseClick(ui.Button(control::kProfile1 + other), Qt::LeftButton);
    QCOMPARE(ui.keyboard.ActiveProfile(), other);
    for (int p = 0; p < 3; ++p) QCOMPARE(ui.keyboard.KeyTable(p), tables[p]);
  }

  // The profile-list button names the profile in use, as the profile menu's checked entry does;
  // the menu's "<Default Profile>" changes nothing in the keyboard and checks the active entry again.
  void theProfileMenuAndItsCaptionFollowTheKeyboardsProfile() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    const ProfileMenu& menu = ui.session->Profiles().Menu();
    const int start = ui.keyboard.ActiveProfile();
    const std::string defaultName = ui.texts.Get("DEFAULT_PROFILE_NAME");
    // Returns the id of the first checked menu item, or 0 when none is checked.
    const auto checkedId = [&menu] {
      for (const ProfileMenuItem& item : menu.items) {
        if (item.checked) return item.id;
      }
      return 0;
    };
    // Profile entries have ids counting up from kProfileMenuFirstProfileItem, so profile 1 is the
    // first id + 1.
    QCOMPARE(checkedId(), kProfileMenuFirstProfileItem + start);
    QVERIFY(ui.Button(control::kProfileList)->text().toStdString() != defaultName);
    // The profile entries start at index 2 of the menu's item list.
    QCOMPARE(ui.Button(control::kProfileList)->text().toStdString(), menu.items[size_t(start) + 2].text);
    // The tooltip is PROFILE_TIP followed by the menu's caption.
    QCOMPARE(ui.Button(control::kProfileList)->TooltipText().toStdString(), ui.texts.Get("PROFILE_TIP") + menu.caption);

    const int other = (start + 1) % 3;
    ui.window->ChooseProfileMenuItem(kProfileMenuFirstProfileItem + other);
    QCOMPARE(ui.keyboard.ActiveProfile(), other);
    QCOMPARE(checkedId(), kProfileMenuFirstProfileItem + other);
    QVERIFY(ui.Button(control::kProfile1 + other)->IsChecked());

    const uint64_t groups = ui.keyboard.WriteGroups().completed;
    const uint64_t requests = ui.keyboard.RequestCount();
    // Choosing the default item sends no request and finishes no write group, and the check stays
    // on the active profile.
    ui.window->ChooseProfileMenuItem(kProfileMenuDefaultItem);
    QCOMPARE(ui.keyboard.ActiveProfile(), other);
    QCOMPARE(ui.keyboard.WriteGroups().completed, groups);
    QCOMPARE(ui.keyboard.RequestCount(), requests);
    QCOMPARE(checkedId(), kProfileMenuFirstProfileItem + other);
    QVERIFY(ui.Button(control::kProfileList)->text().toStdString() != defaultName);
  }

  // The Caps, Num and Scroll indicators show the keyboard lights, lit when any keyboard shows
  // them, and follow them while the window is shown; the fourth has no light to show.
  void theLockIndicatorsShowTheKeyboardLights() {
    UiSession ui;
    // The test fakes keyboard lights under the session folder: one directory per light, each with
    // a brightness file.
    const QString leds = ui.folder.path() + "/leds/";
    const auto setLight = [&leds](const QString& name, const char* value) {
      QVERIFY(QDir().mkpath(leds + name));
      QFile file(leds + name + "/brightness");
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(value);
    };
    setLight("input3::capslock", "1\n");
    setLight("input3::numlock", "0\n");
    // This keyboard's numlock is 0 but another keyboard's is 255, and the indicator must still be
    // lit because any keyboard lighting it is enough.
    setLight("input7::numlock", "255\n");  // another keyboard
    setLight("input3::scrolllock", "0\n");
    // Kana is lit, yet the fourth indicator stays off.
    setLight("input3::kana", "1\n");
    QVERIFY(ui.StartAndWaitForArrival());
    QTRY_VERIFY(ui.window->isVisible());
    const auto lit = [&ui](int i) { return ui.Button(control::kLocks[size_t(i)])->IsChecked(); };
    // Waited for, since the lights are read after the window is shown.
    QTRY_VERIFY(lit(0));
    QVERIFY(lit(1));
    QVERIFY(!lit(2));
    QVERIFY(!lit(3));
    setLight("input3::capslock", "0\n");
    setLight("input3::scrolllock", "1\n");
    // Changes to the files made while the window is shown reach the indicators, and numlock is
    // untouched.
    QTRY_VERIFY(!lit(0));
    QTRY_VERIFY(lit(2));
    QVERIFY(lit(1));
  }

  void aFailedExportSaysSoInTheChosenLanguage() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    // The file lies in a folder that does not exist, so writing it fails.
    const std::string file = ui.folder.path().toStdString() + "/no such folder/out.fwc";
    ui.prompt.files = {file};
    ui.window->ExportProfileFile();
    QCOMPARE(ui.prompt.messages.size(), size_t{1});
    // The message is MAIN_PROMPT_EXPORT formatted with the chosen path, and the path appears in
    // it.
    QCOMPARE(ui.prompt.messages[0], FormatWithText(ui.texts.Get("MAIN_PROMPT_EXPORT"), file));
    QVERIFY(ui.prompt.messages[0].find(file) != std::string::npos);
  }

  // A name typed without extension is saved as a profile file, and an existing profile file of
  // that name is replaced only when the user says so.
  void anExportNamedWithoutExtensionBecomesAProfileFile() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    // The typed name has no extension. The file must be saved with .fwc added and nothing saved
    // under the bare name.
    const std::string typed = ui.folder.path().toStdString() + "/mine";
    const QString saved = QString::fromStdString(typed + ".fwc");
    ui.prompt.files = {typed};
    ui.window->ExportProfileFile();
    QVERIFY(QFile::exists(saved));
    QVERIFY(!QFile::exists(QString::fromStdString(typed)));
    // The last file request offered the profile-file filter.
    QVERIFY(ui.prompt.fileRequests.back().filter.find("(*.fwc)") != std::string::npos);
    QVERIFY(ui.prompt.questions.empty());

    // A 4-byte marker, so a size of 4 after the export proves the file was not replaced.
    QFile marker(saved);
    QVERIFY(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
    marker.write("kept");
    marker.close();
    ui.prompt.files = {typed};
    ui.prompt.answers = {false};
    ui.window->ExportProfileFile();
    QCOMPARE(ui.prompt.questions.size(), size_t{1});
    QCOMPARE(ui.prompt.questions[0], FormatWithText(ui.texts.Get("MAIN_PROMPT_EXPORT_REPLACE"), typed + ".fwc"));
    // After No, the marker is still there, and the question named the file with its added
    // extension.
    QCOMPARE(QFileInfo(saved).size(), qint64{4});

    ui.prompt.files = {typed};
    ui.prompt.answers = {true};
    ui.window->ExportProfileFile();
    // After Yes, the file is replaced by a real export, and no error message appears.
    QVERIFY(QFileInfo(saved).size() > 4);
    QVERIFY(ui.prompt.messages.empty());
  }

  void flipAlternatesTheStoredValue() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    // Reads the stored Flip value from the PROFILES section of the session's settings file.
    SettingsStore settings(ui.paths.settingsFile);
    QVERIFY(ui.window->KeyButton(1010)->isEnabled());  // F1
    ui.window->ToggleFlip();  // the default skin leaves the flip buttons out
    // The first toggle stores "1" and disables F1, and the second stores "0" and enables it again.
    QCOMPARE(settings.ReadProfileString("PROFILES", "Flip", ""), std::string("1"));
    QVERIFY(!ui.window->KeyButton(1010)->isEnabled());
    ui.window->ToggleFlip();
    QCOMPARE(settings.ReadProfileString("PROFILES", "Flip", ""), std::string("0"));
    QVERIFY(ui.window->KeyButton(1010)->isEnabled());
  }

  // The firmware update dialog is reached from the button menu.
  void theButtonMenuOffersTheFirmwareUpdate() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    QSignalSpy updates(ui.window.get(), &CKeyvaneDlg::firmwareUpdateRequested);
    QMenu menu;
    ui.window->FillButtonMenu(menu);
    // The update entry's text is the language file's UPDATE_TITLE followed by an ellipsis
    // character.
    const QString title = QString::fromStdString(ReadLanguageKey(ui.paths, "UPDATE_TITLE"));
    QAction* update = nullptr;
    for (QAction* action : menu.actions()) {
      if (action->text() == title + QStringLiteral("…")) update = action;
    }
    QVERIFY(update != nullptr);
    update->trigger();
    QCOMPARE(updates.count(), 1);
  }

  void twoAboutRequestsLeaveOneAboutBox() {
    UiSession ui;
    QVERIFY(ui.StartAndWaitForArrival());
    // A second request reuses the open About box instead of making another, and the box stays
    // visible.
    ui.window->OpenAbout();
    QDialog* first = ui.window->About();
    ui.window->OpenAbout();
    QCOMPARE(ui.window->About(), first);
    QVERIFY(first != nullptr && first->isVisible());
  }
};

// QTEST_MAIN builds the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
