/*
 * Makes a label behave as a link. Entering and leaving the widget switch it between the hover
 * colour with an underline and the link colour without one. A left-button release inside it passes
 * the address to the opener and then emits opened.
 */
#include "ui/widgets/hyper_link.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace keyvane {

CHyperLink::CHyperLink(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  opener_ = [](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); };
  Restyle(false);
}

void CHyperLink::SetColours(QColor link, QColor hover) {
  link_ = link;
  hover_ = hover;
  Restyle(underMouse());
}

void CHyperLink::Restyle(bool hot) {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, hot ? hover_ : link_);
  setPalette(colours);
  QFont shown = font();
  shown.setUnderline(hot);
  setFont(shown);
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the rectangle, such as a press dragged off the link, opens nothing. opened
  // is emitted whatever the opener returns.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      !url_.isEmpty() && opener_) {
    opener_(url_);
    emit opened(url_);
  }
  QLabel::mouseReleaseEvent(event);
}

void CHyperLink::enterEvent(QEnterEvent* event) {
  Restyle(true);
  QLabel::enterEvent(event);
}

void CHyperLink::leaveEvent(QEvent* event) {
  Restyle(false);
  QLabel::leaveEvent(event);
}

}  // namespace keyvane
