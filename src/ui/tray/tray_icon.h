#pragma once

// The notification-area icon: the keyboard's state in one of three pictures, the product name as
// tooltip, a double click that opens the window and a menu of Open, About and Exit whose texts are
// read from the language file each time it opens. Qt re-registers the icon when the panel
// restarts; without a tray host the icon is simply not there.
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <map>
#include <memory>

#include "shell/app_paths.h"

namespace keyvane {

class TrayIcon : public QObject {
  Q_OBJECT
 public:
  TrayIcon(const AppPaths& paths, const QString& tooltip);
  ~TrayIcon() override;

  // Adds the icon with the absent-keyboard picture.
  void Create();
  void Remove();
  bool Present() const { return icon_ != nullptr; }
  // 128 absent, 141 connected, 142 busy; the picture is changed only when it differs.
  void SetIconId(int iconId);
  int IconId() const { return iconId_; }
  // How many times the picture was changed (a repeated state changes nothing).
  int IconChanges() const { return iconChanges_; }
  void SetTooltipText(const QString& text);
  QString Tooltip() const { return tooltip_; }
  // The menu as it is when it opens (texts re-read).
  QMenu* Menu();
  QSystemTrayIcon* Icon() const { return icon_.get(); }

 signals:
  void openRequested();
  void aboutRequested();
  void exitRequested();

 private:
  void FillMenu();

  const AppPaths& paths_;
  QString tooltip_;
  std::map<int, QIcon> icons_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  QMenu menu_;
  int iconId_ = 128;
  int iconChanges_ = 0;
};

}  // namespace keyvane
