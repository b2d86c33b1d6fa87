#pragma once

// Recording key strokes into a macro: while on, every key event of the application (the keyboard
// grabbed) becomes an action with the time since the previous one. Auto-repeat records nothing;
// Sys Req and Print Screen, whose press the desktop may keep, are recorded on their release as a
// press and a release; media keys go on to the desktop.
#include <QElapsedTimer>
#include <QObject>
#include <functional>

#include "ui/editors/composite/key_capture.h"

namespace keyvane {

class MacroRecorder : public QObject {
  Q_OBJECT

 public:
  // Called for each action to insert: key code, press or release, the delay it brings.
  using Sink = std::function<void(uint16_t code, uint16_t direction, uint32_t delayMs)>;

  MacroRecorder(QObject* parent, Sink sink);

  // `recordDelays` off gives every stroke the fixed delay.
  void Start(QWidget* grabber, bool recordDelays);
  void Stop();
  bool Recording() const { return capture_.Active(); }

 signals:
  // Recording ended without Stop (the application lost the focus).
  void stopped();

 private:
  void OnKey(const CapturedKey& key);

  Sink sink_;
  KeyCapture capture_;
  QElapsedTimer sinceLast_;
  bool recordDelays_ = false;
};

}  // namespace keyvane
