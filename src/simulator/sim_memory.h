#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/accepted_keyboards.h"

namespace keyvane {

constexpr int kSimProfileCount = 3;
constexpr size_t kSimDeviceInfoSize = 44;
constexpr size_t kSimProfileStride = 512;
constexpr size_t kSimKeyTableSpaceSize = kSimProfileCount * kSimProfileStride;
constexpr size_t kSimFactoryTableSize = 512;
constexpr size_t kSimLightingRecordSize = 42;
constexpr size_t kSimLightingSpaceSize = kSimProfileCount * kSimLightingRecordSize;
constexpr size_t kSimColourSpaceSize = kSimProfileCount * 512;
constexpr size_t kSimMacroUnit = 128;

// Where the device information keeps what the keyboard itself acts on.
constexpr size_t kInfoFirmwarePos = 8;
constexpr size_t kInfoActiveProfilePos = 10;
constexpr size_t kInfoMacroUnitsPos = 11;
constexpr size_t kInfoEffectListPos = 12;
constexpr size_t kInfoEffectListSize = 32;

// Everything the simulated keyboard keeps in its own memory.
struct SimMemory {
  KeyboardModel model{};
  std::array<uint8_t, kSimDeviceInfoSize> info{};
  // Profile p's key table starts at p × 512.
  std::array<uint8_t, kSimKeyTableSpaceSize> keyTables{};
  std::array<uint8_t, kSimFactoryTableSize> factoryTable{};
  // info[11] × 128 bytes.
  std::vector<uint8_t> macroArea;
  // One lighting record per profile at p × 42.
  std::array<uint8_t, kSimLightingSpaceSize> lighting{};
  // Red, green, blue per key at key × 3 + p × 512.
  std::array<uint8_t, kSimColourSpaceSize> colours{};

  int ActiveProfile() const { return info[kInfoActiveProfilePos]; }
  size_t MacroCapacity() const { return info[kInfoMacroUnitsPos] * kSimMacroUnit; }
};

// The keyboard as it leaves the factory: every profile's key table equal to the factory table, an
// empty macro area, a lighting record and white key colours in every profile.
SimMemory FactoryMemory(const KeyboardModel& model);

// The factory key table of a model: one 3-byte entry per key in key order, zero padded.
std::array<uint8_t, kSimFactoryTableSize> FactoryKeyTable(const KeyboardModel& model);

// A valid macro area holding no macro, filling `capacity` bytes.
std::vector<uint8_t> EmptyMacroArea(size_t capacity);

}  // namespace keyvane
