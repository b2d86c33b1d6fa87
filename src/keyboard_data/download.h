#pragma once

// Writing the utility's profiles into the keyboard: the macro area checked against the keyboard's
// capacity and encoded, then the key tables, in one write group.
#include <cstdint>
#include <string>
#include <string_view>

namespace keyvane {

struct AppPaths;
struct DefaultKeyTable;
struct DeviceLink;
struct MacroRecord;
struct ProfileSet;
class FileWriter;
class LanguageTexts;
class Prompt;

// What a download needs besides the sets: which profiles, and the keyboard's facts.
struct DownloadRequest {
  bool allProfiles = false;    // write all three key tables, not only the active profile's
  int activeProfile = -1;      // 0–2, -1 when unknown
  uint32_t macroCapacity = 0;  // bytes of the keyboard's macro area
};

// The user interaction and keyboard a download talks to.
struct DownloadChannel {
  DeviceLink& link;
  const DefaultKeyTable& factory;
  Prompt& prompt;
  const LanguageTexts& texts;
};

// False when the user declines to delete a macro that keys of the working set still use. Asking
// sets `macroDeleted`, so the next download rewrites every profile's key table.
bool MacroInUse(ProfileSet& working, const MacroRecord& record, bool& macroDeleted, Prompt& prompt,
                const LanguageTexts& texts);

// Downloads the download set. While `macroDeleted` is set every profile is written; a download the
// keyboard accepted clears it. True when the macro area and every key table were accepted.
bool Download(ProfileSet& download, const DownloadRequest& request, bool& macroDeleted,
              const DownloadChannel& channel);
// Makes the download set a copy of the working set (header rewritten, string offsets stored) and
// downloads it. The caller holds the working lock; the download lock is taken here.
bool PrepareDownload(ProfileSet& working, ProfileSet& download, const DownloadRequest& request,
                     bool& macroDeleted, const DownloadChannel& channel);

// What an import came to, step by step.
struct ImportOutcome {
  bool valid = false;       // the file was valid and replaced the working set
  bool saved = false;       // the working file now holds it
  bool downloaded = false;  // the keyboard took every profile
};

// Replaces the working set by a profile file the user chose, saves it as the working file and
// downloads all profiles. Nothing changes when the file is invalid or cannot be read: the working
// set, the working file and the keyboard stay as they were. Once the working set was replaced
// (`valid`) the caller refreshes the key view and clears its pending-changes flag.
[[nodiscard]] ImportOutcome ImportFile(const std::string& path, ProfileSet& working, ProfileSet& download,
                                       const DownloadRequest& request, bool& macroDeleted,
                                       const DownloadChannel& channel, const AppPaths& paths, FileWriter& writer);

// The same for a profile file's bytes read earlier (`name` goes into the messages): a file the
// import itself rewrites, the working file, is read before anything else can change it.
[[nodiscard]] ImportOutcome ImportProfileBytes(std::string_view bytes, const std::string& name, ProfileSet& working,
                                               ProfileSet& download, const DownloadRequest& request,
                                               bool& macroDeleted, const DownloadChannel& channel,
                                               const AppPaths& paths, FileWriter& writer);

}  // namespace keyvane
