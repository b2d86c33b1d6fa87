#include <algorithm>

#include "device/factory_key_table.h"
#include "simulator/sim_memory.h"

namespace keyvane {

namespace {

// The 128-key keyboard adds a keypad column and media keys after the shared 119 positions.
constexpr uint32_t kExtraEntries[] = {
    0x020260, 0x02025d, 0x02025a, 0x020261, 0x02025e, 0x02025b, 0x020263,  // 119-125 keypad
    0x03cd00, 0x03e200,                                                    // 126-127 media
};

// Device information bytes 0-7 carry nothing the utility reads; they hold the ids and a layout tag.
constexpr uint8_t kLayoutTag = 0x01;
constexpr uint16_t kFirmwareVersion = 0x0105;
// Macro area of 32 × 128 = 4096 bytes on the smaller keyboard, twice that on the larger one.
constexpr uint8_t kMacroUnitsSmall = 32;
constexpr uint8_t kMacroUnitsLarge = 64;
// Effects offered, in the order the keyboard lists them: every built-in effect and the custom
// per-key effect 20.
constexpr uint8_t kEffectList[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                   11, 12, 13, 14, 15, 16, 17, 18, 20};

// The lighting record every profile starts with, offsets 0-34; 35-41 stay 0. Effect 1 at full
// brightness, medium speed, multicolour, red effect colour, white base, red paint colour.
constexpr uint8_t kDefaultLighting[35] = {
    1,   4,   2,   0, 255,  // effect, brightness, speed, direction, multicolour
    255, 0,   0,            // effect colour
    0,                      // preset colour (red) where the keyboard keeps it at 8
    255, 255, 255,          // base colour
    255, 0,   0,            // paint colour
    0,   255, 0,   0,  0,   // report rate index, -, preset colour at 17, effect-7 option, trigger
    0,   255, 255, 0,  0,   // reserved
    255, 255, 255, 0,  0,   // second colour and its multicolour flag
    255, 255, 255, 0,  0,   // third colour and its multicolour flag
};
// Each profile starts with its own effect so that a profile switch shows on the keys.
constexpr uint8_t kProfileEffects[kSimProfileCount] = {1, 6, 20};

constexpr uint16_t kMacroAreaMagic = 0x55AA;
constexpr size_t kMacroAreaHeaderSize = 16;

void PutEntries(uint8_t* out, const uint32_t* entries, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    out[3 * i] = static_cast<uint8_t>(entries[i] >> 16);
    out[3 * i + 1] = static_cast<uint8_t>(entries[i] >> 8);
    out[3 * i + 2] = static_cast<uint8_t>(entries[i]);
  }
}

}  // namespace

std::array<uint8_t, kSimFactoryTableSize> FactoryKeyTable(const KeyboardModel& model) {
  std::array<uint8_t, kSimFactoryTableSize> table{};
  // Both keyboards share the first model's 119 positions.
  constexpr size_t shared = std::size(kFirstModelFactoryKeyTable);
  std::copy_n(&kFirstModelFactoryKeyTable[0][0], sizeof(kFirstModelFactoryKeyTable), table.begin());
  const size_t keys = static_cast<size_t>(std::max(model.keyCount, 0));
  if (keys > shared) {
    PutEntries(table.data() + 3 * shared, kExtraEntries,
               std::min(keys - shared, std::size(kExtraEntries)));
  }
  return table;
}

std::vector<uint8_t> EmptyMacroArea(size_t capacity) {
  std::vector<uint8_t> area(std::max(capacity, kMacroAreaHeaderSize), 0);
  area[0] = static_cast<uint8_t>(kMacroAreaMagic & 0xFF);
  area[1] = static_cast<uint8_t>(kMacroAreaMagic >> 8);
  area[2] = static_cast<uint8_t>(kMacroAreaHeaderSize);  // total size: the header alone
  // Macro count 0, names flag 0 and the reserved bytes are already zero.
  area.resize(capacity);
  return area;
}

SimMemory FactoryMemory(const KeyboardModel& model) {
  SimMemory memory;
  memory.model = model;

  auto& info = memory.info;
  info[0] = static_cast<uint8_t>(model.vendorId & 0xFF);
  info[1] = static_cast<uint8_t>(model.vendorId >> 8);
  info[2] = static_cast<uint8_t>(model.productId & 0xFF);
  info[3] = static_cast<uint8_t>(model.productId >> 8);
  info[4] = kLayoutTag;
  info[kInfoFirmwarePos] = static_cast<uint8_t>(kFirmwareVersion & 0xFF);
  info[kInfoFirmwarePos + 1] = static_cast<uint8_t>(kFirmwareVersion >> 8);
  info[kInfoActiveProfilePos] = 0;
  info[kInfoMacroUnitsPos] = model.keyCount > 119 ? kMacroUnitsLarge : kMacroUnitsSmall;
  std::copy(std::begin(kEffectList), std::end(kEffectList), info.begin() + kInfoEffectListPos);

  memory.factoryTable = FactoryKeyTable(model);
  const size_t tableSize = std::min(static_cast<size_t>(model.keyTableSize), kSimProfileStride);
  for (int p = 0; p < kSimProfileCount; ++p) {
    std::copy_n(memory.factoryTable.begin(), tableSize,
                memory.keyTables.begin() + p * kSimProfileStride);
  }

  memory.macroArea = EmptyMacroArea(memory.MacroCapacity());

  for (int p = 0; p < kSimProfileCount; ++p) {
    uint8_t* record = memory.lighting.data() + p * kSimLightingRecordSize;
    std::copy(std::begin(kDefaultLighting), std::end(kDefaultLighting), record);
    record[0] = kProfileEffects[p];
  }

  const size_t keys = static_cast<size_t>(std::max(model.keyCount, 0));
  for (int p = 0; p < kSimProfileCount; ++p) {
    std::fill_n(memory.colours.begin() + p * 512, std::min(keys * 3, size_t{512}), uint8_t{255});
  }
  return memory;
}

}  // namespace keyvane
