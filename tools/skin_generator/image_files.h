#pragma once

// Writing the skin's pictures: ".jpg" as baseline JPEG without chroma subsampling (so accent edges
// and legends stay sharp), ".bmp" as 24-bit bitmaps, ".png" with alpha. Each picture drawn by a
// function at 1x is also drawn at 2x as "name@2x.ext". The same input gives the same bytes.
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <functional>

namespace skin_gen {

bool WriteImage(const QImage& image, const QString& path);

// Draws at 1x and 2x (logical coordinates in both) and writes folder/name and folder/name@2x.
bool WriteBothDensities(const QString& folder, const QString& name, QSize size,
                        const std::function<void(QPainter&)>& draw);

}  // namespace skin_gen
