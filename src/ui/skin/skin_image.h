#pragma once

// Skin images: a file of the skin folder, with its double-density twin "name@2x.ext" beside it.
// On a screen whose device pixel ratio is above 1 the twin is used (marked with ratio 2), so every
// control keeps its logical size and stays sharp at 200 %.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <string>
#include <string_view>

namespace keyvane {

// The picture in a file, decoded from its content whatever its name says; null when unreadable.
QImage ReadImageFile(const QString& path);

// "main_normal.jpg" -> "main_normal@2x.jpg".
QString HiDpiName(const QString& fileName);

// The device pixel ratio skin images are loaded for: the largest of the screens.
qreal SkinPixelRatio();

// The image file of the skin folder, at ratio 1 or (when ratio > 1 and the twin exists with exactly
// twice the size) ratio 2. A null pixmap when the file cannot be read or decoded.
// The image form decodes on any thread; pixmaps are made on the GUI thread.
QImage LoadSkinImage(const std::string& folder, std::string_view fileName, qreal ratio);
QPixmap LoadSkinPixmap(const std::string& folder, std::string_view fileName, qreal ratio);
QPixmap LoadSkinPixmap(const std::string& folder, std::string_view fileName);

// The 1x image itself (masks are read pixel by pixel in window coordinates).
QImage LoadSkinImage(const std::string& folder, std::string_view fileName);

// An icon made of every size the skin holds for it up to `largest`: "<stem>_16.png", "_22", "_24",
// "_32", "_48", "_64", "_128", "_256" (any that exist). A size is read from its file when it is
// first drawn. Tray icons use the stems "icon128", "icon141", "icon142", the window icon
// "keyvane".
QIcon LoadSkinIcon(const std::string& folder, std::string_view stem, int largest = 256);

}  // namespace keyvane
