#pragma once

// The utility's own settings, kept where Windows programs use the registry: an ini file
// $XDG_CONFIG_HOME/Keyvane_Tarsil/<program name>.ini whose sections are the registry keys below
// the program's key (values "Flip", "RecordDelay", "PROFILE00" … in section "PROFILES").
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace keyvane {

inline constexpr std::string_view kSettingsRoot = "Keyvane_Tarsil";
inline constexpr std::string_view kSettingsSection = "PROFILES";

// The settings file of the program (its executable's file name; an extension is dropped).
std::string SettingsFilePath(const Environment& env, std::string_view programName);

class SettingsStore {
 public:
  explicit SettingsStore(std::string file) : file_(std::move(file)) {}
  SettingsStore(const Environment& env, std::string_view programName)
      : file_(SettingsFilePath(env, programName)) {}

  const std::string& file() const { return file_; }

  std::string ReadProfileString(std::string_view section, std::string_view entry,
                                std::string_view defaultValue) const;
  long long ReadProfileInt(std::string_view section, std::string_view entry,
                           long long defaultValue) const;
  // Creates the settings folder and file as needed; false (settings file intact) on failure.
  bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value,
                          std::string* error = nullptr);
  bool WriteProfileInt(std::string_view section, std::string_view entry, long long value,
                       std::string* error = nullptr);

 private:
  std::string file_;
};

}  // namespace keyvane
