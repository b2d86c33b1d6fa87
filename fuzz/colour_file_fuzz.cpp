// Custom colour files ("UserDengColor_N.userd") as the user may have edited them: every read of a
// mode, its name, its settings and its key entries gives a value in range or the default.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "lighting/colour_files.h"
#include "platform/ini_document.h"

using namespace keyvane;
using keyvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const IniDocument file = IniDocument::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  const int present = PresentModeOf(file);
  Require(present >= 0 && present < kCustomModeCount);
  // Modes and key indexes just outside their ranges too: they must read as defaults, not crash.
  for (int mode = -1; mode <= kCustomModeCount; ++mode) {
    (void)ModeNameOf(file, mode);
    const CustomModeSettings settings = ModeSettingsOf(file, mode);
    Require(settings.tool == 0 || settings.tool == 1);
    for (int key : {-1, 0, 1, 17, 63, 118, 127, 128, 255, 256}) {
      (void)KeyEntryOf(file, mode, key);
    }
  }
  return 0;
}
