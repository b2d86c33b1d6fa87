#pragma once

// ColorStatic: a label with its own text colour and, unless transparent, its own background colour
// (labels of the main window, the About box, the updater path).
#include <QColor>
#include <QLabel>

namespace keyvane {

class ColorStatic : public QLabel {
  Q_OBJECT

 public:
  explicit ColorStatic(QWidget* parent = nullptr);

  void SetTextColor(QColor colour);
  // An invalid colour makes the background transparent (the window's skin shows through).
  void SetBkColor(QColor colour);
  void SetTextFont(const QString& face, double pointSize, bool bold = false);
  QColor TextColor() const { return text_; }
  QColor BkColor() const { return background_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor text_{0xe6, 0xe8, 0xee};
  QColor background_;
};

}  // namespace keyvane
