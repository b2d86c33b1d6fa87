#pragma once

// CBitmapSlider: a slider drawn as one whole picture per level (the window swaps the picture at
// every change). It takes mouse, keyboard and wheel input and reports every change to its parent
// with positionNotified(control id, position), delivered after the input event has been handled.
#include <QPixmap>
#include <QWidget>

namespace keyvane {

class CBitmapSlider : public QWidget {
  Q_OBJECT

 public:
  explicit CBitmapSlider(QWidget* parent = nullptr, int controlId = 0);

  // Attaches the picture and gives the slider the picture's size (it is not moved).
  void Setup(const QPixmap& picture);
  void SetRange(int minimum, int maximum);
  // Returns the previous page size.
  int SetPageSize(int page);
  // Holds p within the range (the maximum applied first, then the minimum) and redraws.
  void SetPos(int position);
  // Shows another picture without changing the slider's size.
  void SetPicture(const QPixmap& picture);

  int GetPos() const { return position_; }
  int GetRangeMin() const { return minimum_; }
  int GetRangeMax() const { return maximum_; }
  int controlId() const { return controlId_; }
  void SetControlId(int id) { controlId_ = id; }
  void SetInputEnabled(bool enabled) { inputEnabled_ = enabled; }
  bool HasFocusFrame() const { return focusFrame_; }

  // The level under a pointer at x, and the x of the current level, along the picture's width.
  int ValueAtPointer(int x) const;
  int PointerOfValue() const;

 signals:
  void positionNotified(int controlId, int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Notify();
  void MoveToPointer(int x);

  int controlId_ = 0;
  int minimum_ = 0;
  int maximum_ = 0;
  int position_ = 0;
  int page_ = 0;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  QPixmap picture_;
  bool dragging_ = false;
  bool inputEnabled_ = true;
  bool focusFrame_ = false;
};

}  // namespace keyvane
