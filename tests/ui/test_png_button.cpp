// The skinned button: which look it shows in which state, which block of the look it copies,
// the colour frame, double clicks and tooltips. Looks are solid colours, read back from the
// button's own picture.
#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "ui/widgets/png_button.h"

using namespace keyvane;

namespace {

// Fills the whole pixmap with one colour, so any pixel read back from the button tells which look
// it copied. The default 100x60 is larger than every button used here, so a block taken from
// offset (1,1) always lies inside the look.
QPixmap Solid(QColor colour, int width = 100, int height = 60) {
  QPixmap pixmap(width, height);
  pixmap.fill(colour);
  return pixmap;
}

// Paints the button offscreen with grab() and reads a single pixel, so the button never has to be
// shown. The default point (5,5) lies inside every button size used with it.
QColor Shown(CPngButton& button, QPoint at = QPoint(5, 5)) {
  return button.grab().toImage().pixelColor(at);
}

// Delivers the enter event straight to the button instead of moving a real cursor, which puts the
// button in its hover state without showing a window.
void Hover(CPngButton& button) {
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(&button, &enter);
}

}  // namespace

class PngButtonTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before every test function, so each test starts with fresh looks. Each look
  // has its own colour, so the colour read back names the look.
  void init() {
    normal_ = Solid(Qt::white);
    over_ = Solid(Qt::green);
    down_ = Solid(Qt::blue);
    disabled_ = Solid(Qt::gray);
    checked_ = Solid(Qt::yellow);
    lookA_ = Solid(Qt::cyan);
    lookB_ = Solid(Qt::magenta);
  }

  // From the rows, the precedence is: disabled over alternate, alternate over pressed, pressed
  // over hover, hover over checked, and checked over normal. For example, "pressed beats hover"
  // sets both flags and expects blue, the pressed look.
  void lookTable_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("alternate");  // -1 none, else the selector
    QTest::addColumn<QColor>("shown");
    // The white normal look shows only when no other flag is set.
    QTest::newRow("normal") << true << false << false << false << -1 << QColor(Qt::white);
    QTest::newRow("hover") << true << false << true << false << -1 << QColor(Qt::green);
    QTest::newRow("pressed beats hover") << true << true << true << false << -1 << QColor(Qt::blue);
    QTest::newRow("hover beats checked") << true << false << true << true << -1 << QColor(Qt::green);
    QTest::newRow("checked") << true << false << false << true << -1 << QColor(Qt::yellow);
    QTest::newRow("disabled beats pressed and hover") << false << true << true << true << -1 << QColor(Qt::gray);
    // With every flag set but the button enabled, selector 0 still picks lookA (cyan), so an
    // alternate look hides the pressed, hover and checked looks.
    QTest::newRow("alternate ignores hover and pressed") << true << true << true << true << 0 << QColor(Qt::cyan);
    // Selector 3 shows lookB (magenta) even though hover is set.
    QTest::newRow("alternate selector") << true << false << true << false << 3 << QColor(Qt::magenta);
    QTest::newRow("disabled beats alternate") << false << false << false << false << 1 << QColor(Qt::gray);
  }

  // States are applied in a fixed order, and enabled comes last. That way "disabled beats …" rows
  // disable a button that is already hovered, pressed or checked.
  void lookTable() {
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(bool, hover);
    QFETCH(bool, checked);
    QFETCH(int, alternate);
    QFETCH(QColor, shown);
    // Declared before the button, so the alternate-look owner outlives the button that points at
    // it.
    QWidget owner;
    CPngButton button;
    button.resize(20, 10);
    // Offset (1,1) counts from one, so the block is copied from the top-left pixel of each look.
    button.SetLooks(1, 1, {&normal_, &over_, &down_, &disabled_, &checked_});
    // Alternate looks are installed only for rows with a non-negative selector. A selector of -1
    // leaves the plain state looks in charge.
    if (alternate >= 0) button.SetAlternateLooks(&lookA_, &lookB_, &owner, alternate);
    if (hover) Hover(button);
    button.setDown(pressed);
    button.SetChecked(checked, true);
    button.setEnabled(enabled);
    QCOMPARE(Shown(button), shown);
  }

  // Passing null looks and a null owner drops the alternate looks. The hover that follows shows
  // green, which proves the state looks are in effect again.
  void clearingTheAlternateOwnerReturnsToTheLooks() {
    QWidget owner;
    CPngButton button;
    button.resize(20, 10);
    button.SetLooks(1, 1, {&normal_, &over_, &down_, &disabled_, &checked_});
    button.SetAlternateLooks(&lookA_, &lookB_, &owner, 0);
    QCOMPARE(Shown(button), QColor(Qt::cyan));
    button.SetAlternateLooks(nullptr, nullptr, nullptr, 0);
    Hover(button);
    QCOMPARE(Shown(button), QColor(Qt::green));
  }

  // Offset (1,1) copies from pixel (0,0), which is red. Offset (31,21) copies from (30,20), which
  // is blue. In both cases the result appears at the button's own (0,0).
  void sourceOffsetCountsFromOne() {
    QPixmap look = Solid(Qt::white);
    {
      // The painter lives in its own block, so it is destroyed and painting has ended before the
      // pixmap is handed to the button.
      QPainter painter(&look);
      painter.fillRect(0, 0, 1, 1, Qt::red);
      painter.fillRect(30, 20, 1, 1, Qt::blue);
    }
    CPngButton button;
    button.resize(10, 10);
    button.SetLooks(1, 1, {&look, &look, &look, &look, &look});
    QCOMPARE(Shown(button, QPoint(0, 0)), QColor(Qt::red));
    button.SetSourceOffset(31, 21);
    QCOMPARE(Shown(button, QPoint(0, 0)), QColor(Qt::blue));
  }

  // At device pixel ratio 2, the 200x120 image is a logical 100x60. Offset (31,21) means logical
  // (30,20), which is physical (60,40), the red pixel. So the offset is counted in logical pixels.
  void doubleDensityLookCopiesTheSameBlock() {
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(60, 40, qRgb(255, 0, 0));  // logical (30, 20)
    image.setDevicePixelRatio(2);
    const QPixmap look = QPixmap::fromImage(image);
    CPngButton button;
    button.resize(10, 10);
    button.SetLooks(31, 21, {&look, &look, &look, &look, &look});
    QCOMPARE(Shown(button, QPoint(0, 0)), QColor(Qt::red));
  }

  // A step of 150 reads back as 100. With the frame on, pixels near the left and right edges (x 1
  // and 18 of 20) are red and the middle stays the white look. Turning the frame off gives white
  // at x=1 again.
  void colourModeFramesTheLook() {
    CPngButton button;
    button.resize(20, 20);
    button.SetLooks(1, 1, {&normal_, &over_, &down_, &disabled_, &checked_});
    button.SetColour(Qt::red, 150, true);
    QCOMPARE(button.ColourStep(), 100);
    const QImage shot = button.grab().toImage();
    QCOMPARE(shot.pixelColor(1, 10), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(18, 10), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(10, 10), QColor(Qt::white));
    button.SetColour(Qt::red, 50, false);
    QCOMPARE(Shown(button, QPoint(1, 10)), QColor(Qt::white));
  }

  // Platforms differ in whether a second press comes before the double click; both give two.
  void doubleClickGivesTwoClicks_data() {
    // The event types are stored as plain ints and cast back to QEvent::Type when each event is
    // built.
    QTest::addColumn<QList<int>>("events");
    const int press = QEvent::MouseButtonPress;
    const int release = QEvent::MouseButtonRelease;
    const int dbl = QEvent::MouseButtonDblClick;
    QTest::newRow("press before the double click") << QList<int>{press, release, press, dbl, release};
    QTest::newRow("double click alone") << QList<int>{press, release, dbl, release};
  }

  // Releases carry NoButton in the held-buttons state, because the left button is up by then. Both
  // sequences must produce exactly two clicked signals.
  void doubleClickGivesTwoClicks() {
    QFETCH(QList<int>, events);
    CPngButton button;
    button.resize(20, 20);
    button.show();
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    for (int type : events) {
      const bool up = type == QEvent::MouseButtonRelease;
      QMouseEvent event(static_cast<QEvent::Type>(type), QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, up ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&button, &event);
    }
    QCOMPARE(clicks.count(), 2);
  }

  // An empty text leaves the earlier tooltip "A" in place. With false, the text is kept
  // (TooltipText) but not set as the widget's tooltip.
  void emptyTooltipLeavesTheTooltip() {
    CPngButton button;
    button.SetTooltip("A", true);
    button.SetTooltip("", true);
    QCOMPARE(button.toolTip(), QString("A"));
    button.SetTooltip("B", false);
    QCOMPARE(button.TooltipText(), QString("B"));
    QVERIFY(button.toolTip().isEmpty());
  }

  // Enter and leave each flip IsHovered and emit their signal exactly once.
  void hoverIsAnnouncedAndCleared() {
    CPngButton button;
    QSignalSpy hovered(&button, &CPngButton::hovered);
    QSignalSpy left(&button, &CPngButton::left);
    Hover(button);
    QVERIFY(button.IsHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    QVERIFY(!button.IsHovered());
    QCOMPARE(hovered.count(), 1);
    QCOMPARE(left.count(), 1);
  }

  // The callback receives the painted button and whether the normal look was used. The first grab
  // paints the normal look (true). After checking, the checked look is painted (false).
  void paintCallbackSaysWhetherTheNormalLookWasDrawn() {
    CPngButton button;
    button.resize(20, 10);
    button.SetLooks(1, 1, {&normal_, &over_, &down_, &disabled_, &checked_});
    QList<bool> calls;
    button.SetPaintCallback([&](CPngButton* painted, bool normal) {
      QCOMPARE(painted, &button);
      calls << normal;
    });
    button.grab();
    button.SetChecked(true, true);
    button.grab();
    QCOMPARE(calls, (QList<bool>{true, false}));
  }

  // Profile 3 is ignored, profile 2 keeps its flag, and a profile that was never set reads 0.
  void followsBaseFlagsPerProfile() {
    CPngButton button;
    button.SetFollowsBase(2, 1);
    button.SetFollowsBase(3, 1);  // no fourth profile: ignored
    QCOMPARE(button.FollowsBase(0), 0u);
    QCOMPARE(button.FollowsBase(2), 1u);
    QCOMPARE(button.FollowsBase(3), 0u);
  }

 private:
  // The shared looks, rebuilt by init for each test and passed to the button by address.
  QPixmap normal_, over_, down_, disabled_, checked_, lookA_, lookB_;
};

// Supplies main(), creating the application object that the widget tests need.
QTEST_MAIN(PngButtonTest)
#include "test_png_button.moc"
