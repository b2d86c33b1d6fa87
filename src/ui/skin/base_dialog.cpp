/*
 * A frameless dialog whose face is one skin picture. TryLoadSkin reads the "Main" and "Mask" image
 * names from the skin file, traces the mask's outline on a worker thread while the background is
 * decoded on the caller's thread, then sizes the window to the background and clips it to the
 * outline. paintEvent draws only that background, and showEvent first waits for the other skin
 * images. A left press asks the platform to move the window; where it cannot, an offset is kept
 * from press to release and applied on each move.
 */
#include "ui/skin/base_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "ui/skin/mask_region.h"
#include "ui/skin/skin_image.h"

namespace keyvane {

CBaseDialog::CBaseDialog(QWidget* parent, std::string skinFile, std::string skinFolder)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog),
      skinFile_(std::move(skinFile)),
      skinFolder_(std::move(skinFolder)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Images that arrive after the window is shown repaint it; qOverload selects the no-argument
  // update slot.
  connect(&skinImages_, &SkinImageLoader::imagesFilled, this, qOverload<>(&QWidget::update));
}

std::optional<std::string> CBaseDialog::TryLoadSkin() {
  loading_ = true;
  ini_.SetPath(skinFile_);
  const std::string mainName = ini_.GetString("SCREEN", "Main", "").value_or("");
  const std::string maskName = ini_.GetString("SCREEN", "Mask", mainName).value_or("");

  // The outline is decoded and traced on a worker while the face is decoded here.
  std::future<std::optional<QRegion>> outline = std::async(std::launch::async, [this, &maskName] {
    const QImage mask = LoadSkinImage(skinFolder_, maskName);
    return mask.isNull() ? std::nullopt : std::optional<QRegion>(RegionFromMask(mask));
  });
  QPixmap background = LoadSkinPixmap(skinFolder_, mainName);
  // get() always waits for the worker, so the background's failure is reported before the mask's.
  const std::optional<QRegion> region = outline.get();
  if (background.isNull()) {
    loading_ = false;
    return skinFolder_ + mainName;
  }
  if (!region) {
    loading_ = false;
    return skinFolder_ + maskName;
  }
  background_ = std::move(background);
  // The size is in logical pixels: an 800x600 image with device pixel ratio 2 gives a 400x300
  // window.
  setFixedSize(background_.deviceIndependentSize().toSize());
  // Only the outline is kept, not the mask's pixels.
  setMask(*region);
  update();
  loading_ = false;
  return std::nullopt;
}

void CBaseDialog::InitSkin() {
  if (const std::optional<std::string> missing = TryLoadSkin()) {
    std::fprintf(stderr, "keyvane: cannot load skin image %s\n", missing->c_str());
    std::fflush(stderr);
    std::exit(0);
  }
}

void CBaseDialog::done(int result) {
  background_ = QPixmap();
  QDialog::done(result);
}

void CBaseDialog::showEvent(QShowEvent* event) {
  skinImages_.WaitAll();
  QDialog::showEvent(event);
}

void CBaseDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!background_.isNull()) {
    painter.drawPixmap(0, 0, background_);
  }
}

void CBaseDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QDialog::mousePressEvent(event);
    return;
  }
  QWindow* window = windowHandle();
  // On success the platform drags the window itself and dragOffset_ stays empty, so mouseMoveEvent
  // passes moves on.
  if (window != nullptr && window->startSystemMove()) {
    return;
  }
  // Cursor minus top-left: mouseMoveEvent subtracts it again, keeping the pressed point under the
  // cursor.
  dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CBaseDialog::mouseMoveEvent(QMouseEvent* event) {
  if (dragOffset_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - *dragOffset_);
    return;
  }
  QDialog::mouseMoveEvent(event);
}

void CBaseDialog::mouseReleaseEvent(QMouseEvent* event) {
  dragOffset_.reset();
  QDialog::mouseReleaseEvent(event);
}

}  // namespace keyvane
