#pragma once

// The placement operations every skinned window uses: each control is moved to the rectangle its
// key gives in a skin file ("x,y,width,height", default "1,1,1,1,x"); skinned buttons also get
// their looks with their rectangle as source offset. A rectangle at (1, 1) marks a control that is
// not part of the skin: such buttons are disabled.
#include <string_view>

#include "shell/skin_rect.h"
#include "ui/widgets/png_button.h"

class QWidget;

namespace keyvane {

class CIniFile;

// Moves the button to its rectangle and gives it the five looks at source offset (x, y).
SkinRect SkinButton(CPngButton& button, const CIniFile& skinFile, std::string_view section,
                    std::string_view key, const ButtonLooks& looks);
// Moves and sizes the control.
SkinRect PlaceControl(QWidget& control, const CIniFile& skinFile, std::string_view section,
                      std::string_view key);
// Moves the control to the rectangle's corner, keeping its size, and repaints it.
SkinRect PlaceAt(QWidget& control, const CIniFile& skinFile, std::string_view section,
                 std::string_view key);
// Places the picture from one key and shows, in all five looks, the part of one image that
// starts at the x and y of a second key (a picture cut from a sheet of pictures).
SkinRect SkinPicture(CPngButton& picture, const CIniFile& skinFile, std::string_view section,
                     std::string_view key, std::string_view imageSection,
                     std::string_view imageKey, const QPixmap* image);

}  // namespace keyvane
