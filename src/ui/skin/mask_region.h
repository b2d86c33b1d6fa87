#pragma once

// The window outline cut from a mask image: every pixel that is not pure white is inside.
#include <QImage>
#include <QRegion>

namespace keyvane {

// Rows are scanned top to bottom in one pass; each run of non-white pixels becomes a one-pixel
// high rectangle, and the rectangles are gathered into regions in blocks of 2000 before the
// blocks are united (one region per row would make uniting quadratic).
QRegion RegionFromMask(const QImage& mask);

}  // namespace keyvane
