#pragma once

// The keyboard picture: where each of the 104 keys, the nine G keys and Fn sit, in key units, and
// their legends. Rectangles in window pixels follow from the unit, the gap and the origin.
#include <QRect>
#include <QString>
#include <vector>

namespace skin_gen {

struct KeyCap {
  QString skinKey;   // "KEY_%03X", "FUNC_G%d" or "KEY_FN"
  int scanCode;      // 0 for G keys and Fn
  double x, y;       // in key units from the picture's origin
  double width, height;
  QString legend;    // main legend (bottom one of a pair)
  QString shifted;   // upper legend of a pair, or empty
};

// Every cap of the picture: 104 keys, G1–G9 and Fn.
const std::vector<KeyCap>& KeyboardCaps();

// The picture's origin in the main window, and the size of its key area in units.
inline constexpr int kKeyboardLeft = 40;
inline constexpr int kKeyboardTop = 80;
inline constexpr double kKeyboardWidthUnits = 24.0;
inline constexpr double kKeyboardHeightUnits = 6.5;

// A cap's rectangle in window pixels: its cell less half the gap on every side, edges rounded
// the same way for neighbours, so every gap is exactly the same.
QRect CapRect(const KeyCap& cap);

// The lock indicators sit over the numeric keypad, in the function-key row.
QRect LockIndicatorRect(int index);  // 0 Num, 1 Caps, 2 Scroll, 3 A/B

}  // namespace skin_gen
