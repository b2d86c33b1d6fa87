#include "dialog_previews.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "ui/skin/skin_placement.h"
#include "ui/widgets/color_static.h"
#include "ui/widgets/report_ctrl.h"

namespace preview {

using keyvane::ButtonLooks;
using keyvane::CPngButton;

namespace {

void Captioned(CPngButton* button, const QString& text, double size = 9) {
  button->setText(text);
  button->SetCaptionStyle(true, size, "Tahoma", Qt::white);
}

keyvane::ColorStatic* Label(QWidget* parent, const QString& text, double size = 10.8) {
  auto* label = new keyvane::ColorStatic(parent);
  label->SetTextColor(QColor(0xE4, 0xE4, 0xE4));
  label->SetTextFont("Tahoma", size);
  label->setText(text);
  return label;
}

}  // namespace

CompositePreview::CompositePreview(PreviewContext& context, Page page, bool macroOnly)
    : CBaseDialog(nullptr, context.SkinFile("Composite.ini"), context.skinFolder()),
      context_(context) {
  InitSkin();
  auto& c = context;
  const ButtonLooks key = c.Looks("key_normal.jpg", "key_over.jpg", "key_down.jpg", "key_normal.jpg", "key_down.jpg");
  const ButtonLooks macro = c.Looks("macro_normal.jpg", "macro_over.jpg", "macro_down.jpg", "macro_disable.jpg", "macro_down.jpg");
  const ButtonLooks macro2 = c.Looks("macro2_normal.jpg", "macro2_over.jpg", "macro2_down.jpg", "macro2_disable.jpg", "macro2_down.jpg");
  const char* pageSet[] = {"key", "macro", "media", "function"};
  const std::string stem = pageSet[static_cast<int>(page)];
  const ButtonLooks pageLooks = c.Looks((stem + "_normal.jpg").c_str(), (stem + "_over.jpg").c_str(),
                                        (stem + "_down.jpg").c_str(),
                                        (stem == "macro" ? "macro_disable.jpg" : (stem + "_normal.jpg").c_str()),
                                        (stem + "_down.jpg").c_str());
  CPngButton* picture = Button("CONTROL_MASK", pageLooks);
  picture->setEnabled(false);
  picture->lower();
  const ButtonLooks otherTabs = macroOnly ? macro2 : key;
  const char* tabKeys[] = {"CONTROL_KEY", "CONTROL_MACRO", "CONTROL_MEDIA", "CONTROL_FUNCTION"};
  const char* tabTexts[] = {"SINGLE_KEY", "MACRO_SETTING", "MULTI_MEDIA", "FUNCTION_KEY"};
  for (int i = 0; i < 4; ++i) {
    CPngButton* tab = Button(tabKeys[i], i == 1 ? key : otherTabs);
    Captioned(tab, macroOnly && i != 1 ? QString() : c.Text(tabTexts[i]));
    tab->SetChecked(i == static_cast<int>(page), true);
    if (macroOnly && i != 1) tab->setEnabled(false);
  }
  CPngButton* title = Button("CONTROL_TITLE", macroOnly ? macro2 : key);
  title->setEnabled(false);
  CPngButton* clear = Button("CONTROL_CLEAR", macroOnly ? macro2 : key);
  clear->SetTooltip(c.Text("COMPOSITE_PROMPT_CLEAR"), true);
  if (macroOnly) clear->setEnabled(false);
  Button("CONTROL_OSK", key)->SetTooltip(c.Text("COMPOSITE_PROMPT_OSK"), true);
  Captioned(Button("CONTROL_OK", key), c.Text("MACRO_OK"));
  Captioned(Button("CONTROL_CANCEL", key), c.Text("MACRO_CANCLE"));
  auto* apply = new QPushButton(c.Text("PROFILE_APPLY"), this);
  apply->setGeometry(268, 352, 100, 36);
  apply->setEnabled(false);
  Place(Label(this, c.Text(macroOnly ? "MACRO_EDIT_TISHI" : "KEY_SETTING_TISHI"), 12), "KEY_SETTING");

  switch (page) {
    case Page::Key: {
      Place(Label(this, c.Text("SINGLE_STATIC")), "TISHI_SINGLE_STATIC");
      auto* field = new QLineEdit(this);
      field->setReadOnly(true);
      field->setAlignment(Qt::AlignCenter);
      field->setFont(QFont("Verdana", 18));
      field->setText("Ctrl");
      Place(field, "FUNC_KEY_INPUT");
      break;
    }
    case Page::Media: {
      Place(Label(this, c.Text("MEDIA_EDIT_TISHI")), "MEDIA_SETTING_TISHI");
      auto* list = new QComboBox(this);
      list->addItems({c.Text("MEDIA_PALY_PAUSE_2"), c.Text("MEDIA_MUTE_8")});
      Place(list, "FUNC_MEDIA_SELECT");
      break;
    }
    case Page::Function: {
      Place(Label(this, c.Text("FUNCTION_TISHI")), "FUNCTION_KEY_SETTING_TISHI");
      auto* list = new QComboBox(this);
      list->addItems({c.Text("FUNC_KEY_DESC5"), c.Text("FUNC_KEY_DESC7")});
      Place(list, "FUNC_FUNCTION_SELECT");
      break;
    }
    case Page::Macro: {
      Place(Label(this, c.Text("MACRO_NAME_SETTING")), "MARCO_NAME_SETTING");
      auto* macros = new QComboBox(this);
      macros->setEditable(true);
      macros->addItem(c.Text("MACRO_NEW_PREFIX") + "1");
      Place(macros, "FUNC_MACRO_LIST");
      Button("FUNC_MACRO_ADD", macro);
      Button("FUNC_MACRO_DELETE", macro);
      auto* actions = new keyvane::CReportCtrl(this);
      actions->InsertColumn(0, c.Text("MACRO_KEYS_TISHI"), 90);
      actions->InsertColumn(1, c.Text("MACRO_ACTION_TISHI"), 80);
      actions->InsertColumn(2, c.Text("MACRO_DELAY_MS"), 100);
      actions->SetColumnTextColor(0, QColor(0x9a, 0xa0, 0xab));
      actions->SetColumnTextColor(1, QColor(0x9a, 0xa0, 0xab));
      const char* rows[][3] = {{"Ctrl", "\u2193", "30"}, {"C", "\u2193", "45"}, {"C", "  \u2191", "28"}, {"Ctrl", "  \u2191", "10"}};
      for (const auto& row : rows) actions->AppendItem({row[0], row[1], row[2]});
      actions->SelectItem(1, true);
      Place(actions, "FUNC_MACRO_LIST2");
      const char* buttons[][2] = {{"FUNC_MACRO_RECORD", "A_RECORD"}, {"FUNC_MACRO_DELETE2", "A_DELETE"},
                                  {"FUNC_MACRO_CLEAR", "A_CLEAR"},   {"FUNC_MACRO_UP_TOP", "A_TOP"},
                                  {"FUNC_MACRO_UP", "A_UP"},         {"FUNC_MACRO_DOWN", "A_DOWN"},
                                  {"FUNC_MACRO_DOWN_BOTTOM", "A_BOTTOM"}};
      for (const auto& [skinKey, text] : buttons) {
        Captioned(Button(skinKey, macro), c.Text(text), std::string(skinKey) == "FUNC_MACRO_RECORD" ? 8 : 9);
      }
      auto* delay = new QCheckBox(this);
      delay->setChecked(true);
      Place(delay, "FUNC_MACRO_RECORD_DELAY");
      Place(Label(this, c.Text("RECORD_DELAY"), 9.75), "FUNC_MACRO_RECORD_DELAY2");
      Place(Label(this, c.Text("MACRO_CYCLES"), 9.75), "FUNC_MACRO_CYCLES_PROMPT");
      auto* cycles = new QLineEdit("1", this);
      cycles->setAlignment(Qt::AlignCenter);
      Place(cycles, "FUNC_MACRO_CYCLES");
      break;
    }
  }
}

CPngButton* CompositePreview::Button(const char* key, const ButtonLooks& looks) {
  auto* button = new CPngButton(this);
  button->setObjectName(key);
  keyvane::SkinButton(*button, skin(), "BUTTONINFO", key, looks);
  return button;
}

QWidget* CompositePreview::Place(QWidget* widget, const char* key) {
  widget->setObjectName(key);
  keyvane::PlaceControl(*widget, skin(), "BUTTONINFO", key);
  return widget;
}

}  // namespace preview
