#pragma once

// The look shared by the key dialog's pages: transparent labels in the dialog's light grey, the
// Tahoma captions of its buttons, the Verdana lists.
#include <QComboBox>
#include <QString>

#include "ui/widgets/color_static.h"
#include "ui/widgets/png_button.h"

namespace keyvane {

inline constexpr double kPromptPoints = 10.8;
inline constexpr double kButtonPoints = 9;
inline constexpr double kRecordButtonPoints = 8;
inline constexpr double kListPoints = 12;

// A page label drawn transparently in 0xE4E4E4, named after its skin key.
ColorStatic* MakePrompt(QWidget* parent, const char* skinKey, double points = kPromptPoints);
// A white caption centred on one line.
void SetButtonCaption(CPngButton& button, const QString& text, double points = kButtonPoints);
// A drop-down list of the dialog, named after its skin key.
QComboBox* MakeList(QWidget* parent, const char* skinKey);

}  // namespace keyvane
