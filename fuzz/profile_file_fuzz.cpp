// Profile files (".fwc" exports and the working file) as found on disk: the header check, the load
// into a fresh set, and what a loaded set is then used for (its texts, its macros, the key tables
// sent to the keyboard, a save). A load that fails leaves the target set as it was; one that succeeds
// saves a file that loads again. The file functions read a file and hand its bytes to the functions
// fuzzed here; the JSON form of the same files has its own target (profile_file_json).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "device/accepted_keyboards.h"
#include "fuzz_support.h"
#include "keyboard_data/macro_area.h"
#include "keyboard_data/profile_image.h"
#include "keyboard_data/profile_set.h"
#include "keyboard_data/profile_store.h"
#include "shell/language_texts.h"

using namespace keyvane;
using keyvane::fuzz::MemoryWriter;
using keyvane::fuzz::Require;
using keyvane::fuzz::SilentPrompt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const LanguageTexts texts;
  static const DefaultKeyTable factory;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  SilentPrompt prompt;
  const FileCheck validity = ValidateProfileBytes(bytes, "input", prompt, texts);
  Require(validity == FileCheck::kValid || validity == FileCheck::kInvalid);

  ProfileSet set;
  set.image = CreateDefaultImage();
  const ProfileImage before = *set.image;
  if (!LoadProfileBytes(bytes, set)) {
    Require(set.image && std::memcmp(set.image.get(), &before, kImageSize) == 0 && set.macros.empty());
    return 0;
  }
  Require(set.image != nullptr && set.macros.size() <= kMaxMacros);

  for (int record = 0; record < kRecordCount; ++record) (void)SlotText(set, record);
  for (const MacroRecord& macro : set.macros) (void)MacroName(macro);
  for (int position = -1; position <= static_cast<int>(set.macros.size()); ++position) {
    (void)MacroNumberAt(set, position);
  }
  for (const KeyboardModel& model : kAcceptedKeyboards) {
    for (int profile = 0; profile < kProfileCount; ++profile) {
      uint8_t table[512];
      EncodeKeyTable(*set.image, profile, factory, model.keyCount, model.keyTableSize, set.macros, table);
    }
  }
  (void)MacroAreaSizes(set.macros);

  // Whatever was accepted is saved as a sound file.
  MemoryWriter writer;
  Require(SaveWorkingAs(set, true, "saved", writer));
  Require(ValidateProfileBytes(writer.content, "saved", prompt, texts) == FileCheck::kValid);
  // Loaded over the set it was saved from, it gives the same macros and the same file again.
  const size_t macroCount = set.macros.size();
  Require(LoadProfileBytes(writer.content, set));
  Require(set.macros.size() == macroCount);
  MemoryWriter again;
  Require(SaveWorkingAs(set, true, "again", again) && again.content == writer.content);
  return 0;
}
