#pragma once

// CPngButton: the skinned push button of every window and every key of the keyboard picture. It
// paints itself by copying its own rectangle out of whole-window images (one per look), so a whole
// window of buttons is drawn from a few images decoded once. The images belong to the window.
#include <QAbstractButton>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QPainter;
class QPixmap;

namespace keyvane {

// The five looks of a button: whole-window images, any of which may be absent.
struct ButtonLooks {
  const QPixmap* normal = nullptr;
  const QPixmap* over = nullptr;
  const QPixmap* down = nullptr;
  const QPixmap* disabled = nullptr;
  const QPixmap* checked = nullptr;
};

// Which look a button shows, in the order that decides it.
enum class ButtonLook { Disabled, AlternateA, AlternateB, Down, Over, Checked, Normal };

struct ButtonState {
  bool enabled = true;
  bool alternate = false;  // an alternate owner is set
  int selector = 0;
  bool pressed = false;
  bool hover = false;
  bool checked = false;
};
ButtonLook ChooseLook(const ButtonState& state);

// The colour frame of a button in colour mode: four 2-pixel bands just inside its rectangle.
std::array<QRect, 4> ColourFrameBands(const QRect& rect);

// Text formats as the skin and the windows give them (combinations of these bits).
namespace text_format {
inline constexpr int kLeft = 0x00;
inline constexpr int kCenter = 0x01;
inline constexpr int kRight = 0x02;
inline constexpr int kVCenter = 0x04;
inline constexpr int kBottom = 0x08;
inline constexpr int kWordBreak = 0x10;
inline constexpr int kSingleLine = 0x20;
inline constexpr int kDefault = kCenter | kVCenter | kSingleLine;  // 37
}  // namespace text_format

class CPngButton : public QAbstractButton {
  Q_OBJECT

 public:
  using PaintCallback = std::function<void(CPngButton* button, bool normalLookDrawn)>;

  explicit CPngButton(QWidget* parent = nullptr);

  // Stores the looks and the position of the button's rectangle in them, clears hover and
  // pressed, repaints. The rectangle is copied from (sourceX - 1, sourceY - 1): skin rectangles
  // count from 1.
  void SetLooks(int sourceX, int sourceY, const ButtonLooks& looks);
  void SetLooksOnly(const ButtonLooks& looks);
  void SetSourceOffset(int sourceX, int sourceY);
  // With an owner the button shows look A (selector 0) or B instead of its five looks and ignores
  // hover and pressed; a null owner returns it to its looks.
  void SetAlternateLooks(const QPixmap* lookA, const QPixmap* lookB, const QObject* owner,
                         int selector);
  void SetChecked(bool checked, bool repaint);
  bool IsChecked() const { return checked_; }
  // Colour mode: a 2-pixel frame of the colour around the look, which shows the key's lighting
  // colour on the keyboard picture. The step is kept (limited to 100 while on), not drawn. Without
  // repaint, whoever draws the button instead repaints it (the keyboard picture's lighting layer).
  void SetColour(QColor colour, int step, bool on, bool repaint = true);
  bool ColourMode() const { return colourMode_; }
  QColor Colour() const { return colour_; }
  int ColourStep() const { return colourStep_; }

  // Caption: the button's text drawn over its look. Size in points (at 96 dots per inch).
  void SetCaptionStyle(bool shown, double pointSize, const QString& face, QColor colour,
                       int format = text_format::kDefault);
  void SetCaptionMargins(int left, int right, int top, int bottom);
  // Escapement in tenths of a degree; vertical captions are centred along their slope and bold.
  void SetCaptionAngle(int escapement, bool vertical);
  // An empty text leaves the tooltip as it was.
  void SetTooltip(const QString& text, bool activate);
  QString TooltipText() const { return tooltipText_; }

  void SetPaintCallback(PaintCallback callback) { paintCallback_ = std::move(callback); }
  // Draws the button as its paint event does (look, colour frame, caption), with the painter's
  // origin at the button's top-left: the keyboard picture's lighting layer draws the keys so.
  void Paint(QPainter& painter) const;
  // The image the current look is cut from, and whether a caption is drawn over it.
  const QPixmap* ShownImage() const { return LookImage(CurrentLook()); }
  bool CaptionShown() const { return captionShown_; }

  // One flag per profile, kept for the custom lighting (whether the key follows the base colour).
  uint32_t FollowsBase(int profile) const;
  void SetFollowsBase(int profile, uint32_t flag);

  ButtonLook CurrentLook() const;
  bool IsHovered() const { return hover_; }
  int SourceX() const { return sourceX_; }
  int SourceY() const { return sourceY_; }
  const ButtonLooks& Looks() const { return looks_; }

 signals:
  // The mouse came to rest on the button / left it (windows repaint related buttons on these).
  void hovered();
  void left();
  // Its look changed (looks, hover, checked, caption) and it asked to be repainted. A widget
  // drawn over the button (the keyboard picture's lighting layer) repaints it instead: Qt paints
  // nothing of a widget under an opaque one.
  void lookChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  void RepaintLook();
  const QPixmap* LookImage(ButtonLook look) const;
  void DrawCaption(QPainter& painter) const;

  ButtonLooks looks_;
  const QPixmap* alternateA_ = nullptr;
  const QPixmap* alternateB_ = nullptr;
  QPointer<const QObject> alternateOwner_;
  bool hasAlternateOwner_ = false;
  int selector_ = 0;
  int sourceX_ = 0;
  int sourceY_ = 0;
  bool hover_ = false;
  bool checked_ = false;

  bool captionShown_ = false;
  double pointSize_ = 8;
  QString face_ = QStringLiteral("Tahoma");
  QColor textColour_ = Qt::black;
  int format_ = text_format::kDefault;
  int marginLeft_ = 0, marginTop_ = 0, marginRight_ = 0, marginBottom_ = 0;
  int escapement_ = 0;
  bool vertical_ = false;

  bool colourMode_ = false;
  QColor colour_ = Qt::black;
  int colourStep_ = 0;

  QString tooltipText_;
  PaintCallback paintCallback_;
  std::array<uint32_t, 3> followsBase_{0, 0, 0};
};

}  // namespace keyvane
