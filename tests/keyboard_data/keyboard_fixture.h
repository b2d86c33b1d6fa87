/*
 * Supplies a fixture parameterized by keyboard model. It holds a simulated keyboard, the factory
 * key table read from it, working and download sets, a temporary folder, a scripted prompt, test
 * texts and a file writer. SetUp reads the factory table before clearing the trace and recording
 * the request count, so that read is not counted by NewRequests. The helpers build download
 * requests from the simulated keyboard's current state, and build expected key tables from the
 * factory bytes.
 */
#pragma once

// A working set, a download set and a simulated keyboard of one model, with what a download or a
// keyboard read is handed by the session.
#include <gtest/gtest.h>

#include <cstring>

#include "device/device_commands.h"
#include "keyboard_data/download.h"
#include "keyboard_data/file_writer.h"
#include "keyboard_data/key_codes.h"
#include "keyboard_data/profile_set.h"
#include "keyboard_data/profile_store.h"
#include "shell/app_paths.h"
#include "test_support.h"

namespace keyvane::testing {

class KeyboardFixture : public ::testing::TestWithParam<KeyboardModel> {
 protected:
  void SetUp() override {
    keyboard = std::make_unique<ConnectedKeyboard>(GetParam());
    // If the factory table cannot be read, the test stops here.
    ASSERT_EQ(ReadDefaultKeyTable(keyboard->link, factory.bytes.data()), DeviceResult::kOk);
    paths.documentsFolder = folder.path();
    working.image = CreateDefaultImage();
    // The trace is cleared and the request count recorded after the factory read, so later checks
    // see only the test's own traffic.
    keyboard->keyboard->ClearTrace();
    requestsAtStart = keyboard->keyboard->RequestCount();
  }

  // Requests the keyboard received since the test began.
  uint64_t NewRequests() { return Sim().RequestCount() - requestsAtStart; }

  SimulatedKeyboard& Sim() { return *keyboard->keyboard; }
  DownloadChannel Channel() { return DownloadChannel{keyboard->link, factory, prompt, texts}; }
  // Takes the active profile and the full macro capacity from the simulated keyboard; tests lower
  // the capacity or alter the profile afterward.
  DownloadRequest Request(bool all = false) {
    DownloadRequest request;
    request.allProfiles = all;
    request.activeProfile = Sim().ActiveProfile();
    request.macroCapacity = static_cast<uint32_t>(Sim().Memory().MacroCapacity());
    return request;
  }
  KeyboardFacts Facts() {
    return KeyboardFacts{Sim().ActiveProfile(), static_cast<uint32_t>(Sim().Memory().MacroCapacity())};
  }
  void SetActiveProfile(int profile) {
    // Rewrites the active profile byte in a copy of the keyboard's memory and installs that copy.
    SimMemory memory = Sim().Memory();
    memory.info[kInfoActiveProfilePos] = static_cast<uint8_t>(profile);
    ASSERT_TRUE(Sim().SetMemory(memory));
  }

  // The key position whose factory entry names `code`.
  int PositionOf(int code) {
    // Searches the factory positions linearly. If no position names the code, it records a failure
    // and returns position 0.
    for (int position = 0; position < GetParam().keyCount; ++position) {
      if (KeyIndexOfPosition(factory, position) == IndexOfCode(code)) return position;
    }
    ADD_FAILURE() << "no position for key " << code;
    return 0;
  }

  // The factory table as the keyboard holds it, with `entries` put at their keys' positions.
  std::vector<uint8_t> FactoryWith(std::initializer_list<std::pair<int, DeviceKeyEntry>> entries) {
    // The table has the model's keyTableSize bytes, and each entry's three bytes start at its
    // position times 3.
    std::vector<uint8_t> table(factory.bytes.begin(), factory.bytes.begin() + GetParam().keyTableSize);
    for (const auto& [code, entry] : entries) std::memcpy(&table[static_cast<size_t>(PositionOf(code)) * 3], entry.bytes, 3);
    return table;
  }

  // Each action has the values 20, 0x1E and press, so macros built here differ only in number,
  // name, cycle setting and action count.
  static MacroRecord Macro(uint16_t number, const std::string& name, int presses) {
    MacroRecord macro{};
    macro.number = number;
    macro.cycles = 1;
    SetMacroName(macro, name);
    macro.actionCount = static_cast<uint16_t>(presses);
    for (int i = 0; i < presses; ++i) macro.actions[i] = MacroAction{20, 0x1E, kDirectionPress};
    return macro;
  }

  TempFolder folder;
  AppPaths paths;
  std::unique_ptr<ConnectedKeyboard> keyboard;
  DefaultKeyTable factory;
  ProfileSet working;
  ProfileSet download;
  bool macroDeleted = false;
  ScriptedPrompt prompt;
  LanguageTexts texts = TestTexts();
  FileWriter writer;
  uint64_t requestsAtStart = 0;
};

inline std::string ModelName(const ::testing::TestParamInfo<KeyboardModel>& info) {
  // A model with 119 keys is named Keys119; any other key count is named Keys128.
  return info.param.keyCount == 119 ? "Keys119" : "Keys128";
}

}  // namespace keyvane::testing
