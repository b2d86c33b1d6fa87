#pragma once

// Contact sheets of the pictures that have no window yet: the lighting panel's bitmaps and the
// tray and window icons at every size.
#include <QWidget>

#include "preview_context.h"

namespace preview {

QWidget* PanelBitmapSheet(PreviewContext& context);
QWidget* IconSheet(PreviewContext& context);

}  // namespace preview
