/*
 * Decides and paints the look of a skinned button. CurrentLook gathers the widget's state into a
 * ButtonState, ChooseLook ranks it, and LookImage maps the result to an image. Paint then cuts the
 * button's rectangle from that image and adds the colour frame and the caption. Most setters end
 * in RepaintLook, which both schedules a repaint and emits lookChanged so an overlying layer can
 * redraw the key. Hover is tracked by the enter and leave events.
 */
#include "ui/widgets/png_button.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "ui/widgets/skin_font.h"

namespace keyvane {

// Earlier checks win. A disabled button shows Disabled even while pressed, and an alternate owner
// hides pressed, hover and checked. Example: an enabled button that is both pressed and hovered
// gives Down.
ButtonLook ChooseLook(const ButtonState& state) {
  if (!state.enabled) {
    return ButtonLook::Disabled;
  }
  if (state.alternate) {
    // Any non-zero selector picks B, not only 1.
    return state.selector != 0 ? ButtonLook::AlternateB : ButtonLook::AlternateA;
  }
  if (state.pressed) {
    return ButtonLook::Down;
  }
  if (state.hover) {
    return ButtonLook::Over;
  }
  if (state.checked) {
    return ButtonLook::Checked;
  }
  return ButtonLook::Normal;
}

std::array<QRect, 4> ColourFrameBands(const QRect& rect) {
  const int x = rect.x();
  const int y = rect.y();
  const int w = rect.width();
  const int h = rect.height();
  // Top and bottom bands span the full width. The side bands start 2 pixels down and are 4
  // shorter, so the corners are not filled twice. For a 40x30 rect at (0,0) the sides are
  // (0,2,2,26) and (38,2,2,26).
  return {QRect(x, y, w, 2), QRect(x, y + h - 2, w, 2), QRect(x, y + 2, 2, h - 4), QRect(x + w - 2, y + 2, 2, h - 4)};
}

CPngButton::CPngButton(QWidget* parent) : QAbstractButton(parent) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::NoFocus);
}

void CPngButton::SetLooks(int sourceX, int sourceY, const ButtonLooks& looks) {
  sourceX_ = sourceX;
  sourceY_ = sourceY;
  looks_ = looks;
  // A new set of looks starts unhovered and unpressed even if the mouse is still over the button,
  // and stays unhovered until the next enter event.
  hover_ = false;
  setDown(false);
  RepaintLook();
}

void CPngButton::SetLooksOnly(const ButtonLooks& looks) {
  SetLooks(sourceX_, sourceY_, looks);
}

void CPngButton::SetSourceOffset(int sourceX, int sourceY) {
  sourceX_ = sourceX;
  sourceY_ = sourceY;
  RepaintLook();
}

void CPngButton::SetAlternateLooks(const QPixmap* lookA, const QPixmap* lookB,
                                   const QObject* owner, int selector) {
  alternateA_ = lookA;
  alternateB_ = lookB;
  alternateOwner_ = owner;
  // The flag remembers that an owner was given. The QPointer becomes null if that owner is
  // destroyed, so the button then falls back to its five looks.
  hasAlternateOwner_ = owner != nullptr;
  selector_ = selector;
  hover_ = false;
  setDown(false);
  RepaintLook();
}

void CPngButton::SetChecked(bool checked, bool repaint) {
  checked_ = checked;
  if (repaint) {
    RepaintLook();
  }
}

void CPngButton::RepaintLook() {
  update();
  emit lookChanged();
}

void CPngButton::SetColour(QColor colour, int step, bool on, bool repaint) {
  colour_ = colour;
  colourMode_ = on;
  // The step is limited only while the mode is on: 150 becomes 100. When the mode is off, the step
  // is stored unchanged.
  colourStep_ = on ? std::min(step, 100) : step;
  if (repaint) update();
}

void CPngButton::SetCaptionStyle(bool shown, double pointSize, const QString& face, QColor colour,
                                 int format) {
  captionShown_ = shown;
  pointSize_ = pointSize;
  face_ = face;
  textColour_ = colour;
  format_ = format;
  RepaintLook();
}

void CPngButton::SetCaptionMargins(int left, int right, int top, int bottom) {
  marginLeft_ = left;
  marginRight_ = right;
  marginTop_ = top;
  marginBottom_ = bottom;
  RepaintLook();
}

void CPngButton::SetCaptionAngle(int escapement, bool vertical) {
  escapement_ = escapement;
  vertical_ = vertical;
  RepaintLook();
}

void CPngButton::SetTooltip(const QString& text, bool activate) {
  if (text.isEmpty()) {
    return;
  }
  // The text is kept even when the tooltip is not activated, so TooltipText still returns it.
  tooltipText_ = text;
  setToolTip(activate ? text : QString());
  setToolTipDuration(activate ? -1 : 0);
}

uint32_t CPngButton::FollowsBase(int profile) const {
  // Profiles outside 0..2 read as 0, and SetFollowsBase ignores them.
  return profile >= 0 && profile < 3 ? followsBase_[static_cast<size_t>(profile)] : 0;
}

void CPngButton::SetFollowsBase(int profile, uint32_t flag) {
  if (profile >= 0 && profile < 3) {
    followsBase_[static_cast<size_t>(profile)] = flag;
  }
}

ButtonLook CPngButton::CurrentLook() const {
  ButtonState state;
  state.enabled = isEnabled();
  // Both conditions are needed: an owner was set and has not been destroyed since.
  state.alternate = hasAlternateOwner_ && !alternateOwner_.isNull();
  state.selector = selector_;
  state.pressed = isDown();
  state.hover = hover_;
  state.checked = checked_;
  return ChooseLook(state);
}

const QPixmap* CPngButton::LookImage(ButtonLook look) const {
  switch (look) {
    case ButtonLook::Disabled: return looks_.disabled;
    case ButtonLook::AlternateA: return alternateA_;
    case ButtonLook::AlternateB: return alternateB_;
    case ButtonLook::Down: return looks_.down;
    case ButtonLook::Over: return looks_.over;
    case ButtonLook::Checked: return looks_.checked;
    case ButtonLook::Normal: return looks_.normal;
  }
  return nullptr;
}

void CPngButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter);
  if (paintCallback_) {
    paintCallback_(this, CurrentLook() == ButtonLook::Normal);
  }
}

void CPngButton::Paint(QPainter& painter) const {
  const QPixmap* image = LookImage(CurrentLook());
  if (image != nullptr && !image->isNull()) {
    // Source rectangles are in the image's own pixels: a double-density image gives twice as many.
    const qreal ratio = image->devicePixelRatio();
    // Example: with sourceX 11 and ratio 2, the cut starts at image pixel 20 and covers twice the
    // widget's width in image pixels.
    const QRectF source((sourceX_ - 1) * ratio, (sourceY_ - 1) * ratio, width() * ratio,
                        height() * ratio);
    painter.drawPixmap(QRectF(rect()), *image, source);
  }
  if (colourMode_) {
    // Filled bands: the lighting preview recolours up to 105 keys 20 times a second, and filling
    // is far cheaper than stroking a wide pen.
    for (const QRect& band : ColourFrameBands(rect())) painter.fillRect(band, colour_);
  }
  if (captionShown_) {
    DrawCaption(painter);
  }
}

void CPngButton::DrawCaption(QPainter& painter) const {
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font = SkinFont(face_, pointSize_);
  font.setWeight(vertical_ ? QFont::Black : QFont::Normal);
  painter.setFont(font);
  // A disabled button's caption fades with its look.
  QColor ink = textColour_;
  if (!isEnabled()) {
    ink.setAlphaF(0.45);
  }
  painter.setPen(ink);
  QRectF area = QRectF(rect()).adjusted(marginLeft_, marginTop_, -marginRight_, -marginBottom_);
  // The pressed look sits one pixel lower; the caption goes with it.
  if (isDown()) {
    area.translate(0, 1);
  }
  const QString caption = text().left(259);
  const int flags = AlignmentOfFormat(format_);
  if (escapement_ == 0) {
    painter.drawText(area, flags, caption);
    painter.restore();
    return;
  }
  // Escapement is in tenths of a degree. For example, 900 gives theta = 90 degrees, about 1.571
  // radians.
  const double theta = escapement_ / 10.0 * 3.1415927 / 180.0;
  const QFontMetricsF metrics(font);
  const double textWidth = metrics.horizontalAdvance(caption);
  const double textHeight = metrics.height();
  if (vertical_) {
    // The text is centred horizontally only when the slanted text's horizontal extent fits. The
    // left edge also moves back by half the line height's horizontal share, so the rotated line as
    // a whole is centred rather than its baseline.
    if (textWidth * std::cos(theta) < area.width()) {
      area.setLeft(area.left() + (area.width() - textWidth * std::cos(theta)) / 2 -
                   textHeight * std::sin(theta) / 2);
    }
    // The same applies vertically: the bottom rises toward the centre, then sinks by half the line
    // height's vertical share. When the text does not fit, the edge stays at the margin.
    if (textWidth * std::sin(theta) < area.height()) {
      area.setBottom(area.bottom() - (area.height() - textWidth * std::sin(theta)) / 2 +
                     textHeight * std::cos(theta) / 2);
    }
  }
  // The caption turns anticlockwise about the bottom-left of its area, as escapement does.
  painter.translate(area.bottomLeft());
  // QPainter rotates clockwise for positive angles, so the angle is negated to turn anticlockwise.
  painter.rotate(-escapement_ / 10.0);
  // The baseline is placed one descent above the origin so that descenders stay inside the area.
  painter.drawText(QPointF(0, -metrics.descent()), caption);
  painter.restore();
}

void CPngButton::enterEvent(QEnterEvent* event) {
  hover_ = true;
  // hover_ is set before the repaint, so that repaint already shows the Over look. hovered is
  // emitted afterwards.
  RepaintLook();
  emit hovered();
  QAbstractButton::enterEvent(event);
}

void CPngButton::leaveEvent(QEvent* event) {
  hover_ = false;
  RepaintLook();
  emit left();
  QAbstractButton::leaveEvent(event);
}

// A double click counts as a second press, so two quick clicks on a key are two clicks.
void CPngButton::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
}

bool CPngButton::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

}  // namespace keyvane
