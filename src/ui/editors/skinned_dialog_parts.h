#pragma once

// What the profile list and the update dialog build their faces from: the dialog's button images
// (loaded once; without them the dialog cannot be drawn), captioned skinned buttons placed from the
// skin file, and the title in the dialog's title strip.
#include <QPixmap>
#include <QString>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widgets/png_button.h"

namespace keyvane {

class CBaseDialog;
class ColorStatic;

// The images of a dialog's buttons, in the order given. A missing or undecodable image ends the
// process with exit code 0 after one line on standard error, as a missing skin image does.
std::vector<QPixmap> LoadButtonImages(const std::string& folder, std::initializer_list<std::string_view> names);

// A skinned button of `dialog` named and placed by its skin key, with its caption.
CPngButton* AddSkinnedButton(CBaseDialog& dialog, std::string_view key, const ButtonLooks& looks);
void SetButtonCaption(CPngButton& button, const QString& caption);

// The title of the dialog, placed at CONTROL_TITLE in its title strip.
ColorStatic* AddDialogTitle(CBaseDialog& dialog);

// A language text read from the language file, as a QString.
QString LanguageText(const std::string& text);

}  // namespace keyvane
