#include "ui/editors/composite/single_key_page.h"

#include "keyboard_data/key_codes.h"
#include "shell/ini_file.h"
#include "ui/editors/composite/dialog_texts.h"
#include "ui/editors/composite/composite_style.h"
#include "ui/skin/skin_placement.h"
#include "ui/widgets/skin_font.h"

namespace keyvane {

namespace {

constexpr int kPrintScreen = 0x137;
constexpr size_t kKeyNameRoom = 260;

}  // namespace

SingleKeyPage::SingleKeyPage(QWidget* dialog, const DialogTexts& texts)
    : QObject(dialog), texts_(texts), prompt_(MakePrompt(dialog, "TISHI_SINGLE_STATIC")), field_(new QLineEdit(dialog)) {
  field_->setObjectName("FUNC_KEY_INPUT");
  field_->setReadOnly(true);
  field_->setAlignment(Qt::AlignCenter);
  field_->setFont(SkinFont("Verdana", 18));
  // The field only names the captured key: a selection there would look like an edit.
  connect(field_, &QLineEdit::selectionChanged, field_, [this] {
    if (field_->hasSelectedText()) field_->deselect();
  });
  if (KeyCapture::GrabLimitedToOwnWindows()) {
    field_->setToolTip(QString::fromStdString(texts_.Loaded().Get("KEY_CAPTURE_FOCUS")));
  }
}

void SingleKeyPage::Place(const CIniFile& skin) {
  PlaceControl(*prompt_, skin, "BUTTONINFO", "TISHI_SINGLE_STATIC");
  PlaceControl(*field_, skin, "BUTTONINFO", "FUNC_KEY_INPUT");
}

void SingleKeyPage::SetTexts() { prompt_->setText(texts_.Text("SINGLE_STATIC")); }

void SingleKeyPage::SetShown(bool shown) {
  prompt_->setVisible(shown);
  field_->setVisible(shown);
}

void SingleKeyPage::ShowCode(int code) {
  field_->setText(code == 0 ? QString() : QString::fromStdString(KeyName(code, texts_.Loaded(), kKeyNameRoom)));
}

void SingleKeyPage::StartCapture(QWidget* grabber) {
  capture_.Start(grabber, [this](const CapturedKey& key) { OnKey(key); });
}

void SingleKeyPage::OnKey(const CapturedKey& key) {
  if (key.autoRepeat) return;
  // Print Screen counts on its release (the desktop may never deliver its press); every other key
  // on its fresh press.
  if (key.code == kPrintScreen ? !key.release : key.release) return;
  ShowCode(key.code);
  emit captured(key.code);
}

}  // namespace keyvane
