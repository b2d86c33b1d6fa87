#pragma once

// CHyperLink: a text that opens its address with the desktop's handler when clicked, with a hand
// cursor and an underline while the mouse is on it.
#include <QColor>
#include <QLabel>
#include <QString>
#include <functional>

namespace keyvane {

class CHyperLink : public QLabel {
  Q_OBJECT

 public:
  explicit CHyperLink(QWidget* parent = nullptr);

  void SetURL(const QString& url) { url_ = url; setToolTip(url); }
  QString GetURL() const { return url_; }
  void SetLinkText(const QString& text) { setText(text); }
  void SetColours(QColor link, QColor hover);

  // What opening does (the desktop's handler unless replaced).
  using Opener = std::function<bool(const QString& url)>;
  void SetOpener(Opener opener) { opener_ = std::move(opener); }

 signals:
  void opened(const QString& url);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Restyle(bool hot);

  QString url_;
  QColor link_{0x19, 0xb8, 0xff};
  QColor hover_{0x56, 0xcc, 0xff};
  Opener opener_;
};

}  // namespace keyvane
