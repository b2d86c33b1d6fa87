/*
 * Builds the menu names of undo and redo steps from language-file words: the label of the record's
 * key, an arrow, and what the assignment makes the key do. Values outside the known tables fall
 * back to a generic step word, so every record gets some name.
 */
#include "session/edit_step_names.h"

#include "keyboard_data/key_codes.h"
#include "keyboard_data/profile_image.h"
#include "keyboard_data/profile_set.h"
#include "shell/language_texts.h"

namespace keyvane {

namespace {

constexpr size_t kNameRoom = 260;
constexpr int kGKeysPerSet = 9;

std::string MacroLabel(const ProfileSet& set, uint32_t number, const LanguageTexts& texts) {
  for (const MacroRecord& macro : set.macros) {
    // Only the low 16 bits of the assignment value are compared with a macro's number; with no
    // match the name is the bare macro word.
    if (macro.number == (number & 0xFFFF)) return StepWords(texts, "STEP_MACRO", MacroName(macro));
  }
  return texts.Get("STEP_MACRO");
}

std::string WhatItDoes(const KeyAssignment& assignment, const ProfileSet& set, const LanguageTexts& texts) {
  switch (static_cast<AssignmentKind>(assignment.kind)) {
    case AssignmentKind::kDefault: return texts.Get("STEP_DEFAULT");
    case AssignmentKind::kDisabled: return texts.Get("STEP_DISABLED");
    case AssignmentKind::kSingleKey:
      return StepWords(texts, "STEP_KEY", KeyName(static_cast<int>(assignment.value), texts, kNameRoom));
    case AssignmentKind::kProgramLaunch: return texts.Get("STEP_PROGRAM");
    case AssignmentKind::kMacro: return MacroLabel(set, assignment.value, texts);
    case AssignmentKind::kMacroStop: return texts.Get("STEP_MACRO_STOP");
    case AssignmentKind::kTextBlock: return texts.Get("STEP_TEXT");
    case AssignmentKind::kMedia:
      // A media value indexes kMediaList and is named by its key code; an out-of-range value gets
      // the generic media word.
      if (assignment.value < static_cast<uint32_t>(kMediaCount)) return KeyName(kMediaList[assignment.value].code, texts, kNameRoom);
      return texts.Get("STEP_MEDIA");
    case AssignmentKind::kKeyboardFunction:
      if (assignment.value < static_cast<uint32_t>(kKeyboardFunctionCount)) return texts.Get(kKeyboardFunctionNameKeys[assignment.value]);
      return texts.Get("STEP_FUNCTION");
  }
  // Kinds the switch does not name end here: kind 12, for example, gives the STEP_KIND word
  // followed by "12".
  return StepWords(texts, "STEP_KIND", std::to_string(assignment.kind));
}

}  // namespace

std::string StepWords(const LanguageTexts& texts, std::string_view wordKey, const std::string& what) {
  return texts.Get(wordKey) + " " + what;
}

std::string RecordKeyLabel(int keyIndex, const LanguageTexts& texts) {
  if (keyIndex >= 0 && keyIndex < kKeyIndexCount) return KeyName(CodeOfIndex(keyIndex), texts, kNameRoom);
  // Records past the key indexes are G keys counted from kExtraButtonRecord, nine per set: ordinal
  // 10 gives 10 % 9 + 1, "G2", with the second-set word appended.
  const int ordinal = keyIndex - kExtraButtonRecord;
  if (ordinal >= 0 && ordinal < kExtraButtonCount) {
    const std::string key = "G" + std::to_string(ordinal % kGKeysPerSet + 1);
    return ordinal >= kGKeysPerSet ? key + " (" + texts.Get("STEP_SECOND_SET") + ")" : key;
  }
  return StepWords(texts, "STEP_RECORD", std::to_string(keyIndex));
}

std::string AssignmentStepName(int keyIndex, const KeyAssignment& assignment, const ProfileSet& set,
                               const LanguageTexts& texts) {
  return RecordKeyLabel(keyIndex, texts) + " \u2192 " + WhatItDoes(assignment, set, texts);
}

}  // namespace keyvane
