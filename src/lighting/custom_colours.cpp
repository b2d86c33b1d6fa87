/*
 * Keeps the custom per-key effect in step across three places: the session (key colour table,
 * follows-base flags, and tool, colours and mode in the state), the active profile's colour file,
 * and the keyboard. Files are read through UserColourFiles::Load and the parse helpers, which give
 * defaults for anything malformed, and written through its Update-based writers. Most functions
 * act on state.activeProfile and state.customMode, so these must be set first. HandleKeyboardReset
 * steps activeProfile through every profile so that LoadCustomMode reloads each one, then restores
 * the keyboard's profile. Device write results are never acted on.
 */
#include "lighting/custom_colours.h"

#include <algorithm>

#include "device/device_commands.h"
#include "lighting/lighting_device.h"

namespace keyvane {

namespace {

bool ValidProfile(int profile) { return profile >= 0 && profile < kProfileCount; }

// Stores the colour under the colour index and the flag under the key, both for the session's
// active profile. A missing or malformed entry gives red and follows the base.
void LoadKey(LightingSession& session, const IniDocument& file, int mode, KeyId key, int keyIndex) {
  const int profile = session.state.activeProfile;
  const KeyColourEntry entry = KeyEntryOf(file, mode, keyIndex);
  session.keyColours.Set(profile, keyIndex, entry.colour);
  session.followsBase.Set(key, profile, entry.followsBase);
}

}  // namespace

void LoadCustomMode(DeviceLink& link, LightingSession& session, const UserColourFiles& files, bool write) {
  LightingState& state = session.state;
  // An invalid active profile leaves the state untouched and loads no file.
  if (!ValidProfile(state.activeProfile)) return;
  const IniDocument file = files.Load(state.activeProfile);
  // Mode 0 when the file lacks it or holds a number outside 0…9; missing settings then give tool 0
  // and black for both colours.
  const int mode = PresentModeOf(file);
  const CustomModeSettings settings = ModeSettingsOf(file, mode);
  state.customMode = mode;
  state.tool = settings.tool;
  state.baseColour = settings.baseColour;
  state.paintColour = settings.paintColour;
  // Fn is loaded as well as the table's keys, under its own colour index.
  for (const ColourKeyIndexRow& row : kColourKeyIndexTable) LoadKey(session, file, mode, row.key, row.index);
  LoadKey(session, file, mode, KeyId::Fn, kFnColourIndex);
  if (write) (void)WriteAllKeyColours(link, state, session.keyColours);  // not acted on, as every lighting write
}

std::array<std::string, kCustomModeCount> FillModeList(const UserColourFiles& files, const LightingState& state) {
  std::array<std::string, kCustomModeCount> names;
  const IniDocument file = files.Load(state.activeProfile);
  // A mode without a stored name lists as "0".
  for (int n = 0; n < kCustomModeCount; ++n) names[n] = ModeNameOf(file, n);
  return names;
}

void ChooseCustomMode(DeviceLink& link, LightingSession& session, UserColourFiles& files, int position) {
  if (position < 0 || position >= kCustomModeCount) return;
  session.state.customMode = position;
  files.WritePresentMode(session.state.activeProfile, position);  // a failed save only loses the choice
  LoadCustomMode(link, session, files, true);
}

bool RenameCustomMode(const LightingState& state, UserColourFiles& files, std::string_view name) {
  return files.WriteModeName(state.activeProfile, state.customMode, name);
}

void SetPaintColour(LightingSession& session, UserColourFiles& files, Colour colour) {
  session.state.paintColour = colour;
  files.WriteModeSettings(session.state.activeProfile, session.state.customMode, session.state);
}

void SelectTool(LightingSession& session, UserColourFiles& files, int tool) {
  // Any value but 1 becomes the paint tool, the same two values ModeSettingsOf accepts.
  session.state.tool = tool == 1 ? 1 : 0;
  files.WriteModeSettings(session.state.activeProfile, session.state.customMode, session.state);
}

std::vector<KeyId> SetBaseColour(DeviceLink& link, LightingSession& session, UserColourFiles& files, Colour colour) {
  LightingState& state = session.state;
  // The same colour again returns here: no save, no repaint, nothing sent.
  if (colour == state.baseColour) return {};
  state.baseColour = colour;
  files.WriteModeSettings(state.activeProfile, state.customMode, state);
  // Keys are repainted before the record's base colour goes to the keyboard.
  std::vector<KeyId> repainted = ApplyBaseColour(link, session, files, colour);
  (void)WriteLightingBytes(link, state, record::kBaseColour, RgbBytes(colour).data(), 3);  // result not acted on
  return repainted;
}

std::vector<KeyId> ApplyBaseColour(DeviceLink& link, LightingSession& session, UserColourFiles& files, Colour colour) {
  LightingState& state = session.state;
  std::vector<KeyId> repainted;
  std::vector<std::pair<int, KeyColourEntry>> entries;
  for (int slot = 0; slot < kCustomKeyCount; ++slot) {
    const KeyId key = CustomKeyAt(slot);
    // Only keys flagged as following are repainted; a key painted with the paint tool keeps its
    // colour. For example, three following keys give three keys returned and three entries
    // "r,g,b,1".
    if (!session.followsBase.Get(key, state.activeProfile)) continue;
    const int keyIndex = ColourKeyIndex(key);
    session.keyColours.Set(state.activeProfile, keyIndex, colour);
    repainted.push_back(key);
    entries.push_back({keyIndex, KeyColourEntry{colour, true}});
  }
  // All entries in one save of the file rather than one per key.
  files.WriteKeyEntries(state.activeProfile, state.customMode, entries);
  (void)WriteAllKeyColours(link, state, session.keyColours);  // result not acted on
  return repainted;
}

std::optional<Colour> PaintKey(DeviceLink& link, LightingSession& session, UserColourFiles& files, KeyId key) {
  LightingState& state = session.state;
  // A negative slot marks a key the custom effect does not colour.
  if (state.effect != kCustomEffect || CustomKeySlot(key) < 0) return std::nullopt;
  const int keyIndex = ColourKeyIndex(key);
  const bool baseTool = state.tool == 1;
  const Colour colour = baseTool ? state.baseColour : state.paintColour;
  (void)WriteKeyColour(link, state, keyIndex, colour);  // result not acted on
  session.keyColours.Set(state.activeProfile, keyIndex, colour);
  // The base tool makes the key follow the base from now on; the paint tool stops it following.
  session.followsBase.Set(key, state.activeProfile, baseTool);
  files.WriteKeyEntry(state.activeProfile, state.customMode, keyIndex, KeyColourEntry{colour, baseTool});
  return colour;
}

bool ResetUserColourFiles(UserColourFiles& files, const std::vector<int>& profiles) {
  bool allDone = true;
  // The reset comes first in the expression, so every profile is tried even after one fails.
  for (int profile : profiles) allDone = files.ResetFromTemplate(profile) && allDone;
  return allDone;
}

void RecomputeFollowsBase(LightingSession& session) {
  for (int p = 0; p < kProfileCount; ++p) {
    const LightingRecord& r = session.state.recordCache[p];
    const Colour base = RecordColour(r, record::kBaseColour);
    for (int slot = 0; slot < kCustomKeyCount; ++slot) {
      const KeyId key = CustomKeyAt(slot);
      // This compares colours only. A key painted by hand in exactly the base colour 255,0,0 also
      // becomes a follower.
      session.followsBase.Set(key, p, session.keyColours.Get(p, ColourKeyIndex(key)) == base);
    }
  }
}

KeyboardResetOutcome HandleKeyboardReset(DeviceLink& link, LightingSession& session, UserColourFiles& files,
                                         const AppPaths& paths, const SwitchProfileFn& switchProfile) {
  KeyboardResetOutcome outcome;
  LightingState& state = session.state;
  uint8_t info[kDeviceInfoSize] = {};
  // Without the device information there is no trustworthy active profile: change nothing.
  if (ReadDeviceInfo(link, info) != DeviceResult::kOk) return outcome;
  // Any value outside the profile range is treated like no answer, with deviceAnswered still
  // false.
  const int keyboardProfile = info[kInfoActiveProfile];
  if (!ValidProfile(keyboardProfile)) return outcome;
  outcome.deviceAnswered = true;
  outcome.activeProfile = keyboardProfile;
  state.activeProfile = keyboardProfile;

  if (state.panelEnabled) {
    state.panelEnabled = false;
    WritePanelEnabled(paths, false);  // a failed save only means the panel comes back on next start
    outcome.panelSwitchedOff = true;
  }

  // Without a switch callback, the switch counts as done.
  outcome.profileSwitched = switchProfile ? switchProfile(keyboardProfile) : true;
  if (outcome.profileSwitched) {
    EffectList list{};
    std::copy_n(info + kInfoEffectList, kEffectListSize, list.begin());
    if (SupportsCustomEffect(list)) {
      outcome.coloursReset = true;
      for (int p = 0; p < kProfileCount; ++p) {
        // LoadCustomMode reads state.activeProfile, so it is stepped to each profile. Nothing is
        // sent because write is false.
        state.activeProfile = p;
        // The reset runs before the load, so the session takes the template's colours. A failed
        // reset loads the old file instead.
        outcome.coloursReset = files.ResetFromTemplate(p) && outcome.coloursReset;
        LoadCustomMode(link, session, files, false);
      }
    }
  }
  // Restores the keyboard's profile after the loop, and also when no reset ran.
  state.activeProfile = keyboardProfile;
  return outcome;
}

LightingRead LoadLightingOnArrival(DeviceLink& link, LightingSession& session, const UserColourFiles& files,
                                   const AppPaths& paths) {
  LightingState& state = session.state;
  const LightingRead result = LoadLighting(link, state, paths);
  // Otherwise only what LoadLighting set is kept: no colours, custom mode or flags change.
  if (result != LightingRead::kRead || !ValidProfile(state.activeProfile)) return result;
  const LightingRecord& r = state.recordCache[state.activeProfile];
  state.baseColour = RecordColour(r, record::kBaseColour);
  state.paintColour = RecordColour(r, record::kPaintColour);
  if (SupportsCustomEffect(state.effectList)) {
    // The colour block is sent only while the custom effect is the current one.
    LoadCustomMode(link, session, files, state.effect == kCustomEffect);
    // The flags read from the file describe the file; the keyboard's own base colour decides which
    // keys a base-colour change repaints.
    RecomputeFollowsBase(session);
  }
  return result;
}

}  // namespace keyvane
