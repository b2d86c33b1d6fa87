#pragma once

// The lighting panel's pictures, loaded once from the main skin's folder, and PanelPicture, the
// picture control that shows one of them (and, for the toggle pictures, reports clicks).
#include <QAbstractButton>
#include <QPixmap>
#include <QString>
#include <map>
#include <string>

namespace keyvane {

class PanelBitmaps {
 public:
  // Loads every picture the panel shows from `folder`; a missing file gives an empty picture.
  explicit PanelBitmaps(const std::string& folder);

  const QPixmap& Get(const QString& name) const;

  // The brightness slider's picture for a position (0–4).
  static QString BrightnessPicture(int position);
  // The speed slider's picture for a position (0–3): one picture per position, whatever moved it
  // (a drag, a reload or the default lighting): "5.bmp", "7.bmp", "8.bmp", "9.bmp".
  static QString SpeedPicture(int position);
  static QString BusyFrame(int frame);  // 1–10

 private:
  std::map<QString, QPixmap> pictures_;
  QPixmap empty_;
};

class PanelPicture : public QAbstractButton {
  Q_OBJECT

 public:
  explicit PanelPicture(QWidget* parent);

  // Shows the named picture of `bitmaps`; the name is kept so that tests can read what is shown.
  void Show(const PanelBitmaps& bitmaps, const QString& name);
  const QString& PictureName() const { return name_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
  QString name_;
};

}  // namespace keyvane
