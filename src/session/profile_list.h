#pragma once

// The profile list: the keyboard's three profiles and the profile files the user listed beside
// them, kept in the settings as "PROFILE00" (the number of rows) and "PROFILE01"… (each row's
// path, in row order). Checking a row and applying makes that profile the one in use.
#include <optional>
#include <string>
#include <vector>

#include "keyboard_data/file_writer.h"
#include "session/keyboard_connection.h"
#include "session/profile_editing.h"
#include "shell/app_paths.h"
#include "shell/language_texts.h"
#include "shell/prompt.h"

namespace keyvane {

// The first rows are the keyboard's own profiles, in profile order; they cannot be deleted.
inline constexpr int kKeyboardProfileRows = 3;

struct ProfileRow {
  std::string path;      // the whole path, whatever its length
  bool missing = false;  // a listed file that is no longer there: shown, never loaded

  // The file name without folder and extension, and the folder with its trailing '/'.
  std::string Name() const;
  std::string Folder() const;
};

enum class [[nodiscard]] ProfileListApply {
  kApplied,
  kSettingsNotSaved,  // the rows could not be stored; nothing else was done
  kFileNotLoaded,     // the checked file was missing or not a valid profile; the keyboard is unchanged
};

class ProfileList {
 public:
  ProfileList(ProfileEditing& profiles, KeyboardConnection& connection, const AppPaths& paths,
              const LanguageTexts& texts, Prompt& prompt, FileWriter& writer);

  // The keyboard's profiles (each shows the working file), then the files the settings list.
  std::vector<ProfileRow> ReadRows() const;
  // The row of the keyboard's active profile; -1 when the keyboard cannot tell.
  int ActiveRow() { return connection_.ActiveProfile(); }
  static bool CanDelete(int row) { return row >= kKeyboardProfileRows; }

  // A fresh default profile file, written where the user chose (suggested in the profile folder
  // under the PROFILE_NEW name); nothing when the chooser was cancelled or the file not written.
  std::optional<ProfileRow> AddNew();
  // A profile file the user chose, once it proved valid; nothing otherwise.
  std::optional<ProfileRow> LoadExisting();

  // Stores the rows and makes the checked one (-1: none) the profile in use: a keyboard profile
  // becomes the keyboard's active profile and the working set is read again from it; a listed
  // file is imported into the keyboard. Unapplied edits of the working set are offered to be
  // applied first; otherwise they are dropped with the old working set.
  ProfileListApply Apply(const std::vector<ProfileRow>& rows, int checkedRow);

 private:
  bool StoreRows(const std::vector<ProfileRow>& rows);

  ProfileEditing& profiles_;
  KeyboardConnection& connection_;
  const AppPaths& paths_;
  const LanguageTexts& texts_;
  Prompt& prompt_;
  FileWriter& writer_;
};

// The chooser's filter of profile files, and a chosen name without extension given ".fwc".
inline constexpr const char* kProfileFileFilter = "Profiles (*.fwc);;All files (*)";
std::string WithProfileExtension(std::string path);

}  // namespace keyvane
