/*
 * Loads the lighting panel's pictures once into a map keyed by file name, and PanelPicture paints
 * one of them at its top-left corner. Get returns the stored picture, or one shared empty picture
 * for an unknown name. Show copies the picture into the control and asks for a repaint.
 */
#include "ui/lighting/panel_bitmaps.h"

#include <QPainter>

#include "ui/skin/skin_image.h"
#include "ui/skin/skin_keys.h"

namespace keyvane {

PanelBitmaps::PanelBitmaps(const std::string& folder) {
  const auto load = [&](const QString& name) {
    pictures_[name] = LoadSkinPixmap(folder, name.toStdString());
  };
  // A string_view need not end in a null, so the text is converted with its explicit length.
  for (std::string_view name : skin_keys::kLightingBitmaps) load(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
  for (int n = 0; n < skin_keys::kSliderPictureCount; ++n) load(QString("%1.bmp").arg(n));
  for (int frame = 1; frame <= skin_keys::kBusyFrameCount; ++frame) load(BusyFrame(frame));
}

const QPixmap& PanelBitmaps::Get(const QString& name) const {
  const auto found = pictures_.find(name);
  return found == pictures_.end() ? empty_ : found->second;
}

// Out-of-range positions are clamped: -1 gives "0.bmp" and 7 gives "4.bmp".
QString PanelBitmaps::BrightnessPicture(int position) { return QString("%1.bmp").arg(qBound(0, position, 4)); }

QString PanelBitmaps::SpeedPicture(int position) {
  static const char* const pictures[] = {"5.bmp", "7.bmp", "8.bmp", "9.bmp"};
  return pictures[qBound(0, position, 3)];
}

QString PanelBitmaps::BusyFrame(int frame) { return QString("jdt%1.bmp").arg(frame); }

PanelPicture::PanelPicture(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

void PanelPicture::Show(const PanelBitmaps& bitmaps, const QString& name) {
  // The same name is skipped only while a picture is held, so a name that gave an empty picture is
  // looked up again.
  if (name == name_ && !picture_.isNull()) return;
  name_ = name;
  picture_ = bitmaps.Get(name);
  update();
}

void PanelPicture::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

}  // namespace keyvane
