/*
 * Paints a label's text in its own colour in place of QLabel's painting. The setters store a
 * colour and schedule a repaint. paintEvent fills the background only when that colour is valid,
 * then draws the text inside the contents less the margin.
 */
#include "ui/widgets/color_static.h"

#include <QPainter>

#include "ui/widgets/skin_font.h"

namespace keyvane {

ColorStatic::ColorStatic(QWidget* parent) : QLabel(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ColorStatic::SetTextColor(QColor colour) {
  text_ = colour;
  update();
}

void ColorStatic::SetBkColor(QColor colour) {
  background_ = colour;
  update();
}

void ColorStatic::SetTextFont(const QString& face, double pointSize, bool bold) {
  QFont font = SkinFont(face, pointSize);
  font.setBold(bold);
  setFont(font);
}

void ColorStatic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (background_.isValid()) {
    painter.fillRect(rect(), background_);
  }
  painter.setPen(text_);
  painter.setFont(font());
  const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  int flags = static_cast<int>(alignment());
  if (wordWrap()) {
    flags |= Qt::TextWordWrap;
  }
  // Without wrapping, text too long for the area loses its middle to an ellipsis, so both of its
  // ends stay visible.
  const QString shown = wordWrap() ? text()
                                   : fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
  painter.drawText(area, flags, shown);
}

}  // namespace keyvane
