/*
 * An icon engine with two maps keyed by square size: files_ holds the path of each picture and
 * pictures_ caches decoded ones. AddPicture drops any cached picture of its size so the new file
 * is read. pixmap chooses a picture through PictureFor, shrinks it to fit, and lets the
 * application style derive non-Normal modes; paint asks for device pixels and centres the result.
 * actualSize repeats PictureFor's choice without reading any file.
 */
#include "ui/skin/skin_icon_engine.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <iterator>

#include "ui/skin/skin_image.h"

namespace keyvane {

void SkinIconEngine::AddPicture(int size, const QString& path) {
  files_[size] = path;
  pictures_.erase(size);
}

const QPixmap& SkinIconEngine::PictureFor(int extent) {
  auto file = files_.lower_bound(extent);
  // Sizes 16, 32, 48: extent 40 gives 48, extent 64 runs past the end and gives 48. Callers check
  // files_ is not empty first.
  if (file == files_.end()) file = std::prev(files_.end());
  QPixmap& picture = pictures_[file->first];
  // A file that fails to decode leaves a null entry, so it is read again on the next call.
  if (picture.isNull()) {
    picture = QPixmap::fromImage(ReadImageFile(file->second));
  }
  return picture;
}

QPixmap SkinIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
  if (files_.empty() || size.isEmpty()) return {};
  QPixmap picture = PictureFor(std::max(size.width(), size.height()));
  if (picture.isNull()) return {};
  // Never larger than asked for, as every icon engine answers.
  if (picture.width() > size.width() || picture.height() > size.height()) {
    picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  // Only a QApplication has a style; a plain core application gets the unaltered picture.
  if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QStyleOption option;
    option.palette = QApplication::palette();
    const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, picture, &option);
    if (!generated.isNull()) return generated;
  }
  return picture;
}

void SkinIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
  // rect is in logical pixels: 16x16 at ratio 2 asks for a 32x32 picture, which the ratio then
  // draws as 16x16.
  const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
  QPixmap picture = pixmap(rect.size() * ratio, mode, state);
  if (picture.isNull()) return;
  picture.setDevicePixelRatio(ratio);
  const QSize shown = picture.deviceIndependentSize().toSize();
  // A 12-wide result in a 16-wide rect is shifted right by 2.
  painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                    (rect.height() - shown.height()) / 2),
                            shown),
                      picture);
}

QSize SkinIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
  if (files_.empty() || size.isEmpty()) return {};
  const int extent = std::max(size.width(), size.height());
  auto file = files_.lower_bound(extent);
  const int held = file == files_.end() ? files_.rbegin()->first : file->first;
  // Held 48 with 40x30 asked gives 30x30, as pixmap's aspect-keeping scale of a square picture
  // would.
  const int side = std::min({held, size.width(), size.height()});
  return QSize(side, side);
}

QList<QSize> SkinIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
  QList<QSize> sizes;
  for (const auto& [size, path] : files_) sizes.append(QSize(size, size));
  return sizes;
}

QIconEngine* SkinIconEngine::clone() const { return new SkinIconEngine(*this); }

}  // namespace keyvane
