/*
 * Paints the macro memory use as a rounded bar with a "used / capacity" label to its right. SetUse
 * stores the figures, picks the tooltip for the state and repaints; Text and BarColour serve both
 * painting and callers. While the set does not fit, both text and bar use withoutNames and the
 * text is drawn red; a set that fits only without names gets an amber bar.
 */
#include "ui/editors/macro/macro_meter.h"

#include <QPainter>
#include <QPainterPath>

#include "shell/language_texts.h"
#include "ui/skin/skin_keys.h"
#include "ui/widgets/skin_font.h"

namespace keyvane {

namespace {

const QColor kTrack(0x2a, 0x2e, 0x37);
const QColor kAccent(0x19, 0xb8, 0xff);
const QColor kWarning(0xff, 0xb0, 0x20);
const QColor kError(0xff, 0x5a, 0x5f);
const QColor kText(0xe6, 0xe8, 0xee);
constexpr int kBarHeight = 6;

}  // namespace

MacroMeter::MacroMeter(const LanguageTexts& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
  setObjectName(QString::fromLatin1(skin_keys::kCompositeMemoryMeter.data(), static_cast<int>(skin_keys::kCompositeMemoryMeter.size())));
  setAttribute(Qt::WA_TranslucentBackground);
}

void MacroMeter::SetUse(const MacroMemoryUse& use) {
  use_ = use;
  const char* hint = !use.fits ? "MACRO_MEMORY_FULL" : !use.names ? "MACRO_MEMORY_NO_NAMES" : "MACRO_MEMORY_USE";
  setToolTip(QString::fromStdString(texts_.Get(hint)));
  update();
}

QString MacroMeter::Text() const {
  // A set too large for the keyboard shows what it would need without names, the least it takes.
  return QString("%1 / %2").arg(use_.fits ? use_.Used() : use_.withoutNames).arg(use_.capacity);
}

QColor MacroMeter::BarColour() const { return !use_.fits ? kError : !use_.names ? kWarning : kAccent; }

void MacroMeter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFont font = SkinFont("Tahoma", 9);
  painter.setFont(font);
  const QString text = Text();
  const int textWidth = QFontMetrics(font).horizontalAdvance(text) + 8;
  // The bar takes the width left after the text and an 8-pixel gap, but never less than 20 pixels.
  const QRectF bar(0, (height() - kBarHeight) / 2.0, std::max(20, width() - textWidth), kBarHeight);
  QPainterPath track;
  track.addRoundedRect(bar, kBarHeight / 2.0, kBarHeight / 2.0);
  painter.fillPath(track, kTrack);
  const size_t used = use_.fits ? use_.Used() : use_.withoutNames;
  // Zero capacity draws a full bar instead of dividing by zero; a share over 1 is capped, e.g. 300
  // used of 200 fills the bar.
  const double share = use_.capacity == 0 ? 1.0 : std::min(1.0, static_cast<double>(used) / use_.capacity);
  if (share > 0) {
    QPainterPath fill;
    // The fill is never narrower than the bar's height, so a small nonzero share still shows as a
    // round dot.
    fill.addRoundedRect(QRectF(bar.left(), bar.top(), std::max(static_cast<double>(kBarHeight), bar.width() * share), kBarHeight),
                        kBarHeight / 2.0, kBarHeight / 2.0);
    painter.fillPath(fill, BarColour());
  }
  painter.setPen(use_.fits ? kText : kError);
  painter.drawText(QRectF(bar.right() + 8, 0, width() - bar.right() - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
}

}  // namespace keyvane
