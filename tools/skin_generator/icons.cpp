/*
 * Draws one square icon for a stem name at a given pixel size into a transparent antialiased
 * image. Every stem except "keyvane" above 24 pixels gets a keyboard outline whose stroke and
 * vertical stretch grow or shrink with the size. "icon128" draws that outline grey and crosses it
 * with a diagonal slash, and "icon142" adds a filled dot in the top-right corner. Larger "keyvane"
 * icons get a dark rounded tile with an inset accent outline instead.
 */
#include "icons.h"

#include <QPainter>

#include "glyphs.h"
#include "skin_style.h"

namespace skin_gen {

QImage DrawIcon(const QString& stem, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // Stroke examples: size 16 gives max(1.5, 1.33) = 1.5, and size 48 gives 4.
  painter.setRenderHint(QPainter::Antialiasing);
  // Thicker strokes at small sizes keep the outline readable on a 16-pixel tray.
  const double stroke = std::max(1.5, size / 12.0);
  // Small icons give the keyboard more height: a 16-pixel tray has room for little else.
  const double stretch = size <= 24 ? size * 0.16 : 0.0;
  // The box reaches past the top and bottom of the image by stretch. At 16 pixels stretch is 2.56,
  // so the box spans y −2.56 to 18.56.
  const QRectF box(0, -stretch, size, size + 2 * stretch);
  // "keyvane" at 24 pixels or less falls through to the plain accent outline below.
  if (stem == "keyvane" && size > 24) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1d, 0x20, 0x27));
    painter.drawRoundedRect(box.adjusted(size * 0.04, size * 0.04, -size * 0.04, -size * 0.04),
                            size * 0.22, size * 0.22);
    DrawKeyboardOutline(painter, box.adjusted(size * 0.16, size * 0.16, -size * 0.16, -size * 0.16),
                        colour::kAccent, stroke * 0.8);
    return image;
  }
  const bool absent = stem == "icon128";
  // Insetting by half a stroke on the left and right keeps the outer half of the pen inside the
  // image.
  DrawKeyboardOutline(painter, box.adjusted(stroke / 2, 0, -stroke / 2, 0),
                      absent ? QColor(0x9a, 0xa0, 0xab) : colour::kAccent, stroke);
  if (absent) {
    QPen slash(QColor(0xff, 0x5a, 0x5f), stroke);
    slash.setCapStyle(Qt::RoundCap);
    painter.setPen(slash);
    painter.drawLine(QPointF(size * 0.12, size * 0.12), QPointF(size * 0.88, size * 0.88));
  } else if (stem == "icon142") {
    painter.setPen(QPen(QColor(0x15, 0x17, 0x1c), std::max(1.0, size / 24.0)));
    painter.setBrush(colour::kWarning);
    const double radius = size * 0.2;
    // The dot's centre sits radius + 0.5 in from the top and right edges. At 32 pixels the radius
    // is 6.4 and the centre is (25.1, 6.9).
    painter.drawEllipse(QPointF(size - radius - 0.5, radius + 0.5), radius, radius);
  }
  return image;
}

}  // namespace skin_gen
