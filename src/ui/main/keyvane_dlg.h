#pragma once

// CKeyvaneDlg: the main window. A borderless skinned window with the keyboard picture, the profile,
// report-rate and window buttons, the busy picture and the tray icon. It spends most of its life
// hidden; the tray icon, a second start or the first arrival of the keyboard show it.
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QRect>
#include <QTimer>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/lock_lights.h"
#include "platform/named_events.h"
#include "platform/settings_store.h"
#include "session/keyvane_session.h"
#include "ui/app/editor_registry.h"
#include "ui/app/window_adapter.h"
#include "ui/main/background_apply.h"
#include "ui/main/key_context.h"
#include "ui/skin/base_dialog.h"
#include "ui/widgets/png_button.h"

namespace keyvane {

class CAboutDlg;
class TrayIcon;

// Control ids of the main window's buttons.
namespace control {
inline constexpr int kOk = 1, kCancel = 2, kProfileList = 1005, kApply = 1006, kMacro = 1007, kProfileMenu = 1009;
inline constexpr int kLink = 1121, kHelp = 1122, kMinimize = 1123, kClose = 1124, kMenu = 1139;
inline constexpr int kFlip0 = 1129, kFlip1 = 1130, kFlip2 = 1131, kVersion = 1134;
inline constexpr int kProfile1 = 1135, kDefault = 1138, kSwitch = 1144;
inline constexpr std::array<int, 4> kReportRates{1147, 1168, 1169, 1170};
inline constexpr std::array<int, 4> kLocks{1125, 1126, 1127, 1128};
inline constexpr int kBusyPicture = 1177;
}  // namespace control

// What the window is built with. Tests give a named-event prefix of their own.
struct MainWindowOptions {
  std::string namedEventPrefix = kNamedEventPrefix;
  bool createTray = true;
  bool simulated = false;  // the title strip says "simulated" instead of "connected"
  std::string ledFolder = kLedClassFolder;  // where the lock indicators read the keyboard's lights
  // How long a command waits for another program (keyvanectl) to finish with the keyboard before
  // it tells the user and writes nothing: short, since the window does not answer meanwhile.
  std::chrono::milliseconds keyboardWait{3000};
};

class CKeyvaneDlg : public CBaseDialog {
  Q_OBJECT
 public:
  CKeyvaneDlg(KeyvaneSession& session, WindowAdapter& adapter, Prompt& prompt, EditorRegistry& registry,
              MainWindowOptions options = {});
  ~CKeyvaneDlg() override;

  // The initialisation of the window, in its order: skin, watchers, image sets, controls, named
  // events, tray icon; the window stays hidden.
  void Initialise();

  // Shows the window when the keyboard is present, else says that it is not.
  void ShowMainWindow();
  void HideMainWindow() { hide(); }
  // For desktops without a tray host: once the first search for the keyboard has been reported,
  // the window opens as 'OPEN' would (the arrival opens it itself; an absent keyboard gets its
  // message).
  void OpenOnceStarted();
  // The one way out: hides the window, runs CloseMainWindow and asks the program to end.
  void Exit();
  // Closes editors and the About box, the named events and the tray icon, stops the watchers.
  void CloseMainWindow();

  // ---- the keyboard view ----
  CPngButton* KeyButton(int controlId) const;
  void RefreshKeyButton(int controlId);
  void RefreshKeyboardView();
  // Returns 0, or -1 for an id that is no key of the picture.
  int SelectKey(int controlId);
  // The lighting panel takes key clicks while it is on: returning true consumes the click.
  void SetKeyClickHandler(std::function<bool(int controlId)> handler) { keyClickHandler_ = std::move(handler); }
  bool ColourKeysMode() const { return colourKeysMode_; }
  void ToggleColourKeysMode();

  // ---- commands ----

  // The keyboard for one command of the user; not Held() when another program keeps it past the
  // window's wait, and the user has then been told which program it is.
  UserLockHold HoldKeyboard();

  void SetApplyPending(bool pending);
  // Saves and downloads the edits on a thread of its own while the busy picture turns; `then`
  // runs on this thread with the outcome once it is done. Nothing starts while an Apply runs, when
  // the user declines to apply over a default image, or when another program keeps the keyboard.
  void Apply(std::function<void(bool applied)> then = {});
  // An Apply, a restore default or an import is writing the keyboard.
  bool ApplyRunning() const { return applyWork_.Running(); }
  void SelectProfile(int profile);
  void RestoreDefault();
  void SetReportRate(int index);
  void ImportProfileFile();
  void ExportProfileFile();
  void ToggleFlip();
  void OpenHelp();
  void OpenLink(int controlId);
  void ShowButtonMenu();
  void FillButtonMenu(QMenu& menu);
  // Entries another part of the window adds after the button menu's own four (undo and redo).
  void SetMenuExtras(std::function<void(QMenu&)> extras) { menuExtras_ = std::move(extras); }
  void ShowProfileMenu();
  void ChooseProfileMenuItem(int itemId);
  void OpenAbout();
  CAboutDlg* About() const { return about_; }

  CPngButton* Control(int controlId) const;
  TrayIcon* Tray() const { return tray_.get(); }
  // The title strip's text: product, active profile, connection state.
  QString StatusText() const;

 signals:
  void editKeyRequested(keyvane::KeyContext context, QRect keyRectOnScreen);
  void profileListRequested();
  void firmwareUpdateRequested();
  void exitRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override { hide(); }
  void accept() override {}

 private:
  void MakeImageSets();
  void BuildKeyboard();
  void BuildWindowButtons();
  void BuildStatus();
  CPngButton* AddButton(int controlId, const char* skinKey, const ButtonLooks& looks);
  void Connect(int controlId, std::function<void()> action);
  void OnKeyButton(int controlId);
  void ApplyFlipState();
  void ShowColourLook(int controlId);
  void SetCheckedAmong(const int* ids, int count, int checkedIndex);
  void OnKeyViewShown(int profile);
  void OnLightingShown();
  void TellWhyDefaultImage();
  bool ConfirmApplyOverDefaultImage();
  void SetTrayState(int iconId);
  void StartBusy();
  void StopBusy();
  void UpdateStatus();
  void ShowProfileCaption();
  void ShowLockLights();
  // Runs `download` (the session's Apply or import) beside the event loop under `hold`, which is
  // kept until `then` has run on this thread with its result.
  void StartDownload(std::shared_ptr<UserLockHold> hold, std::function<bool()> download,
                     std::function<void(bool done)> then);
  void FinishApply(bool applied);
  int ShownProfile() const;
  std::string Text(const char* key) const;

  KeyvaneSession& session_;
  WindowAdapter& adapter_;
  Prompt& prompt_;
  EditorRegistry& registry_;
  MainWindowOptions options_;
  SettingsStore settings_;
  NamedEvents namedEvents_;

  std::map<std::string, QPixmap> images_;
  std::map<int, CPngButton*> controls_;
  struct KeyEntry {
    int record;      // in the active bank
    int position;    // in its table: the colour flag is record `position`
    std::string name;
  };
  std::map<int, KeyEntry> keys_;
  QLabel* busy_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer busyTimer_;
  QTimer lockLightsTimer_;
  LockLights lockLights_;
  BackgroundApply applyWork_;
  std::function<void(bool)> afterApply_;
  std::shared_ptr<UserLockHold> applyHold_;
  int busyFrame_ = 0;
  std::array<QPixmap, 10> busyFrames_;

  std::unique_ptr<TrayIcon> tray_;
  CAboutDlg* about_ = nullptr;
  std::function<bool(int)> keyClickHandler_;
  std::function<void(QMenu&)> menuExtras_;
  bool colourKeysMode_ = false;
  int shownProfile_ = -1;
  bool toldWhy_ = false;
  bool closed_ = false;
  int trayIconId_ = 128;
};

}  // namespace keyvane
