// The working set and profile files: rebuilt from the keyboard, imported from a file, exported to
// one, and the keyboard backed up into one.
#include <mutex>

#include "keyboard_data/profile_store.h"
#include "session/profile_editing.h"

namespace keyvane {

ReloadOutcome ProfileEditing::ReloadFromKeyboard(bool keepApplyPending) {
  ProfileFolder(paths_);  // creates the folder the working file lives in
  const int profile = connection_.ActiveProfile();
  const std::string file = WorkingFile();
  KeyboardCopy copy = KeyboardCopy::kKeyboardNotReadable;
  if (profile >= 0) {
    KeyboardFacts facts;
    facts.activeProfile = profile;
    facts.macroCapacity = connection_.MacroCapacity();
    copy = ReadKeyboardIntoFile(file, connection_.Link(), FactoryTable(), facts, texts_, writer_);
  }
  ReloadOutcome outcome = copy == KeyboardCopy::kWritten             ? ReloadOutcome::kFromKeyboard
                          : copy == KeyboardCopy::kKeyboardNotReadable ? ReloadOutcome::kKeyboardNotReadable
                                                                       : ReloadOutcome::kWorkingFileNotWritable;
  {
    std::lock_guard<std::recursive_mutex> lock(working_.lock);
    // A keyboard that cannot be read, or a file that does not load back, leaves the user a
    // default image rather than the previous keyboard's profiles.
    if (outcome == ReloadOutcome::kFromKeyboard && !LoadFile(file, working_)) {
      outcome = ReloadOutcome::kDefaultImageUsed;
    }
    if (outcome != ReloadOutcome::kFromKeyboard) {
      FreeWorking(working_);
      (void)CreateDefaultWorking(working_);
    }
    history_.Clear();
    window_.ShowKeyView(profile);
  }
  if (!keepApplyPending) applyPending_ = false;
  return outcome;
}

ImportOutcome ProfileEditing::Import(const std::string& path) {
  const DownloadChannel channel{connection_.Link(), factory_, prompt_, texts_};
  const ImportOutcome outcome =
      ImportFile(path, working_, download_, Request(true), macroDeleted_, channel, paths_, writer_);
  if (outcome.valid) {
    ForgetHistory();
    applyPending_ = false;
    ShowProfile(-1);
  }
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
