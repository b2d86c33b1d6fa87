// Tracking and switching the keyboard's active profile, reloading the working set from the
// keyboard, and Apply.
#include <future>
#include <mutex>
#include <string>

#include "keyboard_data/download.h"
#include "keyboard_data/file_writer.h"
#include "keyboard_data/profile_store.h"
#include "session/keyvane_session.h"
#include "shell/safe_format.h"

namespace keyvane {

namespace {

// The file title the profile menu shows: the working file's name without folder and extension.
std::string FileTitle(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

bool KeyvaneSession::ReloadFromKeyboard(bool keepApplyPending) {
  ProfileFolder(paths);  // creates the folder the working file lives in
  const int profile = ActiveProfile();
  const std::string file = WorkingFile();
  bool fromKeyboard = false;
  if (profile >= 0) {
    KeyboardFacts facts;
    facts.activeProfile = profile;
    facts.macroCapacity = notification.macroAreaSize;
    fromKeyboard = ReadKeyboardIntoFile(file, link, defaultKeyTable, facts, texts, writer_);
  }
  {
    std::lock_guard<std::recursive_mutex> lock(working.lock);
    // A keyboard that cannot be read, or a file that does not load back, leaves the user a
    // default image rather than the previous keyboard's profiles.
    if (!fromKeyboard || !LoadFile(file, working)) {
      FreeWorking(working);
      CreateDefaultWorking(working);
    }
    window_.ShowKeyView(profile);
  }
  if (!keepApplyPending) applyPending = false;
  return true;
}

bool KeyvaneSession::Apply() {
  window_.ApplyProgressStart();
  bool done = true;
  if (applyPending) {
    std::lock_guard<std::recursive_mutex> lock(working.lock);
    // The file's bytes are taken under the lock; writing them to disk (with its flushes) then runs
    // while the keyboard is busy with the download, instead of before it.
    std::string bytes;
    const bool built = WorkingFileExists(paths) && ProfileFileBytes(working, bytes);
    std::future<bool> saved = std::async(std::launch::async, [&] {
      return built && WriteProfileBytes(writer_, WorkingFile(), bytes);
    });
    DownloadRequest request;
    request.allProfiles = false;
    request.activeProfile = ActiveProfile();
    request.macroCapacity = notification.macroAreaSize;
    const DownloadChannel channel{link, defaultKeyTable, prompt_, texts};
    const bool downloaded = PrepareDownload(working, download, request, macroDeleted, channel);
    const bool savedToFile = saved.get();
    // The previous working file is still there; the user learns that this edit is not in it.
    if (!savedToFile) prompt_.Message(FormatWithText(texts.Get("PROFILE_SAVE_ERROR"), WorkingFile()));
    done = savedToFile && downloaded;
    // A failed save or download keeps Apply enabled so the user can try again.
    if (done) applyPending = false;
  }
  window_.ApplyProgressStop();
  return done;
}

bool KeyvaneSession::SwitchProfile(int profile) {
  if (profile >= 3) profile = 0;
  if (window_.KeyEditorOpen()) {
    prompt_.Message(texts.Get("PROFILE_SEELCT_PROMPT2"));
    return false;
  }
  const bool unsaved = window_.ProfileListModified() || applyPending;
  if (unsaved) {
    if (!askingToSave_) {
      askingToSave_ = true;
      const bool save = prompt_.AskYesNo(texts.Get("PROFILE_SELECT_PROMPT"));
      askingToSave_ = false;
      if (save) {
        Apply();
      } else {
        applyPending = false;
        // Every profile's edits are dropped: all three live in the one working file.
        if (ActiveProfile() >= 0) {
          std::lock_guard<std::recursive_mutex> lock(working.lock);
          LoadFile(WorkingFile(), working);
        }
      }
    }
  }
  SetActiveProfile(profile);
  if (!unsaved) window_.ProfileListSelect(profile);
  ShowProfile(profile);
  RebuildProfileMenu(false);
  return true;
}

void KeyvaneSession::ShowProfile(int profile) {
  std::lock_guard<std::recursive_mutex> lock(working.lock);
  window_.ShowKeyView(profile >= 0 ? profile : ActiveProfile());
}

void KeyvaneSession::RebuildProfileMenu(bool create) {
  if (create) profileMenu.created = true;
  if (!profileMenu.created) return;
  profileMenu.items.clear();
  profileMenu.items.push_back({kProfileMenuDefaultItem, texts.Get("DEFAULT_PROFILE_NAME"), false, false});
  profileMenu.items.push_back({0, std::string(), true, false});
  const std::string title = FileTitle(WorkingFile());
  for (int i = 0; i < 3; ++i) {
    profileMenu.items.push_back({kProfileMenuFirstProfileItem + i, title, false, false});
  }
  const int active = ActiveProfile();
  ProfileMenuItem& checked = profileMenu.items[active >= 0 ? static_cast<size_t>(active) + 2 : 0];
  checked.checked = true;
  profileMenu.caption = checked.text;
  profileMenu.tooltip = texts.Get("PROFILE_TIP") + checked.text;
}

}  // namespace keyvane
