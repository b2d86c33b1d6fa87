// The working set and profile files: rebuilt from the keyboard, imported from a file, exported to
// one, and the keyboard backed up into one.
#include <future>
#include <memory>
#include <mutex>

#include "keyboard_data/profile_store.h"
#include "session/profile_editing.h"

namespace keyvane {

ReloadOutcome ProfileEditing::ReloadFromKeyboard(bool keepApplyPending) {
  PendingReload reload = BeginReloadFromKeyboard(keepApplyPending);
  return FinishReload(reload);
}

PendingReload ProfileEditing::BeginReloadFromKeyboard(bool keepApplyPending) {
  ProfileFolder(paths_);  // creates the folder the working file lives in
  const int profile = connection_.ActiveProfile();
  PendingReload reload;
  if (profile >= 0) {
    KeyboardFacts facts;
    facts.activeProfile = profile;
    facts.macroCapacity = connection_.MacroCapacity();
    auto bytes = std::make_shared<std::string>();
    if (ReadKeyboardProfile(connection_.Link(), FactoryTable(), facts, texts_, *bytes)) {
      reload.outcome = ReloadOutcome::kFromKeyboard;
      reload.bytes = std::move(bytes);
      // The flushes of a durable write are most of an arrival's own time; the working set does not
      // need to wait for them, since it loads from the very bytes being written.
      reload.written = std::async(std::launch::async, [this, file = WorkingFile(), written = reload.bytes] {
        return WriteProfileBytes(writer_, file, *written);
      });
    }
  }
  {
    std::lock_guard<std::recursive_mutex> lock(working_.lock);
    // A keyboard that cannot be read, or bytes that do not load, leave the user a default image
    // rather than the previous keyboard's profiles.
    if (reload.outcome == ReloadOutcome::kFromKeyboard && !LoadProfileBytes(*reload.bytes, working_)) {
      reload.outcome = ReloadOutcome::kDefaultImageUsed;
    }
    if (reload.outcome != ReloadOutcome::kFromKeyboard) {
      FreeWorking(working_);
      (void)CreateDefaultWorking(working_);
    }
    history_.Clear();
    window_.ShowKeyView(profile);
  }
  if (!keepApplyPending) applyPending_ = false;
  return reload;
}

ReloadOutcome ProfileEditing::FinishReload(PendingReload& reload) {
  if (!reload.written.valid()) return reload.outcome;
  const bool written = reload.written.get();
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  NoteWorkingFile();
  if (!written && reload.outcome == ReloadOutcome::kFromKeyboard) return ReloadOutcome::kWorkingFileNotWritable;
  return reload.outcome;
}

bool ProfileEditing::WorkingFileChanged() const {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  return StampOf(WorkingFile()) != workingStamp_;
}

bool ProfileEditing::ReloadWorkingFile() {
  connection_.ForgetActiveProfile();  // another program may have switched it
  const int profile = connection_.ActiveProfile();
  {
    std::lock_guard<std::recursive_mutex> lock(working_.lock);
    // Seen even when it does not load, so that one bad file is not reloaded again and again.
    NoteWorkingFile();
    if (!LoadFile(WorkingFile(), working_)) return false;
    history_.Clear();
    applyPending_ = false;
    window_.ShowKeyView(profile);
  }
  RebuildProfileMenu(false);
  return true;
}

void ProfileEditing::AfterImport(const ImportOutcome& outcome) {
  if (!outcome.valid) return;
  {
    std::lock_guard<std::recursive_mutex> lock(working_.lock);
    ForgetHistory();
    if (outcome.saved) NoteWorkingFile();
  }
  // The working set holds the import; while the keyboard does not, Apply can send it again.
  applyPending_ = !outcome.downloaded;
  ShowProfile(-1);
}

ImportOutcome ProfileEditing::Import(const std::string& path) {
  const DownloadChannel channel{connection_.Link(), factory_, prompt_, texts_};
  const ImportOutcome outcome =
      ImportFile(path, working_, download_, Request(true), macroDeleted_, channel, paths_, writer_);
  AfterImport(outcome);
  return outcome;
}

ImportOutcome ProfileEditing::ImportBytes(std::string_view bytes, const std::string& name) {
  const DownloadChannel channel{connection_.Link(), factory_, prompt_, texts_};
  const ImportOutcome outcome =
      ImportProfileBytes(bytes, name, working_, download_, Request(true), macroDeleted_, channel, paths_, writer_);
  AfterImport(outcome);
  return outcome;
}

bool ProfileEditing::Export(const std::string& path) { return SaveWorkingAs(working_, true, path, writer_); }

KeyboardCopy ProfileEditing::Backup(const std::string& path) {
  KeyboardFacts facts;
  facts.activeProfile = connection_.ActiveProfile();
  facts.macroCapacity = connection_.MacroCapacity();
  return ReadKeyboardIntoFile(path, connection_.Link(), FactoryTable(), facts, texts_, writer_);
}

}  // namespace keyvane
