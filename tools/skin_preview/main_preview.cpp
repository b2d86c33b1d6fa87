/*
 * Rebuilds the main window's surface from its skin file without the real window class: one skinned
 * button per key-table entry, nine G keys and Fn, the window's own buttons with captions, and a
 * lighting panel driven by a session on a simulated keyboard. Button places each button from the
 * BUTTONINFO section and records it by skin name in buttons_; key buttons also go into keys_ and,
 * by control id, into keysById_, which is how the lighting panel finds them. The constructor
 * builds the keys before the panel, so keysById_ is complete when the panel is created and
 * rebuilt. The Show methods then change looks, checks and the panel in place on the built window.
 */
#include "main_preview.h"

#include <QApplication>
#include <QEnterEvent>

#include <algorithm>

#include "keyboard_data/key_codes.h"
#include "session/lighting_operations.h"
#include "ui/main/key_button_table.h"
#include "ui/skin/skin_placement.h"

namespace preview {

using keyvane::ButtonLooks;
using keyvane::CPngButton;

namespace {

// The number is the key's index rather than its scan code, written as three uppercase hex digits:
// an index of 30 gives KEY_01E; 16 bytes hold KEY_, up to eight hex digits and the terminator.
std::string KeySkinName(int scanCode) {
  char name[16];
  std::snprintf(name, sizeof name, "KEY_%03X", keyvane::IndexOfCode(scanCode));
  return name;
}

}  // namespace

MainPreview::MainPreview(PreviewContext& context)
    : CBaseDialog(nullptr, context.SkinFile("Main.ini"), context.skinFolder()),
      context_(context),
      keyboard_(context.skinFolder(), context.english()) {
  InitSkin();
  BuildKeyboard();
  BuildWindowButtons();
  BuildLightingPanel();
  ShowEffect(1);
}

// Registers under the skin name; a second button with the same name replaces the map entry, but
// both remain children of the window.
CPngButton* MainPreview::Button(const char* key, const ButtonLooks& looks) {
  auto* button = new CPngButton(this);
  button->setObjectName(key);
  keyvane::SkinButton(*button, skin(), "BUTTONINFO", key, looks);
  buttons_[key] = button;
  return button;
}

void MainPreview::Caption(CPngButton* button, const QString& text, const QString& face,
                          double size, QColor colour) {
  button->setText(text);
  button->SetCaptionStyle(true, size, face, colour);
}

void MainPreview::BuildKeyboard() {
  const ButtonLooks looks = context_.Looks("main_normal.jpg", "main_over.jpg", "main_down.jpg",
                                           "main_normal.jpg", "main_disable.jpg");
  // One button per key-table entry, in table order; keysById_ maps the entry's control id to that
  // same button.
  for (const keyvane::KeyButtonEntry& entry : keyvane::kKeyButtonTable) {
    keys_.push_back(Button(KeySkinName(entry.scanCode).c_str(), looks));
    keysById_[entry.controlId] = keys_.back();
  }
  for (int g = 1; g <= 9; ++g) {
    keys_.push_back(Button(QString("FUNC_G%1").arg(g).toUtf8().constData(), looks));
    // G keys take their control id from kGKeyTable by zero-based index, so FUNC_G1 pairs with
    // entry 0.
    keysById_[keyvane::kGKeyTable[static_cast<size_t>(g - 1)].controlId] = keys_.back();
  }
  keys_.push_back(Button("KEY_FN", looks));
  keysById_[keyvane::kFnControlId] = keys_.back();
}

void MainPreview::BuildWindowButtons() {
  auto& c = context_;
  const char* n = "main_normal.jpg";
  const char* o = "main_over.jpg";
  const char* d = "main_down.jpg";
  const char* x = "main_disable.jpg";
  // Looks take normal, over, down, disabled and checked in that order: push buttons reuse the
  // normal picture when disabled or checked, choice buttons show the disable picture when checked,
  // and links show it while pressed.
  const ButtonLooks push = c.Looks(n, o, d, n, n);
  const ButtonLooks choice = c.Looks(n, o, d, n, x);
  const ButtonLooks link = c.Looks(n, o, x, n, n);
  const QColor light(0xE4, 0xE4, 0xE4);
  Button("PALVEN_LINK", link)->SetTooltip("https://keyvane.org/", true);
  for (const char* key : {"KEY_PCGAME", "KEY_FACEBOOK", "KEY_INSTARGRAM"}) Button(key, link);
  Caption(Button("FUNC_PROFILES", push), c.english() ? "Profile list" : "配置列表", "Arial", 10, light);
  Caption(Button("FUNC_MACRO", push), c.Text("PROFILE_MACRO"), "Tahoma", 9, Qt::white);
  Caption(Button("CONTROL_OK", push), c.Text("PROFILE_OK"), "Tahoma", 9, Qt::white);
  Caption(Button("CONTROL_CANCEL", push), c.Text("PROFILE_CANCLE"), "Tahoma", 9, Qt::white);
  Button("CONTROL_HELP", push)->SetTooltip(c.Text("MAIN_HELP_PROMPT"), true);
  Button("CONTROL_CLOSE", push)->SetTooltip(c.Text("MAIN_CLOSE_PROMPT"), true);
  Button("CONTROL_MINIMIZE", push)->SetTooltip(c.Text("MAIN_MINIMIZE_PROMPT"), true);
  Button("CONTROL_MENU", push)->SetTooltip(c.Text("MAIN_MENU_PROMPT"), true);
  Caption(Button("CONTROL2_APPLY", c.Looks(n, o, d, x, n)), c.Text("PROFILE_APPLY"), "Tahoma", 9, Qt::white);
  // Lock lights use the over picture only when checked, so an unchecked light shows the normal
  // picture in every state.
  for (const char* key : {"LOCK_CAPS", "LOCK_NUM", "LOCK_SCROLL", "LOCK_AB"}) Button(key, c.Looks(n, n, n, n, o));
  Button("FLIP_0", c.Looks(n, n, n, n, x));
  Button("FLIP_1", choice);
  Button("FLIP_2", choice);
  CPngButton* version = Button("PALVEN_VER", c.Looks(n, n, n, n, n));
  Caption(version, c.Text("MAIN_BUTTON_PALVEN_VER") + " 0.1.0", "Verdana", 8, light);
  // Sets the style again with single-line and vertical-centre flags, replacing the plain style
  // that Caption gave it.
  version->SetCaptionStyle(true, 8, "Verdana", light, keyvane::text_format::kSingleLine | keyvane::text_format::kVCenter);
  version->setEnabled(false);
  const char* profiles[] = {"PROFILE_1", "PROFILE_2", "PROFILE_3"};
  for (int i = 0; i < 3; ++i) {
    // The temporary QByteArray from toUtf8 lives until the end of the full expression, so the
    // const char* key stays valid for the Button call.
    Caption(Button(QString("FUNC_PROFILE%1").arg(i + 1).toUtf8().constData(), choice),
            c.Text(profiles[i]), "Tahoma", 9, Qt::white);
  }
  Caption(Button("FUNC_DEFAULT", choice), c.Text("PROFILE_DEFAULT"), "Tahoma", 9, Qt::white);
  Caption(Button("FUNC_SWITCH", choice), c.Text("MAIN_SWITCH_FUNCTION_TEXT"), "Arial", 10, light);
  for (int i = 1; i <= 4; ++i) Button(QString("FUNC_REPORT%1").arg(i).toUtf8().constData(), choice);
}

// Places a text label from the same BUTTONINFO section; unlike Button it is not recorded in
// buttons_.
keyvane::ColorStatic* MainPreview::Caption(const char* key, const QString& text) {
  auto* label = new keyvane::ColorStatic(this);
  label->setObjectName(key);
  keyvane::PlaceControl(*label, skin(), "BUTTONINFO", key);
  label->setText(text);
  return label;
}

void MainPreview::BuildLightingPanel() {
  keyvane::CIniFile captions(skinFile());
  // The section depends on the run's language; a missing Usb entry gives an empty caption.
  const char* section = context_.english() ? "Control_Name1" : "Control_Name";
  Caption("CONTROL_UsbStatic", QString::fromStdString(captions.GetString(section, "Usb", "").value_or("")))
      ->SetTextColor(QColor(0x9a, 0xa0, 0xab));
  keyvane::KeyvaneSession& session = keyboard_.Session();
  panel_ = new keyvane::LightingPanel(
      *this, [this](int id) { return keysById_.count(id) != 0 ? keysById_[id] : nullptr; }, session.Lighting(),
      keyboard_.Paths(), session.Texts(), keyboard_.Registry());
  panel_->Rebuild();
}

keyvane::CSkinColorBtn* MainPreview::colourButtonB() const {
  return findChild<keyvane::CSkinColorBtn*>("CONTROL_HXysButton");
}

// Effect 0 only disables the panel and keeps the combo box's current choice.
void MainPreview::ShowEffect(int effect) {
  if (effect == 0) {
    panel_->SetPanelEnabled(false);
    return;
  }
  panel_->SetPanelEnabled(true);
  // The effect code is turned into a combo box row through the session's entry map; an unknown
  // code (negative row) or a missing combo box leaves the current row, though the panel is still
  // enabled.
  const int entry = keyvane::EntryOfEffectCode(keyboard_.Session().Lighting().State().entryMap, effect);
  auto* effects = findChild<QComboBox*>("CONTROL_XGcombox");
  if (entry >= 0 && effects != nullptr) effects->setCurrentIndex(entry);
}

void MainPreview::AdvancePreview(int ticks) {
  keyvane::LightingOperations& lighting = keyboard_.Session().Lighting();
  keyvane::PreviewFrame frame{};
  // Only ticks reported as Drawn reach the painter, and the frame is reused, so the last drawn
  // frame is what stays on screen.
  for (int tick = 0; tick < ticks; ++tick) {
    if (lighting.Preview().TimerTick(lighting.State(), lighting.KeyColours(), frame) ==
        keyvane::PreviewStepResult::Drawn) {
      panel_->Painter().ShowFrame(frame);
    }
  }
}

void MainPreview::ShowDemoStates() {
  // A, W, Space and F1 assigned; E under the mouse; R pressed.
  for (int code : {0x01E, 0x011, 0x039, 0x03B}) buttons_[KeySkinName(code)]->SetChecked(true, true);
  for (const char* key : {"FUNC_G1", "FUNC_G3"}) buttons_[key]->SetChecked(true, true);
  buttons_["FUNC_PROFILE1"]->SetChecked(true, true);
  buttons_["FUNC_REPORT1"]->SetChecked(true, true);
  buttons_["LOCK_NUM"]->SetChecked(true, true);
  buttons_["CONTROL2_APPLY"]->setEnabled(false);
  // One enter event at a fixed point is sent to two buttons; sendEvent delivers it at once, so the
  // hover look is set before the grab.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(buttons_[KeySkinName(0x012)], &enter);
  QApplication::sendEvent(buttons_["FUNC_DEFAULT"], &enter);
  // setDown gives the pressed look without a click being sent.
  buttons_[KeySkinName(0x013)]->setDown(true);
  buttons_["CONTROL_OK"]->setDown(true);
}

void MainPreview::ShowColourKeys() {
  const ButtonLooks off = context_.Looks("main_color0.jpg", "main_color0.jpg", "main_color0.jpg",
                                         "main_color0.jpg", "main_color0.jpg");
  const ButtonLooks on = context_.Looks("main_color1.jpg", "main_color1.jpg", "main_color1.jpg",
                                        "main_color1.jpg", "main_color1.jpg");
  // Matched against the buttons' object names, which Button sets to the skin name.
  std::vector<std::string> lit = {"FUNC_G1", "FUNC_G2", "FUNC_G3"};
  for (int code : {0x011, 0x01E, 0x01F, 0x020, 0x001}) lit.push_back(KeySkinName(code));
  // Every key button, the G keys and Fn included, gets one of the two looks.
  for (CPngButton* key : keys_) {
    const bool flag = std::find(lit.begin(), lit.end(), key->objectName().toStdString()) != lit.end();
    key->SetLooksOnly(flag ? on : off);
  }
  static_cast<CPngButton*>(buttons_["FUNC_SWITCH"])->setText(context_.Text("MAIN_SWITCH_COLOR_TEXT"));
}

void MainPreview::ShowKeyColours() {
  // Enables the panel on the custom effect before any key is painted.
  ShowEffect(keyvane::kCustomEffect);
  keyvane::LightingOperations& lighting = keyboard_.Session().Lighting();
  // A rainbow from left to right, painted key by key as a user would.
  for (const auto& [id, key] : keysById_) {
    // Hue follows the key's left edge across 300 of 360 degrees: x=400 in an 800-wide window gives
    // hue 150; max keeps a zero width from dividing by zero.
    const int hue = std::clamp(key->x() * 300 / std::max(1, width()), 0, 359);
    const QColor colour = QColor::fromHsv(hue, 255, 255);
    // The paint colour is set just before each key is painted, so every key takes its own hue.
    lighting.SetPaintColour(keyvane::MakeColour(colour.red(), colour.green(), colour.blue()));
    panel_->PaintKey(id);
  }
  panel_->Rebuild();  // the colour buttons show the last colour painted with
}

void MainPreview::ShowBusy() {
  panel_->BusyIndicator()->show();
}

}  // namespace preview
