// The simulated keyboard's state file: any bytes either fail cleanly or decode into a memory that
// writes back out as a file decoding to the same memory. Each input is tried as it is and, so that
// the fuzzer reaches what lies behind the checksum, with its last four bytes replaced by the right
// CRC-32 of the bytes before them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "simulator/sim_state_file.h"

using namespace keyvane;
using keyvane::fuzz::Require;

namespace {

// The state file's checksum (CRC-32, reflected, polynomial 0xEDB88320).
uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Decode(std::string_view bytes) {
  SimMemory memory;
  std::string error;
  if (!DecodeSimState(bytes, memory, &error)) {
    Require(!error.empty());
    return;
  }
  Require(memory.macroArea.size() == memory.MacroCapacity());
  const std::string encoded = EncodeSimState(memory);
  SimMemory again;
  Require(DecodeSimState(encoded, again, &error));
  Require(EncodeSimState(again) == encoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Decode(bytes);
  if (size >= 4) {
    std::string sealed(bytes.substr(0, size - 4));
    const uint32_t crc = Crc32(sealed);
    for (int i = 0; i < 4; ++i) sealed += static_cast<char>((crc >> (8 * i)) & 0xFF);
    Decode(sealed);
  }
  return 0;
}
