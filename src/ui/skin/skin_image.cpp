/*
 * Loads skin pictures from a folder path plus a file name. It recognises JPEG, PNG or BMP from the
 * leading bytes and hands that format to the reader with auto-detection off, falling back to Qt's
 * general detection otherwise. LoadSkinImage reads the 1x file first; when the requested ratio is
 * above 1 it swaps in the "@2x" twin, but only if the twin is exactly double the size, and marks
 * it as ratio 2. The pixmap forms wrap the image form: the two-argument pixmap uses the largest
 * screen ratio, while the two-argument image form always uses 1. Icons gather the numbered PNG
 * sizes that exist into a SkinIconEngine.
 */
#include "ui/skin/skin_image.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

#include <memory>

#include "ui/skin/skin_icon_engine.h"

namespace keyvane {

namespace {

QString PathIn(const std::string& folder, const QString& fileName) {
  // No separator is inserted, so the folder has to end with one: "skins/" + "a.jpg" gives
  // "skins/a.jpg".
  return QString::fromStdString(folder) + fileName;
}

// The format the first bytes name. Told the format (and told not to guess), Qt loads and asks that
// one decoder instead of every image plug-in it has.
const char* FormatNamedBy(const QByteArray& content) {
  if (content.startsWith("\xFF\xD8\xFF")) return "jpg";
  if (content.startsWith("\x89PNG\r\n\x1A\n")) return "png";
  if (content.startsWith("BM")) return "bmp";
  return nullptr;
}

}  // namespace

QImage ReadImageFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  QByteArray content = file.readAll();
  // An unknown signature, or a named decoder that fails on the content, falls through to
  // QImage::fromData, which detects the format itself.
  if (const char* format = FormatNamedBy(content)) {
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (!image.isNull()) return image;
  }
  return QImage::fromData(content);
}

QString HiDpiName(const QString& fileName) {
  const int dot = fileName.lastIndexOf('.');
  // dot <= 0 covers both no dot and a leading dot, so ".hidden" gives ".hidden@2x" rather than
  // "@2x.hidden".
  if (dot <= 0) {
    return fileName + "@2x";
  }
  return fileName.left(dot) + "@2x" + fileName.mid(dot);
}

qreal SkinPixelRatio() {
  qreal ratio = 1.0;
  // Starting at 1.0 means no screens, or only screens below 1, still give ratio 1; screens at 1
  // and 2 give 2.
  for (const QScreen* screen : QGuiApplication::screens()) {
    ratio = std::max(ratio, screen->devicePixelRatio());
  }
  return ratio;
}

QImage LoadSkinImage(const std::string& folder, std::string_view fileName, qreal ratio) {
  const QString name = QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()));
  if (name.isEmpty()) {
    return {};
  }
  QImage base = ReadImageFile(PathIn(folder, name));
  if (base.isNull()) {
    return {};
  }
  if (ratio > 1.0) {
    QImage twin = ReadImageFile(PathIn(folder, HiDpiName(name)));
    // A twin of any other size is ignored: a 400x300 base accepts only an 800x600 twin, so the
    // control's logical size never changes.
    if (!twin.isNull() && twin.size() == base.size() * 2) {
      twin.setDevicePixelRatio(2.0);
      return twin;
    }
  }
  return base;
}

QPixmap LoadSkinPixmap(const std::string& folder, std::string_view fileName, qreal ratio) {
  QImage image = LoadSkinImage(folder, fileName, ratio);
  return image.isNull() ? QPixmap() : QPixmap::fromImage(std::move(image));
}

QPixmap LoadSkinPixmap(const std::string& folder, std::string_view fileName) {
  return LoadSkinPixmap(folder, fileName, SkinPixelRatio());
}

QImage LoadSkinImage(const std::string& folder, std::string_view fileName) {
  return LoadSkinImage(folder, fileName, 1.0);
}

QIcon LoadSkinIcon(const std::string& folder, std::string_view stem, int largest) {
  auto engine = std::make_unique<SkinIconEngine>();
  const QString base = QString::fromUtf8(stem.data(), static_cast<qsizetype>(stem.size()));
  // A size above largest, or one whose "<stem>_<size>.png" is absent, is skipped; if none is
  // found, the engine holds no pictures.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString path = PathIn(folder, QString("%1_%2.png").arg(base).arg(size));
    if (size <= largest && QFileInfo::exists(path)) engine->AddPicture(size, path);
  }
  // release() passes the engine to QIcon, which owns it from here on.
  return QIcon(engine.release());
}

}  // namespace keyvane
