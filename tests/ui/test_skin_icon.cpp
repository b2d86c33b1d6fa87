// Skin icons: every size the skin holds, each read from its own file when it is first drawn, and
// never drawn larger than asked for.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

#include "ui/skin/skin_image.h"

using namespace keyvane;

namespace {

// Each size in its own colour, so a picture tells which file it came from.
QColor ColourOf(int size) { return QColor(size % 256, 255 - size % 256, size >= 128 ? 200 : 20); }

}  // namespace

class SkinIconTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    folder_ = dir_.path().toStdString() + "/";
    for (int size : {16, 24, 48, 256}) {
      QImage image(size, size, QImage::Format_ARGB32);
      image.fill(ColourOf(size));
      QVERIFY(image.save(dir_.filePath(QString("tray_%1.png").arg(size))));
    }
  }

  void holdsTheSizesThatExistUpToTheLargestAsked() {
    QCOMPARE(LoadSkinIcon(folder_, "tray").availableSizes(),
             (QList<QSize>{QSize(16, 16), QSize(24, 24), QSize(48, 48), QSize(256, 256)}));
    QCOMPARE(LoadSkinIcon(folder_, "tray", 128).availableSizes(),
             (QList<QSize>{QSize(16, 16), QSize(24, 24), QSize(48, 48)}));
    QVERIFY(LoadSkinIcon(folder_, "absent").isNull());
  }

  void drawsTheNearestSizeNeverLarger_data() {
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("file");
    QTest::addColumn<int>("drawn");
    QTest::newRow("exact") << 24 << 24 << 24;
    QTest::newRow("between sizes: the next larger, scaled down") << 32 << 48 << 32;
    QTest::newRow("smallest") << 8 << 16 << 8;
    QTest::newRow("beyond the largest") << 512 << 256 << 256;
  }
  void drawsTheNearestSizeNeverLarger() {
    QFETCH(int, asked);
    QFETCH(int, file);
    QFETCH(int, drawn);
    const QIcon icon = LoadSkinIcon(folder_, "tray");
    const QImage picture = icon.pixmap(asked, asked).toImage();
    QCOMPARE(picture.size(), QSize(drawn, drawn));
    QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(drawn, drawn));
    QCOMPARE(QColor(picture.pixel(drawn / 2, drawn / 2)).rgb(), ColourOf(file).rgb());
  }

  void readsAPictureOnlyWhenItIsDrawn() {
    QImage image(22, 22, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString path = dir_.filePath("late_22.png");
    QVERIFY(image.save(path));
    const QIcon icon = LoadSkinIcon(folder_, "late");
    // The file changes after the icon was made: the picture drawn is the file as it is now.
    image.fill(Qt::blue);
    QVERIFY(image.save(path));
    QCOMPARE(QColor(icon.pixmap(22, 22).toImage().pixel(5, 5)), QColor(Qt::blue));
  }

 private:
  QTemporaryDir dir_;
  std::string folder_;
};

QTEST_MAIN(SkinIconTest)
#include "test_skin_icon.moc"
