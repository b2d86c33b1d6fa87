/*
 * Builds a prompt label and a drop-down list on the key dialog and lets each subclass supply the
 * list's entries. Place positions both controls from the skin's BUTTONINFO section, and Fill sets
 * the prompt text, refills the list and selects entry 0. A pick made in the list is passed on as
 * chosen. Media entries are the key names of the kMediaList codes, and function entries are
 * language texts.
 */
#include "ui/editors/composite/choice_page.h"

#include "keyboard_data/key_codes.h"
#include "shell/ini_file.h"
#include "ui/editors/composite/dialog_texts.h"
#include "ui/editors/composite/composite_style.h"
#include "ui/skin/skin_placement.h"

namespace keyvane {

ChoicePage::ChoicePage(QWidget* dialog, const DialogTexts& texts, const char* promptKey, const char* promptText,
                       const char* listKey)
    : QObject(dialog),
      texts_(texts),
      promptKey_(promptKey),
      promptText_(promptText),
      listKey_(listKey),
      prompt_(MakePrompt(dialog, promptKey)),
      list_(MakeList(dialog, listKey)) {
  list_->setMaxVisibleItems(20);
  // activated fires only on a user's pick, not on setCurrentIndex, so Fill and Select never emit
  // chosen.
  connect(list_, qOverload<int>(&QComboBox::activated), this, &ChoicePage::chosen);
}

void ChoicePage::Place(const CIniFile& skin) {
  PlaceControl(*prompt_, skin, "BUTTONINFO", promptKey_);
  PlaceControl(*list_, skin, "BUTTONINFO", listKey_);
}

void ChoicePage::SetShown(bool shown) {
  prompt_->setVisible(shown);
  list_->setVisible(shown);
}

void ChoicePage::Fill() {
  prompt_->setText(texts_.Text(promptText_));
  list_->clear();
  list_->addItems(Entries());
  list_->setCurrentIndex(0);
}

void ChoicePage::Select(uint32_t position) {
  // A position past the list's end, for example 20 in an 18-entry list, leaves the current
  // selection unchanged.
  if (position < static_cast<uint32_t>(list_->count())) list_->setCurrentIndex(static_cast<int>(position));
}

MediaPage::MediaPage(QWidget* dialog, const DialogTexts& texts)
    : ChoicePage(dialog, texts, "MEDIA_SETTING_TISHI", "MEDIA_EDIT_TISHI", "FUNC_MEDIA_SELECT") {}

QStringList MediaPage::Entries() const {
  QStringList names;
  for (const MediaFunction& media : kMediaList) names << QString::fromStdString(KeyName(media.code, texts_.Loaded(), 260));
  return names;
}

FunctionPage::FunctionPage(QWidget* dialog, const DialogTexts& texts)
    : ChoicePage(dialog, texts, "FUNCTION_KEY_SETTING_TISHI", "FUNCTION_TISHI", "FUNC_FUNCTION_SELECT") {}

QStringList FunctionPage::Entries() const {
  QStringList names;
  for (const char* key : kKeyboardFunctionNameKeys) names << texts_.Text(key);
  return names;
}

}  // namespace keyvane
