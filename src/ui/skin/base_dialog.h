#pragma once

// CBaseDialog: the base of every skinned window. The window has no frame; its size is the size of
// its background image, its outline is cut from its mask image, the background is its whole face,
// and a press on the background moves it. Derived windows place their controls from the same skin
// file after InitSkin().
#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <optional>
#include <string>

#include "shell/ini_file.h"
#include "ui/skin/skin_image_loader.h"

namespace keyvane {

class CBaseDialog : public QDialog {
  Q_OBJECT

 public:
  CBaseDialog(QWidget* parent, std::string skinFile, std::string skinFolder);

  // Loads the skin: "Main" and "Mask" of section "SCREEN" (the mask defaults to "Main"), resizes the
  // window to the background and cuts its outline. A missing or undecodable image ends the process
  // with exit code 0 after one line on standard error naming the file: the window cannot be drawn,
  // and the program has no way of telling the user without its skin.
  void InitSkin();
  // The same without ending the process: the file that could not be loaded, or nothing.
  std::optional<std::string> TryLoadSkin();

  const CIniFile& skin() const { return ini_; }
  const std::string& skinFile() const { return skinFile_; }
  const std::string& skinFolder() const { return skinFolder_; }
  const QPixmap& background() const { return background_; }
  bool loading() const { return loading_; }

  // OK and Cancel release the background before ending, as every dialog ending does.
  void done(int result) override;

  // The window's other skin images, decoded in the background; all of them are in place before the
  // window is first shown, and it repaints when they arrive while it is shown.
  SkinImageLoader& SkinImages() { return skinImages_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CIniFile ini_;
  std::string skinFile_;
  std::string skinFolder_;
  QPixmap background_;
  SkinImageLoader skinImages_;
  bool loading_ = false;
  // Set while the window is dragged by hand (platforms without a system move).
  std::optional<QPoint> dragOffset_;
};

}  // namespace keyvane
