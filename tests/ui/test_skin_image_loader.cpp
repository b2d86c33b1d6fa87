// Skin images decoded in the background: each lands in its own slot whole, before the window is
// first shown, and the looks kept for later only when asked for.
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>
#include <string>

#include "ui/skin/base_dialog.h"
#include "ui/skin/skin_image_loader.h"

using namespace keyvane;

namespace {

// Three formats, each in its own colour, so a decoded pixel shows which file landed in which slot.
const std::map<std::string, QColor> kColours = {
    {"one.jpg", QColor(200, 30, 30)}, {"two.png", QColor(30, 200, 30)}, {"three.bmp", QColor(30, 30, 200)}};

// Allows up to 11 per channel, because JPEG is lossy and does not return the exact colour.
bool Near(QRgb pixel, QColor colour) {
  return std::abs(qRed(pixel) - colour.red()) < 12 && std::abs(qGreen(pixel) - colour.green()) < 12 &&
         std::abs(qBlue(pixel) - colour.blue()) < 12;
}

}  // namespace

class SkinImageLoaderTest : public QObject {
  Q_OBJECT

 private slots:
  // Rewrites the three images before each test, so files removed or changed by one test do not
  // affect the next.
  void init() {
    QVERIFY(dir_.isValid());
    folder_ = dir_.path().toStdString() + "/";
    for (const auto& [name, colour] : kColours) {
      QImage image(64, 40, QImage::Format_RGB32);
      image.fill(colour);
      QVERIFY(image.save(QString::fromStdString(folder_ + name)));
    }
  }

  // The images are checked right after show(), with no waiting, so show() must itself have put
  // every added image in place.
  void showingTheWindowPutsEveryImageInPlace() {
    QImage back(80, 60, QImage::Format_RGB32);
    back.fill(Qt::black);
    QVERIFY(back.save(QString::fromStdString(folder_ + "back.png")));
    QFile skin(QString::fromStdString(folder_ + "Skin.ini"));
    QVERIFY(skin.open(QIODevice::WriteOnly));
    skin.write("[SCREEN]\nMain=back.png\n");
    skin.close();

    // std::map nodes never move when new keys are added, so the slot addresses taken by Add stay
    // valid.
    std::map<std::string, QPixmap> pixmaps;
    CBaseDialog dialog(nullptr, folder_ + "Skin.ini", folder_);
    dialog.InitSkin();
    for (const auto& [name, colour] : kColours) dialog.SkinImages().Add(folder_, name, &pixmaps[name]);
    dialog.SkinImages().Start();
    dialog.show();
    for (const auto& [name, colour] : kColours) {
      QVERIFY2(!pixmaps[name].isNull(), name.c_str());
      QCOMPARE(pixmaps[name].size(), QSize(64, 40));
      QVERIFY2(Near(pixmaps[name].toImage().pixel(10, 10), colour), name.c_str());
    }
  }

  // imagesFilled is emitted once the slots are filled; wait() runs the event loop until it arrives
  // or times out.
  void backgroundDecodeFillsTheSlotsAndSaysSo() {
    std::map<std::string, QPixmap> pixmaps;
    SkinImageLoader loader;
    for (const auto& [name, colour] : kColours) loader.Add(folder_, name, &pixmaps[name]);
    QSignalSpy filled(&loader, &SkinImageLoader::imagesFilled);
    loader.Start();
    QVERIFY(filled.wait());
    for (const auto& [name, colour] : kColours) {
      QVERIFY2(Near(pixmaps[name].toImage().pixel(0, 0), colour), name.c_str());
    }
  }

  // WaitAll decodes only the eager image. Need decodes the on-demand one. Once it is filled, a
  // second Need does not read the file again, which is why removing the file does not empty the
  // slot.
  void onDemandImagesWaitUntilNeeded() {
    QPixmap eager;
    QPixmap later;
    SkinImageLoader loader;
    loader.Add(folder_, "one.jpg", &eager);
    loader.AddOnDemand(folder_, "two.png", &later);
    loader.Start();
    loader.WaitAll();
    QVERIFY(!eager.isNull());
    QVERIFY(later.isNull());
    loader.Need(&later);
    QVERIFY(Near(later.toImage().pixel(0, 0), kColours.at("two.png")));
    // Asked again, the image is not read again.
    QFile::remove(QString::fromStdString(folder_ + "two.png"));
    loader.Need(&later);
    QVERIFY(!later.isNull());
  }

  // A missing file and an undecodable one each leave only their own slot null. The good image is
  // still filled.
  void unreadableImagesLeaveOnlyTheirOwnSlotEmpty() {
    QFile corrupt(QString::fromStdString(folder_ + "corrupt.jpg"));
    QVERIFY(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("\xff\xd8\xff\xe0 not really a picture");
    corrupt.close();
    QPixmap missing;
    QPixmap broken;
    QPixmap good;
    SkinImageLoader loader;
    loader.Add(folder_, "absent.jpg", &missing);
    loader.Add(folder_, "corrupt.jpg", &broken);
    loader.Add(folder_, "three.bmp", &good);
    loader.Start();
    loader.WaitAll();
    QVERIFY(missing.isNull());
    QVERIFY(broken.isNull());
    QVERIFY(Near(good.toImage().pixel(0, 0), kColours.at("three.bmp")));
  }

  // WaitAll without Start decodes on the calling thread, so the slot is filled when it returns.
  void waitingWithoutAWorkerDecodesOnTheCaller() {
    QPixmap slot;
    SkinImageLoader loader;
    loader.Add(folder_, "one.jpg", &slot);
    loader.WaitAll();  // never started: nothing is left undone all the same
    QVERIFY(Near(slot.toImage().pixel(0, 0), kColours.at("one.jpg")));
  }

  // The vector is sized in advance so the slot addresses stay fixed. The loader is destroyed at
  // the end of the block while work may still be pending. After pending events run, the last slot
  // must still be empty.
  void destroyedWhileDecodingLeavesNothingBehind() {
    // Many large images: the loader goes while its worker is still at them.
    QImage big(1600, 1200, QImage::Format_RGB32);
    big.fill(Qt::gray);
    QVERIFY(big.save(QString::fromStdString(folder_ + "big.png")));
    std::vector<QPixmap> pixmaps(20);
    {
      SkinImageLoader loader;
      for (QPixmap& slot : pixmaps) loader.Add(folder_, "big.png", &slot);
      loader.Start();
    }
    QCoreApplication::processEvents();  // no fill is left queued for a loader that is gone
    QVERIFY(pixmaps.back().isNull());
  }

 private:
  // A new temporary folder per test object, refilled by init.
  QTemporaryDir dir_;
  std::string folder_;
};

// Supplies main() with the application object the dialog and pixmaps need.
QTEST_MAIN(SkinImageLoaderTest)
#include "test_skin_image_loader.moc"
