#pragma once

#include <string>
#include <string_view>

#include "simulator/sim_memory.h"

namespace keyvane {

// The simulated keyboard's memory as a file, little-endian:
//   0   8  magic "KVSIMKB\0"
//   8   2  format version, 1
//   10  2  vendor id, 12 2 product id, 14 2 reserved 0
//   16  44 device information, then the key-table space (1536), the factory key table (512),
//          the lighting records (126) and the key colour space (1536)
//   …   4  macro area length (device information byte 11 × 128), then the macro area
//   …   4  CRC-32 of every byte before it
std::string EncodeSimState(const SimMemory& memory);

// No state file is larger: the fixed part, the largest macro area (255 units) and the two lengths.
constexpr size_t kSimStateMaxSize = 16 + kSimDeviceInfoSize + kSimKeyTableSpaceSize + kSimFactoryTableSize +
                                    kSimLightingSpaceSize + kSimColourSpaceSize + 4 + 255 * kSimMacroUnit + 4;

// Fills `memory` from a state file's bytes; false (and `error` says why) for anything that is not a
// complete, undamaged state file of an accepted model. `memory` is untouched on failure.
bool DecodeSimState(std::string_view bytes, SimMemory& memory, std::string* error);

}  // namespace keyvane
