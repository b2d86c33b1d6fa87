#pragma once

// The lighting panel's pictures: one small picture per state of each picture control, the
// slider pictures (one whole picture per level) and the busy indicator's frames. They sit on the
// panel's card, so they are drawn on its colour.
#include <QPainter>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

namespace skin_gen {

struct PanelBitmap {
  QString file;
  QSize size;
  std::function<void(QPainter&)> draw;
};

std::vector<PanelBitmap> LightingBitmaps();

// Slider pictures: "0.bmp" … "4.bmp" are the brightness levels 0–4; "5.bmp", "7.bmp", "8.bmp",
// "9.bmp" the speed positions 0–3 ("6.bmp", the picture of a speed below the slowest position,
// shows position 0); the rest stand for brightness values above the slider's range and show it
// full.
struct SliderPicture {
  int steps;
  int level;
};
SliderPicture SliderPictureOf(int number);
inline constexpr QSize kSliderSize(176, 32);
// Where the slider's mark for a level sits: presses there map back to that level.
double SliderMarkX(int steps, int level);

}  // namespace skin_gen
