#pragma once

// The About box: the product's link and two lines of text from the language file. Modeless; the
// main window keeps at most one.
#include <QDialog>

#include <functional>

#include "shell/app_paths.h"

namespace keyvane {

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  // `link` is the "Link" address of the main skin; F1 runs `openHelp`.
  CAboutDlg(const AppPaths& paths, const QString& title, const QString& link, std::function<void()> openHelp);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void()> openHelp_;
};

}  // namespace keyvane
