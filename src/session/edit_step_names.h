#pragma once

// The names the undo and redo entries give a step: which key now does what ("A → key B").
#include <string>
#include <string_view>

namespace keyvane {

class LanguageTexts;
struct KeyAssignment;
struct ProfileSet;

// A step word of the language file followed by what it names: "macro Boost", "delete macro Boost".
std::string StepWords(const LanguageTexts& texts, std::string_view wordKey, const std::string& what);
// Name of a key assignment record's key (records 256–273 are the G keys).
std::string RecordKeyLabel(int keyIndex, const LanguageTexts& texts);
// "A → key B": the key and what `assignment` makes it do; `set` names macros (its lock held).
std::string AssignmentStepName(int keyIndex, const KeyAssignment& assignment, const ProfileSet& set,
                               const LanguageTexts& texts);

}  // namespace keyvane
