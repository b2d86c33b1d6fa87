/*
 * Turns a simulated keyboard's memory into a self-checking byte string and back. EncodeSimState
 * writes a 16-byte header (magic, format version, vendor and product ids, two zero bytes), then
 * the fixed-size memory arrays in a set order, then a 4-byte macro area length followed by the
 * area itself, and ends with a CRC-32 over everything before it. All integers are little-endian.
 * DecodeSimState reads the same layout and checks magic, checksum, version, model and macro size
 * before replacing anything.
 */
#include "simulator/sim_state_file.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace keyvane {

namespace {

constexpr char kMagic[8] = {'K', 'V', 'S', 'I', 'M', 'K', 'B', '\0'};
constexpr uint16_t kFormatVersion = 1;
constexpr size_t kHeaderSize = 16;
// The header plus the five fixed arrays come to 16 + 44 + 1536 + 512 + 126 + 1536 = 3770 bytes;
// the macro area follows with its own length.
constexpr size_t kFixedSize = kHeaderSize + kSimDeviceInfoSize + kSimKeyTableSpaceSize +
                              kSimFactoryTableSize + kSimLightingSpaceSize + kSimColourSpaceSize;

uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the reflected
    // polynomial is XORed in without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Writes the low `bytes` bytes of `value`, least significant first: 0x0105 with 2 gives 05 01.
void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t GetLe(std::string_view in, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    value |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
  }
  return value;
}

template <size_t N>
void PutBytes(std::string& out, const std::array<uint8_t, N>& bytes) {
  out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Copies N bytes from `at` without a bounds check, so the caller's size checks must guarantee they
// exist; returns the next offset.
template <size_t N>
size_t GetBytes(std::string_view in, size_t at, std::array<uint8_t, N>& bytes) {
  std::memcpy(bytes.data(), in.data() + at, N);
  return at + N;
}

bool Fail(std::string* error, const char* why) {
  if (error != nullptr) *error = why;
  return false;
}

}  // namespace

std::string EncodeSimState(const SimMemory& memory) {
  std::string out(kMagic, sizeof kMagic);
  PutLe(out, kFormatVersion, 2);
  PutLe(out, memory.model.vendorId, 2);
  PutLe(out, memory.model.productId, 2);
  PutLe(out, 0, 2);
  PutBytes(out, memory.info);
  PutBytes(out, memory.keyTables);
  PutBytes(out, memory.factoryTable);
  PutBytes(out, memory.lighting);
  PutBytes(out, memory.colours);
  PutLe(out, static_cast<uint32_t>(memory.macroArea.size()), 4);
  out.append(reinterpret_cast<const char*>(memory.macroArea.data()), memory.macroArea.size());
  PutLe(out, Crc32(out), 4);
  return out;
}

bool DecodeSimState(std::string_view bytes, SimMemory& memory, std::string* error) {
  // The 8 extra bytes are the macro length and the CRC, the least a file with an empty macro area
  // can hold.
  if (bytes.size() < kFixedSize + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return Fail(error, "not a simulated keyboard state file");
  }
  const size_t crcAt = bytes.size() - 4;
  if (GetLe(bytes, crcAt, 4) != Crc32(bytes.substr(0, crcAt))) {
    return Fail(error, "the state file is damaged (checksum mismatch)");
  }
  if (GetLe(bytes, 8, 2) != kFormatVersion) {
    return Fail(error, "the state file has an unknown format version");
  }
  // The model is looked up in the accepted-keyboard list by its ids rather than read from the
  // file, so an unknown pair is refused.
  const KeyboardModel* model = FindAcceptedKeyboard(static_cast<uint16_t>(GetLe(bytes, 10, 2)),
                                                    static_cast<uint16_t>(GetLe(bytes, 12, 2)));
  if (model == nullptr) return Fail(error, "the state file holds an unknown keyboard model");

  SimMemory loaded;
  loaded.model = *model;
  size_t at = kHeaderSize;
  at = GetBytes(bytes, at, loaded.info);
  at = GetBytes(bytes, at, loaded.keyTables);
  at = GetBytes(bytes, at, loaded.factoryTable);
  at = GetBytes(bytes, at, loaded.lighting);
  at = GetBytes(bytes, at, loaded.colours);
  const size_t macroSize = GetLe(bytes, at, 4);
  at += 4;
  // The length must equal info[11] × 128 from the loaded info and end exactly where the CRC
  // starts, so trailing bytes are refused.
  if (macroSize != loaded.MacroCapacity() || at + macroSize != crcAt) {
    return Fail(error, "the state file's macro area does not match its capacity");
  }
  if (loaded.ActiveProfile() >= kSimProfileCount) {
    return Fail(error, "the state file names an active profile the keyboard does not have");
  }
  loaded.macroArea.assign(bytes.begin() + at, bytes.begin() + at + macroSize);
  // Only here is `memory` replaced, so every earlier failure leaves it unchanged.
  memory = std::move(loaded);
  return true;
}

}  // namespace keyvane
