#pragma once

// The real main window of the program on the simulated keyboard, in the states a keyboard owner
// sees: function keys with some keys set, colour-keys mode, a key hovered and a key pressed, and
// the tray menu.
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

namespace preview {

using SaveShot = std::function<bool(QWidget& widget, const QString& name)>;

bool SaveMainWindowShots(const std::string& skinFolder, bool english, const SaveShot& save);

}  // namespace preview
