/*
 * A horizontal slider drawn as one picture, whose value follows mouse presses and drags, arrow and
 * page keys, and the wheel. SetPos holds the value in [minimum_, maximum_], and the pointer's x
 * maps linearly across the picture width. Every change made by input is reported through
 * positionNotified with the control id, posted so it arrives after the input event. A left-button
 * release always reports, even without a change.
 */
#include "ui/widgets/bitmap_slider.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace keyvane {

namespace {
// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;
}  // namespace

CBitmapSlider::CBitmapSlider(QWidget* parent, int controlId)
    : QWidget(parent), controlId_(controlId) {
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
}

void CBitmapSlider::Setup(const QPixmap& picture) {
  picture_ = picture;
  // Device-independent size, so a ratio-2 pixmap gives the widget its logical size.
  const QSize size = picture.deviceIndependentSize().toSize();
  pictureWidth_ = size.width();
  pictureHeight_ = size.height();
  resize(size);
  update();
}

void CBitmapSlider::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
}

int CBitmapSlider::SetPageSize(int page) {
  // Returns the previous page size.
  return std::exchange(page_, page);
}

void CBitmapSlider::SetPos(int position) {
  // Clamps to maximum, then minimum; if minimum_ exceeds maximum_, the result is minimum_.
  position = std::min(position, maximum_);
  position = std::max(position, minimum_);
  position_ = position;
  update();
}

void CBitmapSlider::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

int CBitmapSlider::ValueAtPointer(int x) const {
  if (pictureWidth_ <= 0) {
    return minimum_;
  }
  // The ten pixels added to x let a press just short of a step's mark reach it.
  const double value = minimum_ + static_cast<double>(x + 10) / pictureWidth_ *
                                      static_cast<double>(maximum_ - minimum_);
  return static_cast<int>(value);
}

int CBitmapSlider::PointerOfValue() const {
  if (maximum_ == minimum_) {
    return 0;
  }
  // The inverse mapping: position 5 in 0..25 over width 260 gives x=52.
  return static_cast<int>(static_cast<double>(position_ - minimum_) / (maximum_ - minimum_) *
                          pictureWidth_);
}

// Posted, not sent: the parent handles the change after the input event that caused it.
void CBitmapSlider::Notify() {
  const int id = controlId_;
  // Copies id and position now, so the queued signal carries this value even if later input
  // changes position_.
  const int position = position_;
  QMetaObject::invokeMethod(
      this, [this, id, position] { emit positionNotified(id, position); }, Qt::QueuedConnection);
}

void CBitmapSlider::MoveToPointer(int x) {
  // A press exactly at the current value's pixel neither changes nor notifies.
  if (x == PointerOfValue()) {
    return;
  }
  SetPos(ValueAtPointer(x));
  Notify();
}

void CBitmapSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!picture_.isNull()) {
    painter.drawPixmap(0, 0, picture_);
  }
  if (focusFrame_) {
    QPen pen(palette().color(QPalette::Highlight), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void CBitmapSlider::mousePressEvent(QMouseEvent* event) {
  if (!inputEnabled_ || event->button() != Qt::LeftButton) {
    return;
  }
  // The grab keeps move and release events coming while the pointer is outside the widget.
  grabMouse();
  setFocus(Qt::MouseFocusReason);
  focusFrame_ = true;
  dragging_ = true;
  MoveToPointer(event->position().toPoint().x());
  update();
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && inputEnabled_) {
    MoveToPointer(event->position().toPoint().x());
  }
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (!inputEnabled_ || event->button() != Qt::LeftButton) {
    return;
  }
  releaseMouse();
  dragging_ = false;
  // Always: the window takes the release as the end of a change, even of none.
  Notify();
}

void CBitmapSlider::leaveEvent(QEvent*) {
  // Clearing the frame also stops wheel input until the next press.
  focusFrame_ = false;
  update();
}

void CBitmapSlider::keyPressEvent(QKeyEvent* event) {
  if (!inputEnabled_) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Targets are clamped by SetPos: PageDown at 24 with page 5 in 0..25 lands on 25.
  int target = position_;
  switch (event->key()) {
    case Qt::Key_PageUp: target = position_ - page_; break;
    case Qt::Key_PageDown: target = position_ + page_; break;
    case Qt::Key_End: target = maximum_; break;
    case Qt::Key_Home: target = minimum_; break;
    case Qt::Key_Right:
    case Qt::Key_Down: target = position_ + 1; break;
    case Qt::Key_Left:
    case Qt::Key_Up: target = position_ - 1; break;
    default: QWidget::keyPressEvent(event); return;
  }
  SetPos(target);
  Notify();
}

void CBitmapSlider::wheelEvent(QWheelEvent* event) {
  if (!focusFrame_) {
    event->ignore();
    return;
  }
  const int delta = event->angleDelta().y();
  // Only an exact +120 notch steps down and any negative delta steps up; other positive deltas
  // change nothing but still notify.
  if (delta == kWheelNotch) {
    SetPos(position_ - 1);
  } else if (delta < 0) {
    SetPos(position_ + 1);
  }
  Notify();
}

}  // namespace keyvane
