#include "session/firmware_update.h"

#include <sys/stat.h>
#include <unistd.h>

#include "device/device_commands.h"
#include "session/profile_list.h"
#include "shell/language_file.h"

namespace keyvane {

bool IsRunnableProgram(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

FirmwareUpdate::FirmwareUpdate(KeyboardConnection& connection, ProfileEditing& profiles, const AppPaths& paths,
                               const LanguageTexts& texts, Prompt& prompt, ProgramStarter starter)
    : connection_(connection), profiles_(profiles), paths_(paths), texts_(texts), prompt_(prompt),
      starter_(std::move(starter)) {}

void FirmwareUpdate::ChooseUpdater() {
  const std::optional<std::string> chosen =
      prompt_.ChooseOpenFile(ReadLanguageKey(paths_, "UPDATE_OPEN"), "Programs (*)", paths_.packageFolder + "/");
  updaterPath_ = chosen.value_or(std::string());
}

UpdateOutcome FirmwareUpdate::Update() {
  // A file that cannot be run is refused before the keyboard leaves normal operation: in its boot
  // loader it would wait for an updater that never comes.
  if (!IsRunnableProgram(updaterPath_)) {
    prompt_.Message(texts_.Get("MAIN_UPDATE_ERROR_TEXT"));
    return UpdateOutcome::kNoUpdater;
  }
  if (!EnterBootMode(connection_.Link())) {
    prompt_.Message(texts_.Get("MAIN_BOOT_ERROR_TEXT"));
    return UpdateOutcome::kNoBootMode;
  }
  const std::string program = updaterPath_;
  updaterPath_.clear();
  // The updater starts in the "Package" folder, where it finds the firmware it carries.
  if (!starter_ || !starter_(program, paths_.packageFolder)) {
    prompt_.Message(texts_.Get("MAIN_SHELL_ERROR_TEXT"));
    return UpdateOutcome::kNotStarted;
  }
  return UpdateOutcome::kStarted;
}

bool FirmwareUpdate::Backup() {
  const std::optional<std::string> chosen = prompt_.ChooseSaveFile(
      ReadLanguageKey(paths_, "UPDATE_BACKUP"), kProfileFileFilter, ProfileFolder(paths_) + "/");
  if (!chosen || chosen->empty()) return false;
  const bool saved = profiles_.Export(WithProfileExtension(*chosen));
  prompt_.Message(texts_.Get(saved ? "MAIN_UPDATE_BACKUP_OK" : "MAIN_UPDATE_BACKUP_NG"));
  return saved;
}

}  // namespace keyvane
