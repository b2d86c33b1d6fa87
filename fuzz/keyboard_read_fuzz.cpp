// Copying a keyboard into a profile file when the keyboard's memory is the input: whatever its key
// tables and macro area hold, the copy either fails or makes a file that passes the header check
// and loads. The reading is done as the copy does it from a keyboard (the area's header decides how
// much of it is read, a keyboard refuses a read past its area), on the bytes in memory. The input
// gives, in order: model, macro area size in 128-byte units, how the caller knows the area's
// capacity (unknown, right, or a given number), that number, the macro area, and the three key
// tables; the factory table is the one a keyboard of that model reports.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "device/accepted_keyboards.h"
#include "fuzz_support.h"
#include "keyboard_data/macro_area.h"
#include "keyboard_data/profile_image.h"
#include "keyboard_data/profile_set.h"
#include "keyboard_data/profile_store.h"
#include "shell/language_texts.h"
#include "simulator/sim_memory.h"

using namespace keyvane;
using keyvane::fuzz::InputReader;
using keyvane::fuzz::Require;
using keyvane::fuzz::SilentPrompt;

namespace {

// The factory table as a keyboard of the model reports it at arrival.
DefaultKeyTable FactoryTableOf(const KeyboardModel& model) {
  DefaultKeyTable factory;
  const SimMemory memory = FactoryMemory(model);
  std::copy(memory.factoryTable.begin(), memory.factoryTable.end(), factory.bytes.begin());
  return factory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const LanguageTexts texts;
  static const DefaultKeyTable factories[] = {FactoryTableOf(kAcceptedKeyboards[0]),
                                              FactoryTableOf(kAcceptedKeyboards[1])};

  InputReader input(data, size);
  const int which = input.Byte() % 2;
  const KeyboardModel& model = kAcceptedKeyboards[which];
  const DefaultKeyTable& factory = factories[which];
  // Large areas only when the input brings their bytes, so that short inputs stay fast.
  const size_t units = std::min<size_t>(input.Byte(), input.Remaining() / kSimMacroUnit + 1);
  const uint8_t capacityMode = input.Byte() % 3;
  const uint16_t statedCapacity = input.Word();

  std::vector<uint8_t> area(units * kSimMacroUnit, 0);
  const std::string_view areaBytes = input.Bytes(area.size());
  std::copy(areaBytes.begin(), areaBytes.end(), area.begin());
  uint8_t tables[kProfileCount][512] = {};
  for (auto& table : tables) {
    const std::string_view tableBytes = input.Bytes(static_cast<size_t>(model.keyTableSize));
    std::copy(tableBytes.begin(), tableBytes.end(), table);
  }
  const uint32_t capacity = capacityMode == 0   ? 0
                            : capacityMode == 1 ? static_cast<uint32_t>(area.size())
                                                : statedCapacity;

  uint8_t header[kMacroAreaHeaderSize] = {};
  std::copy_n(area.begin(), std::min(area.size(), sizeof(header)), header);
  if (area.size() < sizeof(header)) return 0;  // the keyboard refuses to read past its area
  const size_t toRead = MacroAreaBytesToRead(header, capacity);
  Require(toRead == 0 || toRead >= kMacroAreaHeaderSize);
  if (toRead > area.size()) return 0;
  std::vector<MacroRecord> macros;
  DecodeMacroArea(area.data(), toRead, macros, texts);

  std::string file;
  Require(KeyboardProfileBytes(tables, model.keyTableSize, model.keyCount, factory, macros, file));
  SilentPrompt prompt;
  Require(ValidateProfileBytes(file, "copy", prompt, texts) == FileCheck::kValid);
  ProfileSet loaded;
  Require(LoadProfileBytes(file, loaded));
  Require(loaded.macros.size() == macros.size());
  return 0;
}
