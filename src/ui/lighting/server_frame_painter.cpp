#include "ui/lighting/server_frame_painter.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <QWindow>

#include <algorithm>
#include <cstddef>

namespace keyvane {

namespace {

xcb_connection_t* X11Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// A window coordinate or size as the X protocol carries it.
std::int16_t Coordinate(int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); }
std::uint16_t Extent(int value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 65535)); }

}  // namespace

static_assert(sizeof(xcb_rectangle_t) == 8 && offsetof(xcb_rectangle_t, width) == 4,
              "rectangles are handed to xcb as they are");

ServerFramePainter::~ServerFramePainter() { Release(); }

void ServerFramePainter::Release() {
  if (gc_ != 0 && connection_ != nullptr) xcb_free_gc(static_cast<xcb_connection_t*>(connection_), gc_);
  gc_ = 0;
  window_ = 0;
  attachedTo_ = nullptr;
  connection_ = nullptr;
  frames_.clear();
}

bool ServerFramePainter::Attach(QWindow& window, const QImage& picture) {
  // Qt keeps the picture of a true-colour window in one of these two formats (the second also for
  // an opaque window, whose alpha byte the server ignores), and only for red, green and blue in
  // the usual places.
  const QImage::Format format = picture.format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) {
    Release();
    return false;
  }
  // The window keeps its X window for as long as it is shown: one look per window is enough.
  if (attachedTo_ == &window && connection_ != nullptr && window.handle() != nullptr &&
      static_cast<std::uint32_t>(window.winId()) == window_) {
    return true;
  }
  Release();
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return false;
  connection_ = connection;
  attachedTo_ = &window;
  window_ = static_cast<xcb_window_t>(window.winId());
  // A window with an alpha channel has a 32-bit visual: its pixels carry the (opaque) alpha too.
  opaqueBits_ = window.format().hasAlpha() ? 0xff000000u : 0u;
  gc_ = xcb_generate_id(connection);
  const uint32_t noExposures = 0;
  xcb_create_gc(connection, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  return true;
}

void ServerFramePainter::AddFrame(const QRect& key, int band, QRgb colour) {
  if (connection_ == nullptr) return;
  frames_.push_back({(colour & 0xffffffu) | opaqueBits_, Coordinate(key.x()), Coordinate(key.y()),
                     Extent(key.width()), Extent(key.height()), Extent(band)});
}

void ServerFramePainter::Send() {
  if (frames_.empty() || connection_ == nullptr) return;
  auto* connection = static_cast<xcb_connection_t*>(connection_);
  std::stable_sort(frames_.begin(), frames_.end(), [](const Frame& a, const Frame& b) { return a.pixel < b.pixel; });
  std::vector<Rectangle>& rectangles = rectangles_;
  for (size_t first = 0; first < frames_.size();) {
    const std::uint32_t pixel = frames_[first].pixel;
    rectangles.clear();
    size_t next = first;
    for (; next < frames_.size() && frames_[next].pixel == pixel; ++next) {
      const Frame& f = frames_[next];
      const int sides = std::max(f.height - 2 * f.band, 0);
      const auto inner = static_cast<std::int16_t>(f.y + f.band);
      rectangles.push_back({f.x, f.y, f.width, f.band});
      rectangles.push_back({f.x, static_cast<std::int16_t>(f.y + f.height - f.band), f.width, f.band});
      rectangles.push_back({f.x, inner, f.band, Extent(sides)});
      rectangles.push_back({static_cast<std::int16_t>(f.x + f.width - f.band), inner, f.band, Extent(sides)});
    }
    xcb_change_gc(connection, gc_, XCB_GC_FOREGROUND, &pixel);
    xcb_poly_fill_rectangle(connection, window_, gc_, static_cast<uint32_t>(rectangles.size()),
                            reinterpret_cast<const xcb_rectangle_t*>(rectangles.data()));
    first = next;
  }
  frames_.clear();
  xcb_flush(connection);
}

}  // namespace keyvane
