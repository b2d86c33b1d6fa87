/*
 * Creates the key dialog's labels, button captions and lists with fixed fonts, sizes and colours.
 * Each label and list gets its skin key as its object name.
 */
#include "ui/editors/composite/composite_style.h"

#include "ui/widgets/skin_font.h"

namespace keyvane {

ColorStatic* MakePrompt(QWidget* parent, const char* skinKey, double points) {
  auto* label = new ColorStatic(parent);
  label->setObjectName(skinKey);
  label->SetTextColor(QColor(0xE4, 0xE4, 0xE4));
  label->SetTextFont("Tahoma", points);
  return label;
}

void SetButtonCaption(CPngButton& button, const QString& text, double points) {
  button.setText(text);
  button.SetCaptionStyle(true, points, "Tahoma", Qt::white, text_format::kDefault);
}

QComboBox* MakeList(QWidget* parent, const char* skinKey) {
  auto* list = new QComboBox(parent);
  list->setObjectName(skinKey);
  list->setFont(SkinFont("Verdana", kListPoints));
  return list;
}

}  // namespace keyvane
