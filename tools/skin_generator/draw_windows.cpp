/*
 * Builds whole-window pictures from the layouts. DrawBackground fills the window colour, adds the
 * decor for the window's kind and draws its fields. DrawWindowImage draws that background again
 * for one image of a set, then each control in the look VisualOf gives for the image's state, and
 * for the main window every keyboard cap on top. DrawMask gives a one-bit shape of the window's
 * rounded outline, and DrawArrowSheet draws four arrow cells side by side.
 */
#include "draw_windows.h"

#include "draw_controls.h"
#include "glyphs.h"
#include "keyboard_layout.h"
#include "skin_style.h"

namespace skin_gen {

namespace {

void DrawTitleStrip(QPainter& painter, const WindowLayout& window, int height) {
  painter.fillRect(QRect(0, 0, window.size.width(), height), colour::kTitleStrip);
  painter.fillRect(QRect(0, height - 1, window.size.width(), 1), colour::kCardBorder);
}

// The case plate goes down before the cards so the cards sit on top of it. A 1 px divider is drawn
// in the title strip at x = 916.
void DrawMainDecor(QPainter& painter, const WindowLayout& window) {
  DrawTitleStrip(painter, window, 56);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  DrawKeyboardOutline(painter, QRectF(24, 14, 28, 28), colour::kAccent, 2.0);
  QFont wordmark = UiFont(17, QFont::Bold);
  wordmark.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
  painter.setFont(wordmark);
  painter.setPen(colour::kLegend);
  painter.drawText(QRectF(62, 14, 110, 28), Qt::AlignLeft | Qt::AlignVCenter, "KEYVANE");
  painter.fillRect(QRectF(916, 18, 1, 20), colour::kCardBorder);
  // The keyboard's case: a plate a little darker than the cards, the picture's frame.
  painter.setPen(QPen(colour::kCardBorder, 1));
  painter.setBrush(QColor(0x1a, 0x1c, 0x22));
  // The plate reaches 16 px past the keyboard's right edge and 15 px below its bottom.
  const double right = kKeyboardLeft + kKeyboardWidthUnits * kUnit + 16;
  const double bottom = kKeyboardTop + kKeyboardHeightUnits * kUnit + 15;
  // Half-pixel origins and the -1 on each size put the 1 px border on pixel centres: the stroke
  // runs from x = 24.5 to right − 0.5.
  painter.drawRoundedRect(QRectF(24.5, 64.5, right - 24 - 1, bottom - 64 - 1), 10, 10);
  painter.restore();
  for (const Card& card : MainCards()) {
    DrawCard(painter, card.rect, 10);
  }
}

void DrawDialogDecor(QPainter& painter, const WindowLayout& window, Glyph titleGlyph) {
  DrawTitleStrip(painter, window, 48);
  if (titleGlyph != Glyph::None) {
    DrawGlyph(painter, titleGlyph, QRectF(18, 10, 28, 28), colour::kAccent);
  }
}

}  // namespace

void DrawBackground(QPainter& painter, const WindowLayout& window) {
  painter.fillRect(QRect(QPoint(0, 0), window.size), colour::kWindow);
  switch (window.decor) {
    case Decor::Main: DrawMainDecor(painter, window); break;
    case Decor::Composite:
      DrawDialogDecor(painter, window, Glyph::None);
      // The composite dialog adds a divider 95 px down, inset 16 px on each side.
      painter.fillRect(QRect(16, 95, window.size.width() - 32, 1), colour::kCardBorder);
      break;
    case Decor::Profile: DrawDialogDecor(painter, window, Glyph::Profiles); break;
    case Decor::Update: DrawDialogDecor(painter, window, Glyph::Update); break;
  }
  // Fields are drawn in their Idle look here, so they are already in the background;
  // DrawWindowImage draws them again with the image's look.
  for (const Control& control : window.controls) {
    if (control.style == Style::Field) {
      DrawControl(painter, control, Visual::Idle, Page::None);
    }
  }
}

namespace {

// The key dialog's page picture is cut from the image of its page, so the controls that sit on
// the page are drawn only into the images of the one page that has buttons (the macro page).
bool OnOtherPage(const WindowLayout& window, const Control& control, Page page) {
  // Panels themselves are never skipped. A control counts as on a panel only when the panel's rect
  // contains its whole rect.
  if (page == Page::Macro || control.style == Style::PagePanel) {
    return false;
  }
  for (const Control& panel : window.controls) {
    if (panel.style == Style::PagePanel && panel.rect.contains(control.rect)) {
      return true;
    }
  }
  return false;
}

}  // namespace

// One look comes from the image's state for all controls, and one for all caps. Caps are drawn
// last, over anything under them.
void DrawWindowImage(QPainter& painter, const WindowLayout& window, const WindowImage& image) {
  DrawBackground(painter, window);
  for (const Control& control : window.controls) {
    if (control.style == Style::KeyCap || OnOtherPage(window, control, image.page)) {
      continue;
    }
    DrawControl(painter, control, VisualOf(control.style, image.state), image.page);
  }
  if (window.decor == Decor::Main) {
    for (const KeyCap& cap : KeyboardCaps()) {
      DrawKeyCap(painter, CapRect(cap), cap, VisualOf(Style::KeyCap, image.state));
    }
  }
}

// The rounded rect is filled without antialiasing, so every pixel is already pure black or pure
// white. ThresholdDither then maps each pixel to the nearer of the two without adding a dither
// pattern.
QImage DrawMask(const WindowLayout& window) {
  QImage mask(window.size, QImage::Format_RGB32);
  mask.fill(Qt::white);
  QPainter painter(&mask);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawRoundedRect(QRect(QPoint(0, 0), window.size), kWindowRadius, kWindowRadius);
  painter.end();
  // Only pure white and black: one bit per pixel keeps the shape exact at a twenty-fourth of the size.
  return mask.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// The sheet is 4 × 32 = 128 px wide. Each arrow is inset 4 px, giving a 24 px box that matches the
// glyph design square one to one.
void DrawArrowSheet(QPainter& painter) {
  painter.fillRect(QRect(0, 0, 4 * kArrowCell, kArrowCell), colour::kWindow);
  const Arrow arrows[4] = {Arrow::Up, Arrow::Down, Arrow::Up, Arrow::Down};
  for (int i = 0; i < 4; ++i) {
    DrawArrow(painter, arrows[i], QRectF(i * kArrowCell + 4, 4, kArrowCell - 8, kArrowCell - 8),
              colour::kAccent);
  }
}

}  // namespace skin_gen
