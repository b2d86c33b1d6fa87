#pragma once

// Updating the keyboard's firmware: the updater is a program outside this utility, chosen by the
// user in the "Package" folder. Before it starts, the keyboard is put into its boot loader, where
// it leaves normal operation (and the device watcher sees it go); the working profiles can be
// backed up to a file first.
#include <functional>
#include <string>

#include "session/keyboard_connection.h"
#include "session/profile_editing.h"
#include "shell/app_paths.h"
#include "shell/language_texts.h"
#include "shell/prompt.h"

namespace keyvane {

// Starts `program` detached from this process, in `workingFolder`; false when it could not start.
using ProgramStarter = std::function<bool(const std::string& program, const std::string& workingFolder)>;

enum class [[nodiscard]] UpdateOutcome {
  kStarted,     // the keyboard is in its boot loader and the updater runs
  kNoUpdater,   // no program chosen, or it is gone or cannot be run: nothing was sent
  kNoBootMode,  // the keyboard did not take the boot-mode request; the chosen updater is kept
  kNotStarted,  // the keyboard is in its boot loader but the updater did not start
};

class FirmwareUpdate {
 public:
  FirmwareUpdate(KeyboardConnection& connection, ProfileEditing& profiles, const AppPaths& paths,
                 const LanguageTexts& texts, Prompt& prompt, ProgramStarter starter);

  // The updater chosen last; empty when none is.
  const std::string& UpdaterPath() const { return updaterPath_; }
  // Asks for the updater in the "Package" folder; a cancelled chooser forgets the previous choice.
  void ChooseUpdater();
  void ForgetUpdater() { updaterPath_.clear(); }

  // Boot mode, then the updater; each failure tells the user. Once a start was attempted the
  // chosen updater is forgotten.
  UpdateOutcome Update();

  // Saves the working set (every profile, its macros and texts) where the user chooses and tells
  // the user how it went; false when cancelled or not written.
  bool Backup();

 private:
  KeyboardConnection& connection_;
  ProfileEditing& profiles_;
  const AppPaths& paths_;
  const LanguageTexts& texts_;
  Prompt& prompt_;
  ProgramStarter starter_;
  std::string updaterPath_;
};

// Whether `path` names a regular file this user may run.
bool IsRunnableProgram(const std::string& path);

}  // namespace keyvane
