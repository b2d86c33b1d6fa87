// The skinned dialog base and the placement operations, on small skins written by the tests.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/ini_file.h"
#include "ui/skin/base_dialog.h"
#include "ui/skin/mask_region.h"
#include "ui/skin/skin_placement.h"
#include "ui/widgets/png_button.h"

using namespace keyvane;

namespace {

// QVERIFY returns from this helper on failure, so a file that cannot be opened is reported but not
// written.
void WriteText(const QString& path, const QByteArray& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// Creates an RGB image of one colour for masks and backgrounds.
QImage Solid(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

}  // namespace

// One temporary folder serves all tests. Each test rewrites the skin files it reads.
class SkinDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before every test, so a folder that could not be created fails each test
  // separately.
  void init() { QVERIFY(folder_.isValid()); }

  // Only pure white is cut: (254,255,255) at (4,4) stays inside. The pixels next to each corner
  // stay inside, so the bounding rectangle is still the full 10x8.
  void maskWithWhiteCornersCutsTheCorners() {
    QImage mask = Solid(10, 8, Qt::black);
    for (const QPoint corner : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 7), QPoint(9, 7)}) {
      mask.setPixel(corner, qRgb(255, 255, 255));
    }
    mask.setPixel(4, 4, qRgb(254, 255, 255));  // almost white is still inside
    const QRegion region = RegionFromMask(mask);
    for (const QPoint corner : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 7), QPoint(9, 7)}) {
      QVERIFY2(!region.contains(corner), qPrintable(QString("corner %1,%2").arg(corner.x()).arg(corner.y())));
    }
    for (const QPoint inside : {QPoint(1, 0), QPoint(0, 1), QPoint(8, 7), QPoint(4, 4), QPoint(9, 6)}) {
      QVERIFY(region.contains(inside));
    }
    QCOMPARE(region.boundingRect(), QRect(0, 0, 10, 8));
  }

  // Black at every even x gives 100 one-pixel runs per row. Over 50 rows that is 5000 rectangles.
  // x=198 is black and inside; x=199 is white and outside.
  void maskRegionOverManyBlocksKeepsEveryRun() {
    // Every other pixel white: far more runs than one block holds.
    QImage mask = Solid(200, 50, Qt::white);
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 200; x += 2) mask.setPixel(x, y, qRgb(0, 0, 0));
    }
    const QRegion region = RegionFromMask(mask);
    QCOMPARE(region.rectCount(), 100 * 50);
    QVERIFY(region.contains(QPoint(198, 49)));
    QVERIFY(!region.contains(QPoint(199, 49)));
  }

  // With no Mask key, the region comes from the background: the white pixel at (0,0) is cut. A
  // successful load returns no name, and the dialog takes the background's 40x30 size.
  void skinWithoutMaskUsesTheBackground() {
    QImage background = Solid(40, 30, QColor(20, 20, 20));
    background.setPixel(0, 0, qRgb(255, 255, 255));
    QVERIFY(background.save(folder_.filePath("back.bmp")));
    WriteText(folder_.filePath("Test.ini"), "[SCREEN]\nMain=back.bmp\n");
    CBaseDialog dialog(nullptr, Path("Test.ini"), Path(""));
    QCOMPARE(dialog.TryLoadSkin(), std::optional<std::string>());
    QCOMPARE(dialog.size(), QSize(40, 30));
    QVERIFY(!dialog.mask().contains(QPoint(0, 0)));
    QVERIFY(dialog.mask().contains(QPoint(1, 0)));
  }

  // A mask that cannot be read makes TryLoadSkin return the full path it tried.
  void missingMaskImageIsNamed() {
    QVERIFY(Solid(40, 30, Qt::black).save(folder_.filePath("back.bmp")));
    WriteText(folder_.filePath("Test.ini"), "[SCREEN]\nMain=back.bmp\nMask=gone.bmp\n");
    CBaseDialog dialog(nullptr, Path("Test.ini"), Path(""));
    QCOMPARE(dialog.TryLoadSkin(), std::optional<std::string>(Path("gone.bmp")));
  }

  // The program named by KEYVANE_SKIN_PREVIEW must exit normally with code 0, print the bad file's
  // path on standard error, and write no output picture.
  void undecodableBackgroundEndsTheProgramQuietlyWithItsName() {
    // The preview program builds the main window from the skin folder it is given.
    WriteText(folder_.filePath("Main.ini"), "[SCREEN]\nMain=main_back.jpg\n");
    WriteText(folder_.filePath("main_back.jpg"), "not a picture");
    QProcess preview;
    preview.start(KEYVANE_SKIN_PREVIEW, {"--skins", folder_.path(), folder_.filePath("out")});
    QVERIFY(preview.waitForFinished(60000));
    QCOMPARE(preview.exitStatus(), QProcess::NormalExit);
    QCOMPARE(preview.exitCode(), 0);
    const QString error = QString::fromUtf8(preview.readAllStandardError());
    QVERIFY2(error.contains(folder_.filePath("main_back.jpg")), qPrintable(error));
    QVERIFY(!QFile::exists(folder_.filePath("out/main_effect_wave.png")));
  }

  // Values read x,y,w,h. A position of (1,1), text, or a missing key leave the control at the
  // default (1,1,1,1) and disabled.
  void placement_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("full rectangle") << QByteArray("30,40,50,20") << QRect(30, 40, 50, 20) << true;
    QTest::newRow("x and y of 1 leave the skin") << QByteArray("1,1,50,20") << QRect(1, 1, 50, 20) << false;
    // Fewer than four numbers: the missing ones keep the default's 1.
    QTest::newRow("only a position") << QByteArray("30,40") << QRect(30, 40, 1, 1) << true;
    QTest::newRow("three numbers") << QByteArray("30,40,50") << QRect(30, 40, 50, 1) << true;
    QTest::newRow("text") << QByteArray("wide") << QRect(1, 1, 1, 1) << false;
    QTest::newRow("missing key") << QByteArray() << QRect(1, 1, 1, 1) << false;
  }

  // A null QByteArray means no KEY line is written at all, which is different from an empty value.
  // SkinButton takes its source offset from the same x and y as its position. PlaceControl gives
  // the same geometry to a plain widget.
  void placement() {
    QFETCH(QByteArray, value);
    QFETCH(QRect, geometry);
    QFETCH(bool, enabled);
    WriteText(folder_.filePath("Test.ini"),
              value.isNull() ? QByteArray("[BUTTONINFO]\n") : "[BUTTONINFO]\nKEY=" + value + "\n");
    const CIniFile skin(Path("Test.ini"));
    QWidget window;
    CPngButton button(&window);
    // Only the placement and state are checked, so the pixmap's contents do not matter.
    const QPixmap look(200, 200);
    SkinButton(button, skin, "BUTTONINFO", "KEY", ButtonLooks{&look, &look, &look, &look, &look});
    QCOMPARE(button.geometry(), geometry);
    QCOMPARE(button.isEnabled(), enabled);
    QCOMPARE(button.SourceX(), geometry.x());
    QCOMPARE(button.SourceY(), geometry.y());
    QWidget control(&window);
    PlaceControl(control, skin, "BUTTONINFO", "KEY");
    QCOMPARE(control.geometry(), geometry);
  }

  // PlaceAt moves the control but keeps its 7x9 size. SkinPicture takes its geometry from PIC and
  // its source offset from the first two numbers of SHEET1 (65,1). It uses the sheet as its
  // checked look.
  void placeAtKeepsTheSizeAndSkinPictureTakesTheOffsetOfItsSecondKey() {
    WriteText(folder_.filePath("Test.ini"),
              "[BUTTONINFO]\nPIC=10,20,32,16\n[BUTTONINFO2]\nSHEET1=65,1,32,32\n");
    const CIniFile skin(Path("Test.ini"));
    QWidget window;
    QWidget control(&window);
    control.resize(7, 9);
    PlaceAt(control, skin, "BUTTONINFO", "PIC");
    QCOMPARE(control.geometry(), QRect(10, 20, 7, 9));
    CPngButton picture(&window);
    const QPixmap sheet(128, 32);
    SkinPicture(picture, skin, "BUTTONINFO", "PIC", "BUTTONINFO2", "SHEET1", &sheet);
    QCOMPARE(picture.geometry(), QRect(10, 20, 32, 16));
    QCOMPARE(picture.SourceX(), 65);
    QCOMPARE(picture.SourceY(), 1);
    QCOMPARE(picture.Looks().checked, &sheet);
  }

 private:
  // Joins the temporary folder and a file name into a full path.
  std::string Path(const char* name) const {
    return folder_.path().toStdString() + "/" + name;
  }
  QTemporaryDir folder_;
};

// Supplies main() with the application object the widget tests need.
QTEST_MAIN(SkinDialogTest)
#include "test_skin_dialog.moc"
