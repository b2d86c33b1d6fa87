#pragma once

namespace keyvane {

// Tray icon states: the keyboard connected, absent, and busy (while it reports event 0x1811).
enum class TrayState { Connected = 141, Absent = 128, Busy = 142 };

// One-shot main-window timers the hardware-event watcher sets with zero delay.
constexpr int kTimerLightingReload = 1051;
constexpr int kTimerFactoryReset = 1053;

// The main window as the core sees it. The watchers call these on their own threads: the GUI
// implements "sent" calls by blocking until its thread has handled them and "posted" ones by
// queueing; the CLI and the tests implement them directly.
class MainWindowEvents {
 public:
  virtual ~MainWindowEvents() = default;

  // 'PROF', sent at every arrival: reload the working set from the keyboard (the session's
  // ReloadFromKeyboard), refresh the keyboard view and load the lighting. Returns when done.
  virtual void ProfilesArrived() = 0;
  // Sent at removal: close every open editor dialog. Returns when done.
  virtual void CloseEditors() = 0;
  virtual void HideWindow() = 0;
  // 'OPEN', posted at the first arrival: show the main window.
  virtual void PostOpen() = 0;
  virtual void SetOneShotTimer(int timerId) = 0;
  virtual void SetTrayState(TrayState state) = 0;

  // The busy picture of an Apply.
  virtual void ApplyProgressStart() = 0;
  virtual void ApplyProgressStop() = 0;
  // Whether the key-assignment dialog (with its macro page) is open: profiles cannot be switched
  // under it.
  virtual bool KeyEditorOpen() = 0;
  // Whether the profile list dialog holds changes of its own that are not applied.
  virtual bool ProfileListModified() = 0;
  // A profile was made active without pending changes: an open profile list selects its row and
  // disables its own Apply button.
  virtual void ProfileListSelect(int profile) = 0;
  // The key view shows `profile`'s bank; called with the working set's lock held.
  virtual void ShowKeyView(int profile) = 0;
};

// A window that does nothing: for the CLI and for sessions without a user interface.
class NoWindow : public MainWindowEvents {
 public:
  void ProfilesArrived() override {}
  void CloseEditors() override {}
  void HideWindow() override {}
  void PostOpen() override {}
  void SetOneShotTimer(int) override {}
  void SetTrayState(TrayState) override {}
  void ApplyProgressStart() override {}
  void ApplyProgressStop() override {}
  bool KeyEditorOpen() override { return false; }
  bool ProfileListModified() override { return false; }
  void ProfileListSelect(int) override {}
  void ShowKeyView(int) override {}
};

}  // namespace keyvane
