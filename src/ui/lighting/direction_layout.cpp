// The direction control: its place, which moves with the effect (effects 1–3 have a colour too and
// take the direction one row lower, effect 12 has its own set), and its pictures, which depend on the
// effect (left/right, up/down for the vertical wave, spread/converge for the rings).
#include <string>

#include "session/lighting_operations.h"
#include "ui/lighting/lighting_panel.h"
#include "ui/skin/base_dialog.h"
#include "ui/skin/skin_placement.h"

namespace keyvane {

namespace {

struct DirectionPicturePair {
  const char* first;   // direction 255
  const char* second;  // direction 0
};

DirectionPicturePair PicturesFor(int effect) {
  const EffectRow* row = FindEffect(effect);
  const DirectionPictures kind = row != nullptr ? row->direction : DirectionPictures::LeftRight;
  switch (kind) {
    case DirectionPictures::UpDown: return {"up", "down"};
    case DirectionPictures::SpreadConverge: return {"kuosan", "julong"};
    default: return {"left", "right"};
  }
}

// "leftup.bmp" / "leftdown.bmp" and their kin; the spread and converge pictures are named
// "kuosan.bmp" / "kuosandown.bmp".
QString PictureName(const char* stem, bool selected) {
  const QString name(stem);
  const bool plainUnselected = name == "kuosan" || name == "julong";
  if (selected) return name + "down.bmp";
  return plainUnselected ? name + ".bmp" : name + "up.bmp";
}

const char* LayoutSet(int effect) {
  if (effect >= 1 && effect <= 3) return "2";
  if (effect == 12) return "3";
  return "";
}

}  // namespace

void LightingPanel::ApplyDirectionLayout(int effect) {
  const std::string set = LayoutSet(effect);
  const char* const stems[] = {"CONTROL_BLFXStatic", "CONTROL_BLFXLStaPic", "CONTROL_BLFXRStaPic"};
  for (const char* stem : stems) {
    QWidget* control = window_.findChild<QWidget*>(stem, Qt::FindDirectChildrenOnly);
    if (control != nullptr) PlaceControl(*control, window_.skin(), "BUTTONINFO", stem + set);
  }
}

void LightingPanel::ShowDirection() {
  const LightingState& state = lighting_.State();
  const DirectionPicturePair pair = PicturesFor(state.effect);
  const bool firstSelected = state.direction == 255;
  directionFirst_->Show(bitmaps_, PictureName(pair.first, firstSelected));
  directionSecond_->Show(bitmaps_, PictureName(pair.second, !firstSelected));
}

void LightingPanel::OnDirectionClicked(int direction) {
  const auto hold = TakeKeyboard();
  if (!hold) return;
  lighting_.SetDirection(direction);  // written even when it did not change
  ShowDirection();
}

}  // namespace keyvane
