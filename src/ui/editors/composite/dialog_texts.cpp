/*
 * Answers the key dialog's text lookups. Keys in kDirectLanguageKeys are read from the dialog's
 * own copy of the language file, and every other key comes from the loaded texts.
 */
#include "ui/editors/composite/dialog_texts.h"

#include "platform/ini_document.h"
#include "shell/app_paths.h"
#include "shell/language_keys.h"

namespace keyvane {

DialogTexts::DialogTexts(const AppPaths& paths, const LanguageTexts& loaded)
    : paths_(paths), loaded_(loaded), file_(IniDocument::FromBytes({})) {}

void DialogTexts::Reload() { file_ = LanguageFile::Open(paths_); }

std::string DialogTexts::Get(std::string_view key) const {
  for (const DirectLanguageKey& direct : kDirectLanguageKeys) {
    if (direct.key != key) continue;
    std::string text = file_.Read(key);
    // A text made only of spaces counts as missing. A key with no built-in text returns what the
    // file holds, even when it is blank.
    const bool blank = text.find_first_not_of(' ') == std::string::npos;
    return blank && !direct.initialText.empty() ? std::string(direct.initialText) : text;
  }
  return loaded_.Get(key);
}

}  // namespace keyvane
