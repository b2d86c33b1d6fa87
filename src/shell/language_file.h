#pragma once

// Reading and switching the language file "Skins/language.ini": section "LANGUAGE" holds the
// choice ("language", 1 = English, anything else Chinese) and sections "ENGINSH" and "CHINESE"
// hold one text per key. A user's choice is written to the per-user copy of the file, which is
// then read in preference to the shipped one.
#include <string>
#include <string_view>

#include "platform/ini_document.h"
#include "shell/app_paths.h"
#include "shell/language_texts.h"

namespace keyvane {

// Texts are cut to 259 UTF-16 code units (a 260-unit buffer with its terminator).
inline constexpr std::size_t kLanguageTextCapacity = 260;

// "ENGINSH" when the choice value reads as the number 1 (leading blanks, sign and digits: "1abc"
// counts as 1), otherwise "CHINESE" (0, 2, empty, missing or text).
std::string_view LanguageSectionFor(std::string_view choiceValue);
std::string_view LanguageSectionForChoice(long long choice);
// The section chosen by the language file the program reads now.
std::string_view LanguageSection(const AppPaths& paths);

// The language file to read: the per-user copy when it exists, else the shipped file.
std::string LanguageFileToRead(const AppPaths& paths);

// One reading of the language file, for callers that read many keys (a window filling its texts).
class LanguageFile {
 public:
  explicit LanguageFile(IniDocument document);
  static LanguageFile Open(const AppPaths& paths);

  // The section chosen by the file's "language" value.
  std::string_view section() const { return section_; }
  // The text of key in section() (or in the given section); a single space when it is missing.
  std::string Read(std::string_view key) const { return Read(section_, key); }
  std::string Read(std::string_view section, std::string_view key) const;

 private:
  IniDocument document_;
  std::string_view section_;
};

// Fills every slot of texts from the chosen section; a missing key, section or file gives a
// single space (the built-in text is not kept).
void LoadLanguageTexts(const LanguageFile& file, LanguageTexts& texts);
void LoadLanguageTexts(const LanguageFile& file, std::string_view section, LanguageTexts& texts);
void LoadLanguageTexts(const AppPaths& paths, LanguageTexts& texts);

// The text of key in the chosen section of the language file; a single space when missing.
std::string ReadLanguageKey(const AppPaths& paths, std::string_view key);

// The file part of a language switch (choice 0 = Chinese, 1 = English): writes the choice as
// "language" in section "language" of the per-user copy of the language file (started from the
// shipped file) and reloads texts in the chosen language. The texts follow the choice even when
// the file cannot be written; false (with a reason) tells the caller the choice was not kept.
bool SwitchLanguage(int choice, const AppPaths& paths, LanguageTexts& texts,
                    std::string* error = nullptr);

}  // namespace keyvane
