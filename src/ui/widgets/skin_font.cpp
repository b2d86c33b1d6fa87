/*
 * Builds the QFont for a skin's face name and point size, with two fallback families and a pixel
 * size, and maps the text-format bit flags to Qt alignment and wrap flags.
 */
#include "ui/widgets/skin_font.h"

#include <algorithm>
#include <cmath>

#include "ui/widgets/png_button.h"

namespace keyvane {

QFont SkinFont(const QString& face, double pointSize) {
  QFont font;
  font.setFamilies({face, QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK SC")});
  // Points become pixels at 96 per inch, rounded and at least 1: 9 pt gives 12 px, and 0 pt gives
  // 1 px.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pointSize * 96.0 / 72.0))));
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// Horizontally, centre wins over right, and the default is left.
int AlignmentOfFormat(int format) {
  int flags = 0;
  if (format & text_format::kCenter) {
    flags |= Qt::AlignHCenter;
  } else if (format & text_format::kRight) {
    flags |= Qt::AlignRight;
  } else {
    flags |= Qt::AlignLeft;
  }
  // Vertical centre or bottom applies only to single-line text, with centre checked first;
  // multi-line text is always top-aligned and wraps at words only when word break is set.
  if (format & text_format::kSingleLine) {
    if (format & text_format::kVCenter) {
      flags |= Qt::AlignVCenter;
    } else if (format & text_format::kBottom) {
      flags |= Qt::AlignBottom;
    } else {
      flags |= Qt::AlignTop;
    }
  } else {
    flags |= Qt::AlignTop;
    if (format & text_format::kWordBreak) {
      flags |= Qt::TextWordWrap;
    }
  }
  return flags;
}

}  // namespace keyvane
