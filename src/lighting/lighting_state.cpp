/*
 * Builds the effect list's entry map and gives bounds-checked access to the per-profile key colour
 * bytes and follows-base flags. Out-of-range profiles, key indexes or keys read as 0 or false and
 * are ignored on write.
 */
#include "lighting/lighting_state.h"

#include <algorithm>

namespace keyvane {

EffectEntryMap BuildEffectEntryMap(const EffectList& list) {
  EffectEntryMap map;
  for (uint8_t code : list) {
    if (code == 0) continue;  // an empty slot of the keyboard's list
    // Entry k is the k-th non-zero code, e.g. list 4,0,20 gives entry 0 as code 4 and entry 1 as
    // code 20.
    map.entries[map.count] = {map.count, code};
    ++map.count;
  }
  return map;
}

int EffectCodeOfEntry(const EffectEntryMap& map, int entry) {
  if (entry < 0 || entry >= map.count) return -1;
  return map.entries[entry].code;
}

int EntryOfEffectCode(const EffectEntryMap& map, int code) {
  for (int i = 0; i < map.count; ++i) {
    // entries[i].index equals i by construction, so this is the position of the first match.
    if (map.entries[i].code == code) return map.entries[i].index;
  }
  return -1;
}

bool SupportsCustomEffect(const EffectList& list) {
  for (uint8_t code : list) {
    if (code == kCustomEffect) return true;
  }
  return false;
}

namespace {
bool InTable(int profile, int keyIndex) {
  // The whole triple must fit: with 512 bytes the last index is 169, since 169×3+2 is 509 while
  // 170×3+2 is 512.
  return profile >= 0 && profile < kProfileCount && keyIndex >= 0 && keyIndex * 3 + 2 < kKeyColourBlockSize;
}
}  // namespace

Colour KeyColourTable::Get(int profile, int keyIndex) const {
  if (!InTable(profile, keyIndex)) return 0;
  const size_t at = static_cast<size_t>(profile * kKeyColourBlockSize + keyIndex * 3);
  return MakeColour(bytes[at], bytes[at + 1], bytes[at + 2]);
}

void KeyColourTable::Set(int profile, int keyIndex, Colour colour) {
  if (!InTable(profile, keyIndex)) return;
  const size_t at = static_cast<size_t>(profile * kKeyColourBlockSize + keyIndex * 3);
  const auto rgb = RgbBytes(colour);
  std::copy(rgb.begin(), rgb.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

bool FollowsBaseFlags::Get(KeyId key, int profile) const {
  // Flags are indexed by custom slot, so a key without one reads false and its Set is ignored.
  const int slot = CustomKeySlot(key);
  if (slot < 0 || profile < 0 || profile >= kProfileCount) return false;
  return flags[slot][profile] != 0;
}

void FollowsBaseFlags::Set(KeyId key, int profile, bool follows) {
  const int slot = CustomKeySlot(key);
  if (slot < 0 || profile < 0 || profile >= kProfileCount) return;
  flags[slot][profile] = follows ? 1 : 0;
}

}  // namespace keyvane
