#pragma once

// Painting several keys of the custom effect in one go: a click paints one key, a drag across the
// keyboard picture paints every key it passes once. The keyboard receives the keys whose colour
// changed in one write group, and the colour file is saved once.
#include <optional>
#include <vector>

#include "device/device_link.h"
#include "lighting/colour_files.h"
#include "lighting/lighting_session.h"

namespace keyvane {

struct PaintedKeys {
  Colour colour = 0;            // what every painted key now shows
  std::vector<KeyId> painted;   // each key once, in the order given
  int keysSent = 0;             // keys whose colour changed, sent to the keyboard
};

// Paints `keys` with the current tool (paint colour, or base colour and following it from now on).
// Nothing when the custom effect is not the current one or no key is one the lighting colours. A key
// that already shows the colour is not sent again; when no key changed, nothing is sent at all.
std::optional<PaintedKeys> PaintKeys(DeviceLink& link, LightingSession& session, UserColourFiles& files,
                                     const std::vector<KeyId>& keys);

}  // namespace keyvane
