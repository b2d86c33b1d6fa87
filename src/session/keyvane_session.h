#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/device_watcher.h"
#include "device/event_watcher.h"
#include "keyboard_data/file_writer.h"
#include "platform/user_lock.h"
#include "session/keyboard_connection.h"
#include "session/lighting_operations.h"
#include "session/main_window_events.h"
#include "session/profile_editing.h"
#include "session/tray_updater.h"
#include "session/ui_executor.h"
#include "shell/app_paths.h"
#include "shell/language_texts.h"
#include "shell/prompt.h"

namespace keyvane {

struct SessionOptions {
  bool startInTray = false;  // "/Start": no window at the first arrival
  // The program's keyboard lock when it takes it before the session exists (keyvanectl holds it for
  // its whole command); else the session makes its own on paths.keyboardLockFile.
  UserLock* keyboardLock = nullptr;
};

// What RefreshFromWorkingFile found.
enum class [[nodiscard]] WorkingFileRefresh {
  kUnchanged,          // the working file is as this session last knew it
  kReloaded,           // another program changed it: the working set and the lighting were read again
  kPendingEditsKept,   // it changed, but edits are pending and were not to be dropped: nothing done
  kKeyboardBusy,       // it changed, but another program still holds the keyboard: try again later
  kNotLoadable,        // it changed into something that does not load: the working set stays
};

// One running utility: the connection to its keyboard, the user's profiles and the lighting, each
// a collaborator with its own job that the front ends reach through the accessors below. The
// session itself does what spans them: the arrival and removal of the keyboard, the keyboard's own
// events, and restoring the defaults. The GUI and keyvanectl create one; tests create as many as
// they like.
class KeyvaneSession : private PresenceListener, private HardwareEventListener {
 public:
  // The watchers hand their work to `executor`, and every call of `window` is made on its thread.
  KeyvaneSession(HidBackend& backend, AppPaths paths, LanguageTexts texts, MainWindowEvents& window,
                 UiExecutor& executor, Prompt& prompt, FileWriter& writer, SessionOptions options = {});
  ~KeyvaneSession() override;
  KeyvaneSession(const KeyvaneSession&) = delete;
  KeyvaneSession& operator=(const KeyvaneSession&) = delete;

  KeyboardConnection& Connection() { return connection_; }
  ProfileEditing& Profiles() { return profiles_; }
  LightingOperations& Lighting() { return lighting_; }
  const AppPaths& Paths() const { return paths_; }
  const LanguageTexts& Texts() const { return texts_; }

  // Starts the hardware-event watcher and the device watcher.
  void StartWatchers() { connection_.StartWatchers(); }
  void StopWatchers() { connection_.StopWatchers(); }
  // The arrival without the watcher threads, for tools that run one command: one search on the
  // caller's thread and, when the keyboard is found, the same arrival work the device watcher
  // starts. The watchers must not be running. False when no keyboard was found.
  bool ConnectOnce();
  // How the working set was rebuilt at the last arrival (kKeyboardNotReadable before any).
  ReloadOutcome LastArrivalReload() const { return lastArrivalReload_; }

  // What the main window does at an arrival ('PROF'): reload the working set, then the lighting.
  ReloadOutcome HandleArrival();
  // The keyboard changed its lighting itself.
  void ReloadLighting();
  // The keyboard was reset to its factory settings.
  void HandleFactoryReset();

  // The main window's restore default, after the user said Yes: the keys at `keyIndexes` of the
  // shown profile back to their factory function, the default lighting when the lighting panel is
  // on, Apply, and the first report rate. False when the Apply failed.
  bool RestoreDefaults(int profile, const std::vector<int>& keyIndexes);
  // The same in the two steps around its Apply, for a window that runs the Apply beside its
  // event loop: the keys and the lighting, then (after the Apply) the first report rate.
  void PrepareRestoreDefaults(int profile, const std::vector<int>& keyIndexes);
  void FinishRestoreDefaults() { (void)lighting_.SetReportRate(0); }

  // ---- two programs, one keyboard ----

  // How long a program waits for another to finish with the keyboard before telling the user.
  static constexpr std::chrono::milliseconds kKeyboardWait{5000};
  // Takes the per-user keyboard lock that every program of the keyboard takes around a change of
  // the keyboard, the working file, the colour files or the settings. Takes nest within the
  // program. When it is not Held() after `wait`, Holder() says which program has the keyboard.
  UserLockHold HoldKeyboard(std::chrono::milliseconds wait = kKeyboardWait) { return UserLockHold(lock_, wait); }
  // The same for one action of the user: when another program keeps the keyboard past `wait`, the
  // user is told which program it is and to try again once it is done, and the caller writes
  // nothing. Call on the thread of the Prompt.
  UserLockHold HoldKeyboardForUser(std::chrono::milliseconds wait = kKeyboardWait);
  // Notices that another program changed the keyboard (the working file is no longer what this
  // session last loaded or saved) and, unless edits are pending and `dropPendingEdits` is clear,
  // reads the working set from the working file and the lighting from the keyboard again.
  WorkingFileRefresh RefreshFromWorkingFile(bool dropPendingEdits);

  // Waits until the tray icon shows every state asked for so far.
  void FlushTray() { tray_.Flush(); }

 private:
  void OnPresenceChanged(bool present) override;
  void OnHardwareEvent(uint16_t usage) override;
  void Arrive();

  const AppPaths paths_;
  const LanguageTexts texts_;
  MainWindowEvents& window_;
  UiExecutor& executor_;
  Prompt& prompt_;

  // Touched by the device watcher only.
  bool lastReportedPresence_ = false;
  ReloadOutcome lastArrivalReload_ = ReloadOutcome::kKeyboardNotReadable;
  // The icon of the last arrival or removal, which the keyboard's idle event returns to.
  std::atomic<TrayState> connectionTray_{TrayState::Absent};
  TrayUpdater tray_;

  std::unique_ptr<UserLock> ownLock_;  // when the program gave none
  UserLock& lock_;
  // The destructor stops the connection's watchers before any member goes.
  KeyboardConnection connection_;
  ProfileEditing profiles_;
  LightingOperations lighting_;
};

}  // namespace keyvane
