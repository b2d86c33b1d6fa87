// The main window's life: its initialisation order, showing and hiding, the keyboard filter, the
// busy picture, the tray state and the one shutdown routine.
#include "ui/main/keyvane_dlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include "shell/language_file.h"
#include "ui/main/about_dlg.h"
#include "ui/main/default_image_notice.h"
#include "ui/skin/skin_image.h"
#include "ui/tray/tray_icon.h"

namespace keyvane {

CKeyvaneDlg::CKeyvaneDlg(KeyvaneSession& session, WindowAdapter& adapter, Prompt& prompt, EditorRegistry& registry,
                         MainWindowOptions options)
    : CBaseDialog(nullptr, session.Paths().mainSkinFile, session.Paths().skinFolder),
      session_(session),
      adapter_(adapter),
      prompt_(prompt),
      registry_(registry),
      options_(std::move(options)),
      settings_(session.Paths().settingsFile),
      namedEvents_(options_.namedEventPrefix) {
  setObjectName("MainWindow");
  adapter_.SetDialogParent(this);
  adapter_.SetEditorQueries([this] { return registry_.IsOpen(Editor::KeyAssignment); },
                            [this] { return registry_.HasUnappliedChanges(Editor::ProfileList); });
  connect(&adapter_, &WindowAdapter::openWindowRequested, this, &CKeyvaneDlg::ShowMainWindow);
  connect(&adapter_, &WindowAdapter::hideWindowRequested, this, &CKeyvaneDlg::HideMainWindow);
  connect(&adapter_, &WindowAdapter::closeEditorsRequested, this, [this] {
    if (about_ != nullptr) about_->close();
    registry_.CloseAll();
    toldWhy_ = false;  // the next arrival may have its own reason
    UpdateStatus();
  });
  connect(&adapter_, &WindowAdapter::trayStateChanged, this, &CKeyvaneDlg::SetTrayState);
  connect(&adapter_, &WindowAdapter::applyProgressStarted, this, &CKeyvaneDlg::StartBusy);
  connect(&adapter_, &WindowAdapter::applyProgressStopped, this, &CKeyvaneDlg::StopBusy);
  connect(&adapter_, &WindowAdapter::keyViewShown, this, &CKeyvaneDlg::OnKeyViewShown);
  connect(&adapter_, &WindowAdapter::lightingShown, this, &CKeyvaneDlg::OnLightingShown);
  busyTimer_.setInterval(50);
  connect(&busyTimer_, &QTimer::timeout, this, [this] {
    busyFrame_ = (busyFrame_ + 1) % static_cast<int>(busyFrames_.size());
    if (busy_ != nullptr) busy_->setPixmap(busyFrames_[static_cast<size_t>(busyFrame_)]);
  });
  // The lights are read only while the window is shown: a hidden window wakes for nothing.
  lockLightsTimer_.setInterval(250);
  connect(&lockLightsTimer_, &QTimer::timeout, this, &CKeyvaneDlg::ShowLockLights);
}

CKeyvaneDlg::~CKeyvaneDlg() { CloseMainWindow(); }

std::string CKeyvaneDlg::Text(const char* key) const { return session_.Texts().Get(key); }

void CKeyvaneDlg::Initialise() {
  InitSkin();
  setWindowFlag(Qt::Tool, true);  // no taskbar button while it is not asked for
  setWindowIcon(LoadSkinIcon(session_.Paths().skinFolder, "keyvane"));
  session_.StartWatchers();
  SetApplyPending(false);
  MakeImageSets();
  BuildKeyboard();
  BuildWindowButtons();
  BuildStatus();
  ApplyFlipState();
  setWindowTitle(QString::fromStdString(Text("MAIN_CAPTION")));
  namedEvents_.Create();
  colourKeysMode_ = false;
  if (options_.createTray) {
    tray_ = std::make_unique<TrayIcon>(session_.Paths(), QString::fromStdString(Text("KEYBOARD_TRAY_DESC")));
    connect(tray_.get(), &TrayIcon::openRequested, this, &CKeyvaneDlg::ShowMainWindow);
    connect(tray_.get(), &TrayIcon::aboutRequested, this, &CKeyvaneDlg::OpenAbout);
    connect(tray_.get(), &TrayIcon::exitRequested, this, &CKeyvaneDlg::Exit);
    tray_->Create();
  }
  trayIconId_ = 128;
  UpdateStatus();
}

void CKeyvaneDlg::MakeImageSets() {
  // Decoded on a worker while the controls are built and the keyboard is read; the colour-keys
  // looks only once that mode is first turned on.
  for (const char* file : {"main_normal.jpg", "main_disable.jpg", "main_over.jpg", "main_down.jpg", "Arrow.jpg"}) {
    SkinImages().Add(skinFolder(), file, &images_[file]);
  }
  for (const char* file : {"main_color0.jpg", "main_color1.jpg"}) {
    SkinImages().AddOnDemand(skinFolder(), file, &images_[file]);
  }
  SkinImages().Start();
  for (size_t frame = 0; frame < busyFrames_.size(); ++frame) {
    busyFrames_[frame] = LoadSkinPixmap(skinFolder(), "jdt" + std::to_string(frame + 1) + ".bmp");
  }
}

void CKeyvaneDlg::ShowMainWindow() {
  if (!session_.Connection().Present()) {
    prompt_.Message(Text("MAIN_NO_DEVICE_PROMPT"));
    return;
  }
  setWindowFlag(Qt::Tool, false);  // a taskbar button while it is shown
  showNormal();
  raise();
  activateWindow();
}

void CKeyvaneDlg::OpenOnceStarted() {
  auto* waitForStartup = new QTimer(this);
  waitForStartup->setInterval(20);
  connect(waitForStartup, &QTimer::timeout, this, [this, waitForStartup] {
    if (!session_.Connection().StartupDone()) return;
    waitForStartup->stop();
    waitForStartup->deleteLater();
    if (!session_.Connection().Present()) ShowMainWindow();
  });
  waitForStartup->start();
}

void CKeyvaneDlg::Exit() {
  hide();
  CloseMainWindow();
  emit exitRequested();
}

void CKeyvaneDlg::CloseMainWindow() {
  if (closed_) return;
  closed_ = true;
  if (about_ != nullptr) about_->close();
  registry_.CloseAll();
  namedEvents_.Close();
  if (tray_) tray_->Remove();
  lockLightsTimer_.stop();
  // Watchers and an Apply waiting for this thread are released before they are stopped; a running
  // Apply is let finish its download, so the keyboard is not left half written.
  adapter_.StopRunning();
  applyWork_.Wait();
  applyHold_.reset();
  QCoreApplication::instance()->removeEventFilter(this);
  SetApplyPending(false);
  session_.StopWatchers();
}

void CKeyvaneDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      event->accept();  // neither closes nor presses anything
      return;
    case Qt::Key_F1:
      OpenHelp();
      return;
    default:
      CBaseDialog::keyPressEvent(event);
  }
}

void CKeyvaneDlg::showEvent(QShowEvent* event) {
  CBaseDialog::showEvent(event);
  ShowLockLights();
  lockLightsTimer_.start();
}

void CKeyvaneDlg::hideEvent(QHideEvent* event) {
  lockLightsTimer_.stop();
  CBaseDialog::hideEvent(event);
}

// The Caps, Num and Scroll indicators show the keyboard's lights in their checked look. The
// fourth (AB) has nothing to show: neither the keyboard nor the system reports such a state.
void CKeyvaneDlg::ShowLockLights() {
  const LockLights lights = ReadLockLights(options_.ledFolder);
  if (lights == lockLights_) return;
  lockLights_ = lights;
  const bool lit[3] = {lights.caps, lights.num, lights.scroll};
  for (size_t i = 0; i < 3; ++i) {
    if (CPngButton* indicator = Control(control::kLocks[i])) indicator->SetChecked(lit[i], true);
  }
}

// While an Apply runs, the clicks and keys meant for the window are dropped: nothing may start
// another write or edit the working set under the download.
bool CKeyvaneDlg::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
      if (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr && widget->window() == this) {
        return ApplyRunning();
      }
      return false;
    default:
      return false;
  }
}

void CKeyvaneDlg::closeEvent(QCloseEvent* event) {
  // Closing from the window manager hides, as Cancel does; only Exit ends the program.
  event->ignore();
  hide();
}

void CKeyvaneDlg::SetTrayState(int iconId) {
  trayIconId_ = iconId;
  if (tray_) tray_->SetIconId(iconId);
  UpdateStatus();
}

void CKeyvaneDlg::StartBusy() {
  if (busy_ == nullptr) return;
  busyFrame_ = 0;
  busy_->setPixmap(busyFrames_[0]);
  busy_->show();
  // The keyboard is written on another thread, so the timer turns the picture meanwhile.
  busyTimer_.start();
}

void CKeyvaneDlg::StopBusy() {
  busyTimer_.stop();
  if (busy_ != nullptr) busy_->hide();
}

void CKeyvaneDlg::OnKeyViewShown(int profile) {
  if (profile >= 0) shownProfile_ = profile;
  const int active = session_.Connection().CachedActiveProfile();
  if (active >= 0 && active <= 2) {
    const int ids[3] = {control::kProfile1, control::kProfile1 + 1, control::kProfile1 + 2};
    SetCheckedAmong(ids, 3, active);
  }
  colourKeysMode_ = true;  // a new bank starts in function-keys mode
  ToggleColourKeysMode();
  RefreshKeyboardView();
  SetApplyPending(session_.Profiles().ApplyPending());
  UpdateStatus();
  ShowProfileCaption();
}

void CKeyvaneDlg::OnLightingShown() {
  const int rate = session_.Lighting().State().reportRateIndex;
  SetCheckedAmong(control::kReportRates.data(), 4, rate);
  RefreshKeyboardView();
  UpdateStatus();
  ShowProfileCaption();
  if (!toldWhy_ && session_.LastArrivalReload() != ReloadOutcome::kFromKeyboard && session_.Connection().Present()) {
    toldWhy_ = true;
    // Told once the watcher that brought the keyboard has gone on.
    QTimer::singleShot(0, this, &CKeyvaneDlg::TellWhyDefaultImage);
  }
}

void CKeyvaneDlg::TellWhyDefaultImage() {
  prompt_.Message(DefaultImageNotice(session_.LastArrivalReload(), session_.Profiles().WorkingFile(), session_.Texts()));
}

bool CKeyvaneDlg::ConfirmApplyOverDefaultImage() {
  if (!session_.Connection().Present() || session_.LastArrivalReload() == ReloadOutcome::kFromKeyboard) return true;
  return prompt_.AskYesNo(ApplyOverDefaultQuestion(session_.Texts()));
}

QString CKeyvaneDlg::StatusText() const {
  const bool present = session_.Connection().Present();
  const char* stateKey = !present ? "MAIN_STATE_NO_KEYBOARD" : options_.simulated ? "MAIN_STATE_SIMULATED" : "MAIN_STATE_CONNECTED";
  const QString state = QString::fromStdString(session_.Texts().Get(stateKey));
  const int profile = session_.Connection().CachedActiveProfile();
  if (profile < 0 || profile >= kProfileCount || !present) return state;
  // The profile's name as its button says it ("Profile 2").
  static constexpr const char* kProfileKeys[kProfileCount] = {"PROFILE_1", "PROFILE_2", "PROFILE_3"};
  return QString::fromStdString(ReadLanguageKey(session_.Paths(), kProfileKeys[profile])).trimmed() +
         QStringLiteral("  \u00b7  ") + state;
}

void CKeyvaneDlg::UpdateStatus() {
  if (CPngButton* version = Control(control::kVersion)) {
    version->setText(StatusText());
    version->update();
  }
}

}  // namespace keyvane
