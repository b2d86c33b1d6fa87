/*
 * Compares both encoded sizes from MacroAreaSizes with the keyboard's capacity, so a set can fit
 * while `names` stays false.
 */
#include "keyboard_data/macro_memory.h"

#include "keyboard_data/macro_area.h"

namespace keyvane {

MacroMemoryUse MacroMemoryOf(const std::vector<MacroRecord>& macros, uint32_t capacity) {
  const MacroSizes sizes = MacroAreaSizes(macros);
  MacroMemoryUse use;
  use.withNames = sizes.withNames;
  use.withoutNames = sizes.withoutNames;
  use.capacity = capacity;
  use.fits = sizes.withoutNames <= capacity;
  use.names = sizes.withNames <= capacity;
  return use;
}

}  // namespace keyvane
