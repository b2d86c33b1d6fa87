#pragma once

// What the window tells the user when the keyboard's settings could not be read into the working
// file, so that the window shows factory settings instead of the keyboard's own, and the question
// it asks before an Apply would write those factory settings over the keyboard's other keys.
#include <string>

#include "session/profile_editing.h"
#include "shell/language_texts.h"

namespace keyvane {

std::string DefaultImageNotice(ReloadOutcome outcome, const std::string& workingFile, const LanguageTexts& texts);
std::string ApplyOverDefaultQuestion(const LanguageTexts& texts);

}  // namespace keyvane
