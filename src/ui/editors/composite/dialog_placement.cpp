#include "ui/editors/composite/dialog_placement.h"

namespace keyvane {

QPoint PlaceBesideKey(const QRect& key, const QSize& dialog, const QRect& screen) {
  // Edges as the window system counts them: right and bottom are one past the last pixel.
  const int left = key.left(), top = key.top(), right = key.left() + key.width(), bottom = key.top() + key.height();
  const bool roomRight = screen.left() + screen.width() - right >= dialog.width();
  const bool roomBelow = screen.top() + screen.height() - bottom >= dialog.height();
  const bool roomAbove = top - screen.top() >= dialog.height();
  const bool roomLeft = left - screen.left() >= dialog.width();
  if (roomRight && roomBelow) return {right, bottom};
  if (roomRight && roomAbove) return {right, top - dialog.height()};
  if (roomLeft && roomBelow) return {left - dialog.width(), bottom};
  if (roomLeft && roomAbove) return {left - dialog.width(), top - dialog.height()};
  return {right, bottom};
}

}  // namespace keyvane
