#pragma once

// The custom colour files "UserDengColor_N.userd": one per profile (N = 0, 1, 2), each holding the
// profile's ten custom modes as ini sections. N = 3 is the template a reset copies; it is shipped and
// never written. Files are read from the user's own copy when there is one, else from the shipped
// Skins folder, and always written to the user's copy.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lighting/colour.h"
#include "lighting/lighting_state.h"
#include "platform/ini_document.h"
#include "shell/app_paths.h"

namespace keyvane {

constexpr int kCustomModeCount = 10;
constexpr int kColourTemplateIndex = 3;
constexpr size_t kModeNameMaxChars = 259;

struct KeyColourEntry {
  Colour colour = MakeColour(255, 0, 0);
  bool followsBase = true;
};

struct CustomModeSettings {
  int tool = 0;  // 0 paint tool, 1 base tool
  Colour baseColour = 0;
  Colour paintColour = 0;
};

// Reads of one parsed colour file. Anything missing or malformed (not numbers, too few of them,
// numbers outside their range) reads as the default.
int PresentModeOf(const IniDocument& file);
std::string ModeNameOf(const IniDocument& file, int mode);
CustomModeSettings ModeSettingsOf(const IniDocument& file, int mode);
KeyColourEntry KeyEntryOf(const IniDocument& file, int mode, int keyIndex);

class UserColourFiles {
 public:
  explicit UserColourFiles(const AppPaths& paths)
      : shippedPrefix_(paths.userColourPrefix), userFolder_(paths.userSkinFolder) {}

  std::string ShippedFile(int index) const;
  std::string UserFile(int index) const;
  // The file to read for a profile (or the template): the user's copy when it exists.
  IniDocument Load(int index) const;

  int ReadPresentMode(int profile) const;
  bool WritePresentMode(int profile, int mode);
  std::string ReadModeName(int profile, int mode) const;
  bool WriteModeName(int profile, int mode, std::string_view name);  // cut to 259 characters
  CustomModeSettings ReadModeSettings(int profile, int mode) const;
  bool WriteModeSettings(int profile, int mode, const LightingState& state);
  KeyColourEntry ReadKeyEntry(int profile, int mode, int keyIndex) const;
  bool WriteKeyEntry(int profile, int mode, int keyIndex, const KeyColourEntry& entry);
  // Several key entries of one mode in a single save.
  bool WriteKeyEntries(int profile, int mode, const std::vector<std::pair<int, KeyColourEntry>>& entries);

  // Copies the template over the profile's file (an empty file when there is no template). The copy
  // replaces the file only once complete, so a failure keeps the old colours.
  bool ResetFromTemplate(int profile);

 private:
  // Applies `change` to the profile's file as read and saves it as the user's copy.
  template <typename Change>
  bool Update(int profile, Change change);

  std::string shippedPrefix_;  // the shipped Skins folder and "UserDengColor_"
  std::string userFolder_;     // the folder of the user's copies
};

}  // namespace keyvane
