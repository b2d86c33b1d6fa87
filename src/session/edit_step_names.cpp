#include "session/edit_step_names.h"

#include "keyboard_data/key_codes.h"
#include "keyboard_data/profile_image.h"
#include "keyboard_data/profile_set.h"
#include "shell/language_texts.h"

namespace keyvane {

namespace {

constexpr size_t kNameRoom = 260;
constexpr int kGKeysPerSet = 9;

std::string MacroLabel(const ProfileSet& set, uint32_t number) {
  for (const MacroRecord& macro : set.macros) {
    if (macro.number == (number & 0xFFFF)) return "macro " + MacroName(macro);
  }
  return "macro";
}

std::string WhatItDoes(const KeyAssignment& assignment, const ProfileSet& set, const LanguageTexts& texts) {
  switch (static_cast<AssignmentKind>(assignment.kind)) {
    case AssignmentKind::kDefault: return "default";
    case AssignmentKind::kDisabled: return "disabled";
    case AssignmentKind::kSingleKey: return "key " + KeyName(static_cast<int>(assignment.value), texts, kNameRoom);
    case AssignmentKind::kProgramLaunch: return "program";
    case AssignmentKind::kMacro: return MacroLabel(set, assignment.value);
    case AssignmentKind::kMacroStop: return "macro stop";
    case AssignmentKind::kTextBlock: return "text";
    case AssignmentKind::kMedia:
      if (assignment.value < static_cast<uint32_t>(kMediaCount)) return KeyName(kMediaList[assignment.value].code, texts, kNameRoom);
      return "media";
    case AssignmentKind::kKeyboardFunction:
      if (assignment.value < static_cast<uint32_t>(kKeyboardFunctionCount)) return texts.Get(kKeyboardFunctionNameKeys[assignment.value]);
      return "function";
  }
  return "kind " + std::to_string(assignment.kind);
}

}  // namespace

std::string RecordKeyLabel(int keyIndex, const LanguageTexts& texts) {
  if (keyIndex >= 0 && keyIndex < kKeyIndexCount) return KeyName(CodeOfIndex(keyIndex), texts, kNameRoom);
  const int ordinal = keyIndex - kExtraButtonRecord;
  if (ordinal >= 0 && ordinal < kExtraButtonCount) {
    return "G" + std::to_string(ordinal % kGKeysPerSet + 1) + (ordinal >= kGKeysPerSet ? " (second set)" : "");
  }
  return "record " + std::to_string(keyIndex);
}

std::string AssignmentStepName(int keyIndex, const KeyAssignment& assignment, const ProfileSet& set,
                               const LanguageTexts& texts) {
  return RecordKeyLabel(keyIndex, texts) + " \u2192 " + WhatItDoes(assignment, set, texts);
}

}  // namespace keyvane
