/*
 * Carries PreviewPainter's looks to the key buttons along two paths. The whole-keyboard calls walk
 * every lit control id through SetLook and end with Commit. ShowFrame compares each frame slot
 * with the look it last gave, using slots prepared once per layer and generation. Both paths go
 * through Recolour, which skips an unchanged button, and tell the layer which key changed. The
 * whole-keyboard calls first forget the slot looks, because they change buttons outside the slots.
 */
#include "ui/lighting/preview_painter.h"

#include <algorithm>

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

// Only red, green and blue cross between the two colour types, so alpha is not carried over.
QColor ToQColor(Colour colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }
Colour FromQColor(const QColor& colour) { return MakeColour(colour.red(), colour.green(), colour.blue()); }

const std::vector<int>& PreviewPainter::LitControlIds() {
  // Built on first use, in table order: the key buttons, then the G keys, then Fn.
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
  // The layer serves one window. A button of that window reuses it. A button elsewhere gets null,
  // unless no layer exists yet and its parent is a skinned dialog; then the layer is created
  // there.
  if (!layer_.isNull() && layer_->parentWidget() == button->parentWidget()) return layer_.data();
  auto* window = qobject_cast<CBaseDialog*>(button->parentWidget());
  if (layer_.isNull() && window != nullptr) {
    layer_ = new LitKeyboardLayer(*window);
    // The layer draws every key of the picture, whichever it is asked to colour first.
    for (int id : LitControlIds()) {
      CPngButton* key = keyButton_(id);
      // Only keys of the layer's own window are registered with it.
      if (key != nullptr && key->parentWidget() == window) layer_->KeyChanged(key);
    }
  }
  return !layer_.isNull() && layer_->parentWidget() == window ? layer_.data() : nullptr;
}

bool PreviewPainter::Recolour(CPngButton& button, bool coloured, QColor colour, bool layerRepaints) {
  // The call does nothing when the button already has the look: the same colour in colour mode, or
  // normal mode. A normal button's stored colour is not compared.
  if (coloured ? button.ColourMode() && button.Colour() == colour : !button.ColourMode()) return false;
  // The layer repaints the key; a key outside a skinned window repaints itself.
  if (coloured) {
    button.SetColour(colour, kColourStep, true, !layerRepaints);
  } else {
    // Leaving colour mode keeps the button's stored colour and passes step 0.
    button.SetColour(button.Colour(), 0, false, !layerRepaints);
  }
  ++repaints_;
  return true;
}

void PreviewPainter::SetLook(CPngButton* button, bool coloured, QColor colour) {
  if (button == nullptr) return;
  LitKeyboardLayer* layer = LayerFor(button);
  // The index has meaning only when there is a layer. SyncButton runs before the recolour, and
  // KeyChangedAt runs only when Recolour reports a change.
  const size_t index = layer != nullptr ? layer->KeyIndex(button) : 0;
  if (layer != nullptr) layer->SyncButton(index);
  if (Recolour(*button, coloured, colour, layer != nullptr) && layer != nullptr) layer->KeyChangedAt(index);
}

void PreviewPainter::Commit() {
  if (!layer_.isNull()) layer_->Commit();
}

void PreviewPainter::PrepareFrameSlots() {
  const LitKeyboardLayer* layer = layer_.data();
  // The slots stay valid while the same layer, at the same generation, is in place; anything else
  // rebuilds every slot.
  if (slotsPrepared_ && layer != nullptr && slotsLayer_.data() == layer && layer->Generation() == slotsGeneration_) {
    return;
  }
  for (size_t slot = 0; slot < slots_.size(); ++slot) {
    // Slots past the preview key order map to right Win, the extra last slot.
    const KeyId key = slot < preview::kPreviewKeyOrder.size() ? preview::kPreviewKeyOrder[slot] : KeyId::RWin;
    FrameSlot& entry = slots_[slot];
    // The reset clears known, so the first frame after a rebuild gives every slot its look again.
    entry = FrameSlot();
    entry.button = keyButton_(static_cast<int>(key));
    entry.layer = entry.button != nullptr ? LayerFor(entry.button) : nullptr;
    if (entry.layer != nullptr) entry.layerKey = entry.layer->KeyIndex(entry.button);
  }
  // Buttons outside the layer are not followed when they go: they are looked up on every frame.
  slotsLayer_ = layer_;
  slotsGeneration_ = layer_.isNull() ? 0 : layer_->Generation();
  // Preparation counts as done only when every slot that has a button uses the current layer;
  // otherwise it runs again on the next frame.
  slotsPrepared_ = !layer_.isNull() && std::all_of(slots_.begin(), slots_.end(), [this](const FrameSlot& entry) {
    return entry.button == nullptr || entry.layer == layer_.data();
  });
}

void PreviewPainter::ForgetSlotLooks() {
  for (FrameSlot& entry : slots_) entry.known = false;
}

void PreviewPainter::ShowInSlot(FrameSlot& slot, const KeyLook& look) {
  if (slot.button == nullptr) return;
  const bool coloured = !look.normal;
  // Every normal look stores rgb 0, so two normal looks always compare equal.
  const QRgb rgb = coloured ? qRgb(RedOf(look.colour), GreenOf(look.colour), BlueOf(look.colour)) : 0;
  if (slot.known && slot.coloured == coloured && slot.rgb == rgb) return;
  // A key that stays coloured and has a layer only needs the layer told its new colour; the button
  // itself is not touched, so the count is raised here.
  const bool colourOnly = slot.known && slot.coloured && coloured && slot.layer != nullptr;
  slot.known = true;
  slot.coloured = coloured;
  slot.rgb = rgb;
  if (colourOnly) {
    slot.layer->KeyRecoloured(slot.layerKey, rgb);
    ++repaints_;
    return;
  }
  if (slot.layer != nullptr) slot.layer->SyncButton(slot.layerKey);
  if (Recolour(*slot.button, coloured, QColor(rgb), slot.layer != nullptr) && slot.layer != nullptr) {
    slot.layer->KeyChangedAt(slot.layerKey);
  }
}

void PreviewPainter::ShowFrame(const PreviewFrame& frame) {
  PrepareFrameSlots();
  // frame.size() must stay below slots_.size(), since the slot just after the frame's last one is
  // used for right Win.
  for (size_t slot = 0; slot < frame.size(); ++slot) ShowInSlot(slots_[slot], frame[slot]);
  // The keyboard lights right Win from Page Up's colour; the preview does not draw it on its own.
  static const int pageUpSlot = preview::PreviewSlotOf(KeyId::PageUp);
  ShowInSlot(slots_[frame.size()], frame[static_cast<size_t>(pageUpSlot)]);
  Commit();
}

void PreviewPainter::ShowStoredColours(const KeyColourTable& colours, int profile) {
  ForgetSlotLooks();
  for (int id : LitControlIds()) {
    const int keyIndex = ColourKeyIndex(static_cast<KeyId>(id));
    SetLook(keyButton_(id), true, ToQColor(colours.Get(profile, keyIndex)));
  }
  Commit();
}

void PreviewPainter::ShowAll(Colour colour) {
  ForgetSlotLooks();
  // The macro keys take no part in the animations: they keep their own look.
  for (int id : LitControlIds()) {
    const bool macroKey = ColourKeyIndex(static_cast<KeyId>(id)) == kMacroKeyColourIndex;
    SetLook(keyButton_(id), !macroKey, ToQColor(colour));
  }
  Commit();
}

void PreviewPainter::ShowNormal() {
  ForgetSlotLooks();
  // The colour is ignored because the look is not coloured.
  for (int id : LitControlIds()) SetLook(keyButton_(id), false, QColor());
  Commit();
}

void PreviewPainter::ShowKey(int controlId, Colour colour) {
  ForgetSlotLooks();
  SetLook(keyButton_(controlId), true, ToQColor(colour));
  Commit();
}

}  // namespace keyvane
