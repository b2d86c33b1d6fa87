/*
 * Draws the colour button's face and builds its palette popup. A click opens a new
 * ColorPalettePopup below the button, and the popup's swatches and optional other button call back
 * into the owner's ChooseColor or ChooseOtherColor. Both of those close the open popup first.
 * ChooseColor then stores the colour, repaints and emits colorChosen; ChooseOtherColor asks the
 * replaceable chooser and passes on only a valid result. The popup is tracked through a guarded
 * pointer and deletes itself on close, and its destruction repaints the button.
 */
#include "ui/widgets/skin_color_btn.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace keyvane {

namespace {

// The drop-down part's grey and the swatch border's shadow.
const QColor kDropDownGrey(148, 146, 139);
const QColor kShadow(160, 160, 160);

// One palette cell: a 20-pixel square button whose tooltip is the colour's hex name in upper case;
// WA_Hover has it repainted as the mouse enters and leaves, so the highlight follows the pointer.
class Swatch : public QToolButton {
 public:
  Swatch(QColor colour, QWidget* parent) : QToolButton(parent), colour_(colour) {
    setFixedSize(20, 20);
    setAutoRaise(true);
    setToolTip(colour.name(QColor::HexRgb).toUpper());
    setAttribute(Qt::WA_Hover);
  }

 protected:
  // Fills a rounded rectangle inset by 1.5 pixels so the pen stays inside the square; the border
  // is blue and 2 pixels wide while the mouse is over the swatch or it has focus, otherwise dark
  // and 1 pixel.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hot = underMouse() || hasFocus();
    painter.setPen(QPen(hot ? QColor(0x19, 0xb8, 0xff) : QColor(0x2a, 0x2e, 0x37), hot ? 2 : 1));
    painter.setBrush(colour_);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
  }

 private:
  QColor colour_;
};

}  // namespace

// Colours come in row order, so a 10-column grid gets one band per row: three rows of the same ten
// hues at (saturation, value) of (255, 255), (140, 255) and (255, 150), then a row of greys.
std::vector<QColor> DefaultLightingPalette() {
  std::vector<QColor> colours;
  const int hues[10] = {0, 30, 55, 90, 130, 175, 200, 230, 270, 310};
  for (int row = 0; row < 3; ++row) {
    const int saturation[3] = {255, 140, 255};
    const int value[3] = {255, 255, 150};
    for (int hue : hues) {
      colours.push_back(QColor::fromHsv(hue, saturation[row], value[row]));
    }
  }
  for (int i = 0; i < 10; ++i) {
    // Greys go from white to black in nine steps with integer division: i = 1 gives 255 - 28 =
    // 227, and i = 9 gives 0.
    const int grey = 255 - i * 255 / 9;
    colours.emplace_back(grey, grey, grey);
  }
  return colours;
}

// Starts with the default palette and the standard colour dialog behind other; every click opens
// the popup.
CSkinColorBtn::CSkinColorBtn(QWidget* parent)
    : QAbstractButton(parent), colours_(DefaultLightingPalette()) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QAbstractButton::clicked, this, [this] { ShowPopup(); });
  otherChooser_ = [](QColor current, QWidget* dialogParent) {
    return QColorDialog::getColor(current, dialogParent);
  };
}

void CSkinColorBtn::SetColor(QColor colour) {
  colour_ = colour;
  update();
}

void CSkinColorBtn::EnableOtherButton(const QString& label) {
  otherLabel_ = label;
}

void CSkinColorBtn::SetColumnsNumber(int columns) {
  // At least one column, since the popup divides and takes the remainder of each swatch index by
  // this count.
  columns_ = std::max(1, columns);
}

// A popup already open is closed before a new one is built, so only one is tracked; the new one
// copies the palette, column count and other label as they are now, so the setters take effect at
// the next opening.
ColorPalettePopup* CSkinColorBtn::ShowPopup() {
  if (popup_) {
    popup_->close();
  }
  popup_ = new ColorPalettePopup(*this, colours_, columns_, otherLabel_);
  // Deleting on close clears popup_ through the QPointer, and the destroyed connection repaints
  // the button.
  popup_->setAttribute(Qt::WA_DeleteOnClose);
  connect(popup_, &QObject::destroyed, this, [this] { update(); });
  // Screen position two pixels below the button's bottom edge.
  popup_->move(mapToGlobal(QPoint(0, height() + 2)));
  popup_->show();
  return popup_;
}

// Closing first ends the popup even when the click came from one of its own swatches; SetColor
// repaints, and the signal carries the same colour.
void CSkinColorBtn::ChooseColor(QColor colour) {
  if (popup_) {
    popup_->close();
  }
  SetColor(colour);
  emit colorChosen(colour);
}

// The popup is closed before the modal chooser runs. A missing chooser or a cancelled dialog gives
// an invalid colour, and then nothing is stored and no signal is emitted.
void CSkinColorBtn::ChooseOtherColor() {
  if (popup_) {
    popup_->close();
  }
  const QColor chosen = otherChooser_ ? otherChooser_(GetColor(), window()) : QColor();
  if (chosen.isValid()) {
    ChooseColor(chosen);
  }
}

// Everything is laid out from r, the widget rect inset by 3 pixels on each side.
void CSkinColorBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect r = rect().adjusted(3, 3, -3, -3);
  // Swatch: the left half and five pixels more, in a shadow-coloured border.
  QRect swatch = r.adjusted(-1, -1, 1, 1);
  // For a 60-pixel-wide button r spans x 3 to 56, so the swatch runs from x 2 to 56 / 2 + 5 = 33.
  swatch.setRight(r.right() / 2 + 5);
  painter.setPen(kShadow);
  // A disabled button shows the palette's button colour; otherwise GetColor falls back to the
  // automatic colour when none is set.
  painter.setBrush(isEnabled() ? GetColor() : palette().color(QPalette::Button));
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));
  // Drop-down part.
  QRect drop = r.adjusted(-1, -2, 1, 2);
  // With the same 60-pixel button the drop-down part starts at 3 + 28 + 3 = 34, one pixel right of
  // the swatch, and reaches one pixel higher and lower than the swatch.
  drop.setLeft(r.left() + r.right() / 2 + 3);
  painter.setPen(kShadow);
  painter.setBrush(kDropDownGrey);
  painter.drawRect(drop.adjusted(0, 0, -1, -1));
  // Arrow.
  const QRect grown = r.adjusted(-1, -1, 1, 1);
  const int right = grown.right();
  const int middle = grown.top() + grown.height() / 2;
  // A downward triangle 6 pixels wide and 3 tall, 5 to 11 pixels in from the grown right edge and
  // centred vertically.
  const QPoint arrow[3] = {{right - 11, middle - 2}, {right - 5, middle - 2}, {right - 8, middle + 1}};
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawPolygon(arrow, 3);
  // Focus draws a dotted blue frame round the whole widget, hover alone a solid one.
  if (hasFocus() || hover_) {
    painter.setPen(QPen(QColor(0x19, 0xb8, 0xff), 1, hasFocus() ? Qt::DotLine : Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void CSkinColorBtn::enterEvent(QEnterEvent* event) {
  hover_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void CSkinColorBtn::leaveEvent(QEvent* event) {
  hover_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

// Losing focus also clears the pressed and hover states, and repaint paints at once instead of
// queueing an update.
void CSkinColorBtn::focusOutEvent(QFocusEvent* event) {
  setDown(false);
  hover_ = false;
  QAbstractButton::focusOutEvent(event);
  repaint();
}

// A Qt::Popup child of the button. Swatches fill the grid row by row: with 10 columns, index 13
// lands at row 1, column 3.
ColorPalettePopup::ColorPalettePopup(CSkinColorBtn& owner, const std::vector<QColor>& colours,
                                     int columns, const QString& otherLabel)
    : QFrame(&owner, Qt::Popup) {
  setObjectName("colorPalettePopup");
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);
  auto* grid = new QGridLayout;
  grid->setSpacing(3);
  for (size_t i = 0; i < colours.size(); ++i) {
    auto* swatch = new Swatch(colours[i], this);
    const QColor colour = colours[i];
    // Each swatch captures its own colour by value, and the owner is the connection's context, so
    // the connection ends with the button.
    connect(swatch, &QAbstractButton::clicked, &owner, [&owner, colour] { owner.ChooseColor(colour); });
    grid->addWidget(swatch, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
    swatches_.push_back(swatch);
  }
  layout->addLayout(grid);
  // With an empty label no other button is made, and other_ stays null.
  if (!otherLabel.isEmpty()) {
    auto* other = new QPushButton(otherLabel, this);
    other->setObjectName("otherColorButton");
    connect(other, &QAbstractButton::clicked, &owner, [&owner] { owner.ChooseOtherColor(); });
    layout->addWidget(other);
    other_ = other;
  }
}

QAbstractButton* ColorPalettePopup::SwatchAt(int index) const {
  // Negative and too-large indexes give null instead of reading past the vector.
  if (index < 0 || static_cast<size_t>(index) >= swatches_.size()) {
    return nullptr;
  }
  return swatches_[static_cast<size_t>(index)];
}

}  // namespace keyvane
