#pragma once

#include <array>
#include <cstdint>

namespace keyvane {

// The keyboard's own reckoning of a 64-byte report's checksum: bytes 3 to 63 added up, of which
// the low sixteen bits are kept, stored low byte first in bytes 1 and 2. It is written here apart
// from the utility's code, so that the simulated keyboard checks what the utility sends against
// the protocol rather than against the utility itself.
using SimReport = std::array<uint8_t, 64>;

bool SimChecksumMatches(const SimReport& report);
void SimStoreChecksum(SimReport& report);

}  // namespace keyvane
