/*
 * Draws each control and keyboard cap of a window image in a given look. VisualOf turns an image
 * set's state into a Visual for a control's style, and DrawControl dispatches on the style to the
 * helpers in the unnamed namespace. Those helpers build faces with FillRounded, glyphs with
 * DrawGlyph and text with UiFont. Key caps take their own path through DrawKeyCap, which stacks a
 * skirt, a top face, legends and marks. DrawCard, DrawKeyCap and DrawControl wrap their drawing in
 * save and restore, so the pens, brushes, fonts and hints that the helpers leave set do not reach
 * the caller.
 */
#include "draw_controls.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include "glyphs.h"
#include "skin_style.h"

namespace skin_gen {

namespace {

// Colours used only by this file, alongside the shared palette under colour::.
const QColor kPrimary(0x11, 0x99, 0xdd);
const QColor kPrimaryPressed(0x0b, 0x74, 0xa6);
const QColor kMutedFill(0x22, 0x25, 0x2b);
const QColor kMutedBorder(0x2e, 0x32, 0x3a);
const QColor kButtonBorder(0x36, 0x3b, 0x46);
const QColor kInk(0x0b, 0x10, 0x16);

QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                          a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

// An invalid (default-constructed) QColor means no border. With a border, the rect shrinks by half
// a pixel on every side so that the 1-pixel pen falls on pixel centres inside the rect. Pen and
// brush are left set for whatever is drawn next.
void FillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                 const QColor& border) {
  painter.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
  painter.setBrush(fill);
  const QRectF r = border.isValid() ? rect.adjusted(0.5, 0.5, -0.5, -0.5) : rect;
  painter.drawRoundedRect(r, radius, radius);
}

// The largest font up to maxSize (and down to 8 px) in which text fits the width.
QFont FittingFont(const QString& text, double width, int maxSize, QFont::Weight weight) {
  // Only sizes above 8 are measured. If none of them fits, size 8 is returned without being
  // checked, so the text can still overflow. With maxSize 13, sizes 13 down to 9 are tried before
  // falling back to 8.
  for (int size = maxSize; size > 8; --size) {
    const QFont font = UiFont(size, weight);
    if (QFontMetricsF(font).horizontalAdvance(text) <= width) {
      return font;
    }
  }
  return UiFont(8, weight);
}

// An empty legend draws nothing, even when a shifted legend is set. Two legends use a fixed 11 px
// font that is not fitted to the width: the shifted one sits at the bottom of the upper half in
// the secondary colour, and the main one at the top of the lower half.
void DrawLegends(QPainter& painter, const QRectF& face, const KeyCap& cap, const QColor& colour,
                 const QColor& secondary) {
  if (cap.legend.isEmpty()) {
    return;
  }
  // Leaves 3 px on each side for a single legend. Only the fitted path below uses it.
  const double room = face.width() - 6;
  if (!cap.shifted.isEmpty()) {
    const QFont font = UiFont(11, QFont::Medium);
    painter.setFont(font);
    painter.setPen(secondary);
    painter.drawText(QRectF(face.left(), face.top() + 1, face.width(), face.height() / 2),
                     Qt::AlignHCenter | Qt::AlignBottom, cap.shifted);
    painter.setPen(colour);
    painter.drawText(QRectF(face.left(), face.center().y() - 1, face.width(), face.height() / 2),
                     Qt::AlignHCenter | Qt::AlignTop, cap.legend);
    return;
  }
  // Legends longer than three characters count as words and are fitted from 11 px Normal. Shorter
  // ones start at 13 px Medium. For example, "Esc" tries 13 first, while "Enter" starts at 11.
  const bool word = cap.legend.size() > 3;
  const QFont font = FittingFont(cap.legend, room, word ? 11 : 13,
                                 word ? QFont::Normal : QFont::Medium);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(face, Qt::AlignCenter, cap.legend);
}

// ColourOff, ColourOn and Lit share the Idle face. A primary button has no border when idle or
// pressed and gains one on hover. Active ignores the primary flag.
void DrawButtonFace(QPainter& painter, const QRectF& r, Visual visual, bool primary) {
  switch (visual) {
    case Visual::Idle:
    case Visual::ColourOff:
    case Visual::ColourOn:
    case Visual::Lit:
      if (primary) {
        FillRounded(painter, r, kControlRadius, kPrimary, QColor());
      } else {
        FillRounded(painter, r, kControlRadius, colour::kButton, kButtonBorder);
      }
      break;
    case Visual::Hover:
      if (primary) {
        FillRounded(painter, r, kControlRadius, colour::kAccent, colour::kAccentHover);
      } else {
        FillRounded(painter, r, kControlRadius, colour::kButtonHover, colour::kAccent);
      }
      break;
    case Visual::Pressed:
      if (primary) {
        FillRounded(painter, r, kControlRadius, kPrimaryPressed, QColor());
      } else {
        FillRounded(painter, r, kControlRadius, colour::kButtonDown, colour::kAccentPressed);
      }
      break;
    case Visual::Active: FillRounded(painter, r, kControlRadius, kPrimary, colour::kAccent); break;
    case Visual::Muted: FillRounded(painter, r, kControlRadius, kMutedFill, kMutedBorder); break;
  }
}

// In every other look (Idle, the colour looks and Lit) no face is drawn, only the glyph in the
// secondary legend colour. A danger button turns the error colour on hover and a 130 % darker
// shade when pressed or active. The glyph box is inset 6 px, so a 28 px button gets a 16 px glyph.
void DrawIconButton(QPainter& painter, const Control& control, Visual visual, bool danger) {
  const QRectF r(control.rect);
  QColor glyph = colour::kLegendSecondary;
  switch (visual) {
    case Visual::Hover:
      FillRounded(painter, r, kControlRadius, danger ? colour::kError : colour::kButtonHover,
                  QColor());
      glyph = Qt::white;
      break;
    case Visual::Pressed:
    case Visual::Active:
      FillRounded(painter, r, kControlRadius,
                  danger ? colour::kError.darker(130) : colour::kButtonDown, QColor());
      glyph = danger ? QColor(Qt::white) : colour::kAccent;
      break;
    case Visual::Muted: glyph = QColor(0x4a, 0x4f, 0x5a); break;
    default: break;
  }
  DrawGlyph(painter, control.glyph, r.adjusted(6, 6, -6, -6), glyph);
}

// Active is shown with the Pressed face. A button at least 32 px wide insets its glyph by 6 px (32
// → 20 px box); a narrower one insets by 4 px (24 → 16 px).
void DrawToolIcon(QPainter& painter, const Control& control, Visual visual) {
  const QRectF r(control.rect);
  DrawButtonFace(painter, r, visual == Visual::Active ? Visual::Pressed : visual, false);
  const QColor glyph = visual == Visual::Muted ? QColor(0x4a, 0x4f, 0x5a)
                       : visual == Visual::Hover ? QColor(Qt::white)
                                                 : colour::kLegend;
  const double inset = r.width() >= 32 ? 6 : 4;
  DrawGlyph(painter, control.glyph, r.adjusted(inset, inset, -inset, -inset), glyph);
}

// The checked bar is 20 × 3 px, centred and 6 px above the bottom edge. The label is raised 1 px
// for every look, and pressed first moves it down 1 px, so a pressed label ends up centred
// exactly.
void DrawSegment(QPainter& painter, const Control& control, Visual visual) {
  const QRectF r(control.rect);
  DrawButtonFace(painter, r, visual, false);
  if (visual == Visual::Active) {
    // Checked is also told by shape: a light bar along the bottom edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(QRectF(r.center().x() - 10, r.bottom() - 6, 20, 3), 1.5, 1.5);
  }
  if (!control.label.isEmpty()) {
    painter.setFont(UiFont(12, visual == Visual::Active ? QFont::Bold : QFont::Medium));
    painter.setPen(visual == Visual::Active ? QColor(Qt::white) : colour::kLegend);
    QRectF text = r;
    if (visual == Visual::Pressed) {
      text.translate(0, 1);
    }
    painter.drawText(text.adjusted(0, -1, 0, -1), Qt::AlignCenter, control.label);
  }
}

// The dot sits 10 px below the top. Lit first paints a 9 px radial glow that fades to transparent
// and leaves the pen off, so the accent dot has no outline. Otherwise the dot gets a 1 px outline.
// The label takes a 14 px band that starts 16 px below the top.
void DrawLed(QPainter& painter, const Control& control, Visual visual) {
  const QRectF r(control.rect);
  const QPointF dot(r.center().x(), r.top() + 10);
  if (visual == Visual::Lit) {
    QRadialGradient glow(dot, 9);
    glow.setColorAt(0, QColor(0x19, 0xb8, 0xff, 150));
    glow.setColorAt(1, QColor(0x19, 0xb8, 0xff, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(dot, 9, 9);
    painter.setBrush(colour::kAccent);
  } else {
    painter.setPen(QPen(QColor(0x4a, 0x4f, 0x5a), 1));
    painter.setBrush(QColor(0x2b, 0x2f, 0x38));
  }
  painter.drawEllipse(dot, 3.5, 3.5);
  painter.setFont(UiFont(9, QFont::Medium));
  painter.setPen(visual == Visual::Lit ? colour::kLegend : colour::kLegendSecondary);
  painter.drawText(QRectF(r.left(), r.top() + 16, r.width(), 14), Qt::AlignCenter, control.label);
}

// Idle and the other looks draw nothing. The face reaches 4 px below the tab so its lower rounded
// corners fall outside it. Then a card-coloured strip over the bottom rows, inset 1 px, hides the
// border inside the tab, and a 3 px accent line inset 12 px on each side marks the selection.
void DrawTab(QPainter& painter, const Control& control, Visual visual) {
  const QRectF r(control.rect);
  switch (visual) {
    case Visual::Hover:
      FillRounded(painter, r.adjusted(0, 0, 0, 4), kControlRadius, colour::kButton, QColor());
      break;
    case Visual::Pressed:
    case Visual::Active:
      FillRounded(painter, r.adjusted(0, 0, 0, 4), kControlRadius, colour::kCard,
                  colour::kCardBorder);
      painter.fillRect(QRectF(r.left() + 1, r.bottom() - 3, r.width() - 2, 4), colour::kCard);
      painter.fillRect(QRectF(r.left() + 12, r.bottom() - 3, r.width() - 24, 3), colour::kAccent);
      break;
    default: break;
  }
}

// The mark is a 60 px square whose right and bottom edges sit 16 px inside the panel. The macro
// page and Page::None get no mark.
void DrawPagePanel(QPainter& painter, const Control& control, Page page) {
  const QRectF r(control.rect);
  DrawCard(painter, r, 8);
  // A faint picture of the page in the lower right corner, where no control sits.
  const QRectF mark(r.right() - 76, r.bottom() - 76, 60, 60);
  const QColor faint(0x26, 0x2a, 0x32);
  switch (page) {
    case Page::Key: DrawGlyph(painter, Glyph::KeyTitle, mark, faint); break;
    case Page::Media: {
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(faint);
      QPainterPath play;
      play.moveTo(mark.left() + 18, mark.top() + 12);
      play.lineTo(mark.right() - 10, mark.center().y());
      play.lineTo(mark.left() + 18, mark.bottom() - 12);
      play.closeSubpath();
      painter.drawPath(play);
      painter.restore();
      break;
    }
    case Page::Function: {
      painter.save();
      painter.setFont(UiFont(40, QFont::Bold));
      painter.setPen(faint);
      painter.drawText(mark, Qt::AlignCenter, "Fn");
      painter.restore();
      break;
    }
    case Page::Macro:
    case Page::None: break;
  }
}

}  // namespace

// An LED is only ever Lit (on Over) or Idle. Down shows a tab as Active and every other style as
// Pressed. The colour states change only key caps. The return after the switch is reached only for
// a value outside the enumerators.
Visual VisualOf(Style style, ImageState state) {
  switch (state) {
    case ImageState::Normal: return Visual::Idle;
    case ImageState::Over: return style == Style::Led ? Visual::Lit : Visual::Hover;
    case ImageState::Down:
      if (style == Style::Led) return Visual::Idle;
      return style == Style::Tab ? Visual::Active : Visual::Pressed;
    case ImageState::Disabled:
      switch (style) {
        case Style::KeyCap:
        case Style::Segment: return Visual::Active;  // keys and choices use it as "checked"
        case Style::LinkIcon: return Visual::Pressed;  // links use it as "pressed"
        case Style::Led: return Visual::Idle;
        // For example, Tab, Push and Field fall here when disabled.
        default: return Visual::Muted;
      }
    case ImageState::ColourOff: return style == Style::KeyCap ? Visual::ColourOff : Visual::Idle;
    case ImageState::ColourOn: return style == Style::KeyCap ? Visual::ColourOn : Visual::Idle;
  }
  return Visual::Idle;
}

// FillRounded leaves its pen and brush set and antialiasing stays on, so both are scoped to this
// call.
void DrawCard(QPainter& painter, const QRectF& rect, double radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  FillRounded(painter, rect, radius, colour::kCard, colour::kCardBorder);
  painter.restore();
}

// Works out the colours first, then paints from back to front: skirt, face, highlight, outline,
// legends and marks. Only key caps get Active, which VisualOf gives for Disabled, and it reserves
// 5 px under the legends for the bar.
void DrawKeyCap(QPainter& painter, const QRect& rect, const KeyCap& cap, Visual visual) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QRectF r(rect);
  const bool pressed = visual == Visual::Pressed;
  QColor top = colour::kCapTop;
  QColor skirt = colour::kCapSkirt;
  QColor legend = colour::kLegend;
  QColor secondary = colour::kLegendSecondary;
  if (visual == Visual::Hover) top = colour::kCapTopHover;
  // The comma operator makes both assignments belong to the if.
  if (pressed) top = colour::kCapTopDown, skirt = QColor(0x1b, 0x1d, 0x22);
  if (visual == Visual::ColourOff) legend = colour::kLegendSecondary;
  if (visual == Visual::ColourOn) {
    // Moves the face 32 % and the skirt 18 % of the way towards the accent.
    top = Mix(colour::kCapTop, colour::kAccent, 0.32);
    skirt = Mix(colour::kCapSkirt, colour::kAccent, 0.18);
    secondary = colour::kLegend;
  }
  // Skirt, then the top face: two pixels of skirt at the sides, four at the front; pressed caps
  // sink one pixel.
  FillRounded(painter, r, kCapRadius, skirt, QColor());
  // Unpressed, the face is inset 1 px at the top and 4 px at the bottom. Pressed makes that 2 and
  // 3, so the face drops one pixel while keeping its height.
  const QRectF face = pressed ? r.adjusted(2, 2, -2, -3) : r.adjusted(2, 1, -2, -4);
  FillRounded(painter, face, kCapRadius - 1, top, QColor());
  if (!pressed) {
    painter.setPen(QPen(visual == Visual::Hover ? colour::kCapHighlight.lighter(115)
                                                : colour::kCapHighlight, 1));
    painter.drawLine(QPointF(face.left() + 3, face.top() + 0.5),
                     QPointF(face.right() - 3, face.top() + 0.5));
  }
  // An accent outline around the whole cap marks hover, a set colour and pressed, in a darker
  // accent when pressed.
  if (visual == Visual::Hover || visual == Visual::ColourOn || pressed) {
    painter.setPen(QPen(pressed ? colour::kAccentPressed : colour::kAccent, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), kCapRadius, kCapRadius);
  }
  const bool marked = visual == Visual::Active;
  const QRectF legendArea = marked ? face.adjusted(0, 0, 0, -5) : face;
  DrawLegends(painter, legendArea, cap, legend, secondary);
  if (marked) {
    // Assigned keys carry an accent bar under the legend: told by shape, not only by colour.
    const double width = std::min(18.0, face.width() - 12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::kAccent);
    painter.drawRoundedRect(QRectF(face.center().x() - width / 2, face.bottom() - 4.5, width, 3),
                            1.5, 1.5);
  }
  if (visual == Visual::ColourOn) {
    // A set colour flag also shows as a dot in the corner: told by shape, not only by colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::kAccent);
    painter.drawEllipse(QPointF(face.right() - 4.5, face.top() + 4.5), 2.5, 2.5);
  }
  painter.restore();
}

// Key caps, Placed and Outside draw nothing here; caps are drawn by DrawKeyCap. A field ignores
// the look. A push button's glyph takes a 20 px square 8 px from its left edge, centred
// vertically.
void DrawControl(QPainter& painter, const Control& control, Visual visual, Page page) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  switch (control.style) {
    case Style::Segment: DrawSegment(painter, control, visual); break;
    case Style::Push: {
      DrawButtonFace(painter, control.rect, visual, false);
      if (control.glyph != Glyph::None) {
        const QRectF r(control.rect);
        DrawGlyph(painter, control.glyph, QRectF(r.left() + 8, r.center().y() - 10, 20, 20),
                  colour::kLegend);
      }
      break;
    }
    case Style::Primary: DrawButtonFace(painter, control.rect, visual, true); break;
    case Style::IconButton:
    case Style::LinkIcon: DrawIconButton(painter, control, visual, false); break;
    case Style::CloseButton: DrawIconButton(painter, control, visual, true); break;
    case Style::Led: DrawLed(painter, control, visual); break;
    case Style::Tab: DrawTab(painter, control, visual); break;
    case Style::PagePanel: DrawPagePanel(painter, control, page); break;
    case Style::TitlePicture:
      DrawGlyph(painter, control.glyph, QRectF(control.rect).adjusted(2, 2, -2, -2),
                visual == Visual::Muted ? QColor(0x4a, 0x4f, 0x5a) : colour::kAccent);
      break;
    case Style::ToolIcon: DrawToolIcon(painter, control, visual); break;
    case Style::Field:
      FillRounded(painter, control.rect, 4, colour::kField, colour::kCardBorder);
      break;
    case Style::KeyCap:
    case Style::Placed:
    case Style::Outside: break;
  }
  painter.restore();
}

}  // namespace skin_gen
