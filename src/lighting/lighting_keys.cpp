/*
 * Maps between key buttons, their place in the custom colouring order and their colour key index,
 * each by a linear scan of the header's tables.
 */
#include "lighting/lighting_keys.h"

namespace keyvane {

KeyId CustomKeyAt(int slot) {
  if (slot < 0 || slot >= kCustomKeyCount) return KeyId::None;
  if (slot < static_cast<int>(kColourKeyIndexTable.size())) return kColourKeyIndexTable[slot].key;
  slot -= static_cast<int>(kColourKeyIndexTable.size());
  if (slot < static_cast<int>(kMacroKeys.size())) return kMacroKeys[slot];
  // Only the last slot, 113, reaches here.
  return KeyId::Fn;
}

int CustomKeySlot(KeyId key) {
  if (key == KeyId::None) return -1;
  for (int slot = 0; slot < kCustomKeyCount; ++slot) {
    if (CustomKeyAt(slot) == key) return slot;
  }
  return -1;
}

int ColourKeyIndex(KeyId key) {
  if (key == KeyId::Fn) return kFnColourIndex;
  for (KeyId macroKey : kMacroKeys) {
    if (key == macroKey) return kMacroKeyColourIndex;
  }
  for (const ColourKeyIndexRow& row : kColourKeyIndexTable) {
    if (row.key == key) return row.index;
  }
  // No table row uses index 0, so it marks an id without a colour slot.
  return 0;
}

}  // namespace keyvane
