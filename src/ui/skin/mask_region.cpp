/*
 * The mask is converted to 32-bit RGB so each scan line can be read as QRgb values, which ignores
 * alpha. Each row's non-white runs become rectangles, handed to a partial region whenever a batch
 * fills, and once more after the last row for the remainder.
 */
#include "ui/skin/mask_region.h"

#include <vector>

namespace keyvane {

namespace {

constexpr int kRectsPerBlock = 2000;

bool IsPureWhite(QRgb pixel) {
  return qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255;
}

}  // namespace

QRegion RegionFromMask(const QImage& mask) {
  const QImage pixels = mask.convertToFormat(QImage::Format_RGB32);
  QRegion region;
  std::vector<QRect> block;
  block.reserve(kRectsPerBlock);
  const auto flush = [&] {
    if (block.empty()) {
      return;
    }
    QRegion part;
    part.setRects(block.data(), static_cast<int>(block.size()));
    region += part;
    block.clear();
  };
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    int x = 0;
    while (x < pixels.width()) {
      // Example row white, white, grey, grey, white, grey in a width of 6 gives rectangles
      // (2,y,2,1) and (5,y,1,1); trailing white ends with start equal to x and adds nothing.
      while (x < pixels.width() && IsPureWhite(row[x])) {
        ++x;
      }
      const int start = x;
      while (x < pixels.width() && !IsPureWhite(row[x])) {
        ++x;
      }
      if (x > start) {
        block.emplace_back(start, y, x - start, 1);
        if (block.size() == kRectsPerBlock) {
          flush();
        }
      }
    }
  }
  flush();
  return region;
}

}  // namespace keyvane
