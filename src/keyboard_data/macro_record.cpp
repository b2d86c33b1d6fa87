#include "keyboard_data/macro_record.h"

#include <algorithm>

#include "platform/utf16.h"

namespace keyvane {

size_t MacroNameLength(const MacroRecord& record) {
  // A name read from a file may lack its terminator; the last unit of the field always ends it.
  const char16_t* end = std::find(record.name, record.name + kMacroNameUnits - 1, u'\0');
  return static_cast<size_t>(end - record.name);
}

std::string MacroName(const MacroRecord& record) {
  return Utf16ToUtf8(std::u16string_view(record.name, MacroNameLength(record)));
}

void SetMacroName(MacroRecord& record, std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(CutToUtf16Units(utf8, kMacroNameUnits - 1));
  std::fill(std::begin(record.name), std::end(record.name), u'\0');
  std::copy(units.begin(), units.end(), record.name);
}

}  // namespace keyvane
