/*
 * Builds a key's tooltip text. A key left at its factory function shows only its name; any other
 * key adds the set prefix and a kind-specific part naming the target key, macro, media or
 * function, closed by ")". Macro names are looked up in the working set.
 */
#include "ui/main/key_tooltip.h"

#include "keyboard_data/key_codes.h"
#include "keyboard_data/profile_json.h"

namespace keyvane {

namespace {

std::string MacroNameOf(const ProfileSet& set, uint32_t value) {
  // Only the low 16 bits carry the macro number; an unknown number gives an empty name, so the
  // tooltip keeps the macro prefix and ")".
  const uint16_t number = static_cast<uint16_t>(value & 0xFFFFu);
  for (const MacroRecord& macro : set.macros) {
    if (macro.number == number) return MacroName(macro);
  }
  return {};
}

}  // namespace

std::string KeyButtonName(int scanCode, const LanguageTexts& texts) {
  std::string name = KeyName(scanCode, texts, 260);
  // A blank or single-space name falls back to UNKNOWN_KEY, so a key without a name still gets a
  // label.
  if (name.empty() || name == " ") name = texts.Get("UNKNOWN_KEY");
  return name;
}

std::string KeyTooltip(const std::string& baseName, const KeyAssignment& record, const ProfileSet& set,
                       const LanguageTexts& texts) {
  if (record.kind == static_cast<uint16_t>(AssignmentKind::kDefault)) return baseName;
  std::string text = baseName + texts.Get("KEY_PROMPT_SET");
  switch (static_cast<AssignmentKind>(record.kind)) {
    case AssignmentKind::kSingleKey:
      text += texts.Get("KEY_PROMPT_SINGLE") + KeyButtonName(static_cast<int>(record.value), texts) + ")";
      break;
    case AssignmentKind::kMacro:
      text += texts.Get("KEY_PROMPT_MACRO") + MacroNameOf(set, record.value) + ")";
      break;
    case AssignmentKind::kMedia:
      text += texts.Get("KEY_PROMPT_MEDIA") + MediaName(record.value, texts) + ")";
      break;
    case AssignmentKind::kKeyboardFunction:
      text += texts.Get("KEY_PROMPT_FUNCTION") + FunctionName(record.value, texts) + ")";
      break;
    // Other kinds keep the base name and the set prefix only.
    default:
      break;
  }
  return text;
}

}  // namespace keyvane
