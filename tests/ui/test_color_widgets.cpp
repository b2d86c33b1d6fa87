// The colour button with its palette, and the report list's checks, sorting and in-place editing.
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "ui/widgets/hyper_link.h"
#include "ui/widgets/report_ctrl.h"
#include "ui/widgets/skin_color_btn.h"

using namespace keyvane;

// Each test builds its own widgets on the stack, so no state carries from one test to the next.
class ColorWidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  void choosingInThePaletteTellsTheWindowWithTheColourSet() {
    CSkinColorBtn button;
    button.SetColumnsNumber(10);
    button.show();
    QColor seen;
    // The colour is read inside the signal handler. That proves the button holds the new colour by
    // the time colorChosen fires, not only afterwards.
    connect(&button, &CSkinColorBtn::colorChosen, [&](QColor) { seen = button.GetColor(); });
    QTest::mouseClick(&button, Qt::LeftButton);
    ColorPalettePopup* popup = button.Popup();
    QVERIFY(popup != nullptr);
    QTRY_VERIFY(popup->isVisible());
    QAbstractButton* swatch = popup->SwatchAt(12);
    QVERIFY(swatch != nullptr);
    QTest::mouseClick(swatch, Qt::LeftButton);
    QCOMPARE(seen, button.PaletteColors()[12]);
    // The popup closes itself after a choice, and Popup() then returns null. QTRY lets that close
    // finish through the event loop.
    QTRY_VERIFY(button.Popup() == nullptr);
  }

  void paletteHasTenColumns() {
    CSkinColorBtn button;
    button.SetColumnsNumber(10);
    ColorPalettePopup* popup = button.ShowPopup();
    // With ten columns, swatches 0 to 9 share one row, and swatch 10 starts the next row under
    // swatch 0.
    QCOMPARE(popup->SwatchAt(0)->y(), popup->SwatchAt(9)->y());
    QVERIFY(popup->SwatchAt(10)->y() > popup->SwatchAt(9)->y());
    QCOMPARE(popup->SwatchAt(10)->x(), popup->SwatchAt(0)->x());
    popup->close();
  }

  void otherOpensTheColourDialog() {
    CSkinColorBtn button;
    button.EnableOtherButton("other");
    int asked = 0;
    // The injected chooser replaces the colour dialog, so no modal window stops the test. Its
    // result becomes the button's colour and is announced once.
    button.SetOtherColorChooser([&](QColor, QWidget*) { ++asked; return QColor(1, 2, 3); });
    QSignalSpy chosen(&button, &CSkinColorBtn::colorChosen);
    ColorPalettePopup* popup = button.ShowPopup();
    QVERIFY(popup->OtherButton() != nullptr);
    popup->OtherButton()->click();
    QCOMPARE(asked, 1);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(button.GetColor(), QColor(1, 2, 3));
  }

  void cancellingTheColourDialogChangesNothing() {
    CSkinColorBtn button;
    button.SetColor(Qt::red);
    button.EnableOtherButton("other");
    // An invalid QColor from the chooser counts as a cancel: no signal is sent, and the colour
    // stays red.
    button.SetOtherColorChooser([](QColor, QWidget*) { return QColor(); });
    QSignalSpy chosen(&button, &CSkinColorBtn::colorChosen);
    button.ChooseOtherColor();
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(button.GetColor(), QColor(Qt::red));
  }

  void withoutColourTheAutomaticColourIsRead() {
    CSkinColorBtn button;
    button.SetAutomaticColor(Qt::blue);
    // With no colour set, GetColor falls back to the automatic colour.
    QVERIFY(!button.HasColor());
    QCOMPARE(button.GetColor(), QColor(Qt::blue));
  }

  void singleCheckKeepsOneRowChecked() {
    CReportCtrl list;
    list.SetCheckboxes(true);
    list.SetSingleCheck(true);
    list.InsertColumn(0, "Active", 60);
    list.InsertColumn(1, "Name", 120);
    for (const char* name : {"a", "b", "c"}) list.AppendItem({"", name});
    QSignalSpy changes(&list, &CReportCtrl::checkChanged);
    list.SetCheck(0, true);
    list.SetCheck(2, true);
    QVERIFY(!list.GetCheck(0));
    QVERIFY(list.GetCheck(2));
    QCOMPARE(list.GetFirstChecked(), 2);
    // Unchecking row 0 to keep a single check emits its own checkChanged, which makes three
    // signals for two calls.
    QCOMPARE(changes.count(), 3);  // 0 on, 0 off, 2 on
    list.SetItemText(2, 0, "renamed");  // a text change is not a check change
    QCOMPARE(changes.count(), 3);
  }

  void sortingTakesNumbersByValue() {
    CReportCtrl list;
    list.InsertColumn(0, "Key", 60);
    list.InsertColumn(1, "Delay", 60);
    const char* rows[][2] = {{"A", "100"}, {"B", "9"}, {"C", "25"}};
    for (const auto& row : rows) list.AppendItem({row[0], row[1]});
    // Column 1 sorts ascending by numeric value: 9, 25, 100, so B comes first and A last. As plain
    // text, "100" would come first.
    list.SortItems(1, true);
    QCOMPARE(list.GetItemText(0, 0), QString("B"));
    QCOMPARE(list.GetItemText(2, 0), QString("A"));
    // Column 0 sorts descending as text, so C leads.
    list.SortItems(0, false);
    QCOMPARE(list.GetItemText(0, 0), QString("C"));
  }

  void digitsFieldTakesOnlyDigits() {
    CReportCtrl list;
    list.InsertColumn(0, "Delay", 80);
    list.SetColumnEditor(0, CReportCtrl::Editor::Digits, {}, 5);
    list.AppendItem({"10"});
    list.show();
    QSignalSpy edits(&list, &CReportCtrl::itemEdited);
    QVERIFY(list.EditItem(0, 0));
    auto* field = list.findChild<QLineEdit*>();
    QVERIFY(field != nullptr);
    field->clear();
    // The editor drops every non-digit and stops at the limit of 5 set above: the digits
    // 4,2,1,2,3,4,5,6,7 are cut to "42123".
    QTest::keyClicks(field, "4x2-1234567");
    QCOMPARE(field->text(), QString("42123"));
    // Ending the edit writes the field's text into the cell and emits itemEdited once.
    list.EndEdit();
    QVERIFY(!list.IsEditing());
    QCOMPARE(edits.count(), 1);
    QCOMPARE(list.GetItemText(0, 0), QString("42123"));
  }

  void dropDownEditsAColumnFromItsChoices() {
    CReportCtrl list;
    list.InsertColumn(0, "Action", 80);
    list.SetColumnEditor(0, CReportCtrl::Editor::DropDown, {"press", "release"});
    list.AppendItem({"press"});
    list.show();
    QVERIFY(list.EditItem(0, 0));
    auto* choices = list.findChild<QComboBox*>();
    QVERIFY(choices != nullptr);
    // The drop-down opens on the cell's current text. Choosing index 1 and ending the edit writes
    // "release" back.
    QCOMPARE(choices->currentText(), QString("press"));
    choices->setCurrentIndex(1);
    list.EndEdit();
    QCOMPARE(list.GetItemText(0, 0), QString("release"));
    QVERIFY(!list.EditItem(0, 1));  // a column without an editor is not edited
  }

  void linkOpensItsAddressOnARelease() {
    CHyperLink link;
    link.setText("keyvane.org");
    link.resize(100, 20);
    link.SetURL("https://keyvane.org/");
    QStringList opened;
    // The injected opener records the address in place of the desktop's own opener. mouseClick
    // both presses and releases, so a single open shows the link acts on the release.
    link.SetOpener([&](const QString& url) { opened << url; return true; });
    link.show();
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(opened, QStringList{"https://keyvane.org/"});
    QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
    link.SetURL("");
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(opened.size(), 1);  // no address, nothing opened
  }
};

QTEST_MAIN(ColorWidgetsTest)
#include "test_color_widgets.moc"
