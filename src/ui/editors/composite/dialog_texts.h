#pragma once

// The key dialog's texts: its captions are read straight from the language file at each opening
// (so a language switch shows at once), with their built-in texts where the file has none; every
// other text is one of the loaded language texts.
#include <QString>
#include <string>
#include <string_view>

#include "shell/language_file.h"
#include "shell/language_texts.h"

namespace keyvane {

struct AppPaths;

class DialogTexts {
 public:
  DialogTexts(const AppPaths& paths, const LanguageTexts& loaded);

  // Reads the language file again.
  void Reload();
  std::string Get(std::string_view key) const;
  QString Text(std::string_view key) const { return QString::fromStdString(Get(key)); }
  const LanguageTexts& Loaded() const { return loaded_; }

 private:
  const AppPaths& paths_;
  const LanguageTexts& loaded_;
  LanguageFile file_;
};

}  // namespace keyvane
