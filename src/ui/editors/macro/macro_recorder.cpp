/*
 * Turns captured key events into macro actions for the sink; a lost capture is passed on as
 * stopped. Each action's delay is the time since the previous recorded event, run through
 * RecordedDelay with the Start flag.
 */
#include "ui/editors/macro/macro_recorder.h"

#include "keyboard_data/key_codes.h"
#include "keyboard_data/macro_editing.h"
#include "keyboard_data/macro_record.h"

namespace keyvane {

MacroRecorder::MacroRecorder(QObject* parent, Sink sink) : QObject(parent), sink_(std::move(sink)) {
  connect(&capture_, &KeyCapture::lost, this, &MacroRecorder::stopped);
}

void MacroRecorder::Start(QWidget* grabber, bool recordDelays) {
  recordDelays_ = recordDelays;
  sinceLast_.start();
  capture_.Start(grabber, [this](const CapturedKey& key) { OnKey(key); });
}

void MacroRecorder::Stop() { capture_.Stop(); }

void MacroRecorder::OnKey(const CapturedKey& key) {
  if (key.autoRepeat) return;
  const uint16_t code = static_cast<uint16_t>(key.code);
  // A special key's press is ignored; its release first sends a press with the fixed special-key
  // delay, then falls through to send the release itself.
  if (IsSpecialKey(code)) {
    if (!key.release) return;
    sink_(code, kDirectionPress, RecordedDelay(kSpecialKeyPressDelayMs, recordDelays_));
  }
  // restart() returns the elapsed time and restarts the timer, so ignored auto-repeats and
  // special-key presses don't reset the interval.
  const uint32_t delay = RecordedDelay(static_cast<uint64_t>(sinceLast_.restart()), recordDelays_);
  sink_(code, key.release ? kDirectionRelease : kDirectionPress, delay);
}

}  // namespace keyvane
