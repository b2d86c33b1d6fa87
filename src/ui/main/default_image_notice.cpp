/*
 * Picks the language text that explains why factory settings are shown: the unreadable-keyboard
 * text for kKeyboardNotReadable, otherwise the unsaved text with the working file filled in.
 */
#include "ui/main/default_image_notice.h"

#include "shell/safe_format.h"

namespace keyvane {

std::string DefaultImageNotice(ReloadOutcome outcome, const std::string& workingFile, const LanguageTexts& texts) {
  if (outcome == ReloadOutcome::kKeyboardNotReadable) return texts.Get("MAIN_DEFAULT_IMAGE_UNREADABLE");
  return FormatWithText(texts.Get("MAIN_DEFAULT_IMAGE_UNSAVED"), workingFile);
}

std::string ApplyOverDefaultQuestion(const LanguageTexts& texts) { return texts.Get("MAIN_APPLY_OVER_DEFAULT"); }

}  // namespace keyvane
