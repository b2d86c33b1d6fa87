#include "ui/lighting/preview_painter.h"

#include "lighting/lighting_keys.h"
#include "lighting/preview_tables.h"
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

void PreviewPainter::SetLook(CPngButton* button, bool coloured, QColor colour) {
  if (button == nullptr) return;
  if (!coloured) {
    if (!button->ColourMode()) return;
    button->SetColour(button->Colour(), 0, false);
  } else {
    if (button->ColourMode() && button->Colour() == colour) return;
    button->SetColour(colour, kColourStep, true);
  }
  ++repaints_;
}

void PreviewPainter::ShowFrame(const PreviewFrame& frame) {
  for (int slot = 0; slot < preview::kPreviewKeyCount; ++slot) {
    const KeyLook& look = frame[static_cast<size_t>(slot)];
    SetLook(keyButton_(static_cast<int>(preview::kPreviewKeyOrder[static_cast<size_t>(slot)])), !look.normal,
            ToQColor(look.colour));
  }
  // The keyboard lights right Win from Page Up's colour; the preview does not draw it on its own.
  static const int pageUpSlot = preview::PreviewSlotOf(KeyId::PageUp);
  const KeyLook& pageUp = frame[static_cast<size_t>(pageUpSlot)];
  SetLook(keyButton_(static_cast<int>(KeyId::RWin)), !pageUp.normal, ToQColor(pageUp.colour));
}

void PreviewPainter::ShowStoredColours(const KeyColourTable& colours, int profile) {
  for (int id : LitControlIds()) {
    const int keyIndex = ColourKeyIndex(static_cast<KeyId>(id));
    SetLook(keyButton_(id), true, ToQColor(colours.Get(profile, keyIndex)));
  }
}

void PreviewPainter::ShowAll(Colour colour) {
  // The macro keys take no part in the animations: they keep their own look.
  for (int id : LitControlIds()) {
    const bool macroKey = ColourKeyIndex(static_cast<KeyId>(id)) == kMacroKeyColourIndex;
    SetLook(keyButton_(id), !macroKey, ToQColor(colour));
  }
}

void PreviewPainter::ShowNormal() {
  for (int id : LitControlIds()) SetLook(keyButton_(id), false, QColor());
}

void PreviewPainter::ShowKey(int controlId, Colour colour) { SetLook(keyButton_(controlId), true, ToQColor(colour)); }

}  // namespace keyvane
