/*
 * Reads a skin rectangle for a key and applies it to a widget in one of four ways: full geometry
 * plus looks for buttons, geometry only, position only, or a picture cut from a shared sheet. Each
 * returns the rectangle, so callers can lay out neighbouring controls from it.
 */
#include "ui/skin/skin_placement.h"

#include <QWidget>

#include "shell/ini_file.h"

namespace keyvane {

SkinRect SkinButton(CPngButton& button, const CIniFile& skinFile, std::string_view section,
                    std::string_view key, const ButtonLooks& looks) {
  const SkinRect rect = ReadSkinRect(skinFile, section, key);
  button.setGeometry(rect.x, rect.y, rect.width, rect.height);
  button.SetLooks(rect.x, rect.y, looks);
  // A button outside the skin keeps the geometry and looks set above but takes no input.
  if (IsOutsideSkin(rect)) {
    button.setEnabled(false);
  }
  return rect;
}

SkinRect PlaceControl(QWidget& control, const CIniFile& skinFile, std::string_view section,
                      std::string_view key) {
  const SkinRect rect = ReadSkinRect(skinFile, section, key);
  control.setGeometry(rect.x, rect.y, rect.width, rect.height);
  return rect;
}

SkinRect PlaceAt(QWidget& control, const CIniFile& skinFile, std::string_view section,
                 std::string_view key) {
  const SkinRect rect = ReadSkinRect(skinFile, section, key);
  control.move(rect.x, rect.y);
  control.update();
  return rect;
}

SkinRect SkinPicture(CPngButton& picture, const CIniFile& skinFile, std::string_view section,
                     std::string_view key, std::string_view imageSection,
                     std::string_view imageKey, const QPixmap* image) {
  const SkinRect rect = ReadSkinRect(skinFile, section, key);
  picture.setGeometry(rect.x, rect.y, rect.width, rect.height);
  const SkinRect offset = ReadSkinRect(skinFile, imageSection, imageKey);
  // The same pixmap serves as every look, so the picture does not change on hover or press; only
  // the x and y of the second key are used.
  picture.SetLooks(offset.x, offset.y, ButtonLooks{image, image, image, image, image});
  return rect;
}

}  // namespace keyvane
