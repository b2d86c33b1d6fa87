#pragma once

// The look of the default skin in one place: colours, fonts, corner radii and the key unit.
#include <QColor>
#include <QFont>
#include <QString>

namespace skin_gen {

namespace colour {
inline const QColor kWindow(0x15, 0x17, 0x1c);
inline const QColor kTitleStrip(0x19, 0x1b, 0x21);
inline const QColor kCard(0x1d, 0x20, 0x27);
inline const QColor kCardBorder(0x2a, 0x2e, 0x37);
inline const QColor kCapTop(0x2b, 0x2f, 0x38);
inline const QColor kCapSkirt(0x22, 0x25, 0x2c);
inline const QColor kCapHighlight(0x3a, 0x3f, 0x4b);
inline const QColor kCapTopHover(0x36, 0x3b, 0x46);
inline const QColor kCapTopDown(0x23, 0x26, 0x2d);
inline const QColor kLegend(0xe6, 0xe8, 0xee);
inline const QColor kLegendSecondary(0x9a, 0xa0, 0xab);
inline const QColor kAccent(0x19, 0xb8, 0xff);
inline const QColor kAccentHover(0x56, 0xcc, 0xff);
inline const QColor kAccentPressed(0x0e, 0x8f, 0xcc);
inline const QColor kWarning(0xff, 0xb0, 0x20);
inline const QColor kError(0xff, 0x5a, 0x5f);
inline const QColor kButton(0x2a, 0x2e, 0x37);
inline const QColor kButtonHover(0x34, 0x39, 0x44);
inline const QColor kButtonDown(0x20, 0x23, 0x29);
inline const QColor kField(0x12, 0x14, 0x18);
}  // namespace colour

// Key unit: one key's pitch, the gap between caps, the caps' corner radius (logical pixels).
inline constexpr int kUnit = 42;
inline constexpr int kKeyGap = 4;
inline constexpr double kCapRadius = 4.0;
inline constexpr double kControlRadius = 6.0;
inline constexpr double kWindowRadius = 10.0;

// Noto Sans for Latin text, Noto Sans CJK SC for Chinese, at a pixel size.
QFont UiFont(double pixelSize, QFont::Weight weight = QFont::Normal);

}  // namespace skin_gen
