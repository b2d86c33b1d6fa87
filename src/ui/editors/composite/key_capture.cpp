/*
 * Captures physical key presses for the key dialog. While capture is active, it filters every
 * application event, turns the native scan code into a keyboard code and hands it to the handler
 * instead of the widgets. Start installs the filter and grabs the keyboard on a visible grabber,
 * and Stop undoes both. Losing application focus stops capture and emits lost. Code 0 and media
 * keys pass through to the application.
 */
#include "ui/editors/composite/key_capture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include "keyboard_data/key_codes.h"
#include "keyboard_data/linux_key_events.h"

namespace keyvane {

namespace {

// X11 and Wayland (xkb) keycodes are evdev codes + 8.
constexpr quint32 kXkbOffset = 8;

}  // namespace

KeyCapture::KeyCapture(QObject* parent) : QObject(parent) {
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (active_ && state != Qt::ApplicationActive) {
      // Stop runs before lost is emitted, so a handler of lost finds capture already off and the
      // grab released.
      Stop();
      emit lost();
    }
  });
}

KeyCapture::~KeyCapture() { Stop(); }

bool KeyCapture::PassesThrough(int code) {
  if (code == 0) return true;
  for (const MediaFunction& media : kMediaList) {
    if (media.code == code) return true;
  }
  return false;
}

bool KeyCapture::GrabLimitedToOwnWindows() { return QGuiApplication::platformName().startsWith("wayland"); }

void KeyCapture::Start(QWidget* grabber, Handler handler) {
  handler_ = std::move(handler);
  // A second Start only replaces the handler; the first call's grabber and filter stay.
  if (active_) return;
  active_ = true;
  qApp->installEventFilter(this);
  grabber_ = grabber;
  // A hidden grabber takes no grab, so only events the application already receives are captured.
  if (grabber_ && grabber_->isVisible()) grabber_->grabKeyboard();
}

void KeyCapture::Stop() {
  if (!active_) return;
  active_ = false;
  qApp->removeEventFilter(this);
  if (grabber_) grabber_->releaseKeyboard();
  grabber_.clear();
}

bool KeyCapture::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (!active_ || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)) {
    return QObject::eventFilter(watched, event);
  }
  auto* key = static_cast<QKeyEvent*>(event);
  const quint32 native = key->nativeScanCode();
  // Scan codes below 8 become evdev 0. For example, native 38 gives evdev 30.
  const int evdev = native >= kXkbOffset ? static_cast<int>(native - kXkbOffset) : 0;
  const KeyMessage message = KeyMessageOfEvdev(evdev, type == QEvent::KeyRelease, key->isAutoRepeat());
  // A key event with no virtual key gets code 0, which passes through.
  const int code = message.virtualKey != 0 ? CodeOfKeyEvent(message.virtualKey, message.flags) : 0;
  if (PassesThrough(code)) return false;
  key->accept();
  // A shortcut must not take a key we capture; the press that follows is ours.
  if (type == QEvent::ShortcutOverride) return true;
  CapturedKey captured;
  captured.code = code;
  // The release flag comes from the translated message, not from the event type.
  captured.release = (message.flags & kKeyFlagRelease) != 0;
  captured.autoRepeat = key->isAutoRepeat();
  if (handler_) handler_(captured);
  return true;
}

}  // namespace keyvane
