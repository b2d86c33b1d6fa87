// Undo and redo of the key dialog's edits through the window's actions and their shortcuts.
#include <QtTest>

#include "support/composite_fixture.h"
#include "ui/editors/undo_actions.h"

using namespace keyvane;
using namespace keyvane::testing;

class CompositeUndoTest : public QObject {
  Q_OBJECT

 private slots:
  // Mapping A to B through the dialog names the undo step. Ctrl+Z restores the default with
  // nothing pending, Ctrl+Y redoes, and Ctrl+Shift+Z redoes as well. Each step emits stepped, four
  // times in all.
  void actionsNameTheStepAndTheShortcutsStepTheWorkingSet() {
    CompositeSession s;
    QWidget window;
    UndoActions actions(s.Profiles(), s.session->Texts(), &window);
    QSignalSpy stepped(&actions, &UndoActions::stepped);
    QVERIFY(!actions.Undo()->isEnabled());
    const int recordA = IndexOfCode(0x1E);
    s.Open(recordA);
    s.Stroke(48);  // B
    s.dialog->Control(Keyvane_DlgComposite::kOk).click();
    // Refresh is called after the edit, before the action's text is read.
    actions.Refresh();
    QCOMPARE(actions.Undo()->text(), QString("Undo: A \u2192 key B"));
    QVERIFY(s.Profiles().ApplyPending());

    // The window is shown, exposed and activated before Ctrl+Z and Ctrl+Y are sent to it.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(stepped.count(), 1);
    QCOMPARE(s.Record(0, recordA).kind, uint16_t{0});
    QVERIFY(!s.Profiles().ApplyPending());
    QCOMPARE(actions.Redo()->text(), QString("Redo: A \u2192 key B"));
    QVERIFY(!actions.Undo()->isEnabled());

    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(s.Record(0, recordA).kind, uint16_t{2});
    QVERIFY(s.Profiles().ApplyPending());
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(s.Record(0, recordA).value, 0x30u);
    QCOMPARE(stepped.count(), 4);
  }
};

QTEST_MAIN(CompositeUndoTest)
#include "test_composite_undo.moc"
