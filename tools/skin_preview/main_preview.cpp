#include "main_preview.h"

#include <QApplication>
#include <QEnterEvent>

#include "keyboard_data/key_codes.h"
#include "ui/main/key_button_table.h"
#include "ui/skin/skin_placement.h"

namespace preview {

using keyvane::ButtonLooks;
using keyvane::CPngButton;

namespace {

std::string KeySkinName(int scanCode) {
  char name[16];
  std::snprintf(name, sizeof name, "KEY_%03X", keyvane::IndexOfCode(scanCode));
  return name;
}

// Which lighting controls each effect shows (the panel's visibility rule).
bool Shows(const std::string& key, int effect) {
  const auto in = [effect](std::initializer_list<int> codes) {
    for (int code : codes) if (code == effect) return true;
    return false;
  };
  const bool any = (effect >= 1 && effect <= 18) || effect == 20;
  if (key == "CONTROL_XGcombox" || key == "CONTROL_LightStatic" || key == "CONTROL_LightSlider") return any;
  if (key == "CONTROL_SpeedStatic" || key == "CONTROL_SpeedSlider") return in({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  if (key.rfind("CONTROL_BLFX", 0) == 0) return in({1, 2, 3, 12, 18});
  if (key.rfind("CONTROL_FYYS", 0) == 0 || key.rfind("CONTROL_FYSJS", 0) == 0) return in({6, 16});
  if (key.rfind("CONTROL_HX", 0) == 0) return in({1, 2, 3, 5, 7, 8, 9, 10, 11, 13, 14, 15});
  if (key == "CONTROL_HONGPIC" || key == "CONTROL_HUANGPIC" || key == "CONTROL_LVPIC" || key == "CONTROL_LANPIC") return effect == 17;
  if (key.rfind("CONTROL_USER", 0) == 0 || key == "CONTROL_umCombo") return effect == 20;
  return false;
}

}  // namespace

MainPreview::MainPreview(PreviewContext& context)
    : CBaseDialog(nullptr, context.SkinFile("Main.ini"), context.skinFolder()), context_(context) {
  InitSkin();
  BuildKeyboard();
  BuildWindowButtons();
  BuildLightingPanel();
  ShowEffect(1);
}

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
  for (const keyvane::KeyButtonEntry& entry : keyvane::kKeyButtonTable) {
    keys_.push_back(Button(KeySkinName(entry.scanCode).c_str(), looks));
  }
  for (int g = 1; g <= 9; ++g) {
    keys_.push_back(Button(QString("FUNC_G%1").arg(g).toUtf8().constData(), looks));
  }
  keys_.push_back(Button("KEY_FN", looks));
}

void MainPreview::BuildWindowButtons() {
  auto& c = context_;
  const char* n = "main_normal.jpg";
  const char* o = "main_over.jpg";
  const char* d = "main_down.jpg";
  const char* x = "main_disable.jpg";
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
  for (const char* key : {"LOCK_CAPS", "LOCK_NUM", "LOCK_SCROLL", "LOCK_AB"}) Button(key, c.Looks(n, n, n, n, o));
  Button("FLIP_0", c.Looks(n, n, n, n, x));
  Button("FLIP_1", choice);
  Button("FLIP_2", choice);
  CPngButton* version = Button("PALVEN_VER", c.Looks(n, n, n, n, n));
  Caption(version, c.Text("MAIN_BUTTON_PALVEN_VER") + " 0.1.0", "Verdana", 8, light);
  version->SetCaptionStyle(true, 8, "Verdana", light, keyvane::text_format::kSingleLine | keyvane::text_format::kVCenter);
  version->setEnabled(false);
  const char* profiles[] = {"PROFILE_1", "PROFILE_2", "PROFILE_3"};
  for (int i = 0; i < 3; ++i) {
    Caption(Button(QString("FUNC_PROFILE%1").arg(i + 1).toUtf8().constData(), choice),
            c.Text(profiles[i]), "Tahoma", 9, Qt::white);
  }
  Caption(Button("FUNC_DEFAULT", choice), c.Text("PROFILE_DEFAULT"), "Tahoma", 9, Qt::white);
  Caption(Button("FUNC_SWITCH", choice), c.Text("MAIN_SWITCH_FUNCTION_TEXT"), "Arial", 10, light);
  for (int i = 1; i <= 4; ++i) Button(QString("FUNC_REPORT%1").arg(i).toUtf8().constData(), choice);
}

QLabel* MainPreview::Picture(const char* key, const char* bitmap) {
  auto* label = new QLabel(this);
  label->setObjectName(key);
  keyvane::PlaceControl(*label, skin(), "BUTTONINFO", key);
  if (bitmap != nullptr) label->setPixmap(*context_.Image(bitmap));
  panel_[key] = label;
  return label;
}

keyvane::ColorStatic* MainPreview::Caption(const char* key, const QString& text) {
  auto* label = new keyvane::ColorStatic(this);
  label->setObjectName(key);
  keyvane::PlaceControl(*label, skin(), "BUTTONINFO", key);
  label->setText(text);
  panel_[key] = label;
  return label;
}

void MainPreview::BuildLightingPanel() {
  auto& c = context_;
  keyvane::CIniFile captions(skinFile());
  const char* section = c.english() ? "Control_Name1" : "Control_Name";
  const auto caption = [&](const char* key) {
    return QString::fromStdString(captions.GetString(section, key, "").value_or(""));
  };
  Caption("CONTROL_UsbStatic", caption("Usb"))->SetTextColor(QColor(0x9a, 0xa0, 0xab));
  Picture("CONTROL_DengStatic", "led.bmp");
  Picture("CONTROL_DengStaPic", "LED_enabled_on.bmp");
  Picture("CONTROL_DengDisable", "LED_disabled_off.bmp");
  auto* effects = new QComboBox(this);
  keyvane::PlaceControl(*effects, skin(), "BUTTONINFO", "CONTROL_XGcombox");
  for (int code = 1; code <= 20; ++code) {
    effects->addItem(QString::fromStdString(
        captions.GetString(c.english() ? "Mode1" : "Mode", std::to_string(code), "1").value_or("")));
  }
  panel_["CONTROL_XGcombox"] = effects;
  Picture("CONTROL_LightStatic", "brightness.bmp");
  for (const char* key : {"CONTROL_LightSlider", "CONTROL_SpeedSlider"}) {
    auto* slider = new keyvane::CBitmapSlider(this);
    keyvane::PlaceControl(*slider, skin(), "BUTTONINFO", key);
    const bool brightness = std::string(key) == "CONTROL_LightSlider";
    slider->Setup(*c.Image(brightness ? "3.bmp" : "8.bmp"));
    slider->SetRange(0, brightness ? 4 : 3);
    slider->SetPos(brightness ? 3 : 2);
    panel_[key] = slider;
  }
  Picture("CONTROL_SpeedStatic", "speed.bmp");
  Picture("CONTROL_BLFXStatic", "direction.bmp");
  Picture("CONTROL_BLFXLStaPic", "leftdown.bmp");
  Picture("CONTROL_BLFXRStaPic", "rightup.bmp");
  for (const char* group : {"FYYS", "HXys"}) {
    Picture(QString("CONTROL_%1Static").arg(group).toUtf8().constData(), "color.bmp");
    auto* button = new keyvane::CSkinColorBtn(this);
    const std::string key = QString("CONTROL_%1Button").arg(group).toStdString();
    keyvane::PlaceControl(*button, skin(), "BUTTONINFO", key);
    button->SetColor(QColor(255, 0, 0));
    button->EnableOtherButton(c.english() ? "Other…" : "其他…");
    panel_[key] = button;
    if (std::string(group) == "HXys") colourB_ = button;
  }
  Picture("CONTROL_FYSJSStaPic", "sjsdown.bmp");
  Caption("CONTROL_FYSJSStatic", caption("DC"));
  Picture("CONTROL_HXsjsStaPic", "sjsdown.bmp");
  Caption("CONTROL_HXsjsStatic", caption("DC"));
  Picture("CONTROL_HONGPIC", "hongok.bmp");
  Picture("CONTROL_HUANGPIC", "huang.bmp");
  Picture("CONTROL_LVPIC", "lv.bmp");
  Picture("CONTROL_LANPIC", "lan.bmp");
  Caption("CONTROL_USERysStatic", caption("Color"));
  Caption("CONTROL_USERjsStatic", caption("JColor"));
  Caption("CONTROL_USERgjStatic", caption("Tool"));
  for (const char* key : {"CONTROL_USERysButton", "CONTROL_USERjsButton"}) {
    auto* button = new keyvane::CSkinColorBtn(this);
    keyvane::PlaceControl(*button, skin(), "BUTTONINFO", key);
    button->SetColor(std::string(key) == "CONTROL_USERysButton" ? QColor(0, 200, 255) : QColor(255, 255, 255));
    panel_[key] = button;
  }
  Picture("CONTROL_USERgjStaPic1", "user1down.bmp");
  Picture("CONTROL_USERgjStaPic2", "user2up.bmp");
  auto* modes = new QComboBox(this);
  modes->setEditable(true);
  keyvane::PlaceControl(*modes, skin(), "BUTTONINFO", "CONTROL_umCombo");
  modes->addItem(c.english() ? "Mode 1" : "模式 1");
  panel_["CONTROL_umCombo"] = modes;
  Picture("CONTROL_JDTStatic", "jdt3.bmp")->hide();
}

void MainPreview::ShowEffect(int effect) {
  for (auto& [key, widget] : panel_) {
    if (key == "CONTROL_UsbStatic" || key == "CONTROL_DengStatic" || key == "CONTROL_DengStaPic" ||
        key == "CONTROL_DengDisable" || key == "CONTROL_JDTStatic") {
      continue;
    }
    widget->setVisible(Shows(key, effect));
  }
  const bool on = effect != 0;
  static_cast<QLabel*>(panel_["CONTROL_DengStaPic"])
      ->setPixmap(*context_.Image(on ? "LED_enabled_on.bmp" : "LED_enabled_off.bmp"));
  static_cast<QLabel*>(panel_["CONTROL_DengDisable"])
      ->setPixmap(*context_.Image(on ? "LED_disabled_off.bmp" : "LED_disabled_on.bmp"));
  if (on) static_cast<QComboBox*>(panel_["CONTROL_XGcombox"])->setCurrentIndex(effect - 1);
  // The direction pictures move with the effect's layout set.
  const char* set = (effect >= 1 && effect <= 3) ? "2" : effect == 12 ? "3" : "";
  for (const char* stem : {"CONTROL_BLFXStatic", "CONTROL_BLFXLStaPic", "CONTROL_BLFXRStaPic"}) {
    keyvane::PlaceControl(*panel_[stem], skin(), "BUTTONINFO", std::string(stem) + set);
  }
  if (effect == 12) {
    static_cast<QLabel*>(panel_["CONTROL_BLFXLStaPic"])->setPixmap(*context_.Image("updown.bmp"));
    static_cast<QLabel*>(panel_["CONTROL_BLFXRStaPic"])->setPixmap(*context_.Image("downup.bmp"));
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
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(buttons_[KeySkinName(0x012)], &enter);
  QApplication::sendEvent(buttons_["FUNC_DEFAULT"], &enter);
  buttons_[KeySkinName(0x013)]->setDown(true);
  buttons_["CONTROL_OK"]->setDown(true);
}

void MainPreview::ShowColourKeys() {
  const ButtonLooks off = context_.Looks("main_color0.jpg", "main_color0.jpg", "main_color0.jpg",
                                         "main_color0.jpg", "main_color0.jpg");
  const ButtonLooks on = context_.Looks("main_color1.jpg", "main_color1.jpg", "main_color1.jpg",
                                        "main_color1.jpg", "main_color1.jpg");
  std::vector<std::string> lit = {"FUNC_G1", "FUNC_G2", "FUNC_G3"};
  for (int code : {0x011, 0x01E, 0x01F, 0x020, 0x001}) lit.push_back(KeySkinName(code));
  for (CPngButton* key : keys_) {
    const bool flag = std::find(lit.begin(), lit.end(), key->objectName().toStdString()) != lit.end();
    key->SetLooksOnly(flag ? on : off);
  }
  static_cast<CPngButton*>(buttons_["FUNC_SWITCH"])->setText(context_.Text("MAIN_SWITCH_COLOR_TEXT"));
}

void MainPreview::ShowKeyColours() {
  int i = 0;
  for (CPngButton* key : keys_) {
    key->SetColour(QColor::fromHsv((i * 360 / static_cast<int>(keys_.size()) * 3) % 360, 255, 255), 50, true);
    ++i;
  }
}

void MainPreview::ShowBusy() {
  panel_["CONTROL_JDTStatic"]->show();
}

}  // namespace preview
