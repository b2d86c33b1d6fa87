// Apply, and switching the keyboard's active profile with the profile menu that shows it.
#include <future>
#include <mutex>
#include <string>

#include "keyboard_data/download.h"
#include "keyboard_data/profile_store.h"
#include "session/profile_editing.h"
#include "session/profile_list.h"
#include "shell/safe_format.h"

namespace keyvane {

DownloadRequest ProfileEditing::Request(bool allProfiles) {
  DownloadRequest request;
  request.allProfiles = allProfiles;
  request.activeProfile = connection_.ActiveProfile();
  request.macroCapacity = connection_.MacroCapacity();
  return request;
}

bool ProfileEditing::Apply(ApplyScope scope) {
  window_.ApplyProgressStart();
  bool done = true;
  if (applyPending_) {
    std::lock_guard<std::recursive_mutex> lock(working_.lock);
    // The file's bytes are taken under the lock; writing them to disk (with its flushes) then runs
    // while the keyboard is busy with the download, instead of before it.
    std::string bytes;
    const bool built = WorkingFileExists(paths_) && ProfileFileBytes(working_, bytes);
    std::future<bool> saved = std::async(std::launch::async, [&] {
      return built && WriteProfileBytes(writer_, WorkingFile(), bytes);
    });
    const DownloadRequest request = Request(scope == ApplyScope::kAllProfiles);
    const DownloadChannel channel{connection_.Link(), factory_, prompt_, texts_};
    const bool downloaded = PrepareDownload(working_, download_, request, macroDeleted_, channel);
    const bool savedToFile = saved.get();
    if (savedToFile) NoteWorkingFile();
    // The previous working file is still there; the user learns that this edit is not in it.
    if (!savedToFile) prompt_.Message(FormatWithText(texts_.Get("PROFILE_SAVE_ERROR"), WorkingFile()));
    done = savedToFile && downloaded;
    // A failed save or download keeps Apply enabled so the user can try again.
    if (done) {
      applyPending_ = false;
      history_.MarkApplied();
    }
  }
  window_.ApplyProgressStop();
  return done;
}

bool ProfileEditing::SwitchProfile(int profile) {
  if (profile >= kProfileCount) profile = 0;
  if (window_.KeyEditorOpen()) {
    prompt_.Message(texts_.Get("PROFILE_SEELCT_PROMPT2"));
    return false;
  }
  const bool unsaved = window_.ProfileListModified() || applyPending_;
  if (unsaved) {
    if (!askingToSave_) {
      askingToSave_ = true;
      const bool save = prompt_.AskYesNo(texts_.Get("PROFILE_SELECT_PROMPT"));
      askingToSave_ = false;
      if (save) {
        (void)Apply();  // a failed Apply has told the user; the switch goes ahead as asked
      } else {
        applyPending_ = false;
        // Every profile's edits are dropped: all three live in the one working file.
        if (connection_.ActiveProfile() >= 0) {
          std::lock_guard<std::recursive_mutex> lock(working_.lock);
          (void)LoadFile(WorkingFile(), working_);
          history_.Clear();
          NoteWorkingFile();
        }
      }
    }
  }
  connection_.SetActiveProfile(profile);
  if (!unsaved) window_.ProfileListSelect(profile);
  ShowProfile(profile);
  RebuildProfileMenu(false);
  return true;
}

void ProfileEditing::ShowProfile(int profile) {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  window_.ShowKeyView(profile >= 0 ? profile : connection_.ActiveProfile());
}

void ProfileEditing::RebuildProfileMenu(bool create) {
  ProfileMenu& menu = profileMenu_;
  if (create) menu.created = true;
  if (!menu.created) return;
  menu.items.clear();
  menu.items.push_back({kProfileMenuDefaultItem, texts_.Get("DEFAULT_PROFILE_NAME"), false, false});
  menu.items.push_back({0, std::string(), true, false});
  // Every profile's entry shows the working file's title: its name without folder and extension.
  const std::string title = ProfileRow{WorkingFile()}.Name();
  for (int i = 0; i < kProfileCount; ++i) {
    menu.items.push_back({kProfileMenuFirstProfileItem + i, title, false, false});
  }
  const int active = connection_.ActiveProfile();
  ProfileMenuItem& checked = menu.items[active >= 0 ? static_cast<size_t>(active) + 2 : 0];
  checked.checked = true;
  menu.caption = checked.text;
  menu.tooltip = texts_.Get("PROFILE_TIP") + checked.text;
}

}  // namespace keyvane
