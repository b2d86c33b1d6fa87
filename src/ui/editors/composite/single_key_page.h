#pragma once

// The Single key page: a prompt and a field naming the key the user pressed. While the page is
// shown every key press is captured (media keys excepted), including keys the desktop would take.
#include <QLineEdit>
#include <QObject>

#include "ui/editors/composite/key_capture.h"
#include "ui/widgets/color_static.h"

namespace keyvane {

class CIniFile;
class DialogTexts;

class SingleKeyPage : public QObject {
  Q_OBJECT

 public:
  SingleKeyPage(QWidget* dialog, const DialogTexts& texts);

  void Place(const CIniFile& skin);
  void SetTexts();
  void SetShown(bool shown);
  // Names the key `code` in the field (empty for 0).
  void ShowCode(int code);

  void StartCapture(QWidget* grabber);
  void StopCapture() { capture_.Stop(); }
  bool Capturing() const { return capture_.Active(); }
  QLineEdit& Field() { return *field_; }

 signals:
  void captured(int code);

 private:
  void OnKey(const CapturedKey& key);

  const DialogTexts& texts_;
  ColorStatic* prompt_;
  QLineEdit* field_;
  KeyCapture capture_;
};

}  // namespace keyvane
