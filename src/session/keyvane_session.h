#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/device_link.h"
#include "device/device_watcher.h"
#include "device/event_watcher.h"
#include "keyboard_data/file_writer.h"
#include "keyboard_data/profile_image.h"
#include "keyboard_data/profile_set.h"
#include "lighting/colour_files.h"
#include "lighting/lighting_session.h"
#include "session/main_window_events.h"
#include "session/profile_menu.h"
#include "session/tray_updater.h"
#include "shell/app_paths.h"
#include "shell/language_texts.h"
#include "shell/prompt.h"

namespace keyvane {

// What the device watcher keeps for the main window.
struct NotificationState {
  std::atomic<int> lastReportedPresence{0};
  // Set once the first search has been reported, or from the start in the notification area; it
  // guards the one-time 'OPEN'.
  std::atomic<int> startupDone{0};
  std::atomic<int> activeProfile{-1};  // 0–2, -1 unknown
  std::atomic<uint32_t> macroAreaSize{0};  // bytes
};

struct SessionOptions {
  bool startInTray = false;  // "/Start": no window at the first arrival
};

// Everything one running utility keeps: the link to its keyboard, the working and download profile
// sets, the factory key table, the lighting, the language texts and the watcher threads. The GUI
// and keyvanectl create one; tests create as many as they like.
class KeyvaneSession : private PresenceListener, private HardwareEventListener {
 public:
  KeyvaneSession(HidBackend& backend, AppPaths paths, LanguageTexts texts, MainWindowEvents& window,
                 Prompt& prompt, FileWriter& writer, SessionOptions options = {});
  ~KeyvaneSession() override;
  KeyvaneSession(const KeyvaneSession&) = delete;
  KeyvaneSession& operator=(const KeyvaneSession&) = delete;

  // Starts the hardware-event watcher and the device watcher.
  void StartWatchers();
  void StopWatchers();
  // The arrival without the watcher threads, for tools that run one command: one search on the
  // caller's thread and, when the keyboard is found, the same arrival work the device watcher does
  // (the window's ProfilesArrived included). The watchers must not be running. False when no
  // keyboard was found.
  bool ConnectOnce();

  // The keyboard's active profile: the cached one, else asked of the keyboard; -1 when unknown.
  int ActiveProfile();
  void SetActiveProfile(int profile);
  // The working set rebuilt from the keyboard (or a default image when it cannot be read).
  bool ReloadFromKeyboard(bool keepApplyPending);
  // Saves the working set and downloads the active profile (all three after a macro still in use
  // was deleted). True when nothing was pending or both steps succeeded.
  bool Apply();
  bool SwitchProfile(int profile);
  void ShowProfile(int profile);
  void RebuildProfileMenu(bool create);

  // What the main window does for 'PROF': reload the working set, then the lighting.
  void HandleArrival();
  // Timer 1051: the keyboard changed its lighting itself.
  void ReloadLighting();
  // Timer 1053: the keyboard was reset to its factory settings.
  void HandleFactoryReset();

  void MarkModified() { applyPending = true; }
  // Waits until the tray icon shows every state asked for so far.
  void FlushTray() { tray_.Flush(); }

  const AppPaths paths;
  LanguageTexts texts;
  DeviceLink link;
  ProfileSet working;
  ProfileSet download;
  // Written at arrival under the download set's lock, which every download holds while it reads it.
  DefaultKeyTable defaultKeyTable;
  NotificationState notification;
  // Set when a macro that keys still used was deleted: the next download rewrites every profile.
  bool macroDeleted = false;
  // Edits not yet applied; the Apply button is enabled exactly while it is set.
  std::atomic<bool> applyPending{false};
  LightingSession lighting;
  UserColourFiles colourFiles;
  ProfileMenu profileMenu;

  std::string WorkingFile() const;

 private:
  void OnPresenceChanged(int present) override;
  void OnHardwareEvent(uint16_t usage) override;
  void Arrive();

  MainWindowEvents& window_;
  Prompt& prompt_;
  FileWriter& writer_;
  bool askingToSave_ = false;

  // The icon of the last arrival or removal, which the keyboard's idle event returns to.
  std::atomic<TrayState> connectionTray_{TrayState::Absent};
  TrayUpdater tray_;

  // Last, so they stop before anything they use is destroyed.
  std::unique_ptr<EventWatcher> eventWatcher_;
  std::unique_ptr<DeviceWatcher> deviceWatcher_;
};

}  // namespace keyvane
