#pragma once

#include <map>
#include <string>
#include <string_view>

namespace keyvane {

// The named user texts loaded from the language file (UTF-8 in memory). Every key of
// kLoadedLanguageKeys (language_keys.h) has a slot that starts with its built-in text and is
// overwritten by every load (language_file.h).
class LanguageTexts {
 public:
  LanguageTexts();  // every slot holds its built-in text
  // The text of a loaded key; a key that has no slot yields a single space, like a missing one.
  const std::string& Get(std::string_view key) const;
  void Set(std::string_view key, std::string value);

 private:
  std::map<std::string, std::string, std::less<>> slots_;
};

}  // namespace keyvane
