#pragma once

// Key frames drawn by the X server itself, on the window. A preview tick then writes no pixels of
// the window's picture at all: filling ~105 two-pixel frames there touches hundreds of its pages,
// and after the 50 ms between ticks each first touch is slow. The frames of one tick are sent
// grouped by colour — one colour change and one fill of all its rectangles — since a wave colours
// whole rows or columns alike. The picture in the window's backing store is brought up to date
// later (see LitKeyboardLayer).
#include <QRect>
#include <QRgb>
#include <cstdint>
#include <vector>

class QImage;
class QWindow;

namespace keyvane {

class ServerFramePainter {
 public:
  ServerFramePainter() = default;
  ~ServerFramePainter();
  ServerFramePainter(const ServerFramePainter&) = delete;
  ServerFramePainter& operator=(const ServerFramePainter&) = delete;

  // Whether frames can be drawn on `window` whose backing store picture is `picture`: an X11
  // window of a true-colour visual, as the picture's format tells (a colour is then its red,
  // green and blue bytes as one number).
  bool Attach(QWindow& window, const QImage& picture);
  // A key's frame, `band` pixels wide, in the window's device pixels; sent by Send.
  void AddFrame(const QRect& key, int band, QRgb colour);
  // Sends the frames added since the last call.
  void Send();

 private:
  struct Rectangle {  // as the X protocol lays out a rectangle
    std::int16_t x, y;
    std::uint16_t width, height;
  };
  struct Frame {
    std::uint32_t pixel;
    std::int16_t x, y;
    std::uint16_t width, height, band;
  };

  void Release();

  void* connection_ = nullptr;  // the application's xcb connection
  const QWindow* attachedTo_ = nullptr;
  std::uint32_t window_ = 0;
  std::uint32_t gc_ = 0;
  std::uint32_t opaqueBits_ = 0;
  std::vector<Frame> frames_;
  std::vector<Rectangle> rectangles_;  // of one colour, kept between ticks
};

}  // namespace keyvane
