/*
 * Describes every small picture of the lighting panel as a file name, a size and a drawing
 * callback. Nothing is drawn until a caller runs the callback. Each callback first fills the card
 * colour and turns on antialiasing through Backdrop, then draws a face (a toggle, a colour chip or
 * a rainbow ring) and a glyph or mark. LightingBitmaps returns the fixed state pictures, then 26
 * slider pictures and ten busy frames. SliderPictureOf maps a slider picture's number to its steps
 * and level, and SliderMarkX maps a level to an x position.
 */
#include "lighting_bitmaps.h"

#include <QConicalGradient>
#include <QPainterPath>

#include "glyphs.h"
#include "skin_style.h"

namespace skin_gen {

namespace {

const QColor kDim(0x4a, 0x4f, 0x5a);
const QColor kChipBorder(0x0f, 0x11, 0x15);

void Backdrop(QPainter& painter, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), colour::kCard);
  painter.setRenderHint(QPainter::Antialiasing);
}

void ToggleFace(QPainter& painter, QSize size, bool selected, bool leftRounded, bool rightRounded,
                const QColor& selectedFill) {
  // Insetting by half a pixel puts the 1-pixel pen on pixel centres, which keeps the border crisp
  // and inside the picture.
  const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  QPainterPath shape;
  const double radius = kControlRadius;
  shape.addRoundedRect(r, radius, radius);
  // A segment of a pair has square corners where it meets its neighbour.
  if (!leftRounded) shape = shape.united([&] { QPainterPath p; p.addRect(r.adjusted(0, 0, -r.width() / 2, 0)); return p; }());
  if (!rightRounded) shape = shape.united([&] { QPainterPath p; p.addRect(r.adjusted(r.width() / 2, 0, 0, 0)); return p; }());
  // The selected border is the fill lightened by 20 percent; an unselected face uses the plain
  // button colour whatever selectedFill is.
  painter.setPen(QPen(selected ? selectedFill.lighter(120) : QColor(0x36, 0x3b, 0x46), 1));
  painter.setBrush(selected ? selectedFill : colour::kButton);
  painter.drawPath(shape);
}

PanelBitmap Icon(const QString& file, PanelIcon icon) {
  // The 24×24 picture takes a 22×22 glyph inset one pixel on every side.
  return {file, QSize(24, 24), [icon](QPainter& p) {
            Backdrop(p, QSize(24, 24));
            DrawPanelIcon(p, icon, QRectF(1, 1, 22, 22), colour::kLegendSecondary);
          }};
}

PanelBitmap Switch(const QString& file, bool on, bool selected) {
  const QSize size(56, 32);
  return {file, size, [=](QPainter& p) {
            Backdrop(p, size);
            // When on, the left end is rounded and the right end square, and the reverse when off.
            // The fill colour only shows when selected.
            ToggleFace(p, size, selected, on, !on, on ? QColor(0x11, 0x99, 0xdd) : QColor(0x3a, 0x3f, 0x4b));
            const QColor ink = selected ? QColor(Qt::white) : kDim;
            DrawPanelIcon(p, on ? PanelIcon::Bulb : PanelIcon::BulbOff, QRectF(17, 5, 22, 22), ink);
          }};
}

PanelBitmap Direction(const QString& file, Arrow arrow, bool selected, bool first) {
  const QSize size(48, 32);
  return {file, size, [=](QPainter& p) {
            Backdrop(p, size);
            // A true first marks the left half of a pair: its left corners are rounded and its
            // right corners square.
            ToggleFace(p, size, selected, first, !first, QColor(0x11, 0x99, 0xdd));
            DrawArrow(p, arrow, QRectF(12, 4, 24, 24), selected ? QColor(Qt::white) : colour::kLegendSecondary);
          }};
}

PanelBitmap Multicolour(const QString& file, bool on) {
  const QSize size(24, 24);
  return {file, size, [=](QPainter& p) {
            Backdrop(p, size);
            // The gradient is centred in the picture and starts at 90 degrees.
            QConicalGradient rainbow(QPointF(12, 12), 90);
            const QColor hues[] = {QColor(0xff, 0x3b, 0x30), QColor(0xff, 0xcc, 0x00),
                                   QColor(0x34, 0xc7, 0x59), QColor(0x19, 0xb8, 0xff),
                                   QColor(0xaf, 0x52, 0xde), QColor(0xff, 0x3b, 0x30)};
            for (int i = 0; i < 6; ++i) {
              QColor hue = hues[i];
              if (!on) hue.setAlpha(90);
              // Six stops land at 0, 0.2 and so on up to 1. The first and last hues are equal, so
              // there is no seam at the start angle.
              rainbow.setColorAt(i / 5.0, hue);
            }
            // On: a disc of radius 9 filled with the rainbow and edged in white. Off: a 3-pixel
            // rainbow ring of radius 8 with each hue's alpha at 90 of 255.
            if (on) {
              p.setPen(QPen(Qt::white, 1.5));
              p.setBrush(rainbow);
              p.drawEllipse(QPointF(12, 12), 9, 9);
            } else {
              p.setPen(QPen(QBrush(rainbow), 3));
              p.setBrush(Qt::NoBrush);
              p.drawEllipse(QPointF(12, 12), 8, 8);
            }
          }};
}

PanelBitmap Chip(const QString& file, QColor colour, bool selected) {
  const QSize size(32, 32);
  return {file, size, [=](QPainter& p) {
            Backdrop(p, size);
            // Selected chips get an outer white ring of radius 14 and a smaller disc (10.5 instead
            // of 11.5), leaving a visible gap. A tick is drawn over the disc.
            if (selected) {
              p.setPen(QPen(Qt::white, 2));
              p.setBrush(Qt::NoBrush);
              p.drawEllipse(QPointF(16, 16), 14, 14);
            }
            p.setPen(QPen(kChipBorder, 1));
            p.setBrush(colour);
            p.drawEllipse(QPointF(16, 16), selected ? 10.5 : 11.5, selected ? 10.5 : 11.5);
            if (selected) {
              QPen tick(QColor(0x15, 0x17, 0x1c), 2.2);
              tick.setCapStyle(Qt::RoundCap);
              tick.setJoinStyle(Qt::RoundJoin);
              p.setPen(tick);
              p.setBrush(Qt::NoBrush);
              p.drawPolyline(QPolygonF({QPointF(11.5, 16.2), QPointF(14.8, 19.2), QPointF(20.5, 13)}));
            }
          }};
}

PanelBitmap Tool(const QString& file, PanelIcon icon, bool selected) {
  const QSize size(40, 32);
  return {file, size, [=](QPainter& p) {
            Backdrop(p, size);
            // Both ends are rounded, because a tool button stands alone rather than in a pair.
            ToggleFace(p, size, selected, true, true, QColor(0x11, 0x99, 0xdd));
            DrawPanelIcon(p, icon, QRectF(9, 5, 22, 22), selected ? QColor(Qt::white) : colour::kLegendSecondary);
          }};
}

PanelBitmap Slider(int number) {
  return {QString("%1.bmp").arg(number), kSliderSize, [number](QPainter& p) {
            Backdrop(p, kSliderSize);
            // The track runs from mark 0 to the last mark and is filled with the accent up to the
            // knob. Level dots sit 9 pixels below the track. For picture 7 (3 steps, level 1), the
            // marks are at 8, 61.3, 114.7 and 168, and the knob is at 61.3.
            const SliderPicture slider = SliderPictureOf(number);
            const double y = kSliderSize.height() / 2.0;
            const double left = SliderMarkX(slider.steps, 0);
            const double right = SliderMarkX(slider.steps, slider.steps);
            const double knob = SliderMarkX(slider.steps, slider.level);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x2e, 0x33, 0x3d));
            p.drawRoundedRect(QRectF(left, y - 2, right - left, 4), 2, 2);
            p.setBrush(colour::kAccent);
            p.drawRoundedRect(QRectF(left, y - 2, knob - left, 4), 2, 2);
            // Visible steps: a mark per level.
            for (int level = 0; level <= slider.steps; ++level) {
              const double x = SliderMarkX(slider.steps, level);
              p.setBrush(level <= slider.level ? colour::kAccent : QColor(0x4a, 0x4f, 0x5a));
              p.drawEllipse(QPointF(x, y + 9), 1.5, 1.5);
            }
            p.setPen(QPen(colour::kAccent, 2));
            p.setBrush(colour::kLegend);
            p.drawEllipse(QPointF(knob, y), 6, 6);
          }};
}

PanelBitmap BusyFrame(int frame) {
  const QSize size(24, 24);
  return {QString("jdt%1.bmp").arg(frame), size, [frame, size](QPainter& p) {
            Backdrop(p, size);
            p.setPen(QPen(QColor(0x2e, 0x33, 0x3d), 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(12, 12), 8, 8);
            QPen arc(colour::kAccent, 3);
            arc.setCapStyle(Qt::RoundCap);
            p.setPen(arc);
            // drawArc takes angles in sixteenths of a degree. Frame 1 starts at 90 degrees, and
            // each later frame moves 36 degrees clockwise, so ten frames make a full turn. The
            // negative span of 100 degrees draws clockwise from that start.
            p.drawArc(QRectF(4, 4, 16, 16), (90 - (frame - 1) * 36) * 16, -100 * 16);
          }};
}

}  // namespace

// With a width of 176 the marks span 160 pixels; 4 steps put them at 8, 48, 88, 128 and 168. Mark
// 48 maps back as 58 / 176 × 4 ≈ 1.32, which falls in level 1.
double SliderMarkX(int steps, int level) {
  // Eight pixels of margin keep the knob whole, and put every mark inside its level's band of
  // the pointer mapping (x + 10) / width × steps, the last one included.
  return 8.0 + level * (kSliderSize.width() - 16.0) / steps;
}

SliderPicture SliderPictureOf(int number) {
  // Numbers 0 to 4 show that level out of 4 steps. 5 and 6 both give level 0 of 3, and 7 to 9 give
  // levels 1 to 3. Anything else, such as 12, shows 4 of 4. For example, 8 gives {3, 2}.
  if (number <= 4) return {4, number};
  switch (number) {
    case 5:
    case 6: return {3, 0};
    case 7: return {3, 1};
    case 8: return {3, 2};
    case 9: return {3, 3};
    default: return {4, 4};
  }
}

std::vector<PanelBitmap> LightingBitmaps() {
  // Each unselected file name is paired with its selected twin, and the pairs share a face and
  // glyph.
  std::vector<PanelBitmap> bitmaps{
      Switch("LED_enabled_on.bmp", true, true),
      Switch("LED_enabled_off.bmp", true, false),
      Switch("LED_disabled_on.bmp", false, true),
      Switch("LED_disabled_off.bmp", false, false),
      Icon("led.bmp", PanelIcon::Bulb),
      Icon("brightness.bmp", PanelIcon::Sun),
      Icon("speed.bmp", PanelIcon::Gauge),
      Icon("color.bmp", PanelIcon::Drop),
      Icon("direction.bmp", PanelIcon::Direction),
      Direction("leftup.bmp", Arrow::Left, false, true),
      Direction("leftdown.bmp", Arrow::Left, true, true),
      Direction("rightup.bmp", Arrow::Right, false, false),
      Direction("rightdown.bmp", Arrow::Right, true, false),
      Direction("upup.bmp", Arrow::Up, false, true),
      Direction("updown.bmp", Arrow::Up, true, true),
      Direction("downup.bmp", Arrow::Down, false, false),
      Direction("downdown.bmp", Arrow::Down, true, false),
      Direction("kuosan.bmp", Arrow::Spread, false, true),
      Direction("kuosandown.bmp", Arrow::Spread, true, true),
      Direction("julong.bmp", Arrow::Converge, false, false),
      Direction("julongdown.bmp", Arrow::Converge, true, false),
      Multicolour("sjsup.bmp", false),
      Multicolour("sjsdown.bmp", true),
      Chip("hong.bmp", QColor(0xff, 0x3b, 0x30), false),
      Chip("hongok.bmp", QColor(0xff, 0x3b, 0x30), true),
      Chip("huang.bmp", QColor(0xff, 0xcc, 0x00), false),
      Chip("huangok.bmp", QColor(0xff, 0xcc, 0x00), true),
      Chip("lv.bmp", QColor(0x34, 0xc7, 0x59), false),
      Chip("lvok.bmp", QColor(0x34, 0xc7, 0x59), true),
      Chip("lan.bmp", QColor(0x0a, 0x84, 0xff), false),
      Chip("lanok.bmp", QColor(0x0a, 0x84, 0xff), true),
      Tool("user1up.bmp", PanelIcon::Brush, false),
      Tool("user1down.bmp", PanelIcon::Brush, true),
      Tool("user2up.bmp", PanelIcon::Bucket, false),
      Tool("user2down.bmp", PanelIcon::Bucket, true),
  };
  // 26 pictures, "0.bmp" to "25.bmp"; numbers 10 to 25 all draw a full slider.
  for (int number = 0; number <= 25; ++number) {
    bitmaps.push_back(Slider(number));
  }
  // Frames are numbered 1 to 10, which puts the rotation of frame 1 at its start angle.
  for (int frame = 1; frame <= 10; ++frame) {
    bitmaps.push_back(BusyFrame(frame));
  }
  return bitmaps;
}

}  // namespace skin_gen
