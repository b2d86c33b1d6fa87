#pragma once

// What the main window tells the key editor about the clicked key.
#include <cstdint>

namespace keyvane {

struct KeyContext {
  uint16_t bankOffset = 0;  // added to the active profile to pick the bank; the main window passes 0
  uint16_t record = 0;      // key index 0–255, or 256–273 for the G keys
  int controlId = 0;        // the clicked key button of the main window
  bool macroOnly = false;   // the macro key (control 1143): only the Macro page is usable
};

}  // namespace keyvane
