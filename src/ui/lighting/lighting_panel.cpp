/*
 * Runs the keyboard's lighting panel over a LightingOperations session. Every user change first
 * takes the keyboard through TakeKeyboard, then writes through the session and redraws the
 * affected controls from its state. A 50 ms timer steps the lighting preview, which the painter
 * draws on the key buttons; it runs only while the panel is on and the window is visible. The
 * event filter watches the window, the two sliders and the key buttons: it starts and stops the
 * timer on show and hide, follows slider drags, and turns mouse input on keys into paint strokes
 * or colour picks.
 */
#include "ui/lighting/lighting_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "session/lighting_operations.h"
#include "ui/app/editor_registry.h"
#include "ui/skin/base_dialog.h"
#include "ui/widgets/bitmap_slider.h"
#include "ui/widgets/png_button.h"

namespace keyvane {

namespace {
// The preview draws 20 frames a second.
constexpr int kPreviewIntervalMs = 50;
}  // namespace

LightingPanel::LightingPanel(CBaseDialog& window, std::function<CPngButton*(int controlId)> keyButton,
                             LightingOperations& lighting, const AppPaths& paths, const LanguageTexts& texts,
                             EditorRegistry& registry)
    : QObject(&window),
      window_(window),
      keyButton_([keyButton = std::move(keyButton)](int id) { return keyButton ? keyButton(id) : nullptr; }),
      lighting_(lighting),
      paths_(paths),
      texts_(texts),
      registry_(registry),
      bitmaps_(window.skinFolder()),
      painter_(keyButton_) {
  // The connect steps use the widgets BuildControls creates, so it runs first.
  BuildControls();
  ApplyLanguage();
  ConnectColourControls();
  ConnectCustomControls();
  WatchKeyButtons();
  // Both switch pictures toggle the state rather than set it, so a click on either flips the
  // panel.
  connect(switchOn_, &QAbstractButton::clicked, this, [this] { SetPanelEnabled(!PanelEnabled()); });
  connect(switchOff_, &QAbstractButton::clicked, this, [this] { SetPanelEnabled(!PanelEnabled()); });
  previewTimer_.setInterval(kPreviewIntervalMs);
  connect(&previewTimer_, &QTimer::timeout, this, &LightingPanel::PreviewTick);
  // A hidden window shows no preview: the timer waits until the window is shown again.
  window_.installEventFilter(this);
  ShowSwitch();
  ApplyVisibility();
}

LightingPanel::~LightingPanel() = default;

void LightingPanel::SetProfileSwitcher(std::function<bool()> switchToKeyboardProfile) {
  switchToKeyboardProfile_ = std::move(switchToKeyboardProfile);
}

bool LightingPanel::PanelEnabled() const { return lighting_.State().panelEnabled; }

std::optional<UserLockHold> LightingPanel::TakeKeyboard() {
  // With no hold function set, a default hold counts as taken and every change goes ahead.
  if (!holdKeyboard_) return UserLockHold();
  UserLockHold hold = holdKeyboard_();
  if (!hold.Held()) {
    // Refused: every control is redrawn from the state, taking back whatever the click already
    // showed, and the caller writes nothing.
    ShowAllControls();
    return std::nullopt;
  }
  return hold;
}

void LightingPanel::Rebuild() {
  WatchKeyButtons();
  FillEffectList();
  lighting_.NormalisePresetColour();
  ShowAllControls();
  const LightingState& state = lighting_.State();
  // Stored key colours are shown only for the custom effect; any other effect puts back the normal
  // key pictures for the preview to draw over.
  if (PanelEnabled()) {
    if (state.effect == kCustomEffect) {
      painter_.ShowStoredColours(lighting_.KeyColours(), state.activeProfile);
    } else {
      painter_.ShowNormal();
    }
  }
  ShowSwitch();
  if (PanelEnabled()) StartPreview();
  ApplyVisibility();
  ApplyDirectionLayout(state.effect);
}

void LightingPanel::FillEffectList() {
  const LightingState& state = lighting_.State();
  const QSignalBlocker blocker(effects_);
  effects_->clear();
  // Only the first count entries of the map are listed. The blocker keeps clear and addItem from
  // reaching OnEffectChosen.
  for (int entry = 0; entry < state.entryMap.count; ++entry) {
    effects_->addItem(EffectName(state.entryMap.entries[static_cast<size_t>(entry)].code));
  }
}

// Everything but the effect list itself shows the state as it is now.
void LightingPanel::ShowAllControls() {
  const LightingState& state = lighting_.State();
  ShowSliders();
  ShowColours();
  ShowMulticolour();
  FillModeList();
  ShowCustomControls();
  ShowPresets();
  ShowDirection();
  // An effect missing from the table leaves the list's selection as it was.
  if (FindEffect(state.effect) != nullptr) {
    const QSignalBlocker blocker(effects_);
    effects_->setCurrentIndex(EntryOfEffectCode(state.entryMap, state.effect));
  }
}

void LightingPanel::ShowSwitch() {
  const bool on = PanelEnabled();
  switchOn_->Show(bitmaps_, on ? "LED_enabled_on.bmp" : "LED_enabled_off.bmp");
  switchOff_->Show(bitmaps_, on ? "LED_disabled_off.bmp" : "LED_disabled_on.bmp");
}

void LightingPanel::ApplyVisibility() {
  // row is null both when the panel is off and when the effect is not in the table.
  const EffectRow* row = PanelEnabled() ? FindEffect(lighting_.State().effect) : nullptr;
  for (const Shown& shown : ruled_) {
    // The effect list stays while the panel is on, so that an effect the panel has no controls for
    // can be left again.
    const bool visible = row != nullptr ? shown.forEffect(*row) : (PanelEnabled() && shown.control == effects_);
    // E.g. with the panel off, row is null and PanelEnabled is false, so every ruled control
    // hides, the effect list too.
    shown.control->setVisible(visible);
  }
  for (QWidget* hidden : neverShown_) hidden->hide();
}

void LightingPanel::SetPanelEnabled(bool on) {
  const auto hold = TakeKeyboard();
  if (!hold) return;
  if (!on) {
    (void)lighting_.SetPanelEnabled(false, {});
    ShowSwitch();
    painter_.ShowNormal();
    ApplyVisibility();
    previewTimer_.stop();
    return;
  }
  // Without a switcher set, turning on is allowed only while the key assignment editor is closed.
  const std::function<bool()> canSwitch =
      switchToKeyboardProfile_ ? switchToKeyboardProfile_
                               : std::function<bool()>([this] { return !registry_.IsOpen(Editor::KeyAssignment); });
  if (!lighting_.SetPanelEnabled(true, canSwitch)) return;  // the key editor is open: the panel stays off
  ShowSwitch();
  if (lighting_.State().effect == kCustomEffect) {
    painter_.ShowStoredColours(lighting_.KeyColours(), lighting_.State().activeProfile);
  }
  StartPreview();
  ApplyVisibility();
  ApplyDirectionLayout(lighting_.State().effect);
}

void LightingPanel::RestoreDefaultLighting() {
  const auto hold = TakeKeyboard();
  if (!hold) return;
  lighting_.RestoreDefault();
  Rebuild();
}

void LightingPanel::StartPreview() {
  // One step draws at once, so the keys change without waiting 50 ms for the first tick. If the
  // window is hidden now, its Show event starts the timer later.
  PreviewStep();
  if (PanelEnabled() && window_.isVisible()) previewTimer_.start();
}

void LightingPanel::PreviewStep() {
  const PreviewStepResult result =
      lighting_.Preview().Step(lighting_.State(), lighting_.KeyColours(), frame_);
  // A panel already off, or PanelOff from the preview, stops the timer and puts back the normal
  // key pictures. Any result but Drawn otherwise leaves the keys as they are.
  if (!PanelEnabled() || result == PreviewStepResult::PanelOff) {
    previewTimer_.stop();
    painter_.ShowNormal();
  } else if (result == PreviewStepResult::Drawn) {
    painter_.ShowFrame(frame_);
  }
}

void LightingPanel::PreviewTick() {
  if (!PanelEnabled()) {
    previewTimer_.stop();
    painter_.ShowNormal();
    return;
  }
  if (lighting_.Preview().TimerTick(lighting_.State(), lighting_.KeyColours(), frame_) == PreviewStepResult::Drawn) {
    painter_.ShowFrame(frame_);
  }
}

void LightingPanel::PaintKey(int controlId) {
  // A click is a one-key stroke: BeginStroke shows the key, and EndStroke takes the keyboard and
  // writes it.
  BeginStroke(controlId);
  EndStroke();
}

bool LightingPanel::HandleKeyClick(int controlId) {
  // With the panel off, the click is left unhandled for the caller.
  if (!PanelEnabled()) return false;
  PaintKey(controlId);
  return true;
}

bool LightingPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    if (event->type() == QEvent::Show && PanelEnabled()) previewTimer_.start();
    if (event->type() == QEvent::Hide) previewTimer_.stop();
    // Show and hide are only watched, never consumed.
    return false;
  }
  if (watched == static_cast<QObject*>(brightness_) || watched == static_cast<QObject*>(speed_)) {
    WatchSliderDrag(event->type(), event);
    return false;
  }
  // Every paint event of the key buttons passes here: only the mouse is looked at.
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    return false;
  }
  const auto key = keyIds_.find(watched);
  // Mouse events on anything but a key button, or outside custom painting, pass on untouched.
  if (key == keyIds_.end() || !CustomPainting()) return false;
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        PickColour(key->second);
      } else if (mouse->button() == Qt::LeftButton) {
        BeginStroke(key->second);
      }
      // A press on a key is consumed whatever its button, so the key button itself never reacts
      // while custom painting.
      return true;
    }
    case QEvent::MouseMove:
      // A move with no stroke in progress goes to the button as usual.
      if (!stroking_) return false;
      // The pressed button keeps receiving the moves during a drag, so the global position is what
      // finds the key now under the cursor.
      ContinueStroke(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonRelease:
      // Only the left release ends a stroke; other releases are swallowed.
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
      EndStroke();
      return true;
    default:
      return false;
  }
}

}  // namespace keyvane
