#pragma once

// The keyboard's lighting as the utility mirrors it: the per-profile lighting record, the effect list
// the keyboard reports, the per-key colour space and the decoded lighting of the active profile.
#include <array>
#include <cstddef>
#include <cstdint>

#include "device/device_info.h"
#include "lighting/colour.h"
#include "lighting/lighting_keys.h"

namespace keyvane {

// One 42-byte record per profile in the keyboard's block space, at profile × 42.
constexpr int kLightingRecordSize = 42;
using LightingRecord = std::array<uint8_t, kLightingRecordSize>;

// Record offsets. The preset colour sits at the keyboard's lighting parameter position (8 or 17).
namespace record {
constexpr int kEffect = 0;
constexpr int kBrightness = 1;
constexpr int kSpeed = 2;
constexpr int kDirection = 3;
constexpr int kMulticolour = 4;
constexpr int kEffectColour = 5;      // red, green, blue
constexpr int kBaseColour = 9;        // red, green, blue of the custom effect
constexpr int kPaintColour = 12;      // red, green, blue of the custom effect
constexpr int kReportRate = 15;
constexpr int kEffect7Option = 18;
constexpr int kTrigger = 19;
constexpr int kSecondColour = 25;
constexpr int kSecondMulticolour = 28;
constexpr int kThirdColour = 30;
constexpr int kThirdMulticolour = 33;
}  // namespace record

// The red, green, blue bytes at `offset` of a record.
constexpr Colour RecordColour(const LightingRecord& r, int offset) {
  return MakeColour(r[offset], r[offset + 1], r[offset + 2]);
}

// What `RestoreDefaultLighting` writes over offsets 0–34: effect 1, brightness 4, speed 2,
// direction 0, multicolour on, red effect colour, white base, red paint, report rate 0, white second
// and third colours. Offset 8 gets 8 on both keyboards.
constexpr int kDefaultRecordSize = 35;
constexpr std::array<uint8_t, kDefaultRecordSize> kDefaultLightingRecord{
    1,   4,   2,   0,   255,  // effect, brightness, speed, direction, multicolour
    255, 0,   0,              // effect colour
    8,                        // preset colour of the offset-8 keyboard (shown as red)
    255, 255, 255,            // base colour
    255, 0,   0,              // paint colour
    0,   255, 0,   0,   0,    // report rate, unused, preset of the offset-17 keyboard, option, trigger
    0,   255, 255, 0,   0,    // unused
    255, 255, 255, 0,   0,    // second colour, its multicolour, unused
    255, 255, 255, 0,   0,    // third colour, its multicolour, unused
};

// The device information's effect list, in the order the user sees the effects.
using EffectList = std::array<uint8_t, kEffectListSize>;

constexpr int kCustomEffect = 20;

// Entry index of the effect list control ↔ effect code: the k-th non-zero byte becomes entry k.
struct EffectEntryMap {
  struct Entry {
    int index;
    int code;
  };
  std::array<Entry, kEffectListSize> entries{};
  int count = 0;
};

EffectEntryMap BuildEffectEntryMap(const EffectList& list);
int EffectCodeOfEntry(const EffectEntryMap& map, int entry);  // -1 when out of range
int EntryOfEffectCode(const EffectEntryMap& map, int code);   // first match, -1 when absent
bool SupportsCustomEffect(const EffectList& list);

// The keyboard's key colour space mirrored in memory: one 512-byte block per profile, 3 bytes (red,
// green, blue) per colour key index.
constexpr int kKeyColourBlockSize = 512;
struct KeyColourTable {
  std::array<uint8_t, kProfileCount * kKeyColourBlockSize> bytes{};

  Colour Get(int profile, int keyIndex) const;
  void Set(int profile, int keyIndex, Colour colour);
};

// The decoded lighting of the active profile and the lighting panel's own selections.
struct LightingState {
  int activeProfile = 0;
  std::array<LightingRecord, kProfileCount> recordCache{};
  EffectList effectList{};
  EffectEntryMap entryMap;

  int effect = 0;
  int brightness = 0;
  int speed = 0;
  int direction = 0;         // 0 or 255
  int presetColour = 0;      // 0 red, 1 yellow, 2 green, 3 blue
  int reportRateIndex = 0;   // 0–3
  int effect7Option = 0;
  Colour effectColour = 0;
  bool multicolour = false;
  bool singleKeyTrigger = false;
  bool gridTrigger = false;
  Colour secondColour = 0;
  Colour thirdColour = 0;
  bool secondMulticolour = false;
  bool thirdMulticolour = false;

  // Custom per-key effect.
  Colour baseColour = 0;
  Colour paintColour = 0;
  int customMode = 0;        // 0–9
  int tool = 0;              // 0 paint tool, 1 base tool

  bool panelEnabled = false;
};

// Per key button and profile: does the key show the base colour (and follow it when it changes), or
// was it painted by hand.
struct FollowsBaseFlags {
  std::array<std::array<uint8_t, kProfileCount>, kCustomKeyCount> flags{};

  bool Get(KeyId key, int profile) const;
  void Set(KeyId key, int profile, bool follows);
};


}  // namespace keyvane
