// The custom per-key effect: the list of the profile's ten custom modes (renamed by typing in it),
// the paint and base colours, the two tools, and painting the keys of the keyboard picture by
// clicking or dragging across them; a right click takes a key's colour as the paint colour.
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>

#include "session/lighting_operations.h"
#include "ui/lighting/lighting_panel.h"
#include "ui/skin/base_dialog.h"
#include "ui/widgets/png_button.h"
#include "ui/widgets/skin_color_btn.h"

namespace keyvane {

void LightingPanel::ConnectCustomControls() {
  connect(modes_, &QComboBox::currentIndexChanged, this, &LightingPanel::OnModeChosen);
  connect(modes_->lineEdit(), &QLineEdit::textEdited, this, &LightingPanel::OnModeTextEdited);
  connect(paintColour_, &CSkinColorBtn::colorChosen, this, &LightingPanel::OnPaintColourChosen);
  connect(baseColour_, &CSkinColorBtn::colorChosen, this, &LightingPanel::OnBaseColourChosen);
  connect(paintTool_, &QAbstractButton::clicked, this, [this] { OnToolClicked(0); });
  connect(baseTool_, &QAbstractButton::clicked, this, [this] { OnToolClicked(1); });
}

void LightingPanel::FillModeList() {
  const QSignalBlocker blocker(modes_);
  modes_->clear();
  for (const std::string& name : lighting_.ModeNames()) modes_->addItem(QString::fromStdString(name));
}

void LightingPanel::ShowCustomControls() {
  const LightingState& state = lighting_.State();
  {
    const QSignalBlocker blocker(modes_);
    modes_->setCurrentIndex(state.customMode);
  }
  baseColour_->SetColor(ToQColor(state.baseColour));
  paintColour_->SetColor(ToQColor(state.paintColour));
  paintTool_->Show(bitmaps_, state.tool == 0 ? "user1down.bmp" : "user1up.bmp");
  baseTool_->Show(bitmaps_, state.tool == 1 ? "user2down.bmp" : "user2up.bmp");
}

void LightingPanel::OnModeChosen(int position) {
  if (position < 0) return;
  const auto hold = TakeKeyboard();
  if (!hold) return;
  lighting_.ChooseCustomMode(position);
  ShowCustomControls();
  painter_.ShowStoredColours(lighting_.KeyColours(), lighting_.State().activeProfile);
}

void LightingPanel::OnModeTextEdited(const QString& text) {
  const auto hold = TakeKeyboard();
  if (!hold) return;
  const int mode = lighting_.State().customMode;
  (void)lighting_.RenameCustomMode(text.left(259).toStdString());  // a failed save keeps the old name on disk
  // The list keeps its ten entries: the current one takes the new name, and typing goes on where it was.
  QLineEdit* edit = modes_->lineEdit();
  const int cursor = edit->cursorPosition();
  {
    const QSignalBlocker blocker(modes_);
    modes_->setItemText(mode, text);
  }
  edit->setText(text);
  edit->setCursorPosition(cursor);
}

void LightingPanel::OnPaintColourChosen() {
  const auto hold = TakeKeyboard();
  if (!hold) return;
  lighting_.SetPaintColour(FromQColor(paintColour_->GetColor()));
}

void LightingPanel::OnBaseColourChosen() {
  const auto hold = TakeKeyboard();
  if (!hold) return;
  const Colour colour = FromQColor(baseColour_->GetColor());
  const std::vector<KeyId> repainted = lighting_.SetBaseColour(colour);
  ShowPaintedKeys(repainted, colour);
}

void LightingPanel::OnToolClicked(int tool) {
  const auto hold = TakeKeyboard();
  if (!hold) return;
  lighting_.SelectTool(tool);
  ShowCustomControls();
}

bool LightingPanel::CustomPainting() const {
  return PanelEnabled() && lighting_.State().effect == kCustomEffect;
}

void LightingPanel::BeginStroke(int controlId) {
  stroking_ = CustomPainting();
  stroke_.clear();
  if (!stroking_) return;
  const KeyId key = static_cast<KeyId>(controlId);
  if (CustomKeySlot(key) < 0) return;
  stroke_.push_back(key);
  const LightingState& state = lighting_.State();
  painter_.ShowKey(controlId, state.tool == 1 ? state.baseColour : state.paintColour);
}

void LightingPanel::ContinueStroke(const QPoint& globalPosition) {
  QWidget* under = window_.childAt(window_.mapFromGlobal(globalPosition));
  const auto found = keyIds_.find(under);
  if (found == keyIds_.end()) return;
  const KeyId key = static_cast<KeyId>(found->second);
  if (std::find(stroke_.begin(), stroke_.end(), key) != stroke_.end()) return;  // each key once per stroke
  stroke_.push_back(key);
  const LightingState& state = lighting_.State();
  painter_.ShowKey(found->second, state.tool == 1 ? state.baseColour : state.paintColour);
}

void LightingPanel::EndStroke() {
  if (!stroking_) return;
  stroking_ = false;
  const std::vector<KeyId> keys = std::exchange(stroke_, {});
  if (keys.empty()) return;
  // One hold for the whole stroke: its keys go out in one write group.
  const auto hold = TakeKeyboard();
  if (!hold) {
    painter_.ShowStoredColours(lighting_.KeyColours(), lighting_.State().activeProfile);
    return;
  }
  if (const auto painted = lighting_.PaintKeys(keys)) {
    ShowPaintedKeys(painted->painted, painted->colour);
  } else {
    painter_.ShowStoredColours(lighting_.KeyColours(), lighting_.State().activeProfile);
  }
}

void LightingPanel::PickColour(int controlId) {
  const KeyId key = static_cast<KeyId>(controlId);
  if (CustomKeySlot(key) < 0) return;
  const auto hold = TakeKeyboard();
  if (!hold) return;
  const LightingState& state = lighting_.State();
  const Colour colour = lighting_.KeyColours().Get(state.activeProfile, ColourKeyIndex(key));
  lighting_.SetPaintColour(colour);
  // What was picked is meant to be painted with.
  if (state.tool != 0) lighting_.SelectTool(0);
  ShowCustomControls();
}

// The keyboard lights some buttons from one slot (the macro keys; right Win and Page Up): every
// button of a painted slot shows the new colour.
void LightingPanel::ShowPaintedKeys(const std::vector<KeyId>& keys, Colour colour) {
  std::vector<int> paintedSlots;
  for (KeyId key : keys) paintedSlots.push_back(ColourKeyIndex(key));
  for (int id : PreviewPainter::LitControlIds()) {
    const int slot = ColourKeyIndex(static_cast<KeyId>(id));
    if (std::find(paintedSlots.begin(), paintedSlots.end(), slot) != paintedSlots.end()) painter_.ShowKey(id, colour);
  }
}

}  // namespace keyvane
