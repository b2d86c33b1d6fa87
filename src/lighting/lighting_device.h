#pragma once

// Reading the lighting of the keyboard and writing single fields, single key colours and whole
// colour blocks back. Every write is its own BeginWrite … EndWrite group and is sent at once.
#include <cstdint>

#include "device/device_link.h"
#include "device/device_result.h"
#include "lighting/lighting_state.h"
#include "shell/app_paths.h"

namespace keyvane {

// What reading the lighting came to; the values are the lighting model's own codes.
enum class [[nodiscard]] LightingRead : int {
  kRead = 0,
  kNoDeviceInfo = -1,  // the effect list is then empty; records and fields keep their previous values
};

// Refreshes the effect list, the three cached records and the decoded fields of the active profile,
// and reads the panel switch.
LightingRead LoadLighting(DeviceLink& link, LightingState& state, const AppPaths& paths);

// Decodes the cached record of the active profile into the state's fields.
void DecodeActiveRecord(LightingState& state, int lightingParamPosition);

// `n` bytes at record offset `offset` of the active profile (block offset profile × 42 + offset).
// Returns the block write's result; the lighting operations do not act on it: a lost write leaves the
// keyboard out of step only until the next LoadLighting.
DeviceResult WriteLightingBytes(DeviceLink& link, const LightingState& state, int offset, const uint8_t* bytes, int n);
DeviceResult WriteLightingByte(DeviceLink& link, const LightingState& state, int offset, int value);

// One key's colour in the active profile's colour block.
DeviceResult WriteKeyColour(DeviceLink& link, const LightingState& state, int keyIndex, Colour colour);
// The active profile's colour block, in chunks of 18 keys (54 bytes) covering the keyboard's keys.
DeviceResult WriteAllKeyColours(DeviceLink& link, const LightingState& state, const KeyColourTable& colours);

// The lighting panel switch: key "DengCheck" of section "KEYCOLOR" in "wskb.ini" of the documents
// folder, "1" for on.
bool ReadPanelEnabled(const AppPaths& paths);
bool WritePanelEnabled(const AppPaths& paths, bool on);

}  // namespace keyvane
