#pragma once

// The custom per-key effect (code 20): loading a custom mode from the profile's colour file into the
// key colour table and the keyboard, painting single keys, following the base colour, and resetting
// the colour files when the keyboard returns to its factory settings.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/device_link.h"
#include "lighting/colour_files.h"
#include "lighting/lighting_device.h"
#include "lighting/lighting_session.h"
#include "shell/app_paths.h"

namespace keyvane {

// Switches the keyboard and the working profile to `profile`; false when that cannot happen now (an
// editor of the profile's keys is open).
using SwitchProfileFn = std::function<bool(int profile)>;

// Loads the active profile's present mode: its tool and colours into the state, its key colours into
// the key colour table and the follows-base flags; with `write`, sends the whole colour block.
void LoadCustomMode(DeviceLink& link, LightingSession& session, const UserColourFiles& files, bool write);

// The names of the active profile's ten modes, in list order.
std::array<std::string, kCustomModeCount> FillModeList(const UserColourFiles& files, const LightingState& state);

// The user picks mode `position` of the list: it becomes the present mode and is sent to the keyboard.
void ChooseCustomMode(DeviceLink& link, LightingSession& session, UserColourFiles& files, int position);
// The edit field of the list changed: the current mode takes the text as its name.
bool RenameCustomMode(const LightingState& state, UserColourFiles& files, std::string_view name);
// Tool and paint colour are only remembered in the file; nothing goes to the keyboard.
void SetPaintColour(LightingSession& session, UserColourFiles& files, Colour colour);
void SelectTool(LightingSession& session, UserColourFiles& files, int tool);

// A new base colour: every key following the base takes it (file, table, keyboard), then the record's
// base colour is written. The same colour again changes and sends nothing. Returns the keys repainted.
std::vector<KeyId> SetBaseColour(DeviceLink& link, LightingSession& session, UserColourFiles& files, Colour colour);
std::vector<KeyId> ApplyBaseColour(DeviceLink& link, LightingSession& session, UserColourFiles& files, Colour colour);

// A click on a key while the custom effect is selected: the key takes the base colour (base tool,
// and follows it from now on) or the paint colour (paint tool). Returns the colour the key now
// shows; nothing when the click does not paint (another effect, or not a key the lighting colours).
std::optional<Colour> PaintKey(DeviceLink& link, LightingSession& session, UserColourFiles& files, KeyId key);

// Copies the template over the colour files of the given profiles; false when any copy failed.
bool ResetUserColourFiles(UserColourFiles& files, const std::vector<int>& profiles);

// Every key of every profile follows the base colour exactly when it shows the base colour of that
// profile's cached lighting record.
void RecomputeFollowsBase(LightingSession& session);

struct KeyboardResetOutcome {
  bool deviceAnswered = false;  // false: nothing was changed
  int activeProfile = 0;        // the keyboard's active profile after the reset
  bool panelSwitchedOff = false;
  bool profileSwitched = false;
  bool coloursReset = false;
};

// The keyboard reported a reset to its factory settings: follow its active profile, switch the
// lighting panel off, and give every profile fresh colour files from the template (loaded, not sent:
// the keyboard gets them when the custom effect is chosen). The caller then runs LoadLighting.
KeyboardResetOutcome HandleKeyboardReset(DeviceLink& link, LightingSession& session, UserColourFiles& files,
                                         const AppPaths& paths, const SwitchProfileFn& switchProfile);

// LoadLighting for a keyboard that has just arrived: also the custom colours of the active profile,
// which are sent only when the custom effect is the current one, and the follows-base flags
// recomputed from the keyboard's base colours.
LightingRead LoadLightingOnArrival(DeviceLink& link, LightingSession& session, const UserColourFiles& files,
                                   const AppPaths& paths);

}  // namespace keyvane
