#include "session/keyvane_session.h"

#include <utility>

#include "device/device_commands.h"
#include "device/keyboard_events.h"
#include "shell/safe_format.h"

namespace keyvane {

KeyvaneSession::KeyvaneSession(HidBackend& backend, AppPaths appPaths, LanguageTexts languageTexts,
                               MainWindowEvents& window, UiExecutor& executor, Prompt& prompt, FileWriter& writer,
                               SessionOptions options)
    : paths_(std::move(appPaths)),
      texts_(std::move(languageTexts)),
      window_(window),
      executor_(executor),
      prompt_(prompt),
      tray_(window, executor),
      ownLock_(options.keyboardLock ? nullptr : std::make_unique<UserLock>(paths_.keyboardLockFile, paths_.programName)),
      lock_(options.keyboardLock ? *options.keyboardLock : *ownLock_),
      connection_(backend, static_cast<PresenceListener&>(*this), static_cast<HardwareEventListener&>(*this),
                  options.startInTray),
      profiles_(connection_, paths_, texts_, window, prompt, writer),
      lighting_(connection_, paths_) {
  profiles_.RebuildProfileMenu(true);
}

KeyvaneSession::~KeyvaneSession() { StopWatchers(); }

bool KeyvaneSession::ConnectOnce() {
  if (!connection_.SearchOnce()) return false;
  OnPresenceChanged(true);
  return true;
}

// ---- the device watcher's arrival and removal work ----

void KeyvaneSession::Arrive() {
  // Another program in the middle of a change would be read half done. When it keeps the keyboard
  // longer, the arrival goes ahead all the same (the keyboard must be shown); that program's change
  // then shows in the working file, which the window reloads.
  const UserLockHold hold = HoldKeyboard();
  uint8_t info[kDeviceInfoSize];
  // The first request after an arrival wakes the keyboard; its answer is not needed.
  (void)connection_.ReadInfo(info);

  uint8_t factory[kMaxKeyTableSize] = {};
  if (ReadDefaultKeyTable(connection_.Link(), factory) == DeviceResult::kOk) {
    profiles_.SetFactoryTable(factory, static_cast<size_t>(connection_.Geometry().keyTableSize));
  } else {
    prompt_.Message(texts_.Get("MAIN_DEFAULT_MATRIX_PROMPT"));
  }
  (void)connection_.ReadMacroCapacity();  // without an answer the previous capacity stays
  executor_.RunAndWait([this] { (void)HandleArrival(); });
  connectionTray_ = TrayState::Connected;
  tray_.Set(TrayState::Connected);
}

void KeyvaneSession::OnPresenceChanged(bool present) {
  if (present == lastReportedPresence_) return;
  if (present) {
    Arrive();
  } else {
    if (lastReportedPresence_) {
      connection_.ForgetActiveProfile();
      executor_.RunAndWait([this] {
        window_.CloseEditors();
        window_.HideWindow();
      });
    }
    connectionTray_ = TrayState::Absent;
    tray_.Set(TrayState::Absent);
  }
  lastReportedPresence_ = present;
  if (!connection_.StartupDone()) {
    if (present) executor_.Post([this] { window_.OpenWindow(); });
    connection_.MarkStartupDone();
  }
}

void KeyvaneSession::OnHardwareEvent(uint16_t usage) {
  switch (usage) {
    case kEventLightingChanged:
      executor_.Post([this] { ReloadLighting(); });
      break;
    case kEventFactoryReset:
      executor_.Post([this] { HandleFactoryReset(); });
      break;
    case kEventBusy:
      tray_.Set(TrayState::Busy);
      break;
    case kEventIdle:
      tray_.Set(connectionTray_);
      break;
    default:
      break;  // 0x1801–0x1804 and everything else mean nothing to the utility
  }
}

// ---- what the main window does for the keyboard ----

ReloadOutcome KeyvaneSession::HandleArrival() {
  // The working file is written and flushed while the lighting is read.
  PendingReload reload = profiles_.BeginReloadFromKeyboard(false);
  // The lighting follows the keyboard's active profile; an unknown one keeps the previous choice.
  const int profile = connection_.ActiveProfile();
  if (profile >= 0) lighting_.FollowProfile(profile);
  (void)lighting_.LoadOnArrival();  // a keyboard that does not answer shows no effects
  lastArrivalReload_ = profiles_.FinishReload(reload);
  window_.ShowLighting();
  return lastArrivalReload_;
}

UserLockHold KeyvaneSession::HoldKeyboardForUser(std::chrono::milliseconds wait) {
  UserLockHold hold = HoldKeyboard(wait);
  if (!hold.Held()) prompt_.Message(FormatWithText(texts_.Get("MAIN_KEYBOARD_BUSY"), DescribeHolder(hold.Holder())));
  return hold;
}

WorkingFileRefresh KeyvaneSession::RefreshFromWorkingFile(bool dropPendingEdits) {
  if (!profiles_.WorkingFileChanged()) return WorkingFileRefresh::kUnchanged;
  if (profiles_.ApplyPending() && !dropPendingEdits) return WorkingFileRefresh::kPendingEditsKept;
  // Read only once the other program is done, so that its whole change is seen.
  const UserLockHold hold = HoldKeyboard(std::chrono::milliseconds(0));
  if (!hold.Held()) return WorkingFileRefresh::kKeyboardBusy;
  if (!profiles_.ReloadWorkingFile()) return WorkingFileRefresh::kNotLoadable;
  const int profile = connection_.ActiveProfile();
  if (profile >= 0) lighting_.FollowProfile(profile);
  (void)lighting_.Reload();
  window_.ShowLighting();
  return WorkingFileRefresh::kReloaded;
}

void KeyvaneSession::ReloadLighting() {
  (void)lighting_.Reload();
  window_.ShowLighting();
}

void KeyvaneSession::HandleFactoryReset() {
  (void)lighting_.HandleFactoryReset([this](int profile) { return profiles_.SwitchProfile(profile); });
  (void)lighting_.Reload();
  window_.ShowLighting();
}

bool KeyvaneSession::RestoreDefaults(int profile, const std::vector<int>& keyIndexes) {
  PrepareRestoreDefaults(profile, keyIndexes);
  const bool applied = profiles_.Apply();
  FinishRestoreDefaults();
  return applied;
}

void KeyvaneSession::PrepareRestoreDefaults(int profile, const std::vector<int>& keyIndexes) {
  profiles_.ClearKeys(profile, keyIndexes);
  if (lighting_.State().panelEnabled) lighting_.RestoreDefault();
}

}  // namespace keyvane
