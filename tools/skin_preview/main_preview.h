#pragma once

// The main window as far as it is built: the skinned background, the keyboard picture's 114
// buttons, the window's own buttons with their captions, and the lighting panel's controls placed
// from Main.ini, with the looks and visibility the window gives them.
#include <QComboBox>
#include <QLabel>
#include <map>
#include <vector>

#include "preview_context.h"
#include "preview_keyboard.h"
#include "ui/lighting/lighting_panel.h"
#include "ui/skin/base_dialog.h"
#include "ui/widgets/bitmap_slider.h"
#include "ui/widgets/color_static.h"
#include "ui/widgets/png_button.h"
#include "ui/widgets/skin_color_btn.h"

namespace preview {

class MainPreview : public keyvane::CBaseDialog {
 public:
  explicit MainPreview(PreviewContext& context);

  // The lighting panel with one effect chosen (0: the panel switched off).
  void ShowEffect(int effect);
  // The preview of the chosen effect after `ticks` steps of its timer.
  void AdvancePreview(int ticks);
  // Assigned keys, a hovered and a pressed key, the active profile and report rate, a lit lock.
  void ShowDemoStates();
  // Colour-keys mode: every key shows the colour-off or colour-on look.
  void ShowColourKeys();
  // The custom effect with the keys painted in a rainbow across the keyboard.
  void ShowKeyColours();
  void ShowBusy();
  keyvane::CSkinColorBtn* colourButtonB() const;
  keyvane::LightingPanel& Panel() { return *panel_; }

 private:
  keyvane::CPngButton* Button(const char* key, const keyvane::ButtonLooks& looks);
  keyvane::ColorStatic* Caption(const char* key, const QString& text);
  void Caption(keyvane::CPngButton* button, const QString& text, const QString& face, double size,
               QColor colour);
  void BuildKeyboard();
  void BuildWindowButtons();
  void BuildLightingPanel();

  PreviewContext& context_;
  std::map<std::string, keyvane::CPngButton*> buttons_;
  std::vector<keyvane::CPngButton*> keys_;
  std::map<int, keyvane::CPngButton*> keysById_;
  PreviewKeyboard keyboard_;
  keyvane::LightingPanel* panel_ = nullptr;
};

}  // namespace preview
