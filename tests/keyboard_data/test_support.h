#pragma once

// Shared pieces of the keyboard data tests: a prompt answered from a script, language texts with
// the texts the tests look for, and a simulated keyboard with a link to it.
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "device/device_link.h"
#include "shell/language_texts.h"
#include "simulator/simulated_keyboard.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

namespace keyvane::testing {

inline LanguageTexts TestTexts() {
  LanguageTexts texts;
  texts.Set("UNKNOWN_KEY", "Unknown Key: %03x");
  texts.Set("MEDIA_PALY_PAUSE_2", "Play/Pause");
  texts.Set("MACRO_NEW_PREFIX", "Macro");
  texts.Set("PROFILE_FORMAT_ERROR", "wrong file format: %s");
  texts.Set("MAIN_PROMPT_INPORT", "import failed");
  texts.Set("EXTRA_MACRO_TOO_LONG", "too long");
  texts.Set("EXTRA_PROFILE_SPACE_TIGHT", "names dropped");
  texts.Set("MACRO_DELETE_CONFIRM_OF_KEYS", "really remove?");
  return texts;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A simulated keyboard of one accepted model with an open link to its vendor interface.
struct ConnectedKeyboard {
  explicit ConnectedKeyboard(const KeyboardModel& model)
      : keyboard(std::make_unique<SimulatedKeyboard>(model)), link(*keyboard) {
    link.device.Open(keyboard->PathOf(SimInterface::Vendor), true, true, true, false);
    link.SetGeometry({model.keyTableSize, model.profileStride, model.keyCount, model.lightingParamPosition});
    link.present = true;
  }

  std::unique_ptr<SimulatedKeyboard> keyboard;
  DeviceLink link;
};

}  // namespace keyvane::testing
