#pragma once

// What a key of the keyboard picture says about itself: its name and, when it does something other
// than its factory function, what it was set to ("A" + "Keys, Set: " + "Key(" + "B" + ")").
#include <string>

#include "keyboard_data/profile_set.h"
#include "shell/language_texts.h"

namespace keyvane {

// `baseName` is the key's name or "G<n>"; `set` is the working set (read under its lock by the
// caller) for macro names.
std::string KeyTooltip(const std::string& baseName, const KeyAssignment& record, const ProfileSet& set,
                       const LanguageTexts& texts);

// The name of a key button's scan code ("UNKNOWN_KEY" text when it has none).
std::string KeyButtonName(int scanCode, const LanguageTexts& texts);

}  // namespace keyvane
