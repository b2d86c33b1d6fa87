#pragma once

// Taking the keyboard while a key is captured or a macro recorded: an application-wide key event
// filter, with the keyboard grabbed so that keys the desktop would otherwise take (Super, Alt+Tab,
// Print Screen) reach us. Each event's native scan code (an evdev code + 8 on X11 and Wayland) is
// read as the key code of the keyboard's tables. The grab always ends: on Stop, when the
// application loses the focus, and when this object goes.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace keyvane {

struct CapturedKey {
  int code = 0;
  bool release = false;
  bool autoRepeat = false;
};

class KeyCapture : public QObject {
  Q_OBJECT

 public:
  // Hears every key event taken while capturing: all but media keys and keys without a code, which
  // go on to the desktop as usual.
  using Handler = std::function<void(const CapturedKey&)>;

  explicit KeyCapture(QObject* parent = nullptr);
  ~KeyCapture() override;

  void Start(QWidget* grabber, Handler handler);
  void Stop();
  bool Active() const { return active_; }

  // Media keys and keys without a code go on to the desktop.
  static bool PassesThrough(int code);
  // On Wayland a client can only grab the keyboard for its own windows.
  static bool GrabLimitedToOwnWindows();

 signals:
  // The capture ended without Stop (the application lost the focus).
  void lost();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool active_ = false;
  QPointer<QWidget> grabber_;
  Handler handler_;
};

}  // namespace keyvane
