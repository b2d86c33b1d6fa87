/*
 * Builds contact-sheet widgets from skin pictures. Each public function gathers caption and pixmap
 * pairs, either from the context's loaded images or from skin icons, and passes them to Sheet to
 * be laid out in a captioned grid.
 */
#include "sheets.h"

#include <QGridLayout>
#include <QLabel>

#include "ui/skin/skin_image.h"
#include "ui/skin/skin_keys.h"

namespace preview {

namespace {

// Each item takes two grid rows, with its picture above its caption. With 8 columns, item 9 lands
// in rows 2 and 3, column 1.
QWidget* Sheet(int columns, const std::vector<std::pair<QString, QPixmap>>& items) {
  auto* sheet = new QWidget;
  sheet->setAutoFillBackground(true);
  auto* grid = new QGridLayout(sheet);
  grid->setSpacing(10);
  grid->setContentsMargins(16, 16, 16, 16);
  int i = 0;
  for (const auto& [name, pixmap] : items) {
    auto* picture = new QLabel;
    picture->setPixmap(pixmap);
    picture->setAlignment(Qt::AlignCenter);
    auto* caption = new QLabel(name);
    caption->setStyleSheet("color: #9aa0ab; font-size: 10px;");
    caption->setAlignment(Qt::AlignCenter);
    grid->addWidget(picture, (i / columns) * 2, i % columns);
    grid->addWidget(caption, (i / columns) * 2 + 1, i % columns);
    ++i;
  }
  return sheet;
}

}  // namespace

QWidget* PanelBitmapSheet(PreviewContext& context) {
  std::vector<std::pair<QString, QPixmap>> items;
  for (std::string_view name : keyvane::skin_keys::kLightingBitmaps) {
    items.emplace_back(QString::fromUtf8(name.data(), static_cast<int>(name.size())),
                       *context.Image(std::string(name)));
  }
  // Slider pictures are numbered from 0, while busy frames below start at 1.
  for (int n = 0; n < keyvane::skin_keys::kSliderPictureCount; ++n) {
    items.emplace_back(QString("%1.bmp").arg(n), *context.Image(std::to_string(n) + ".bmp"));
  }
  for (int n = 1; n <= keyvane::skin_keys::kBusyFrameCount; ++n) {
    items.emplace_back(QString("jdt%1.bmp").arg(n), *context.Image("jdt" + std::to_string(n) + ".bmp"));
  }
  return Sheet(8, items);
}

QWidget* IconSheet(PreviewContext& context) {
  std::vector<std::pair<QString, QPixmap>> items;
  for (std::string_view stem : keyvane::skin_keys::kIconStems) {
    const QIcon icon = keyvane::LoadSkinIcon(context.skinFolder(), stem);
    // Six sizes per stem match the six columns below, so each grid row shows one icon.
    for (int size : {16, 22, 24, 32, 48, 64}) {
      items.emplace_back(QString("%1 %2").arg(QString::fromUtf8(stem.data(), static_cast<int>(stem.size()))).arg(size),
                         icon.pixmap(size, size));
    }
  }
  return Sheet(6, items);
}

}  // namespace preview
