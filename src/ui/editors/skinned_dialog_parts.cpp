/*
 * Builders shared by the skinned dialogs. They load the button images, create buttons and a title
 * placed from the dialog skin's BUTTONINFO section, and set the caption style. Placement reads
 * dialog.skin() at the moment of each call.
 */
#include "ui/editors/skinned_dialog_parts.h"

#include <cstdio>
#include <cstdlib>

#include "ui/skin/base_dialog.h"
#include "ui/skin/skin_image.h"
#include "ui/skin/skin_placement.h"
#include "ui/widgets/color_static.h"

namespace keyvane {

namespace {

constexpr std::string_view kButtonSection = "BUTTONINFO";
const QColor kCaptionColour(0xe6, 0xe8, 0xee);

}  // namespace

std::vector<QPixmap> LoadButtonImages(const std::string& folder, std::initializer_list<std::string_view> names) {
  std::vector<QPixmap> images;
  for (const std::string_view name : names) {
    QPixmap image = LoadSkinPixmap(folder, name);
    // A missing image ends the program with exit status 0 after printing folder and name joined
    // with no separator between them.
    if (image.isNull()) {
      std::fprintf(stderr, "keyvane: cannot load skin image %s%.*s\n", folder.c_str(), static_cast<int>(name.size()),
                   name.data());
      std::fflush(stderr);
      std::exit(0);
    }
    images.push_back(std::move(image));
  }
  return images;
}

CPngButton* AddSkinnedButton(CBaseDialog& dialog, std::string_view key, const ButtonLooks& looks) {
  auto* button = new CPngButton(&dialog);
  // The object name is the skin key, for example FUNC_ADD, so the button can be found by the same
  // key the skin uses to place it.
  button->setObjectName(QString::fromUtf8(key.data(), static_cast<int>(key.size())));
  button->setFocusPolicy(Qt::TabFocus);
  SkinButton(*button, dialog.skin(), kButtonSection, key, looks);
  return button;
}

void SetButtonCaption(CPngButton& button, const QString& caption) {
  button.setText(caption);
  // Every caption gets the same bold 9.75 pt Noto Sans in the light caption colour, whatever the
  // language text.
  button.SetCaptionStyle(true, 9.75, QStringLiteral("Noto Sans"), kCaptionColour);
}

ColorStatic* AddDialogTitle(CBaseDialog& dialog) {
  auto* title = new ColorStatic(&dialog);
  title->setObjectName(QStringLiteral("CONTROL_TITLE"));
  title->SetTextFont(QStringLiteral("Noto Sans"), 12, true);
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  PlaceControl(*title, dialog.skin(), kButtonSection, "CONTROL_TITLE");
  return title;
}

QString LanguageText(const std::string& text) {
  // A missing text reads as one space; a caption shows nothing rather than a blank.
  return text == " " ? QString() : QString::fromStdString(text);
}

}  // namespace keyvane
