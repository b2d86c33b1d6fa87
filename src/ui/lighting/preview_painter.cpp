#include "ui/lighting/preview_painter.h"

#include "lighting/lighting_keys.h"
#include "lighting/preview_tables.h"
#include "ui/lighting/lit_keyboard_layer.h"
#include "ui/skin/base_dialog.h"
#include "ui/main/key_button_table.h"
#include "ui/widgets/png_button.h"

namespace keyvane {

namespace {
// The step a coloured key carries; the picture only draws the frame.
constexpr int kColourStep = 50;
}  // namespace

QColor ToQColor(Colour colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }
Colour FromQColor(const QColor& colour) { return MakeColour(colour.red(), colour.green(), colour.blue()); }

const std::vector<int>& PreviewPainter::LitControlIds() {
  static const std::vector<int> ids = [] {
    std::vector<int> all;
    for (const KeyButtonEntry& key : kKeyButtonTable) all.push_back(key.controlId);
    for (const GKeyEntry& key : kGKeyTable) all.push_back(key.controlId);
    all.push_back(kFnControlId);
    return all;
  }();
  return ids;
}

LitKeyboardLayer* PreviewPainter::FrameLayer() const { return layer_.data(); }

LitKeyboardLayer* PreviewPainter::LayerFor(CPngButton* button) {
  if (!layer_.isNull() && layer_->parentWidget() == button->parentWidget()) return layer_.data();
  auto* window = qobject_cast<CBaseDialog*>(button->parentWidget());
  if (layer_.isNull() && window != nullptr) {
    layer_ = new LitKeyboardLayer(*window);
    // The layer draws every key of the picture, whichever it is asked to colour first.
    for (int id : LitControlIds()) {
      CPngButton* key = keyButton_(id);
      if (key != nullptr && key->parentWidget() == window) layer_->KeyChanged(key);
    }
  }
  return !layer_.isNull() && layer_->parentWidget() == window ? layer_.data() : nullptr;
}

void PreviewPainter::SetLook(CPngButton* button, bool coloured, QColor colour) {
  if (button == nullptr) return;
  if (coloured ? button->ColourMode() && button->Colour() == colour : !button->ColourMode()) return;
  LitKeyboardLayer* layer = LayerFor(button);
  // The layer repaints the key; a key outside a skinned window repaints itself.
  if (coloured) {
    button->SetColour(colour, kColourStep, true, layer == nullptr);
  } else {
    button->SetColour(button->Colour(), 0, false, layer == nullptr);
  }
  if (layer != nullptr) layer->KeyChanged(button);
  ++repaints_;
}

void PreviewPainter::Commit() {
  if (!layer_.isNull()) layer_->Commit();
}

CPngButton* PreviewPainter::FrameButton(size_t slot) {
  QPointer<CPngButton>& button = frameButtons_[slot];
  if (button.isNull()) {
    const KeyId key = slot < preview::kPreviewKeyOrder.size() ? preview::kPreviewKeyOrder[slot] : KeyId::RWin;
    button = keyButton_(static_cast<int>(key));
  }
  return button.data();
}

void PreviewPainter::ShowFrame(const PreviewFrame& frame) {
  for (size_t slot = 0; slot < frame.size(); ++slot) {
    const KeyLook& look = frame[slot];
    SetLook(FrameButton(slot), !look.normal, ToQColor(look.colour));
  }
  // The keyboard lights right Win from Page Up's colour; the preview does not draw it on its own.
  static const int pageUpSlot = preview::PreviewSlotOf(KeyId::PageUp);
  const KeyLook& pageUp = frame[static_cast<size_t>(pageUpSlot)];
  SetLook(FrameButton(frame.size()), !pageUp.normal, ToQColor(pageUp.colour));
  Commit();
}

void PreviewPainter::ShowStoredColours(const KeyColourTable& colours, int profile) {
  for (int id : LitControlIds()) {
    const int keyIndex = ColourKeyIndex(static_cast<KeyId>(id));
    SetLook(keyButton_(id), true, ToQColor(colours.Get(profile, keyIndex)));
  }
  Commit();
}

void PreviewPainter::ShowAll(Colour colour) {
  // The macro keys take no part in the animations: they keep their own look.
  for (int id : LitControlIds()) {
    const bool macroKey = ColourKeyIndex(static_cast<KeyId>(id)) == kMacroKeyColourIndex;
    SetLook(keyButton_(id), !macroKey, ToQColor(colour));
  }
  Commit();
}

void PreviewPainter::ShowNormal() {
  for (int id : LitControlIds()) SetLook(keyButton_(id), false, QColor());
  Commit();
}

void PreviewPainter::ShowKey(int controlId, Colour colour) {
  SetLook(keyButton_(controlId), true, ToQColor(colour));
  Commit();
}

}  // namespace keyvane
