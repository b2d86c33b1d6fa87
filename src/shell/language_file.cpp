/*
 * Opens the language ini file at the path PathToRead picks between the per-user copy and the
 * shipped file, reads its language choice to pick a section, and fills LanguageTexts with the keys
 * in kLoadedLanguageKeys from that section. SwitchLanguage stores a new choice in the per-user
 * copy and reloads the texts under the section of that choice.
 */
#include "shell/language_file.h"

#include <string>

#include "platform/ini.h"
#include "platform/user_folders.h"
#include "shell/language_keys.h"

namespace keyvane {
namespace {

// Returned for a missing key, so a missing text reads as a single space rather than an empty
// string.
constexpr std::string_view kMissingText = " ";

}  // namespace

std::string_view LanguageSectionFor(std::string_view choiceValue) {
  return LanguageSectionForChoice(ParseLeadingInt(choiceValue));
}

// Choice 1 gives the English section; every other value gives the Chinese one.
std::string_view LanguageSectionForChoice(long long choice) {
  return choice == 1 ? kEnglishSection : kChineseSection;
}

std::string_view LanguageSection(const AppPaths& paths) {
  return LanguageFile::Open(paths).section();
}

std::string LanguageFileToRead(const AppPaths& paths) {
  return PathToRead(UserCopyOf(paths, paths.languageFile), paths.languageFile);
}

LanguageFile::LanguageFile(IniDocument document)
    : document_(std::move(document)),
      section_(LanguageSectionFor(
          document_.GetString(kLanguageChoiceSection, kLanguageChoiceKey, kMissingText,
                              kLanguageTextCapacity))) {}

LanguageFile LanguageFile::Open(const AppPaths& paths) {
  return LanguageFile(IniDocument::Load(LanguageFileToRead(paths)));
}

std::string LanguageFile::Read(std::string_view section, std::string_view key) const {
  return document_.GetString(section, key, kMissingText, kLanguageTextCapacity);
}

void LoadLanguageTexts(const LanguageFile& file, std::string_view section, LanguageTexts& texts) {
  for (const auto& entry : kLoadedLanguageKeys) texts.Set(entry.key, file.Read(section, entry.key));
}

void LoadLanguageTexts(const LanguageFile& file, LanguageTexts& texts) {
  LoadLanguageTexts(file, file.section(), texts);
}

void LoadLanguageTexts(const AppPaths& paths, LanguageTexts& texts) {
  LoadLanguageTexts(LanguageFile::Open(paths), texts);
}

std::string ReadLanguageKey(const AppPaths& paths, std::string_view key) {
  return LanguageFile::Open(paths).Read(key);
}

bool SwitchLanguage(int choice, const AppPaths& paths, LanguageTexts& texts, std::string* error) {
  const std::string userCopy = UserCopyOf(paths, paths.languageFile);
  const bool written =
      PrepareUserCopy(userCopy, paths.languageFile, error) &&
      WritePrivateProfileString("language", kLanguageChoiceKey, std::to_string(choice), userCopy,
                                error);
  // The texts are reloaded under the chosen section even when the write failed, so the language
  // changes for this run while the return value reports that the choice was not stored.
  LoadLanguageTexts(LanguageFile::Open(paths), LanguageSectionForChoice(choice), texts);
  return written;
}

}  // namespace keyvane
