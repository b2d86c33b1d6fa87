#pragma once

// The look of the standard controls that sit on skinned windows (drop-down lists, edit fields,
// lists, check boxes, plain buttons, menus, tooltips): the default skin's dark palette, one accent
// colour, Noto Sans.
#include <QString>
#include <string>

class QApplication;

namespace keyvane {

// The skin folder holds the marks the sheet draws with ("combo_arrow.png", "check_mark.png").
QString SkinStyleSheet(const std::string& skinFolder);
// Sets the palette, font and style sheet on the application.
void ApplySkinStyle(QApplication& app, const std::string& skinFolder);

}  // namespace keyvane
