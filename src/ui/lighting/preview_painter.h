#pragma once

// Puts the lighting onto the key buttons of the keyboard picture: a frame of the preview, the
// stored colours of the custom effect, or the buttons' normal look. Only a button whose look
// changes is touched, and one layer over the keys draws them, so a preview tick repaints just the
// keys whose colour moved on, in one paint event.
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
  void SetLook(CPngButton* button, bool coloured, QColor colour);
  LitKeyboardLayer* LayerFor(CPngButton* button);
  // Shows what the last Show… call changed.
  void Commit();

  // The button of each slot of a preview frame, looked up once (the last is right Win).
  CPngButton* FrameButton(size_t slot);

  KeyButtonFn keyButton_;
  std::array<QPointer<CPngButton>, preview::kPreviewKeyCount + 1> frameButtons_;
  QPointer<LitKeyboardLayer> layer_;
  int repaints_ = 0;
};

QColor ToQColor(Colour colour);
Colour FromQColor(const QColor& colour);

}  // namespace keyvane
