#pragma once

namespace keyvane {

// Tray icon states: the keyboard connected, absent, and busy (while it reports event 0x1811).
enum class TrayState { Connected = 141, Absent = 128, Busy = 142 };

// The main window as the core sees it: only what it shows. The session calls every one of these
// on the thread of its UiExecutor, except that a window may run Apply and import on a thread of its
// own (so that it keeps painting while the keyboard is written): their ApplyProgressStart/Stop and
// ShowKeyView, and their Prompt messages, then come from that thread.
class MainWindowEvents {
 public:
  virtual ~MainWindowEvents() = default;

  // The first arrival ('OPEN'): show the main window.
  virtual void OpenWindow() = 0;
  virtual void HideWindow() = 0;
  // At removal: close every open editor dialog.
  virtual void CloseEditors() = 0;
  virtual void SetTrayState(TrayState state) = 0;

  // The busy picture of an Apply.
  virtual void ApplyProgressStart() = 0;
  virtual void ApplyProgressStop() = 0;
  // The key view shows `profile`'s bank (-1: the keyboard's profile is unknown); called with the
  // working set's lock held.
  virtual void ShowKeyView(int profile) = 0;
  // The lighting was read again from the keyboard: the lighting panel shows it anew.
  virtual void ShowLighting() = 0;

  // Whether the key-assignment dialog (with its macro page) is open: profiles cannot be switched
  // under it.
  virtual bool KeyEditorOpen() = 0;
  // Whether the profile list dialog holds changes of its own that are not applied.
  virtual bool ProfileListModified() = 0;
  // A profile was made active without pending changes: an open profile list selects its row and
  // disables its own Apply button.
  virtual void ProfileListSelect(int profile) = 0;
};

// A window that does nothing: for the CLI and for sessions without a user interface.
class NoWindow : public MainWindowEvents {
 public:
  void OpenWindow() override {}
  void HideWindow() override {}
  void CloseEditors() override {}
  void SetTrayState(TrayState) override {}
  void ApplyProgressStart() override {}
  void ApplyProgressStop() override {}
  void ShowKeyView(int) override {}
  void ShowLighting() override {}
  bool KeyEditorOpen() override { return false; }
  bool ProfileListModified() override { return false; }
  void ProfileListSelect(int) override {}
};

}  // namespace keyvane
