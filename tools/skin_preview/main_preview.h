#pragma once

// The main window as far as it is built: the skinned background, the keyboard picture's 114
// buttons, the window's own buttons with their captions, and the lighting panel's controls placed
// from Main.ini, with the looks and visibility the window gives them.
#include <QComboBox>
#include <QLabel>
#include <map>
#include <vector>

#include "preview_context.h"
#include "ui/skin/base_dialog.h"
#include "ui/widgets/bitmap_slider.h"
#include "ui/widgets/color_static.h"
#include "ui/widgets/png_button.h"
#include "ui/widgets/skin_color_btn.h"

namespace preview {

class MainPreview : public keyvane::CBaseDialog {
 public:
  explicit MainPreview(PreviewContext& context);

  // Shows the controls of one lighting effect (0: the panel switched off).
  void ShowEffect(int effect);
  // Assigned keys, a hovered and a pressed key, the active profile and report rate, a lit lock.
  void ShowDemoStates();
  // Colour-keys mode: every key shows the colour-off or colour-on look.
  void ShowColourKeys();
  // The custom effect's key colours as frames on the keys.
  void ShowKeyColours();
  void ShowBusy();
  keyvane::CSkinColorBtn* colourButtonB() const { return colourB_; }

 private:
  keyvane::CPngButton* Button(const char* key, const keyvane::ButtonLooks& looks);
  QLabel* Picture(const char* key, const char* bitmap);
  keyvane::ColorStatic* Caption(const char* key, const QString& text);
  void Caption(keyvane::CPngButton* button, const QString& text, const QString& face, double size,
               QColor colour);
  void BuildKeyboard();
  void BuildWindowButtons();
  void BuildLightingPanel();

  PreviewContext& context_;
  std::map<std::string, keyvane::CPngButton*> buttons_;
  std::vector<keyvane::CPngButton*> keys_;
  std::map<std::string, QWidget*> panel_;
  keyvane::CSkinColorBtn* colourB_ = nullptr;
};

}  // namespace preview
