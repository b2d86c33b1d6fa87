#pragma once

// Where the key dialog opens: beside the clicked key, on the first side with room in the order
// right-below, right-above, left-below, left-above (right-below when none has room).
#include <QPoint>
#include <QRect>
#include <QSize>

namespace keyvane {

QPoint PlaceBesideKey(const QRect& key, const QSize& dialog, const QRect& screen);

}  // namespace keyvane
