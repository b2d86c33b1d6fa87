#pragma once

// Puts the lighting onto the key buttons of the keyboard picture: a frame of the preview, the
// stored colours of the custom effect, or the buttons' normal look. Only a button whose look
// changes is touched, and one layer over the keys draws them, so a preview tick repaints just the
// keys whose colour moved on. A tick runs 20 times a second for as long as the window is shown:
// it compares the frame with what each key shows from one small table, and looks up neither the
// buttons nor their places in the layer again.
#include <QColor>
#include <QPointer>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "lighting/lighting_state.h"
#include "lighting/preview_engine.h"

namespace keyvane {

class CPngButton;
class LitKeyboardLayer;

class PreviewPainter {
 public:
  using KeyButtonFn = std::function<CPngButton*(int controlId)>;
  explicit PreviewPainter(KeyButtonFn keyButton) : keyButton_(std::move(keyButton)) {}

  // Every control id of the picture the lighting colours: the 104 keys, G1–G9 and Fn.
  static const std::vector<int>& LitControlIds();

  void ShowFrame(const PreviewFrame& frame);
  // Every button in the colour of its slot of the active profile's key colours.
  void ShowStoredColours(const KeyColourTable& colours, int profile);
  // Every button the animations draw in colour mode with one colour (the start of a new effect).
  void ShowAll(Colour colour);
  // Every button back to its own look.
  void ShowNormal();
  // One button in a colour (painting).
  void ShowKey(int controlId, Colour colour);
  // How many buttons were touched since the last call, for the benchmark and the tests.
  int TakeRepaintCount() { return std::exchange(repaints_, 0); }
  // The layer that draws the keys while they show colours (none before the first was coloured).
  LitKeyboardLayer* FrameLayer() const;

 private:
  // One slot of a preview frame: its button, the button's place in the layer, and the look the
  // slot last gave it.
  struct FrameSlot {
    CPngButton* button = nullptr;
    LitKeyboardLayer* layer = nullptr;
    size_t layerKey = 0;
    bool known = false;  // whether `coloured` and `rgb` are what the key shows
    bool coloured = false;
    QRgb rgb = 0;
  };

  void SetLook(CPngButton* button, bool coloured, QColor colour);
  // Gives the button the look; true when that changed it. The caller tells the layer.
  bool Recolour(CPngButton& button, bool coloured, QColor colour, bool layerRepaints);
  void ShowInSlot(FrameSlot& slot, const KeyLook& look);
  LitKeyboardLayer* LayerFor(CPngButton* button);
  // Finds each slot's button and its place in the layer, unless still known.
  void PrepareFrameSlots();
  // Looks set outside ShowFrame: the slots no longer know what their buttons show.
  void ForgetSlotLooks();
  // Shows what the last Show… call changed.
  void Commit();

  KeyButtonFn keyButton_;
  // The slots of a preview frame and right Win, which the frame does not hold.
  std::array<FrameSlot, preview::kPreviewKeyCount + 1> slots_;
  // The layer and its generation the slots were prepared for.
  QPointer<LitKeyboardLayer> slotsLayer_;
  unsigned slotsGeneration_ = 0;
  bool slotsPrepared_ = false;
  QPointer<LitKeyboardLayer> layer_;
  int repaints_ = 0;
};

QColor ToQColor(Colour colour);
Colour FromQColor(const QColor& colour);

}  // namespace keyvane
