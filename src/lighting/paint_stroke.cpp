#include "lighting/paint_stroke.h"

#include <algorithm>
#include <utility>

#include "device/device_commands.h"

namespace keyvane {

std::optional<PaintedKeys> PaintKeys(DeviceLink& link, LightingSession& session, UserColourFiles& files,
                                     const std::vector<KeyId>& keys) {
  LightingState& state = session.state;
  if (state.effect != kCustomEffect || state.activeProfile < 0 || state.activeProfile >= kProfileCount) {
    return std::nullopt;
  }
  const bool baseTool = state.tool == 1;
  PaintedKeys result;
  result.colour = baseTool ? state.baseColour : state.paintColour;

  std::vector<int> changedIndexes;
  std::vector<std::pair<int, KeyColourEntry>> entries;
  for (KeyId key : keys) {
    if (CustomKeySlot(key) < 0) continue;
    if (std::find(result.painted.begin(), result.painted.end(), key) != result.painted.end()) continue;
    result.painted.push_back(key);
    const int keyIndex = ColourKeyIndex(key);
    // Two buttons share some slots (the macro keys, right Win and Page Up): each slot goes once.
    const bool slotSeen = std::any_of(entries.begin(), entries.end(),
                                      [keyIndex](const auto& e) { return e.first == keyIndex; });
    if (session.keyColours.Get(state.activeProfile, keyIndex) != result.colour) {
      changedIndexes.push_back(keyIndex);
      session.keyColours.Set(state.activeProfile, keyIndex, result.colour);
    }
    session.followsBase.Set(key, state.activeProfile, baseTool);
    if (!slotSeen) entries.push_back({keyIndex, KeyColourEntry{result.colour, baseTool}});
  }
  if (result.painted.empty()) return std::nullopt;

  if (!changedIndexes.empty()) {
    const auto rgb = RgbBytes(result.colour);
    // Results not acted on, as every lighting write: a lost colour shows until the mode is loaded again.
    (void)BeginWrite(link);
    for (int keyIndex : changedIndexes) (void)WriteKeyColours(link, state.activeProfile, keyIndex, rgb.data(), 3);
    (void)EndWrite(link);
  }
  result.keysSent = static_cast<int>(changedIndexes.size());
  // A failed save keeps the keyboard painted; the file's colours come back with the next mode load.
  (void)files.WriteKeyEntries(state.activeProfile, state.customMode, entries);
  return result;
}

}  // namespace keyvane
