#pragma once

// CSkinColorBtn: the colour button of the lighting panel. Its face is a swatch of the colour, a
// grey drop-down part and a black arrow; a click opens a palette of colours in columns with an
// "other" entry that opens the full colour dialog. Choosing a colour stores it and emits
// colorChosen, at which moment the window reads the colour.
#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace keyvane {

class ColorPalettePopup;

class CSkinColorBtn : public QAbstractButton {
  Q_OBJECT

 public:
  explicit CSkinColorBtn(QWidget* parent = nullptr);

  void SetColor(QColor colour);
  // The colour, or the automatic colour when none is set.
  QColor GetColor() const { return colour_.isValid() ? colour_ : automatic_; }
  bool HasColor() const { return colour_.isValid(); }
  QColor GetAutomaticColor() const { return automatic_; }
  void SetAutomaticColor(QColor colour) { automatic_ = colour; }
  // The palette's entry that opens the full colour dialog; an empty label removes it.
  void EnableOtherButton(const QString& label);
  void SetColumnsNumber(int columns);
  int ColumnsNumber() const { return columns_; }
  void SetPalette(std::vector<QColor> colours) { colours_ = std::move(colours); }
  const std::vector<QColor>& PaletteColors() const { return colours_; }

  // Opens the palette under the button; the open palette, or null.
  ColorPalettePopup* ShowPopup();
  ColorPalettePopup* Popup() const { return popup_; }

  // The colour dialog behind "other"; tests and other windows may replace it.
  using OtherColorChooser = std::function<QColor(QColor current, QWidget* parent)>;
  void SetOtherColorChooser(OtherColorChooser chooser) { otherChooser_ = std::move(chooser); }

  // Picks a colour as the palette does.
  void ChooseColor(QColor colour);
  void ChooseOtherColor();

 signals:
  void colorChosen(QColor colour);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QColor colour_;
  QColor automatic_ = Qt::black;
  QString otherLabel_;
  int columns_ = 10;
  std::vector<QColor> colours_;
  QPointer<ColorPalettePopup> popup_;
  OtherColorChooser otherChooser_;
  bool hover_ = false;
};

// The palette shown by a colour button: a grid of swatches and the "other" entry.
class ColorPalettePopup : public QFrame {
  Q_OBJECT

 public:
  ColorPalettePopup(CSkinColorBtn& owner, const std::vector<QColor>& colours, int columns,
                    const QString& otherLabel);

  // The swatch of a palette colour, for tests and keyboard users.
  QAbstractButton* SwatchAt(int index) const;
  QAbstractButton* OtherButton() const { return other_; }

 private:
  std::vector<QAbstractButton*> swatches_;
  QAbstractButton* other_ = nullptr;
};

// The forty colours of the palette, ten to a row: hues at full strength, then lighter, darker and
// greys, which suits keyboard lighting (full-strength hues are what the LEDs show best).
std::vector<QColor> DefaultLightingPalette();

}  // namespace keyvane
