#include "session/keyvane_session.h"

#include <algorithm>
#include <utility>

#include "device/device_commands.h"
#include "keyboard_data/profile_store.h"
#include "lighting/custom_colours.h"
#include "lighting/lighting_device.h"

namespace keyvane {

namespace {

// Usages the keyboard sends on its consumer interface.
constexpr uint16_t kEventLightingChanged = 0x0401;
constexpr uint16_t kEventFactoryReset = 0x0402;
constexpr uint16_t kEventIdle = 0x1810;
constexpr uint16_t kEventBusy = 0x1811;

constexpr size_t kMacroAreaUnit = 128;
constexpr size_t kInfoActiveProfile = 10;
constexpr size_t kInfoMacroUnits = 11;

}  // namespace

KeyvaneSession::KeyvaneSession(HidBackend& backend, AppPaths appPaths, LanguageTexts languageTexts,
                               MainWindowEvents& window, Prompt& prompt, FileWriter& writer,
                               SessionOptions options)
    : paths(std::move(appPaths)),
      texts(std::move(languageTexts)),
      link(backend),
      colourFiles(paths),
      window_(window),
      prompt_(prompt),
      writer_(writer),
      tray_(window),
      eventWatcher_(std::make_unique<EventWatcher>(backend, static_cast<HardwareEventListener&>(*this))),
      deviceWatcher_(std::make_unique<DeviceWatcher>(link, static_cast<PresenceListener&>(*this),
                                                     notification.startupDone)) {
  notification.startupDone = options.startInTray ? 1 : 0;
  // Until the keyboard has been read the user edits a fresh default image.
  CreateDefaultWorking(working);
  RebuildProfileMenu(true);
}

KeyvaneSession::~KeyvaneSession() { StopWatchers(); }

void KeyvaneSession::StartWatchers() {
  eventWatcher_->Start();
  deviceWatcher_->Start();
}

void KeyvaneSession::StopWatchers() {
  deviceWatcher_->Stop();
  eventWatcher_->Stop();
}

bool KeyvaneSession::ConnectOnce() {
  if (!deviceWatcher_->ConnectOnce()) return false;
  OnPresenceChanged(1);
  return true;
}

std::string KeyvaneSession::WorkingFile() const { return WorkingFilePath(paths); }

int KeyvaneSession::ActiveProfile() {
  const int cached = notification.activeProfile;
  if (cached != -1) return cached;
  uint8_t info[kDeviceInfoSize];
  if (ReadDeviceInfo(link, info) != kResultOk) return -1;
  // A profile number the keyboard cannot have is as good as none: it would address a bank that
  // does not exist.
  const int profile = info[kInfoActiveProfile];
  if (profile > 2) return -1;
  notification.activeProfile = profile;
  return profile;
}

void KeyvaneSession::SetActiveProfile(int profile) {
  if (profile < 0) return;
  uint8_t info[kDeviceInfoSize];
  if (ReadDeviceInfo(link, info) != kResultOk) return;
  info[kInfoActiveProfile] = static_cast<uint8_t>(profile);
  notification.activeProfile = WriteDeviceInfo(link, info) == kResultOk ? profile : -1;
}

// ---- the device watcher's arrival and removal work ----

void KeyvaneSession::Arrive() {
  uint8_t info[kDeviceInfoSize];
  // The first request after an arrival wakes the keyboard; its answer is not needed.
  [[maybe_unused]] int warmUp = ReadDeviceInfo(link, info);

  std::vector<uint8_t> factory(static_cast<size_t>(link.keyTableSize));
  if (ReadDefaultKeyTable(link, factory.data()) == kResultOk) {
    std::lock_guard<std::recursive_mutex> lock(download.lock);
    std::copy_n(factory.begin(), std::min(factory.size(), defaultKeyTable.bytes.size()),
                defaultKeyTable.bytes.begin());
  } else {
    prompt_.Message(texts.Get("MAIN_DEFAULT_MATRIX_PROMPT"));
  }
  if (ReadDeviceInfo(link, info) == kResultOk) {
    notification.macroAreaSize = static_cast<uint32_t>(info[kInfoMacroUnits]) * kMacroAreaUnit;
  }
  window_.ProfilesArrived();
  connectionTray_ = TrayState::Connected;
  tray_.Set(TrayState::Connected);
}

void KeyvaneSession::OnPresenceChanged(int present) {
  if (present == notification.lastReportedPresence) return;
  if (present == 1) {
    Arrive();
  } else {
    if (notification.lastReportedPresence == 1) {
      notification.activeProfile = -1;
      window_.CloseEditors();
      window_.HideWindow();
    }
    connectionTray_ = TrayState::Absent;
    tray_.Set(TrayState::Absent);
  }
  notification.lastReportedPresence = present;
  if (notification.startupDone == 0) {
    if (present == 1) window_.PostOpen();
    notification.startupDone = 1;
  }
}

void KeyvaneSession::OnHardwareEvent(uint16_t usage) {
  switch (usage) {
    case kEventLightingChanged:
      window_.SetOneShotTimer(kTimerLightingReload);
      break;
    case kEventFactoryReset:
      window_.SetOneShotTimer(kTimerFactoryReset);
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

// ---- what the main window's timers and 'PROF' do ----

void KeyvaneSession::HandleArrival() {
  ReloadFromKeyboard(false);
  // The lighting follows the keyboard's active profile; an unknown one keeps the previous choice.
  const int profile = ActiveProfile();
  if (profile >= 0) lighting.state.activeProfile = profile;
  LoadLightingOnArrival(link, lighting, colourFiles, paths);
}

void KeyvaneSession::ReloadLighting() { LoadLighting(link, lighting.state, paths); }

void KeyvaneSession::HandleFactoryReset() {
  HandleKeyboardReset(link, lighting, colourFiles, paths,
                      [this](int profile) { return SwitchProfile(profile); });
  LoadLighting(link, lighting.state, paths);
}

}  // namespace keyvane
