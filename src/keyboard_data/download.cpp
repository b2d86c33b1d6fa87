#include "keyboard_data/download.h"

#include <mutex>
#include <new>
#include <vector>

#include "device/device_commands.h"
#include "keyboard_data/macro_area.h"
#include "keyboard_data/macro_memory.h"
#include "keyboard_data/profile_set.h"
#include "keyboard_data/profile_store.h"
#include "shell/language_texts.h"
#include "shell/prompt.h"

namespace keyvane {

bool MacroInUse(ProfileSet& working, const MacroRecord& record, bool& macroDeleted, Prompt& prompt,
                const LanguageTexts& texts) {
  if (record.newFlag == 1) return true;  // never committed, so no key can refer to it
  bool used = false;
  {
    std::lock_guard<std::recursive_mutex> hold(working.lock);
    if (!working.image) return true;
    for (int i = 0; i < kRecordCount && !used; ++i) {
      if (i == kExtraButtonRecord) continue;  // the view keeps no macro on this button's record
      const KeyAssignment& assignment = working.image->records[i];
      used = assignment.kind == static_cast<uint16_t>(AssignmentKind::kMacro) && assignment.value == record.number;
    }
  }
  if (!used) return true;
  // The keys still point at the macro's position; every profile must be rewritten to drop them.
  macroDeleted = true;
  return prompt.AskYesNo(texts.Get("MACRO_DELETE_CONFIRM_OF_KEYS"));
}

bool Download(ProfileSet& download, const DownloadRequest& request, bool& macroDeleted,
              const DownloadChannel& channel) {
  std::lock_guard<std::recursive_mutex> hold(download.lock);
  if (!download.image) return false;
  const bool allProfiles = request.allProfiles || macroDeleted;

  const MacroMemoryUse memory = MacroMemoryOf(download.macros, request.macroCapacity);
  if (!memory.fits) {
    channel.prompt.Message(channel.texts.Get("EXTRA_MACRO_TOO_LONG"));
    return false;
  }
  const bool names = memory.names;
  const size_t areaSize = memory.Used();

  std::vector<int> profiles;
  if (allProfiles) {
    profiles = {0, 1, 2};
  } else if (request.activeProfile >= 0 && request.activeProfile < kProfileCount) {
    profiles = {request.activeProfile};
  } else {
    return false;  // which profile the keyboard is using is unknown: write nothing
  }

  std::vector<uint8_t> area;
  std::vector<std::vector<uint8_t>> tables;
  try {
    area.resize(areaSize);
    tables.assign(profiles.size(), std::vector<uint8_t>(512));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!EncodeMacroArea(download.macros, area.data(), area.size(), names)) return false;
  const KeyboardGeometry geometry = channel.link.Geometry();
  for (size_t i = 0; i < profiles.size(); ++i) {
    EncodeKeyTable(*download.image, profiles[i], channel.factory, geometry.keyCount, geometry.keyTableSize,
                   download.macros, tables[i].data());
  }

  // The group is sent whole even when one write fails, so the keyboard gets as much as it will
  // take; but the download only counts as done when the macro area and every key table were
  // accepted — a lost macro area must not pass for a finished Apply. The group's brackets carry
  // nothing and are not examined.
  (void)BeginWrite(channel.link);
  bool accepted = WriteMacroArea(channel.link, area.data(), area.size()) == DeviceResult::kOk;
  for (size_t i = 0; i < profiles.size(); ++i) {
    accepted = WriteKeyTable(channel.link, profiles[i], tables[i].data()) == DeviceResult::kOk && accepted;
  }
  (void)EndWrite(channel.link);

  if (!names) channel.prompt.Message(channel.texts.Get("EXTRA_PROFILE_SPACE_TIGHT"));
  // After a failed download the keyboard may still hold keys of a deleted macro: the next one must
  // again rewrite every profile.
  if (accepted) macroDeleted = false;
  return accepted;
}

bool PrepareDownload(ProfileSet& working, ProfileSet& download, const DownloadRequest& request,
                     bool& macroDeleted, const DownloadChannel& channel) {
  std::lock_guard<std::recursive_mutex> holdWorking(working.lock);
  std::lock_guard<std::recursive_mutex> holdDownload(download.lock);
  FreeWorking(download);
  if (!working.image) return false;
  try {
    // Offsets go into the working records exactly as a save stores them.
    (void)BuildStringArea(working);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!download.CopyFrom(working)) return false;
  WriteImageHeader(*download.image, download.MacroCount(), download.stringBytes, 0);
  return Download(download, request, macroDeleted, channel);
}

namespace {

// The import once the file's bytes are in memory and its header was found valid.
ImportOutcome ImportValidBytes(std::string_view bytes, ProfileSet& working, ProfileSet& download,
                               const DownloadRequest& request, bool& macroDeleted, const DownloadChannel& channel,
                               const AppPaths& paths, FileWriter& writer) {
  ImportOutcome outcome;
  std::lock_guard<std::recursive_mutex> hold(working.lock);
  if (!LoadProfileBytes(bytes, working)) {
    channel.prompt.Message(channel.texts.Get("MAIN_PROMPT_INPORT"));
    return outcome;
  }
  outcome.valid = true;
  // A missing working file is not created here; the keyboard still receives the import.
  outcome.saved = SaveWorking(working, false, paths, writer);
  DownloadRequest all = request;
  all.allProfiles = true;
  // The keyboard may refuse; the working set and file already hold the import either way.
  outcome.downloaded = PrepareDownload(working, download, all, macroDeleted, channel);
  return outcome;
}

}  // namespace

ImportOutcome ImportFile(const std::string& path, ProfileSet& working, ProfileSet& download,
                         const DownloadRequest& request, bool& macroDeleted, const DownloadChannel& channel,
                         const AppPaths& paths, FileWriter& writer) {
  std::string bytes;
  if (ValidateFile(path, channel.prompt, channel.texts) != FileCheck::kValid || !ReadProfileFile(path, bytes)) {
    channel.prompt.Message(channel.texts.Get("MAIN_PROMPT_INPORT"));
    return {};
  }
  return ImportValidBytes(bytes, working, download, request, macroDeleted, channel, paths, writer);
}

ImportOutcome ImportProfileBytes(std::string_view bytes, const std::string& name, ProfileSet& working,
                                 ProfileSet& download, const DownloadRequest& request, bool& macroDeleted,
                                 const DownloadChannel& channel, const AppPaths& paths, FileWriter& writer) {
  if (ValidateProfileBytes(bytes, name, channel.prompt, channel.texts) != FileCheck::kValid) {
    channel.prompt.Message(channel.texts.Get("MAIN_PROMPT_INPORT"));
    return {};
  }
  return ImportValidBytes(bytes, working, download, request, macroDeleted, channel, paths, writer);
}

}  // namespace keyvane
