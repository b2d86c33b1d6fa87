// The keyboard's macro area as read back from a keyboard: whatever its header, offsets, counts and
// name lengths claim, decoding stays inside the area and yields records that encode again into an
// area of their own size which decodes to as many macros.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "keyboard_data/macro_area.h"
#include "keyboard_data/profile_image.h"
#include "shell/language_texts.h"

using namespace keyvane;
using keyvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const LanguageTexts texts;
  std::vector<MacroRecord> records;
  const size_t count = DecodeMacroArea(data, size, records, texts);
  Require(count == records.size());
  Require(records.size() <= kMaxMacros);
  for (const MacroRecord& record : records) {
    Require(record.actionCount <= kMaxMacroActions);
    Require(MacroNameLength(record) < kMacroNameUnits);
    (void)MacroName(record);
  }

  const MacroSizes sizes = MacroAreaSizes(records);
  for (bool names : {true, false}) {
    const size_t areaSize = names ? sizes.withNames : sizes.withoutNames;
    if (areaSize > kMacroAreaMaxSize) continue;
    std::vector<uint8_t> area(areaSize);
    if (!EncodeMacroArea(records, area.data(), area.size(), names)) continue;
    std::vector<MacroRecord> again;
    Require(DecodeMacroArea(area.data(), area.size(), again, texts) == records.size());
  }
  return 0;
}
