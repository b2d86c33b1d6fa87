/*
 * Turns each lighting panel action into a change of LightingState and an immediate write to the
 * active profile's record on the keyboard. SelectEffect maps a list entry to an effect code, looks
 * up its row in kEffectTable and lets the row's write kind decide which bytes go out. The setters
 * check their slider or button range, update the state first and then send the field.
 * RestoreDefaultLighting reuses SelectEffect before overwriting the first 35 record bytes with the
 * default block.
 */
#include "lighting/lighting_controls.h"

#include "device/device_commands.h"
#include "lighting/custom_colours.h"
#include "lighting/lighting_device.h"

namespace keyvane {

namespace {

constexpr Colour kRed = MakeColour(255, 0, 0);
constexpr Colour kWhite = MakeColour(255, 255, 255);

}  // namespace

// Example: for a keyboard list 1,0,5,12 the zero is skipped, so entry 2 is code 12. Row 12 is
// EffectAndMulticolourOn, so code 12 and multicolour 1 go out in one group.
EffectChoice SelectEffect(DeviceLink& link, LightingSession& session, const UserColourFiles& files, int entry) {
  LightingState& state = session.state;
  EffectChoice choice;
  choice.code = EffectCodeOfEntry(state.entryMap, entry);
  // An entry past the list returns code -1 with a null row, touching neither the state nor the
  // keyboard.
  if (choice.code < 0) return choice;
  choice.row = FindEffect(choice.code);

  if (choice.row) {
    const uint8_t code = static_cast<uint8_t>(choice.code);
    // Results of the group are not acted on: a lost write shows until the next LoadLighting.
    switch (choice.row->write) {
      case EffectWrite::Effect:
      case EffectWrite::EffectThenKeyColours:
        (void)WriteLightingBytes(link, state, record::kEffect, &code, 1);
        break;
      case EffectWrite::EffectAndMulticolour:
      // The two kinds share one group so that the effect code and multicolour byte travel
      // together. Only the On kind forces 1; the other takes the panel's flag, e.g. false sends 0.
      case EffectWrite::EffectAndMulticolourOn: {
        const uint8_t multicolour =
            choice.row->write == EffectWrite::EffectAndMulticolourOn ? 1 : (state.multicolour ? 1 : 0);
        (void)BeginWrite(link);
        (void)WriteBlock(link, 1, state.activeProfile * kLightingRecordSize + record::kEffect, &code);
        (void)WriteBlock(link, 1, state.activeProfile * kLightingRecordSize + record::kMulticolour, &multicolour);
        (void)EndWrite(link);
        break;
      }
    }
  }

  // Unknown codes still become the current effect, so the panel follows the selection although
  // nothing was written.
  state.effect = choice.code;
  session.preview.ClearRestartFlag();
  if (!choice.row) return choice;  // unknown effects write nothing more and show no control
  // Only code 20 has EffectThenKeyColours; its code byte has already gone out above, before
  // LoadCustomMode runs.
  if (choice.row->write == EffectWrite::EffectThenKeyColours) LoadCustomMode(link, session, files, true);
  (void)WriteLightingByte(link, state, record::kMulticolour, state.multicolour ? 1 : 0);
  return choice;
}

bool SetBrightness(DeviceLink& link, LightingState& state, int position) {
  // Repeating the current position returns false and sends nothing, so a slider reporting every
  // move only writes changes.
  if (position < 0 || position > 4 || position == state.brightness) return false;
  state.brightness = position;
  (void)WriteLightingByte(link, state, record::kBrightness, position);
  return true;
}

// Example: position 3 gives speed 1 and position 0 gives 4. The comparison uses the converted
// speed, so an unchanged position writes nothing.
bool SetSpeedPosition(DeviceLink& link, LightingState& state, int position) {
  if (position < 0 || position > 3) return false;
  const int speed = 4 - position;  // the leftmost position is the keyboard's slowest, 4
  if (speed == state.speed) return false;
  state.speed = speed;
  (void)WriteLightingByte(link, state, record::kSpeed, speed);
  return true;
}

void SetDirection(DeviceLink& link, LightingState& state, int direction) {
  // Any non-zero picture index maps to 255, e.g. 1 or 2; only 0 gives 0.
  state.direction = direction != 0 ? 255 : 0;
  (void)WriteLightingByte(link, state, record::kDirection, state.direction);
}

void SetEffectColour(DeviceLink& link, LightingState& state, Colour colour) {
  state.multicolour = false;
  state.effectColour = colour;
  const uint8_t off = 0;
  const auto rgb = RgbBytes(colour);
  // Example: profile 2 gives base 84, so multicolour goes to byte 88 and the colour to bytes
  // 89–91.
  const int base = state.activeProfile * kLightingRecordSize;
  (void)BeginWrite(link);  // group results not acted on, as every lighting write
  (void)WriteBlock(link, 1, base + record::kMulticolour, &off);
  (void)WriteBlock(link, 3, base + record::kEffectColour, rgb.data());
  (void)EndWrite(link);
}

void ToggleMulticolour(DeviceLink& link, LightingState& state) {
  // Flips the cached flag without reading the keyboard, e.g. true becomes false and 0 is written.
  state.multicolour = !state.multicolour;
  (void)WriteLightingByte(link, state, record::kMulticolour, state.multicolour ? 1 : 0);
}

bool SetPresetColour(DeviceLink& link, LightingState& state, int value) {
  const int position = link.Geometry().lightingParamPosition;
  // The preset colour's offset comes from the keyboard's geometry; an offset outside 0–41 rejects
  // the click with false and no write.
  if (value < 0 || value > 3 || position < 0 || position >= kLightingRecordSize) return false;
  state.presetColour = value;
  (void)WriteLightingByte(link, state, position, value);
  return true;
}

bool SetReportRate(DeviceLink& link, LightingState& state, int index) {
  // The index is not compared with the current one, so every valid click writes.
  if (index < 0 || index > 3) return false;
  state.reportRateIndex = index;
  (void)WriteLightingByte(link, state, record::kReportRate, index);
  return true;
}

int NormalisePresetColour(LightingState& state) {
  // Negative values are reset too, e.g. -1 becomes 0.
  if (state.presetColour < 0 || state.presetColour > 3) state.presetColour = 0;
  return state.presetColour;
}

bool SetPanelEnabled(LightingSession& session, const AppPaths& paths, bool on,
                     const std::function<bool()>& switchToKeyboardProfile) {
  LightingState& state = session.state;
  // With an empty callback the panel turns on without a profile change, and turning off never
  // calls it. A refused switch returns the unchanged state, e.g. false when it was off.
  if (on && switchToKeyboardProfile && !switchToKeyboardProfile()) return state.panelEnabled;
  state.panelEnabled = on;
  WritePanelEnabled(paths, on);  // a failed save only forgets the switch for the next start
  return state.panelEnabled;
}

void RestoreDefaultLighting(DeviceLink& link, LightingSession& session, UserColourFiles& files) {
  LightingState& state = session.state;
  // Without effect 1 in the keyboard's list no effect is selected and none is written.
  const int entry = EntryOfEffectCode(state.entryMap, 1);
  if (entry >= 0) SelectEffect(link, session, files, entry);

  // These fields are set by hand to the default record's values, because the block write below
  // changes neither recordCache nor the decoded fields.
  state.brightness = 4;
  state.direction = 0;
  state.speed = 2;
  state.effectColour = kRed;
  state.multicolour = true;
  state.secondColour = kWhite;
  state.thirdColour = kWhite;
  state.secondMulticolour = true;
  state.thirdMulticolour = true;

  // Checked once, so the colour file reset and the mode-0 send are both skipped for keyboards
  // without effect 20.
  const bool custom = SupportsCustomEffect(state.effectList);
  if (custom) files.ResetFromTemplate(state.activeProfile);  // a failed copy keeps the old colours

  (void)BeginWrite(link);  // group results not acted on, as every lighting write
  (void)WriteBlock(link, kDefaultRecordSize, state.activeProfile * kLightingRecordSize, kDefaultLightingRecord.data());
  (void)EndWrite(link);

  // The custom colours are only kept for keyboards that have the custom effect.
  if (custom) ChooseCustomMode(link, session, files, 0);
}

}  // namespace keyvane
