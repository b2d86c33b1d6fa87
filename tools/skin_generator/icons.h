#pragma once

// The tray icons (keyboard absent 128, present 141, special state 142) and the window icon, drawn
// for each size so that 16, 22 and 24 pixels stay legible.
#include <QImage>
#include <QString>

namespace skin_gen {

QImage DrawIcon(const QString& stem, int size);

}  // namespace skin_gen
