/*
 * Keeps one text per loaded key in a map that starts with each key's built-in text; Set overwrites
 * or adds a slot, and Get answers a single space for unknown keys.
 */
#include "shell/language_texts.h"

#include "shell/language_keys.h"

namespace keyvane {

LanguageTexts::LanguageTexts() {
  for (const auto& entry : kLoadedLanguageKeys) slots_.emplace(entry.key, entry.builtIn);
}

const std::string& LanguageTexts::Get(std::string_view key) const {
  static const std::string kMissing = " ";  // what a missing key reads as everywhere
  const auto found = slots_.find(key);
  return found == slots_.end() ? kMissing : found->second;
}

void LanguageTexts::Set(std::string_view key, std::string value) {
  slots_.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace keyvane
