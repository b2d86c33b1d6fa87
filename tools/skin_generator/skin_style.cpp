/*
 * Builds the skin's interface font with two families, the pixel size truncated to an integer, full
 * hinting and antialiasing.
 */
#include "skin_style.h"

namespace skin_gen {

QFont UiFont(double pixelSize, QFont::Weight weight) {
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK SC")});
  font.setPixelSize(static_cast<int>(pixelSize));
  font.setWeight(weight);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace skin_gen
