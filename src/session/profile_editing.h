#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard_data/download.h"
#include "keyboard_data/file_writer.h"
#include "keyboard_data/macro_memory.h"
#include "keyboard_data/macro_record.h"
#include "keyboard_data/profile_image.h"
#include "keyboard_data/profile_set.h"
#include "keyboard_data/profile_store.h"
#include "session/edit_history.h"
#include "platform/file_stamp.h"
#include "session/keyboard_connection.h"
#include "session/main_window_events.h"
#include "session/profile_menu.h"
#include "shell/app_paths.h"
#include "shell/language_texts.h"
#include "shell/prompt.h"

namespace keyvane {

// Where the working set came from after a reload from the keyboard.
enum class [[nodiscard]] ReloadOutcome {
  kFromKeyboard,             // the keyboard was read into the working file and loaded back
  kKeyboardNotReadable,      // its profile is unknown, or a key table or the macro area did not come
  kWorkingFileNotWritable,   // the keyboard was read, but the working file could not be written
  kDefaultImageUsed,         // the working file was written but did not load back
};

enum class [[nodiscard]] MacroAddOutcome {
  kAdded,
  kTooMany,    // the keyboard holds at most 100 macros
  kNameTaken,  // another macro has the name (in any letter case)
  kNoRoom,     // the macros would not fit the keyboard's macro area
};

enum class [[nodiscard]] MacroDeleteOutcome {
  kDeleted,
  kDeclined,  // keys still play it and the user kept it
  kNoSuchMacro,
};

struct MacroAddResult {
  MacroAddOutcome outcome = MacroAddOutcome::kAdded;
  std::string takenBy;     // kNameTaken: the name of the macro that has it
  size_t bytesNeeded = 0;  // bytes the macros would take with the new one
};

// A reload from the keyboard whose working file may still be being written: the working set is
// already loaded from the bytes read, and the durable write runs meanwhile (FinishReload).
struct PendingReload {
  ReloadOutcome outcome = ReloadOutcome::kKeyboardNotReadable;
  std::shared_ptr<const std::string> bytes;  // what is being written
  std::future<bool> written;                 // valid while the write runs
};

// Which key tables an Apply writes.
enum class ApplyScope {
  kActiveProfile,  // what the window's Apply writes (all three after a macro in use was deleted)
  kAllProfiles,    // an edit of a profile that is not the active one, as an import writes
};

// The user's profiles: the working set they edit, the download set each Apply sends, the keyboard's
// factory key table, and every operation on them. It alone takes the two profile locks, always the
// working lock first.
class ProfileEditing {
 public:
  ProfileEditing(KeyboardConnection& connection, const AppPaths& paths, const LanguageTexts& texts,
                 MainWindowEvents& window, Prompt& prompt, FileWriter& writer);
  ProfileEditing(const ProfileEditing&) = delete;
  ProfileEditing& operator=(const ProfileEditing&) = delete;

  // ---- what the front ends show ----

  // Runs `visit` with the working set under its lock; `visit` must not call back into this object
  // from another thread.
  void WithWorkingSet(const std::function<void(const ProfileSet&)>& visit) const;
  // A copy of the keyboard's factory key table (the built-in one until a keyboard was read).
  DefaultKeyTable FactoryTable() const;
  // Edits not yet applied; the Apply button is enabled exactly while it is set.
  bool ApplyPending() const { return applyPending_; }
  void MarkModified() { applyPending_ = true; }
  std::string WorkingFile() const;
  const ProfileMenu& Menu() const { return profileMenu_; }

  // ---- edits of the working set (marked as pending) ----

  // Sets one key of `profile`; program-launch and text-block kinds keep `text`. False for a profile
  // or key index outside the banks.
  bool AssignKey(int profile, int keyIndex, AssignmentKind kind, uint16_t extra, uint32_t value,
                 std::string_view text = {});
  // The keyboard keeps one repeat count per macro: gives macro `number` the cycles a key was set with.
  void SetMacroCycles(uint32_t number, uint8_t cycles);
  // Colour-keys mode of the key view: flips the colour flag of `record` in `profile`'s bank; the new
  // flag, or nothing outside the banks.
  std::optional<bool> ToggleColourFlag(int profile, int record);
  // Gives the keys of `profile` at `keyIndexes` back their factory function.
  void ClearKeys(int profile, const std::vector<int>& keyIndexes);
  // Adds `macro` with the lowest free number (written into it). Nothing changes unless kAdded.
  MacroAddResult AddMacro(MacroRecord& macro);
  // Replaces the macro area with the editor's list and repairs every key that pointed to a macro
  // that is gone or whose number a new macro took; true when a key changed.
  bool CommitMacros(std::vector<MacroRecord> macros);
  // Deletes the macro at `position`, asking first when keys still play it; those keys go back to
  // their default.
  MacroDeleteOutcome DeleteMacro(size_t position);

  // An editor removing `macro` from its copy of the list: true when no committed key plays it or
  // the user agreed; keys that play it then go back to their default at the next CommitMacros.
  bool ConfirmMacroRemoval(const MacroRecord& macro);
  // How much of the keyboard's macro area `macros` would take, decided as a download decides.
  MacroMemoryUse MacroMemory(const std::vector<MacroRecord>& macros) const;

  // ---- undo and redo of the edits above ----

  // Each edit that changed the working set is one step; reloading the set from the keyboard or a
  // file forgets them. Stepping back to the state the keyboard was last given clears ApplyPending.
  bool CanUndo() const;
  bool CanRedo() const;
  // What the next undo or redo would take back or do again ("A → key B"); empty when nothing.
  std::string UndoName() const;
  std::string RedoName() const;
  bool Undo();
  bool Redo();

  // ---- the keyboard and files ----

  // Saves the working set and downloads it. True when nothing was pending or both steps succeeded.
  bool Apply(ApplyScope scope = ApplyScope::kActiveProfile);
  // The working set rebuilt from the keyboard, or a default image when it cannot be read.
  ReloadOutcome ReloadFromKeyboard(bool keepApplyPending);
  // The same in two steps, so that the caller's next keyboard work (the lighting of an arrival) runs
  // while the working file is written and flushed: the working set is loaded and shown when Begin
  // returns; Finish waits for the write and tells a failed one (kWorkingFileNotWritable, the
  // keyboard's profiles staying in the working set).
  PendingReload BeginReloadFromKeyboard(bool keepApplyPending);
  ReloadOutcome FinishReload(PendingReload& reload);
  // Whether the working file is no longer the one this session last loaded, wrote or saw: another
  // program changed it (and with it the keyboard).
  bool WorkingFileChanged() const;
  // The working set loaded again from the working file, as another program left it; the active
  // profile is asked of the keyboard again. Drops pending edits. False when the file does not load
  // (the working set stays as it was).
  bool ReloadWorkingFile();
  // A profile file the user chose replaces the working set, the working file and every profile of
  // the keyboard; Apply is no longer needed once it was valid.
  ImportOutcome Import(const std::string& path);
  // The same for a file's bytes read before (`name` for the messages), so that even the working file,
  // which an arrival rewrites, can be imported as it was.
  ImportOutcome ImportBytes(std::string_view bytes, const std::string& name);
  // The whole working set (all banks) into a file of the user's.
  bool Export(const std::string& path);
  // The keyboard's own profiles into a file, without touching the working set.
  KeyboardCopy Backup(const std::string& path);

  // ---- the keyboard's active profile ----

  // Makes `profile` active (3 and above wrap to 0), asking first to apply or drop pending edits.
  // False when it cannot happen now (the key editor is open).
  bool SwitchProfile(int profile);
  // The key view shows `profile` (the keyboard's when negative).
  void ShowProfile(int profile);
  void RebuildProfileMenu(bool create);

  // ---- arrival ----

  // The factory key table read at arrival.
  void SetFactoryTable(const uint8_t* bytes, size_t size);

 private:
  DownloadRequest Request(bool allProfiles);
  // Keeps the edit since `capture` as one undo step (the working lock held).
  void Remember(const EditCapture& capture, std::string name);
  // The working set was replaced as a whole: its history starts again.
  void ForgetHistory();
  // After an import: Apply stays needed while the keyboard does not hold it.
  void AfterImport(const ImportOutcome& outcome);
  // Notes the working file as this session now knows it. The caller holds the working lock.
  void NoteWorkingFile() { workingStamp_ = StampOf(WorkingFile()); }

  KeyboardConnection& connection_;
  const AppPaths& paths_;
  const LanguageTexts& texts_;
  MainWindowEvents& window_;
  Prompt& prompt_;
  FileWriter& writer_;

  mutable ProfileSet working_;
  mutable ProfileSet download_;
  // Written at arrival under the download set's lock, which every download holds while it reads it.
  DefaultKeyTable factory_;
  // Set when a macro that keys still used was deleted: the next download rewrites every profile.
  bool macroDeleted_ = false;
  std::atomic<bool> applyPending_{false};
  bool askingToSave_ = false;
  ProfileMenu profileMenu_;
  EditHistory history_;  // guarded by the working lock
  // The working file as last loaded, written or seen by this session (under the working lock).
  FileStamp workingStamp_;
};

}  // namespace keyvane
