// Copying a keyboard into a profile file when the keyboard's memory is the input: whatever its key
// tables and macro area hold, the copy either fails or writes a file that passes the header check
// and loads. The input gives, in order: model and active profile, macro area size in 128-byte units,
// how the caller knows the area's capacity (unknown, right, or a given number), that number, the
// macro area, and the three key tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "device/accepted_keyboards.h"
#include "device/device_commands.h"
#include "device/device_link.h"
#include "fuzz_support.h"
#include "keyboard_data/profile_image.h"
#include "keyboard_data/profile_set.h"
#include "keyboard_data/profile_store.h"
#include "shell/language_texts.h"
#include "simulator/simulated_keyboard.h"

using namespace keyvane;
using keyvane::fuzz::InputReader;
using keyvane::fuzz::MemoryWriter;
using keyvane::fuzz::Require;
using keyvane::fuzz::ScratchFile;
using keyvane::fuzz::SilentPrompt;

namespace {

// One simulated keyboard per model, plugged in once with a link open on its vendor interface, and
// the factory table read from it as the session reads it at arrival.
struct Keyboard {
  explicit Keyboard(const KeyboardModel& keyboardModel)
      : model(keyboardModel), simulated(keyboardModel), link(simulated) {
    Require(link.device.Open(simulated.PathOf(SimInterface::Vendor), true, true, true, false));
    link.SetGeometry({model.keyTableSize, model.profileStride, model.keyCount, model.lightingParamPosition});
    link.present = true;
    Require(ReadDefaultKeyTable(link, factory.bytes.data()) == DeviceResult::kOk);
  }

  KeyboardModel model;
  SimulatedKeyboard simulated;
  DeviceLink link;
  DefaultKeyTable factory;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Keyboard keyboards[] = {Keyboard(kAcceptedKeyboards[0]), Keyboard(kAcceptedKeyboards[1])};
  static ScratchFile file;
  static const LanguageTexts texts;

  InputReader input(data, size);
  const uint8_t choice = input.Byte();
  Keyboard& keyboard = keyboards[choice % 2];
  const int activeProfile = (choice >> 1) % kSimProfileCount;
  // Large areas only when the input brings their bytes, so that short inputs stay fast.
  const size_t units = std::min<size_t>(input.Byte(), input.Remaining() / kSimMacroUnit + 1);
  const uint8_t capacityMode = input.Byte() % 3;
  const uint16_t statedCapacity = input.Word();

  SimMemory memory = FactoryMemory(keyboard.model);
  memory.info[kInfoActiveProfilePos] = static_cast<uint8_t>(activeProfile);
  memory.info[kInfoMacroUnitsPos] = static_cast<uint8_t>(units);
  memory.macroArea.assign(units * kSimMacroUnit, 0);
  const std::string_view area = input.Bytes(memory.macroArea.size());
  std::copy(area.begin(), area.end(), memory.macroArea.begin());
  const std::string_view tables = input.Bytes(memory.keyTables.size());
  std::copy(tables.begin(), tables.end(), memory.keyTables.begin());
  Require(keyboard.simulated.SetMemory(memory));

  KeyboardFacts facts;
  facts.activeProfile = activeProfile;
  facts.macroCapacity = capacityMode == 0   ? 0
                        : capacityMode == 1 ? static_cast<uint32_t>(memory.MacroCapacity())
                                            : statedCapacity;

  MemoryWriter writer;
  const KeyboardCopy copy = ReadKeyboardIntoFile(file.path(), keyboard.link, keyboard.factory, facts, texts, writer);
  if (copy != KeyboardCopy::kWritten) return 0;

  Require(file.Write(reinterpret_cast<const uint8_t*>(writer.content.data()), writer.content.size()));
  SilentPrompt prompt;
  Require(ValidateFile(file.path(), prompt, texts) == FileCheck::kValid);
  ProfileSet loaded;
  Require(LoadFile(file.path(), loaded));
  return 0;
}
