/*
 * Draws vector icons into any box: the title and button glyphs, panel icons, arrows and a small
 * keyboard picture. Each routine saves the painter, turns on antialiasing, maps a 24-unit design
 * square onto the box with Design, strokes with round-capped pens, and restores, so nothing leaks
 * to the caller. DrawGlyph and DrawPanelIcon switch on their enum; DrawArrow builds heads with a
 * shared chevron helper. DrawKeyboardOutline works in the box's own coordinates, and the Keyboard
 * glyph calls it inside the design square.
 */
#include "glyphs.h"

#include <QPainterPath>
#include <cmath>

#include "skin_style.h"

namespace skin_gen {

namespace {

// Round caps and joins keep short strokes and corners free of square ends.
QPen LinePen(const QColor& colour, double width) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Glyphs are designed on a 24-unit square and scaled into the box.
void Design(QPainter& painter, const QRectF& box) {
  // Translating first and then scaling makes design units grow from the box's top-left. The pen is
  // scaled too: in a 20 px box the factor is 20/24 ≈ 0.83, so a 1.6-unit pen is about 1.33 px. A
  // box that is not square stretches the glyph.
  painter.translate(box.topLeft());
  painter.scale(box.width() / 24.0, box.height() / 24.0);
}

}  // namespace

// The body is inset 22 % of the height top and bottom, and half the stroke at the sides so the
// outline stays inside the box. Keys are laid out in sevenths of the body width: five per row in
// sevenths 1 to 5, each centred in its seventh. Rows sit at 22 % and 46 % of the body height, and
// a three-seventh space bar sits at 70 %. For a 28 px box with stroke 2, the body is 26 wide, a
// seventh is about 3.7 and a key is about 2.0.
void DrawKeyboardOutline(QPainter& painter, const QRectF& box, const QColor& colour, double stroke) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(LinePen(colour, stroke));
  painter.setBrush(Qt::NoBrush);
  const QRectF body = box.adjusted(stroke / 2, box.height() * 0.22, -stroke / 2, -box.height() * 0.22);
  painter.drawRoundedRect(body, box.width() * 0.1, box.width() * 0.1);
  // Two rows of keys and a space bar.
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  const double unit = body.width() / 7.0;
  // Keys never shrink below one unit, whatever the box.
  const double dot = std::max(1.0, unit * 0.55);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 5; ++col) {
      const double x = body.left() + unit * (1.0 + col) + (unit - dot) / 2;
      const double y = body.top() + body.height() * (0.22 + 0.24 * row);
      painter.drawRect(QRectF(x, y, dot, dot));
    }
  }
  painter.drawRect(QRectF(body.left() + unit * 2, body.top() + body.height() * 0.7, unit * 3, dot));
  painter.restore();
}

// Glyph::None returns before the painter is touched. Strokes are 1.6 design units with no fill.
// Glyphs with solid dots switch to a filled brush and no pen after their strokes.
void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour) {
  if (glyph == Glyph::None) {
    return;
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  Design(painter, box);
  painter.setPen(LinePen(colour, 1.6));
  painter.setBrush(Qt::NoBrush);
  switch (glyph) {
    case Glyph::None: break;
    case Glyph::Help: {
      painter.drawEllipse(QPointF(12, 12), 8, 8);
      QPainterPath q;
      q.moveTo(9.6, 9.8);
      q.cubicTo(9.6, 6.8, 14.6, 6.8, 14.6, 9.8);
      q.cubicTo(14.6, 11.6, 12, 11.8, 12, 13.8);
      painter.drawPath(q);
      painter.setBrush(colour);
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(QPointF(12, 16.6), 1.1, 1.1);
      break;
    }
    case Glyph::Menu:
      for (double y : {8.0, 12.0, 16.0}) painter.drawLine(QPointF(6.5, y), QPointF(17.5, y));
      break;
    case Glyph::Minimize: painter.drawLine(QPointF(7, 12.5), QPointF(17, 12.5)); break;
    case Glyph::Close:
      painter.drawLine(QPointF(7.5, 7.5), QPointF(16.5, 16.5));
      painter.drawLine(QPointF(16.5, 7.5), QPointF(7.5, 16.5));
      break;
    case Glyph::Globe:
      painter.drawEllipse(QPointF(12, 12), 7.5, 7.5);
      painter.drawEllipse(QPointF(12, 12), 3.2, 7.5);
      painter.drawLine(QPointF(4.5, 12), QPointF(19.5, 12));
      break;
    case Glyph::Gamepad: {
      QPainterPath pad;
      pad.addRoundedRect(QRectF(4, 8, 16, 9), 4.5, 4.5);
      painter.drawPath(pad);
      painter.drawLine(QPointF(8, 11), QPointF(8, 14));
      painter.drawLine(QPointF(6.5, 12.5), QPointF(9.5, 12.5));
      painter.setBrush(colour);
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(QPointF(15, 11.5), 1, 1);
      painter.drawEllipse(QPointF(17, 13.5), 1, 1);
      break;
    }
    case Glyph::Chat: {
      QPainterPath bubble;
      bubble.addRoundedRect(QRectF(5, 6, 14, 10), 3, 3);
      painter.drawPath(bubble);
      painter.drawLine(QPointF(9, 16), QPointF(7.5, 19));
      painter.drawLine(QPointF(7.5, 19), QPointF(12, 16));
      break;
    }
    case Glyph::Camera:
      painter.drawRoundedRect(QRectF(5, 5, 14, 14), 4, 4);
      painter.drawEllipse(QPointF(12, 12), 3.3, 3.3);
      painter.setBrush(colour);
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(QPointF(16, 8), 0.9, 0.9);
      break;
    case Glyph::Reset: {
      // Angles are in sixteenths of a degree: the arc starts at 100° and runs 290°, leaving a 70°
      // gap where the head sits.
      painter.drawArc(QRectF(5.5, 5.5, 13, 13), 100 * 16, 290 * 16);
      QPainterPath head;
      head.moveTo(9.2, 4.2);
      head.lineTo(10.8, 7.2);
      head.lineTo(7.6, 7.8);
      painter.drawPath(head);
      break;
    }
    case Glyph::Keyboard: DrawKeyboardOutline(painter, QRectF(3, 3, 18, 18), colour, 1.6); break;
    case Glyph::Plus:
      painter.drawLine(QPointF(12, 7), QPointF(12, 17));
      painter.drawLine(QPointF(7, 12), QPointF(17, 12));
      break;
    case Glyph::Minus: painter.drawLine(QPointF(7, 12), QPointF(17, 12)); break;
    case Glyph::Record:
      painter.setPen(Qt::NoPen);
      // Record always fills with the error colour, whatever colour is passed.
      painter.setBrush(colour::kError);
      painter.drawEllipse(QPointF(12, 12), 4, 4);
      break;
    case Glyph::Profiles:
      painter.drawRoundedRect(QRectF(5, 4, 14, 5), 1.5, 1.5);
      painter.drawRoundedRect(QRectF(5, 10, 14, 5), 1.5, 1.5);
      painter.drawRoundedRect(QRectF(5, 16, 14, 5), 1.5, 1.5);
      break;
    case Glyph::Update: {
      painter.drawLine(QPointF(12, 5), QPointF(12, 15));
      painter.drawLine(QPointF(8, 11), QPointF(12, 15));
      painter.drawLine(QPointF(16, 11), QPointF(12, 15));
      painter.drawLine(QPointF(6, 19), QPointF(18, 19));
      break;
    }
    case Glyph::KeyTitle: {
      painter.drawRoundedRect(QRectF(4, 4, 16, 16), 3.5, 3.5);
      painter.drawRoundedRect(QRectF(7, 6.5, 10, 9), 2, 2);
      break;
    }
  }
  painter.restore();
}

// Same drawing frame as DrawGlyph, but with a 1.7-unit pen. BulbOff is the bulb with a diagonal
// stroke across it.
void DrawPanelIcon(QPainter& painter, PanelIcon icon, const QRectF& box, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  Design(painter, box);
  painter.setPen(LinePen(colour, 1.7));
  painter.setBrush(Qt::NoBrush);
  switch (icon) {
    case PanelIcon::Bulb:
    case PanelIcon::BulbOff: {
      QPainterPath bulb;
      bulb.moveTo(9, 15.5);
      bulb.cubicTo(5.5, 13, 5.5, 4, 12, 4);
      bulb.cubicTo(18.5, 4, 18.5, 13, 15, 15.5);
      bulb.lineTo(15, 17);
      bulb.lineTo(9, 17);
      bulb.closeSubpath();
      painter.drawPath(bulb);
      painter.drawLine(QPointF(9.5, 20), QPointF(14.5, 20));
      if (icon == PanelIcon::BulbOff) {
        painter.drawLine(QPointF(4, 4), QPointF(20, 20));
      }
      break;
    }
    case PanelIcon::Sun:
      painter.drawEllipse(QPointF(12, 12), 4, 4);
      for (int i = 0; i < 8; ++i) {
        // Eight rays 45° apart, each running from radius 6.5 to 8.8 around the centre.
        const double a = i * 3.14159265 / 4;
        painter.drawLine(QPointF(12 + 6.5 * std::cos(a), 12 + 6.5 * std::sin(a)),
                         QPointF(12 + 8.8 * std::cos(a), 12 + 8.8 * std::sin(a)));
      }
      break;
    case PanelIcon::Gauge:
      // The arc's rect is centred on (12, 14), and 0 to 180° is its upper half, so the needle
      // starts at the arc's centre.
      painter.drawArc(QRectF(3.5, 5.5, 17, 17), 0, 180 * 16);
      painter.drawLine(QPointF(12, 14), QPointF(16.5, 8.5));
      // The hub, the brush tip and the bucket dot are filled while the pen is still set, so they
      // also get an outline.
      painter.setBrush(colour);
      painter.drawEllipse(QPointF(12, 14), 1.3, 1.3);
      break;
    case PanelIcon::Drop: {
      QPainterPath drop;
      drop.moveTo(12, 3.5);
      drop.cubicTo(12, 3.5, 5.5, 11, 5.5, 14.5);
      drop.cubicTo(5.5, 18.5, 8.5, 20.5, 12, 20.5);
      drop.cubicTo(15.5, 20.5, 18.5, 18.5, 18.5, 14.5);
      drop.cubicTo(18.5, 11, 12, 3.5, 12, 3.5);
      painter.drawPath(drop);
      break;
    }
    case PanelIcon::Direction:
      painter.drawLine(QPointF(4, 12), QPointF(20, 12));
      painter.drawLine(QPointF(4, 12), QPointF(8, 8));
      painter.drawLine(QPointF(4, 12), QPointF(8, 16));
      painter.drawLine(QPointF(20, 12), QPointF(16, 8));
      painter.drawLine(QPointF(20, 12), QPointF(16, 16));
      break;
    case PanelIcon::Brush: {
      painter.drawLine(QPointF(18.5, 5.5), QPointF(11, 13));
      QPainterPath tip;
      tip.moveTo(11, 13);
      tip.cubicTo(7, 12, 6, 16, 5, 19);
      tip.cubicTo(8, 19, 12, 18, 11, 13);
      painter.setBrush(colour);
      painter.drawPath(tip);
      break;
    }
    case PanelIcon::Bucket: {
      QPainterPath bucket;
      bucket.moveTo(5, 11);
      bucket.lineTo(11, 5);
      bucket.lineTo(18, 12);
      bucket.lineTo(12, 18);
      bucket.closeSubpath();
      painter.drawPath(bucket);
      painter.setBrush(colour);
      painter.drawEllipse(QPointF(19.5, 17.5), 1.6, 1.6);
      break;
    }
  }
  painter.restore();
}

// Arrows use a 2-unit pen. Each head is two strokes from the tip, drawn by the chevron helper
// below.
void DrawArrow(QPainter& painter, Arrow arrow, const QRectF& box, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  Design(painter, box);
  painter.setPen(LinePen(colour, 2.0));
  // (dx, dy) points from the tip back along the shaft. The two ends are that direction turned by
  // ±45° and scaled by √2. For Up, tip (12, 6) with (0, 5) gives (7, 11) and (17, 11).
  const auto chevron = [&](QPointF tip, double dx, double dy) {
    painter.drawLine(tip, tip + QPointF(dx - dy, dy + dx));
    painter.drawLine(tip, tip + QPointF(dx + dy, dy - dx));
  };
  switch (arrow) {
    case Arrow::Left:
      painter.drawLine(QPointF(6, 12), QPointF(18, 12));
      chevron(QPointF(6, 12), 5, 0);
      break;
    case Arrow::Right:
      painter.drawLine(QPointF(6, 12), QPointF(18, 12));
      chevron(QPointF(18, 12), -5, 0);
      break;
    case Arrow::Up:
      painter.drawLine(QPointF(12, 6), QPointF(12, 18));
      chevron(QPointF(12, 6), 0, 5);
      break;
    case Arrow::Down:
      painter.drawLine(QPointF(12, 6), QPointF(12, 18));
      chevron(QPointF(12, 18), 0, -5);
      break;
    // Spread points heads outwards at 3 and 21. Converge points heads inwards at 10 and 14,
    // leaving a 4-unit gap between them.
    case Arrow::Spread:
      painter.drawLine(QPointF(3, 12), QPointF(9.5, 12));
      painter.drawLine(QPointF(14.5, 12), QPointF(21, 12));
      chevron(QPointF(3, 12), 4, 0);
      chevron(QPointF(21, 12), -4, 0);
      break;
    case Arrow::Converge:
      painter.drawLine(QPointF(3, 12), QPointF(10, 12));
      painter.drawLine(QPointF(14, 12), QPointF(21, 12));
      chevron(QPointF(10, 12), -4, 0);
      chevron(QPointF(14, 12), 4, 0);
      break;
  }
  painter.restore();
}

}  // namespace skin_gen
