#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lighting/colour_files.h"
#include "lighting/custom_colours.h"
#include "lighting/lighting_controls.h"
#include "lighting/lighting_device.h"
#include "lighting/lighting_session.h"
#include "lighting/paint_stroke.h"
#include "session/keyboard_connection.h"
#include "shell/app_paths.h"

namespace keyvane {

// The keyboard's lighting and everything the lighting panel can do to it: each control writes its
// bytes to the keyboard at once. Used on the user-interface thread only.
class LightingOperations {
 public:
  LightingOperations(KeyboardConnection& connection, const AppPaths& paths);
  LightingOperations(const LightingOperations&) = delete;
  LightingOperations& operator=(const LightingOperations&) = delete;

  // ---- what the panel shows ----
  const LightingState& State() const { return lighting_.state; }
  const KeyColourTable& KeyColours() const { return lighting_.keyColours; }
  // The names of the active profile's ten custom modes, in list order.
  std::array<std::string, kCustomModeCount> ModeNames() const { return FillModeList(colourFiles_, lighting_.state); }
  // The animated preview the panel draws.
  PreviewEngine& Preview() { return lighting_.preview; }

  // ---- reading ----
  // Reads the effect list and the three records again.
  LightingRead Reload();
  // What an arrival reads: also the active profile's custom colours (sent when that effect is on).
  LightingRead LoadOnArrival();
  // The lighting follows the keyboard's profile `profile` (0–2).
  void FollowProfile(int profile) { lighting_.state.activeProfile = profile; }

  // ---- the panel's controls ----
  EffectChoice SelectEffect(int entry) { return keyvane::SelectEffect(Link(), lighting_, colourFiles_, entry); }
  bool SetBrightness(int position) { return keyvane::SetBrightness(Link(), lighting_.state, position); }
  bool SetSpeedPosition(int position) { return keyvane::SetSpeedPosition(Link(), lighting_.state, position); }
  void SetDirection(int direction) { keyvane::SetDirection(Link(), lighting_.state, direction); }
  void SetEffectColour(Colour colour) { keyvane::SetEffectColour(Link(), lighting_.state, colour); }
  void ToggleMulticolour() { keyvane::ToggleMulticolour(Link(), lighting_.state); }
  bool SetPresetColour(int value) { return keyvane::SetPresetColour(Link(), lighting_.state, value); }
  int NormalisePresetColour() { return keyvane::NormalisePresetColour(lighting_.state); }
  bool SetReportRate(int index) { return keyvane::SetReportRate(Link(), lighting_.state, index); }
  // The lighting switch; see keyvane::SetPanelEnabled.
  bool SetPanelEnabled(bool on, const std::function<bool()>& switchToKeyboardProfile) {
    return keyvane::SetPanelEnabled(lighting_, paths_, on, switchToKeyboardProfile);
  }
  void RestoreDefault() { RestoreDefaultLighting(Link(), lighting_, colourFiles_); }

  // ---- the custom per-key effect ----
  void ChooseCustomMode(int position) { keyvane::ChooseCustomMode(Link(), lighting_, colourFiles_, position); }
  bool RenameCustomMode(std::string_view name) {
    return keyvane::RenameCustomMode(lighting_.state, colourFiles_, name);
  }
  void SetPaintColour(Colour colour) { keyvane::SetPaintColour(lighting_, colourFiles_, colour); }
  void SelectTool(int tool) { keyvane::SelectTool(lighting_, colourFiles_, tool); }
  std::vector<KeyId> SetBaseColour(Colour colour) {
    return keyvane::SetBaseColour(Link(), lighting_, colourFiles_, colour);
  }
  std::optional<Colour> PaintKey(KeyId key) { return keyvane::PaintKey(Link(), lighting_, colourFiles_, key); }
  // A click or a drag stroke over the keyboard picture: the keys that changed go out in one write group.
  std::optional<PaintedKeys> PaintKeys(const std::vector<KeyId>& keys) {
    return keyvane::PaintKeys(Link(), lighting_, colourFiles_, keys);
  }

  // The keyboard went back to its factory settings; see keyvane::HandleKeyboardReset.
  KeyboardResetOutcome HandleFactoryReset(const SwitchProfileFn& switchProfile);

 private:
  DeviceLink& Link() { return connection_.Link(); }

  KeyboardConnection& connection_;
  const AppPaths& paths_;
  LightingSession lighting_;
  UserColourFiles colourFiles_;
};

}  // namespace keyvane
