#pragma once

// How much of the keyboard's macro area a set of macros takes, and whether it fits: the one
// decision both the download and the editors' memory meter make.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "keyboard_data/macro_record.h"

namespace keyvane {

struct MacroMemoryUse {
  size_t withNames = 0;     // bytes of the encoded area when the names are stored too
  size_t withoutNames = 0;  // bytes without the names
  uint32_t capacity = 0;    // bytes of the keyboard's macro area
  bool fits = false;        // the macros can be written at all
  bool names = false;       // they fit with their names (so the keyboard keeps them)
  // Bytes a download writes: with names when they fit, else without.
  size_t Used() const { return names ? withNames : withoutNames; }
};

// The macros fit when their area without names does; the names go along only when the area with
// them fits too.
MacroMemoryUse MacroMemoryOf(const std::vector<MacroRecord>& macros, uint32_t capacity);

}  // namespace keyvane
