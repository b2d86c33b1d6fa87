/*
 * Maps a program name to its ini settings file and reads or writes single entries of it. Each read
 * loads the whole file afresh through IniDocument::Load, so it sees changes made since the
 * previous call; each write makes the folder first and then goes through
 * WritePrivateProfileString.
 */
#include "platform/settings_store.h"

#include "platform/file_replace.h"
#include "platform/ini.h"
#include "platform/ini_document.h"

namespace keyvane {

std::string SettingsFilePath(const Environment& env, std::string_view programName) {
  const auto slash = programName.rfind('/');
  // Only the last path component counts: "/usr/bin/keyvane.exe" becomes "keyvane".
  if (slash != std::string_view::npos) programName.remove_prefix(slash + 1);
  const auto dot = programName.rfind('.');
  // dot > 0 keeps a name that starts with a dot, such as ".hidden", whole.
  if (dot != std::string_view::npos && dot > 0) programName = programName.substr(0, dot);
  return env.ConfigHome() + "/" + std::string(kSettingsRoot) + "/" + std::string(programName) +
         ".ini";
}

std::string SettingsStore::ReadProfileString(std::string_view section, std::string_view entry,
                                             std::string_view defaultValue) const {
  return IniDocument::Load(file_).Get(section, entry).value_or(std::string(defaultValue));
}

long long SettingsStore::ReadProfileInt(std::string_view section, std::string_view entry,
                                        long long defaultValue) const {
  const auto value = IniDocument::Load(file_).Get(section, entry);
  // The default applies only when the entry is absent; a present entry goes to ParseLeadingInt
  // whatever it holds.
  return value ? ParseLeadingInt(*value) : defaultValue;
}

bool SettingsStore::WriteProfileString(std::string_view section, std::string_view entry,
                                       std::string_view value, std::string* error) {
  const auto slash = file_.rfind('/');
  // A path without a slash is used as it stands, with no folder created.
  if (slash != std::string::npos && !CreateFolders(file_.substr(0, slash), error)) return false;
  return WritePrivateProfileString(section, entry, value, file_, error);
}

bool SettingsStore::WriteProfileInt(std::string_view section, std::string_view entry,
                                    long long value, std::string* error) {
  // The value is stored as decimal text, so -5 is written as "-5".
  return WriteProfileString(section, entry, std::to_string(value), error);
}

}  // namespace keyvane
