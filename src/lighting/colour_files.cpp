#include "lighting/colour_files.h"

#include <array>
#include <cctype>
#include <climits>

#include "platform/file_replace.h"
#include "platform/ini_document.h"
#include "platform/outside_file.h"
#include "platform/user_folders.h"

namespace keyvane {

namespace {

constexpr char kPresentSection[] = "PRESENTMODE";
constexpr char kPresentKey[] = "mode";
constexpr char kNameSection[] = "MODENAME";
constexpr char kToolKey[] = "tool";
constexpr char kBaseColourKey[] = "jcolor";
constexpr char kPaintColourKey[] = "color";
constexpr char kKeyEntryDefault[] = "255,0,0,1";
constexpr size_t kNumberTextCapacity = 64;

bool ValidProfile(int profile) { return profile >= 0 && profile < kProfileCount; }
bool ValidMode(int mode) { return mode >= 0 && mode < kCustomModeCount; }

std::string ModeSection(int mode) { return "Mode" + std::to_string(mode); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads exactly N comma-separated decimal numbers, number i in 0…max[i] (blanks around them are
// allowed). Anything else — letters, missing or extra numbers, values out of range however long —
// fails, and the caller falls back to its default.
template <size_t N>
bool ParseNumbers(std::string_view text, const std::array<long, N>& max, std::array<long, N>& out) {
  size_t at = 0;
  for (size_t i = 0; i < N; ++i) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const size_t digitsStart = at;
    long value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      if (value <= max[i]) value = value * 10 + (text[at] - '0');  // stops growing once out of range
      ++at;
    }
    if (at == digitsStart || (negative && value != 0) || value > max[i]) return false;
    out[i] = value;
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (i + 1 < N) {
      if (at >= text.size() || text[at] != ',') return false;
      ++at;
    }
  }
  return at == text.size();
}

std::string ColourText(Colour c) {
  return std::to_string(RedOf(c)) + "," + std::to_string(GreenOf(c)) + "," + std::to_string(BlueOf(c));
}

Colour ColourOf(const IniDocument& file, const std::string& section, const char* key) {
  std::array<long, 3> rgb{};
  const std::string text = file.GetString(section, key, "0,0,0", kNumberTextCapacity);
  if (!ParseNumbers<3>(text, {255, 255, 255}, rgb)) return 0;
  return MakeColour(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2]));
}

}  // namespace

int PresentModeOf(const IniDocument& file) {
  std::array<long, 1> mode{};
  const std::string text = file.GetString(kPresentSection, kPresentKey, "0", kNumberTextCapacity);
  if (!ParseNumbers<1>(text, {kCustomModeCount - 1}, mode)) return 0;
  return static_cast<int>(mode[0]);
}

std::string ModeNameOf(const IniDocument& file, int mode) {
  return file.GetString(kNameSection, std::to_string(mode), "0", kModeNameMaxChars + 1);
}

CustomModeSettings ModeSettingsOf(const IniDocument& file, int mode) {
  CustomModeSettings settings;
  if (!ValidMode(mode)) return settings;
  const std::string section = ModeSection(mode);
  std::array<long, 1> tool{};
  if (ParseNumbers<1>(file.GetString(section, kToolKey, "0", kNumberTextCapacity), {1}, tool)) {
    settings.tool = static_cast<int>(tool[0]);
  }
  settings.baseColour = ColourOf(file, section, kBaseColourKey);
  settings.paintColour = ColourOf(file, section, kPaintColourKey);
  return settings;
}

KeyColourEntry KeyEntryOf(const IniDocument& file, int mode, int keyIndex) {
  KeyColourEntry entry;
  if (!ValidMode(mode)) return entry;
  std::array<long, 4> v{};
  const std::string text =
      file.GetString(ModeSection(mode), std::to_string(keyIndex), kKeyEntryDefault, kNumberTextCapacity);
  // The flag is 0 (painted by hand) or anything else (follows the base colour).
  if (!ParseNumbers<4>(text, {255, 255, 255, INT_MAX}, v)) return entry;
  entry.colour = MakeColour(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]));
  entry.followsBase = v[3] != 0;
  return entry;
}

std::string UserColourFiles::ShippedFile(int index) const {
  return shippedPrefix_ + std::to_string(index) + ".userd";
}

std::string UserColourFiles::UserFile(int index) const {
  return userFolder_ + "UserDengColor_" + std::to_string(index) + ".userd";
}

IniDocument UserColourFiles::Load(int index) const {
  // A missing or unreadable file reads as an empty one: every value takes its default.
  return IniDocument::Load(PathToRead(UserFile(index), ShippedFile(index)));
}

template <typename Change>
bool UserColourFiles::Update(int profile, Change change) {
  if (!ValidProfile(profile)) return false;  // the template and unknown indices are never written
  IniFileState state = IniFileState::kRead;
  IniDocument file = IniDocument::Load(PathToRead(UserFile(profile), ShippedFile(profile)), &state);
  // A file that is there but cannot be read is not replaced by one holding a single key.
  if (state == IniFileState::kUnreadable) return false;
  if (!change(file)) return false;
  if (!CreateFolders(userFolder_)) return false;
  return file.Save(UserFile(profile));
}

int UserColourFiles::ReadPresentMode(int profile) const { return PresentModeOf(Load(profile)); }

bool UserColourFiles::WritePresentMode(int profile, int mode) {
  if (!ValidMode(mode)) return false;
  return Update(profile, [&](IniDocument& f) { return f.Set(kPresentSection, kPresentKey, std::to_string(mode)); });
}

std::string UserColourFiles::ReadModeName(int profile, int mode) const { return ModeNameOf(Load(profile), mode); }

bool UserColourFiles::WriteModeName(int profile, int mode, std::string_view name) {
  if (!ValidMode(mode)) return false;
  // Cut to the mode name's capacity the way every read cuts it, never inside a character.
  IniDocument probe;
  if (!probe.Set("n", "n", name)) return false;  // line breaks and the like cannot be stored
  const std::string cut = probe.GetString("n", "n", "", kModeNameMaxChars + 1);
  return Update(profile, [&](IniDocument& f) { return f.Set(kNameSection, std::to_string(mode), cut); });
}

CustomModeSettings UserColourFiles::ReadModeSettings(int profile, int mode) const {
  return ModeSettingsOf(Load(profile), mode);
}

bool UserColourFiles::WriteModeSettings(int profile, int mode, const LightingState& state) {
  if (!ValidMode(mode)) return false;
  return Update(profile, [&](IniDocument& f) {
    const std::string section = ModeSection(mode);
    return f.Set(section, kToolKey, std::to_string(state.tool)) &&
           f.Set(section, kBaseColourKey, ColourText(state.baseColour)) &&
           f.Set(section, kPaintColourKey, ColourText(state.paintColour));
  });
}

KeyColourEntry UserColourFiles::ReadKeyEntry(int profile, int mode, int keyIndex) const {
  return KeyEntryOf(Load(profile), mode, keyIndex);
}

bool UserColourFiles::WriteKeyEntry(int profile, int mode, int keyIndex, const KeyColourEntry& entry) {
  return WriteKeyEntries(profile, mode, {{keyIndex, entry}});
}

bool UserColourFiles::WriteKeyEntries(int profile, int mode,
                                      const std::vector<std::pair<int, KeyColourEntry>>& entries) {
  if (!ValidMode(mode)) return false;
  return Update(profile, [&](IniDocument& f) {
    const std::string section = ModeSection(mode);
    for (const auto& [keyIndex, entry] : entries) {
      const std::string value = ColourText(entry.colour) + (entry.followsBase ? ",1" : ",0");
      if (!f.Set(section, std::to_string(keyIndex), value)) return false;
    }
    return true;
  });
}

bool UserColourFiles::ResetFromTemplate(int profile) {
  if (!ValidProfile(profile)) return false;
  std::string bytes;
  const std::string path = PathToRead(UserFile(kColourTemplateIndex), ShippedFile(kColourTemplateIndex));
  if (const ReadOutcome outcome = ReadOutsideFile(path, kIniFileLimit, bytes); outcome != ReadOutcome::kRead) {
    // No template: the profile's file becomes empty, which reads as all defaults. A template that
    // exists but cannot be read leaves the file alone.
    if (outcome != ReadOutcome::kMissing) return false;
    bytes.clear();
  }
  if (!CreateFolders(userFolder_)) return false;
  return ReplaceFileContents(UserFile(profile), bytes);
}

}  // namespace keyvane
