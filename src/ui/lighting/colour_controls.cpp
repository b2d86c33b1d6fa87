// The effect list, the brightness and speed sliders, the effect colour with its multicolour
// toggles, and the preset colours: each writes its change to the keyboard at once.
#include <QComboBox>
#include <QMouseEvent>

#include "session/lighting_operations.h"
#include "ui/lighting/lighting_panel.h"
#include "ui/widgets/bitmap_slider.h"
#include "ui/widgets/skin_color_btn.h"

namespace keyvane {

void LightingPanel::ConnectColourControls() {
  connect(effects_, &QComboBox::currentIndexChanged, this, &LightingPanel::OnEffectChosen);
  connect(brightness_, &CBitmapSlider::positionNotified, this, &LightingPanel::OnSlider);
  connect(speed_, &CBitmapSlider::positionNotified, this, &LightingPanel::OnSlider);
  brightness_->installEventFilter(this);
  speed_->installEventFilter(this);
  connect(directionFirst_, &QAbstractButton::clicked, this, [this] { OnDirectionClicked(255); });
  connect(directionSecond_, &QAbstractButton::clicked, this, [this] { OnDirectionClicked(0); });
  for (CSkinColorBtn* button : {colourA_, colourB_}) {
    connect(button, &CSkinColorBtn::colorChosen, this, [this, button] { OnEffectColourChosen(button); });
  }
  for (PanelPicture* toggle : {multicolourA_, multicolourB_}) {
    connect(toggle, &QAbstractButton::clicked, this, [this] {
      const auto hold = TakeKeyboard();
      if (!hold) return;
      lighting_.ToggleMulticolour();
      ShowMulticolour();
      PreviewStep();
    });
  }
  for (int value = 0; value < static_cast<int>(presets_.size()); ++value) {
    connect(presets_[static_cast<size_t>(value)], &QAbstractButton::clicked, this,
            [this, value] { OnPresetClicked(value); });
  }
}

void LightingPanel::ShowSliders() {
  const LightingState& state = lighting_.State();
  brightness_->SetPos(state.brightness);
  brightness_->SetPicture(bitmaps_.Get(PanelBitmaps::BrightnessPicture(brightness_->GetPos())));
  speed_->SetPos(4 - state.speed);
  speed_->SetPicture(bitmaps_.Get(PanelBitmaps::SpeedPicture(speed_->GetPos())));
}

void LightingPanel::ShowColours() {
  const QColor colour = ToQColor(lighting_.State().effectColour);
  colourA_->SetColor(colour);
  colourB_->SetColor(colour);
}

void LightingPanel::ShowMulticolour() {
  const QString picture = lighting_.State().multicolour ? "sjsdown.bmp" : "sjsup.bmp";
  multicolourA_->Show(bitmaps_, picture);
  multicolourB_->Show(bitmaps_, picture);
}

void LightingPanel::ShowPresets() {
  static const char* const stems[] = {"hong", "huang", "lv", "lan"};
  const int chosen = lighting_.State().presetColour;
  for (int value = 0; value < 4; ++value) {
    presets_[static_cast<size_t>(value)]->Show(bitmaps_, QString(stems[value]) + (value == chosen ? "ok.bmp" : ".bmp"));
  }
}

// The slider posts each change after the mouse event that made it, the release's last of all. The
// end of the drag is posted from the release in two steps, so that it comes after that last change.
void LightingPanel::WatchSliderDrag(QEvent::Type type, const QEvent* event) {
  if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) ||
      static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton) {
    return;
  }
  if (type == QEvent::MouseButtonPress) {
    dragHold_ = TakeKeyboard();
    dragging_ = true;
    return;
  }
  QMetaObject::invokeMethod(
      this,
      [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
              dragHold_.reset();
              dragging_ = false;
            },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void LightingPanel::OnSlider(int controlId, int position) {
  // A key or the wheel moves it one step: one action. A drag refused at its press writes nothing.
  std::optional<UserLockHold> stepHold;
  if (!dragging_) stepHold = TakeKeyboard();
  if (!(dragging_ ? dragHold_.has_value() : stepHold.has_value())) {
    ShowSliders();
    return;
  }
  if (controlId == brightness_->controlId()) {
    brightness_->SetPicture(bitmaps_.Get(PanelBitmaps::BrightnessPicture(position)));
    (void)lighting_.SetBrightness(position);  // false: unchanged, nothing written
  } else if (controlId == speed_->controlId()) {
    speed_->SetPicture(bitmaps_.Get(PanelBitmaps::SpeedPicture(position)));
    (void)lighting_.SetSpeedPosition(position);
  }
}

void LightingPanel::OnEffectColourChosen(CSkinColorBtn* button) {
  const auto hold = TakeKeyboard();
  if (!hold) return;
  const QColor chosen = button->GetColor();  // the automatic colour when none is set
  lighting_.SetEffectColour(FromQColor(chosen));
  ShowColours();
  ShowMulticolour();
  PreviewStep();
}

void LightingPanel::OnPresetClicked(int value) {
  const auto hold = TakeKeyboard();
  if (!hold) return;
  (void)lighting_.SetPresetColour(value);  // false only for a keyboard without the field
  ShowPresets();
}

void LightingPanel::OnEffectChosen(int entry) {
  if (entry < 0) return;
  const auto hold = TakeKeyboard();
  if (!hold) return;
  const EffectChoice choice = lighting_.SelectEffect(entry);
  ApplyDirectionLayout(choice.code);
  ShowDirection();
  if (choice.row != nullptr) {
    if (choice.code == kCustomEffect) {
      ShowCustomControls();
      painter_.ShowStoredColours(lighting_.KeyColours(), lighting_.State().activeProfile);
    } else {
      // A new effect starts from dark keys; the first preview step lights them.
      painter_.ShowAll(0);
    }
  }
  StartPreview();
  ApplyVisibility();
  ShowMulticolour();
}

}  // namespace keyvane
