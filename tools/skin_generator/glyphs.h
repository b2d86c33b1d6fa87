#pragma once

// Line icons of the skin, drawn into a square with a pen of the given colour.
#include <QColor>
#include <QPainter>
#include <QRectF>

#include "window_layouts.h"

namespace skin_gen {

void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour);

// The keyboard outline of the tray and window icons.
void DrawKeyboardOutline(QPainter& painter, const QRectF& box, const QColor& colour, double stroke);

// Lighting panel icons.
enum class PanelIcon { Bulb, BulbOff, Sun, Gauge, Drop, Direction, Brush, Bucket };
void DrawPanelIcon(QPainter& painter, PanelIcon icon, const QRectF& box, const QColor& colour);

// Direction arrows of the lighting panel.
enum class Arrow { Left, Right, Up, Down, Spread, Converge };
void DrawArrow(QPainter& painter, Arrow arrow, const QRectF& box, const QColor& colour);

}  // namespace skin_gen
