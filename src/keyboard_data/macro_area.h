#pragma once

// The keyboard's own compact macro area (what the macro-area commands carry):
//   0 magic 0x55AA, 2 total size, 4 macro count n, 6 names flag, 8 reserved (8 bytes),
//   16 block offsets (2 × n), then one block per macro:
//   0 action count c, 2 cycles, 3 name length, 4 actions (4 × c), then the name in UTF-16.
// A keyboard action is a word (bits 0–11 delay in 10 ms units, 12–14 usage type, 15 press) and two
// bytes of key identity that read like a key-table entry once the type is put in front.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "keyboard_data/macro_record.h"

namespace keyvane {

class LanguageTexts;
struct ProfileSet;

constexpr uint16_t kMacroAreaMagic = 0x55AA;
constexpr size_t kMacroAreaHeaderSize = 16;
constexpr size_t kMacroAreaMaxSize = 0xFFFF;  // the size field is 16 bits

struct MacroSizes {
  size_t withNames = 0;
  size_t withoutNames = 0;
};

// 0-based position of macro `number` in the set's area; 0 when absent.
int MacroPosition(const ProfileSet& set, int number);
// Number of the macro at `position`; 0 for a position outside the area.
int MacroNumberAt(const ProfileSet& set, int position);
// Bytes of the keyboard area the macros take: 16 + 2n + Σ(4 + 4 × actions), plus 2 × name length
// for each macro when names are included.
MacroSizes MacroAreaSizes(const std::vector<MacroRecord>& macros);

// Fills `size` bytes of `buffer` from the macros; `size` is the matching value of MacroAreaSizes.
// False (buffer untouched) when it does not match or exceeds the 16-bit size field.
bool EncodeMacroArea(const std::vector<MacroRecord>& macros, uint8_t* buffer, size_t size, bool names);
// The records of a keyboard macro area of `size` bytes. An area with a bad magic, a total size
// above `size`, an offset table past its end or more than 100 macros holds none; a block that lies
// outside the area or claims more than 4000 actions ends the list there. Macros without a stored
// name are called MACRO_NEW_PREFIX + number.
size_t DecodeMacroArea(const uint8_t* area, size_t size, std::vector<MacroRecord>& records,
                       const LanguageTexts& texts);

}  // namespace keyvane
