#pragma once

// SkinIconEngine: an icon of the skin folder whose pictures are read from their files only when a
// size is first drawn. A tray or window icon holds eight sizes and is drawn at one or two of them;
// reading all eight at start-up would be most of the cost of making it.
#include <QIconEngine>
#include <QPixmap>
#include <QString>

#include <map>

namespace keyvane {

class SkinIconEngine : public QIconEngine {
 public:
  // `size` is the square picture the file holds.
  void AddPicture(int size, const QString& path);

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;
  QString key() const override { return QStringLiteral("KeyvaneSkinIcon"); }
  bool isNull() override { return files_.empty(); }

 private:
  // The smallest picture at least `extent` wide, else the largest; read on first use.
  const QPixmap& PictureFor(int extent);

  std::map<int, QString> files_;
  std::map<int, QPixmap> pictures_;
};

}  // namespace keyvane
