/*
 * Owns the tray icon and its context menu. Three icons are loaded from the skin at construction. A
 * QSystemTrayIcon is made by Create and dropped by Remove. The menu is rebuilt from the language
 * file at construction, on Menu() and on every aboutToShow. SetIconId and SetTooltipText store
 * their value even while no icon exists, so a later Create shows the latest state.
 */
#include "ui/tray/tray_icon.h"

#include "shell/language_file.h"
#include "ui/skin/skin_image.h"

namespace keyvane {

namespace {

// Missing texts give entries of one space, as the menu always has its three entries.
QString MenuText(const LanguageFile& texts, const char* key) {
  std::string text = texts.Read(key);
  if (text.empty()) text = " ";
  return QString::fromStdString(text);
}

}  // namespace

// The tooltip is cut to 127 characters, here and in SetTooltipText.
TrayIcon::TrayIcon(const AppPaths& paths, const QString& tooltip) : paths_(paths), tooltip_(tooltip.left(127)) {
  // Stems "icon128", "icon141" and "icon142"; these map keys are the only ids SetIconId accepts.
  for (int id : {128, 141, 142}) icons_[id] = LoadSkinIcon(paths.skinFolder, "icon" + std::to_string(id));
  connect(&menu_, &QMenu::aboutToShow, this, &TrayIcon::FillMenu);
  FillMenu();
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::Create() {
  if (icon_) return;
  icon_ = std::make_unique<QSystemTrayIcon>(icons_[iconId_]);
  icon_->setToolTip(tooltip_);
  icon_->setContextMenu(&menu_);
  // Only a double click opens the window; single clicks and the context menu reach nothing here.
  connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick) emit openRequested();
  });
  icon_->show();
}

void TrayIcon::Remove() { icon_.reset(); }

void TrayIcon::SetIconId(int iconId) {
  // Unknown ids and repeats return early, leaving both the picture and iconChanges_ untouched.
  if (iconId == iconId_ || icons_.count(iconId) == 0) return;
  iconId_ = iconId;
  ++iconChanges_;
  if (icon_) icon_->setIcon(icons_[iconId]);
}

void TrayIcon::SetTooltipText(const QString& text) {
  tooltip_ = text.left(127);
  if (icon_) icon_->setToolTip(tooltip_);
}

QMenu* TrayIcon::Menu() {
  FillMenu();
  return &menu_;
}

void TrayIcon::FillMenu() {
  // clear() removes the previous actions, so repeated refills never duplicate entries.
  menu_.clear();
  // One reading of the language file for the three entries.
  const LanguageFile texts = LanguageFile::Open(paths_);
  QAction* open = menu_.addAction(MenuText(texts, "MENU_11"), this, &TrayIcon::openRequested);
  QFont bold = open->font();
  bold.setBold(true);
  open->setFont(bold);  // the default entry
  menu_.addAction(MenuText(texts, "MENU_22"), this, &TrayIcon::aboutRequested);
  menu_.addAction(MenuText(texts, "MENU_33"), this, &TrayIcon::exitRequested);
}

}  // namespace keyvane
