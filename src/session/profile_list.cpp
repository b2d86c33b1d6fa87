#include "session/profile_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "keyboard_data/profile_store.h"
#include "platform/file_replace.h"
#include "platform/ini.h"
#include "platform/ini_document.h"
#include "platform/settings_store.h"
#include "shell/language_file.h"
#include "shell/safe_format.h"

namespace keyvane {

namespace {

// A hand-edited count is believed only this far: three digits keep every value name distinct.
constexpr long long kMostStoredRows = 999;

std::string ValueName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "PROFILE%02d", number);
  return name;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int StoredRowCount(const IniDocument& settings) {
  const std::optional<std::string> count = settings.Get(kSettingsSection, ValueName(0));
  return count ? static_cast<int>(std::clamp(ParseLeadingInt(*count), 0LL, kMostStoredRows)) : 0;
}

// Forwards to the user's prompt and remembers whether anything was said.
class NoticingPrompt : public Prompt {
 public:
  explicit NoticingPrompt(Prompt& inner) : inner_(inner) {}
  void Message(const std::string& text) override {
    spoke = true;
    inner_.Message(text);
  }
  bool AskYesNo(const std::string& text) override {
    spoke = true;
    return inner_.AskYesNo(text);
  }
  std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& filter,
                                            const std::string& folder) override {
    return inner_.ChooseOpenFile(title, filter, folder);
  }
  std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string& filter,
                                            const std::string& folder) override {
    return inner_.ChooseSaveFile(title, filter, folder);
  }
  bool spoke = false;

 private:
  Prompt& inner_;
};

}  // namespace

std::string ProfileRow::Name() const {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

std::string ProfileRow::Folder() const {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string WithProfileExtension(std::string path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  if (!hasExtension) path += ".fwc";
  return path;
}

ProfileList::ProfileList(ProfileEditing& profiles, KeyboardConnection& connection, const AppPaths& paths,
                         const LanguageTexts& texts, Prompt& prompt, FileWriter& writer)
    : profiles_(profiles), connection_(connection), paths_(paths), texts_(texts), prompt_(prompt), writer_(writer) {}

std::vector<ProfileRow> ProfileList::ReadRows() const {
  std::vector<ProfileRow> rows;
  // The keyboard's profiles all live in the one working file, whatever the settings say of them.
  for (int profile = 0; profile < kKeyboardProfileRows; ++profile) {
    rows.push_back({WorkingFilePath(paths_, profile), false});
  }
  const IniDocument settings = IniDocument::Load(paths_.settingsFile);
  const int stored = StoredRowCount(settings);
  for (int number = kKeyboardProfileRows + 1; number <= stored; ++number) {
    std::optional<std::string> path = settings.Get(kSettingsSection, ValueName(number));
    if (!path || path->empty()) continue;
    const bool missing = !IsRegularFile(*path);
    rows.push_back({std::move(*path), missing});
  }
  return rows;
}

std::optional<ProfileRow> ProfileList::AddNew() {
  const std::string suggested = ProfileFolder(paths_) + texts_.Get("PROFILE_NEW") + ".fwc";
  const std::optional<std::string> chosen =
      prompt_.ChooseSaveFile(ReadLanguageKey(paths_, "PROFILE_LIST_ADD"), kProfileFileFilter, suggested);
  if (!chosen || chosen->empty()) return std::nullopt;
  const std::string path = WithProfileExtension(*chosen);
  if (!CreateDefaultFile(path, 0, writer_)) {
    prompt_.Message(FormatWithText(texts_.Get("PROFILE_SAVE_ERROR"), path));
    return std::nullopt;
  }
  return ProfileRow{path, false};
}

std::optional<ProfileRow> ProfileList::LoadExisting() {
  const std::optional<std::string> chosen = prompt_.ChooseOpenFile(
      ReadLanguageKey(paths_, "PROFILE_LIST_LOAD"), kProfileFileFilter, ProfileFolder(paths_) + "/");
  if (!chosen || chosen->empty()) return std::nullopt;
  // A file that is too short or unreadable is refused without a word by the check itself; the
  // user still learns why nothing was added.
  NoticingPrompt noticing(prompt_);
  if (ValidateFile(*chosen, noticing, texts_) == FileCheck::kValid) return ProfileRow{*chosen, false};
  if (!noticing.spoke) prompt_.Message(FormatWithText(texts_.Get("PROFILE_FORMAT_ERROR"), *chosen));
  return std::nullopt;
}

bool ProfileList::StoreRows(const std::vector<ProfileRow>& rows) {
  IniFileState state = IniFileState::kMissing;
  IniDocument settings = IniDocument::Load(paths_.settingsFile, &state);
  if (state == IniFileState::kUnreadable) return false;
  const int previous = StoredRowCount(settings);
  // Every value is set in memory and the file replaced once: the list is stored whole or not at all.
  for (size_t row = 0; row < rows.size(); ++row) {
    if (!settings.Set(kSettingsSection, ValueName(static_cast<int>(row) + 1), rows[row].path)) return false;
  }
  if (!settings.Set(kSettingsSection, ValueName(0), std::to_string(rows.size()))) return false;
  // Rows deleted since the last store would otherwise come back when the list is read again.
  for (int number = static_cast<int>(rows.size()) + 1; number <= previous; ++number) {
    settings.Remove(kSettingsSection, ValueName(number));
  }
  const size_t slash = paths_.settingsFile.rfind('/');
  if (slash != std::string::npos && !CreateFolders(paths_.settingsFile.substr(0, slash))) return false;
  return settings.Save(paths_.settingsFile);
}

ProfileListApply ProfileList::Apply(const std::vector<ProfileRow>& rows, int checkedRow) {
  // Making a profile the one in use rebuilds the working set: edits of the main window that were
  // not applied are offered to be applied first, as at every profile switch.
  if (profiles_.ApplyPending() && prompt_.AskYesNo(texts_.Get("PROFILE_SELECT_PROMPT"))) {
    // Every profile is sent: the working set is read back from the keyboard afterwards.
    (void)profiles_.Apply(ApplyScope::kAllProfiles);  // a failure has told the user; the list goes on
  }
  if (!StoreRows(rows)) {
    prompt_.Message(FormatWithText(texts_.Get("PROFILE_SAVE_ERROR"), paths_.settingsFile));
    return ProfileListApply::kSettingsNotSaved;
  }
  if (checkedRow >= kKeyboardProfileRows && checkedRow < static_cast<int>(rows.size())) {
    // A listed file is not a profile of the keyboard: it becomes the keyboard's content instead.
    const std::string& path = rows[static_cast<size_t>(checkedRow)].path;
    if (!IsRegularFile(path)) {
      prompt_.Message(FormatWithText(texts_.Get("PROFILE_FILE_MISSING"), path));
      return ProfileListApply::kFileNotLoaded;
    }
    const ImportOutcome imported = profiles_.Import(path);
    profiles_.RebuildProfileMenu(false);
    return imported.valid ? ProfileListApply::kApplied : ProfileListApply::kFileNotLoaded;
  }
  connection_.SetActiveProfile(checkedRow < kKeyboardProfileRows ? checkedRow : -1);
  // The reload reports its own outcome through the key view; the list has nothing to add.
  (void)profiles_.ReloadFromKeyboard(false);
  profiles_.RebuildProfileMenu(false);
  return ProfileListApply::kApplied;
}

}  // namespace keyvane
