// The picture slider: pointer to level, clamping, and the notifications it posts.
#include <QSignalSpy>
#include <QtTest>

#include "ui/widgets/bitmap_slider.h"

using namespace keyvane;

// A fresh slider is built before every test: a 100 by 20 picture, id 1178, levels 0 to 4, page
// size 10.
class BitmapSliderTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    picture_ = QPixmap(100, 20);
    picture_.fill(Qt::darkGray);
    slider_ = std::make_unique<CBitmapSlider>(nullptr, 1178);
    slider_->Setup(picture_);
    slider_->SetRange(0, 4);
    slider_->SetPageSize(10);
    slider_->show();
  }

  void setupTakesThePictureSize() { QCOMPARE(slider_->size(), QSize(100, 20)); }

  void pressMapsThePointer_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("position");
    // The level follows the row's formula and drops the fraction: x 30 gives 1.6, kept as 1; x 0
    // gives 0.4, so 0; x 90 gives 4.0; x 150 gives 6.4, held at 4.
    QTest::newRow("x 30") << 30 << 1;  // (30 + 10) / 100 * 4 = 1.6
    QTest::newRow("x 90") << 90 << 4;
    QTest::newRow("x 0") << 0 << 0;
    QTest::newRow("beyond the picture is held at the maximum") << 150 << 4;
  }

  void pressMapsThePointer() {
    QFETCH(int, x);
    QFETCH(int, position);
    // Level 2 is not any row's expected level, so a press that moved nothing would fail the
    // comparison.
    slider_->SetPos(2);
    QTest::mousePress(slider_.get(), Qt::LeftButton, {}, QPoint(x, 5));
    QCOMPARE(slider_->GetPos(), position);
    QTest::mouseRelease(slider_.get(), Qt::LeftButton, {}, QPoint(x, 5));
  }

  void setPosClamps() {
    slider_->SetPos(9);
    QCOMPARE(slider_->GetPos(), 4);
    slider_->SetPos(-3);
    QCOMPARE(slider_->GetPos(), 0);
  }

  void releaseNotifiesEvenWithoutChange() {
    slider_->SetPos(1);
    QSignalSpy notices(slider_.get(), &CBitmapSlider::positionNotified);
    // A press on the current level's own mark changes nothing.
    QTest::mousePress(slider_.get(), Qt::LeftButton, {}, QPoint(slider_->PointerOfValue(), 5));
    QTest::mouseRelease(slider_.get(), Qt::LeftButton, {}, QPoint(slider_->PointerOfValue(), 5));
    QTRY_COMPARE(notices.count(), 1);
    // A notice carries the id given to the constructor first and the level second.
    QCOMPARE(notices.at(0).at(0).toInt(), 1178);
    QCOMPARE(notices.at(0).at(1).toInt(), 1);
  }

  void notificationsArriveAfterTheInput() {
    QSignalSpy notices(slider_.get(), &CBitmapSlider::positionNotified);
    QTest::mousePress(slider_.get(), Qt::LeftButton, {}, QPoint(90, 5));
    // No signal yet right after the press shows the notice is queued. QTRY_COMPARE then runs the
    // event loop until it arrives.
    QCOMPARE(notices.count(), 0);  // posted, not sent
    QTRY_COMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(1).toInt(), 4);
  }

  // From level 2, Right gives 3 and Up gives 1, so Up moves toward the minimum. A page step of 10
  // goes past either end and is clamped to 4 or 0.
  void keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    QTest::newRow("right") << int(Qt::Key_Right) << 3;
    QTest::newRow("up") << int(Qt::Key_Up) << 1;
    QTest::newRow("home") << int(Qt::Key_Home) << 0;
    QTest::newRow("end") << int(Qt::Key_End) << 4;
    QTest::newRow("page down is held at the maximum") << int(Qt::Key_PageDown) << 4;
    QTest::newRow("page up is held at the minimum") << int(Qt::Key_PageUp) << 0;
  }

  void keys() {
    QFETCH(int, key);
    QFETCH(int, position);
    slider_->SetPos(2);
    QSignalSpy notices(slider_.get(), &CBitmapSlider::positionNotified);
    QTest::keyClick(slider_.get(), static_cast<Qt::Key>(key));
    QCOMPARE(slider_->GetPos(), position);
    // Each key gives exactly one notice.
    QTRY_COMPARE(notices.count(), 1);
  }

  // A wheel step does nothing until a click on the slider gives it the focus frame. After that,
  // +120 lowers the level by one and -120 raises it. The three notices are the click (as in the
  // release test) and the two steps.
  void wheelMovesOnlyWithTheFocusFrame() {
    slider_->SetPos(2);
    QSignalSpy notices(slider_.get(), &CBitmapSlider::positionNotified);
    QWheelEvent away(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider_.get(), &away);
    QCOMPARE(slider_->GetPos(), 2);
    QTest::mousePress(slider_.get(), Qt::LeftButton, {}, QPoint(slider_->PointerOfValue(), 5));
    QTest::mouseRelease(slider_.get(), Qt::LeftButton, {}, QPoint(slider_->PointerOfValue(), 5));
    QVERIFY(slider_->HasFocusFrame());
    QApplication::sendEvent(slider_.get(), &away);
    QCOMPARE(slider_->GetPos(), 1);
    QWheelEvent towards(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider_.get(), &towards);
    QCOMPARE(slider_->GetPos(), 2);
    QTRY_COMPARE(notices.count(), 3);
  }

  void disabledInputIsIgnored() {
    slider_->SetPos(2);
    // Both the pointer and the keys are checked, since either could move the level to 4.
    slider_->SetInputEnabled(false);
    QTest::mousePress(slider_.get(), Qt::LeftButton, {}, QPoint(90, 5));
    QTest::keyClick(slider_.get(), Qt::Key_End);
    QCOMPARE(slider_->GetPos(), 2);
  }

 private:
  QPixmap picture_;
  std::unique_ptr<CBitmapSlider> slider_;
};

QTEST_MAIN(BitmapSliderTest)
#include "test_bitmap_slider.moc"
