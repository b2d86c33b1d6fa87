#pragma once

// Whole-window pictures: each window's background, its image sets and its mask.
#include <QImage>
#include <QPainter>

#include "window_layouts.h"

namespace skin_gen {

void DrawBackground(QPainter& painter, const WindowLayout& window);
void DrawWindowImage(QPainter& painter, const WindowLayout& window, const WindowImage& image);
// Pure white outside the window's rounded outline, black inside (drawn without smoothing, so
// every pixel is one or the other).
QImage DrawMask(const WindowLayout& window);
// The arrow sheet: up-left, down-left, up-right, down-right, 32 x 32 each.
inline constexpr int kArrowCell = 32;
void DrawArrowSheet(QPainter& painter);

}  // namespace skin_gen
