#pragma once

// How each control of a whole-window image looks in each state.
#include <QPainter>

#include "keyboard_layout.h"
#include "window_layouts.h"

namespace skin_gen {

enum class Visual { Idle, Hover, Pressed, Active, Muted, ColourOff, ColourOn, Lit };

// The look a control of a style takes in an image of a set: this is where the windows' use of the
// images (which image serves as which look) meets the drawing.
Visual VisualOf(Style style, ImageState state);

void DrawKeyCap(QPainter& painter, const QRect& rect, const KeyCap& cap, Visual visual);
void DrawControl(QPainter& painter, const Control& control, Visual visual, Page page);

// A card: panel colour, 1-pixel border, rounded corners.
void DrawCard(QPainter& painter, const QRectF& rect, double radius);

}  // namespace skin_gen
