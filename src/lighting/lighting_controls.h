#pragma once

// What each control of the lighting panel writes. The panel only shows state and calls these; every
// change is sent to the keyboard at once, in its own write group, and the record cache is left as it
// was read (the next LoadLighting refreshes it).
#include <functional>

#include "device/device_link.h"
#include "lighting/colour_files.h"
#include "lighting/effect_table.h"
#include "lighting/lighting_session.h"
#include "shell/app_paths.h"

namespace keyvane {

struct EffectChoice {
  int code = -1;                       // -1: the entry is not in the list
  const EffectRow* row = nullptr;      // null for a code the utility does not know
};

// The user chose entry `entry` of the effect list: writes what the effect's row says, restarts the
// preview, and writes the panel's multicolour flag again so that the record always holds it. For the
// custom effect, the present custom mode is loaded and sent. Unknown codes write nothing.
EffectChoice SelectEffect(DeviceLink& link, LightingSession& session, const UserColourFiles& files, int entry);

// Slider positions: brightness 0–4; speed 0–3 (the keyboard's speed is 4 − position). Nothing is
// written when the value does not change; false then, or for a position outside the slider.
bool SetBrightness(DeviceLink& link, LightingState& state, int position);
bool SetSpeedPosition(DeviceLink& link, LightingState& state, int position);
// 255 for the first direction picture, 0 for the second; written even when unchanged.
void SetDirection(DeviceLink& link, LightingState& state, int direction);
// A chosen effect colour turns multicolour off: both go out in one write group.
void SetEffectColour(DeviceLink& link, LightingState& state, Colour colour);
void ToggleMulticolour(DeviceLink& link, LightingState& state);
// 0 red, 1 yellow, 2 green, 3 blue, at the keyboard's lighting parameter position; every click writes.
bool SetPresetColour(DeviceLink& link, LightingState& state, int value);
// The report-rate buttons: index 0–3 at record offset 15.
bool SetReportRate(DeviceLink& link, LightingState& state, int index);

// The preset colour the panel shows: a value the keyboard holds outside 0–3 (the default record
// leaves 8 there) is shown as red and kept as 0, without writing it.
int NormalisePresetColour(LightingState& state);

// The lighting switch. Turning on first switches to the keyboard's active profile; when that cannot
// happen now (`switchToKeyboardProfile` returns false) the panel stays off. Returns the panel's state.
bool SetPanelEnabled(LightingSession& session, const AppPaths& paths, bool on,
                     const std::function<bool()>& switchToKeyboardProfile);

// Restores the profile's default lighting: effect 1 (when the keyboard offers it), the default record,
// and, with the custom effect, a fresh colour file from the template with its mode 0 sent.
void RestoreDefaultLighting(DeviceLink& link, LightingSession& session, UserColourFiles& files);

}  // namespace keyvane
