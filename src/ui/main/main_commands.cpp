// The main window's buttons and what each one does: Apply, OK, Cancel, profiles, restore default,
// report rates, import and export, flip, the menus, help, links, minimise and close.
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <utility>

#include "keyboard_data/key_codes.h"
#include "session/profile_list.h"
#include "shell/language_file.h"
#include "shell/safe_format.h"
#include "ui/main/about_dlg.h"
#include "ui/main/key_button_table.h"
#include "ui/main/keyvane_dlg.h"
#include "ui/skin/skin_placement.h"

namespace keyvane {

namespace {

// Direct texts of the language file: a missing one reads as one space.
QString DirectText(const AppPaths& paths, const char* key) {
  std::string text = ReadLanguageKey(paths, key);
  if (text.empty()) text = " ";
  return QString::fromStdString(text);
}

}  // namespace

CPngButton* CKeyvaneDlg::AddButton(int controlId, const char* skinKey, const ButtonLooks& looks) {
  auto* button = new CPngButton(this);
  button->setObjectName(skinKey);
  button->setProperty("controlId", controlId);
  button->setFocusPolicy(Qt::NoFocus);
  SkinButton(*button, skin(), "BUTTONINFO", skinKey, looks);
  button->setProperty("inSkin", button->isEnabled());  // a button the skin leaves out stays disabled
  controls_[controlId] = button;
  return button;
}

void CKeyvaneDlg::Connect(int controlId, std::function<void()> action) {
  if (CPngButton* button = Control(controlId)) connect(button, &QAbstractButton::clicked, this, std::move(action));
}

CPngButton* CKeyvaneDlg::Control(int controlId) const {
  const auto found = controls_.find(controlId);
  return found == controls_.end() ? nullptr : found->second;
}

void CKeyvaneDlg::SetCheckedAmong(const int* ids, int count, int checkedIndex) {
  for (int i = 0; i < count; ++i) {
    if (CPngButton* button = Control(ids[i])) button->SetChecked(i == checkedIndex, true);
  }
}

void CKeyvaneDlg::BuildWindowButtons() {
  const QPixmap* n = &images_["main_normal.jpg"];
  const QPixmap* o = &images_["main_over.jpg"];
  const QPixmap* d = &images_["main_down.jpg"];
  const QPixmap* x = &images_["main_disable.jpg"];
  const ButtonLooks push{n, o, d, n, n};
  const ButtonLooks choice{n, o, d, n, x};
  const ButtonLooks link{n, o, x, n, n};
  const QColor light(0xE4, 0xE4, 0xE4);
  const AppPaths& paths = session_.Paths();
  const auto caption = [](CPngButton* button, const QString& text, const char* face, double size, QColor colour) {
    button->setText(text);
    button->SetCaptionStyle(true, size, face, colour);
  };
  const auto linkOf = [this](const char* key) {
    return QString::fromStdString(skin().GetString("SCREEN", key, "https://keyvane.org/").value_or(""));
  };

  AddButton(control::kLink, "PALVEN_LINK", link)->SetTooltip(linkOf("Link"), true);
  AddButton(1207, "KEY_PCGAME", link)->SetTooltip(linkOf("Link"), true);
  AddButton(1208, "KEY_FACEBOOK", link)->SetTooltip(linkOf("Link1"), true);
  AddButton(1209, "KEY_INSTARGRAM", link)->SetTooltip(linkOf("Link2"), true);
  for (int id : {control::kLink, 1207, 1208, 1209}) Connect(id, [this, id] { OpenLink(id); });

  caption(AddButton(control::kProfileList, "FUNC_PROFILES", push),
          QString::fromStdString(session_.Profiles().Menu().caption), "Arial", 10, light);
  caption(AddButton(control::kMacro, "FUNC_MACRO", push), DirectText(paths, "PROFILE_MACRO"), "Tahoma", 9, Qt::white);
  caption(AddButton(control::kOk, "CONTROL_OK", push), DirectText(paths, "PROFILE_OK"), "Tahoma", 9, Qt::white);
  caption(AddButton(control::kCancel, "CONTROL_CANCEL", push), DirectText(paths, "PROFILE_CANCLE"), "Tahoma", 9,
          Qt::white);
  AddButton(control::kHelp, "CONTROL_HELP", push)->SetTooltip(QString::fromStdString(Text("MAIN_HELP_PROMPT")), true);
  AddButton(control::kClose, "CONTROL_CLOSE", push)
      ->SetTooltip(QString::fromStdString(Text("MAIN_CLOSE_PROMPT")), true);
  AddButton(control::kMinimize, "CONTROL_MINIMIZE", push)
      ->SetTooltip(QString::fromStdString(Text("MAIN_MINIMIZE_PROMPT")), true);
  AddButton(control::kMenu, "CONTROL_MENU", push)->SetTooltip(QString::fromStdString(Text("MAIN_MENU_PROMPT")), true);
  caption(AddButton(control::kApply, "CONTROL2_APPLY", ButtonLooks{n, o, d, x, n}), DirectText(paths, "PROFILE_APPLY"),
          "Tahoma", 9, Qt::white);
  const char* locks[] = {"LOCK_CAPS", "LOCK_NUM", "LOCK_SCROLL", "LOCK_AB"};
  for (size_t i = 0; i < control::kLocks.size(); ++i) AddButton(control::kLocks[i], locks[i], ButtonLooks{n, n, n, n, o});
  AddButton(control::kFlip0, "FLIP_0", ButtonLooks{n, n, n, n, x});
  AddButton(control::kFlip1, "FLIP_1", choice);
  AddButton(control::kFlip2, "FLIP_2", choice);
  CPngButton* version = AddButton(control::kVersion, "PALVEN_VER", ButtonLooks{n, n, n, n, n});
  version->SetCaptionStyle(true, 8, "Verdana", light, text_format::kSingleLine | text_format::kVCenter);
  version->setEnabled(false);
  const char* profileTexts[] = {"PROFILE_1", "PROFILE_2", "PROFILE_3"};
  for (int i = 0; i < 3; ++i) {
    const std::string key = "FUNC_PROFILE" + std::to_string(i + 1);
    caption(AddButton(control::kProfile1 + i, key.c_str(), choice), DirectText(paths, profileTexts[i]), "Tahoma", 9,
            Qt::white);
    Connect(control::kProfile1 + i, [this, i] { SelectProfile(i); });
  }
  caption(AddButton(control::kDefault, "FUNC_DEFAULT", choice), DirectText(paths, "PROFILE_DEFAULT"), "Tahoma", 9,
          Qt::white);
  caption(AddButton(control::kSwitch, "FUNC_SWITCH", choice),
          QString::fromStdString(Text("MAIN_SWITCH_FUNCTION_TEXT")), "Arial", 10, light);
  for (size_t i = 0; i < control::kReportRates.size(); ++i) {
    const std::string key = "FUNC_REPORT" + std::to_string(i + 1);
    AddButton(control::kReportRates[i], key.c_str(), choice);
    Connect(control::kReportRates[i], [this, i] { SetReportRate(static_cast<int>(i)); });
  }
  // Not part of the skin: only the profile menu's caller clicks it.
  AddButton(control::kProfileMenu, "FUNC_PROFILE_MENU", push)->hide();

  Connect(control::kApply, [this] { Apply(); });
  Connect(control::kOk, [this] { Apply([this](bool) { hide(); }); });
  Connect(control::kCancel, [this] { hide(); });
  Connect(control::kDefault, [this] { RestoreDefault(); });
  Connect(control::kProfileList, [this] { emit profileListRequested(); });
  Connect(control::kMacro, [this] { (void)SelectKey(1143); });
  Connect(control::kFlip1, [this] { ToggleFlip(); });
  Connect(control::kFlip2, [this] { ToggleFlip(); });
  Connect(control::kSwitch, [this] { ToggleColourKeysMode(); });
  Connect(control::kMenu, [this] { ShowButtonMenu(); });
  Connect(control::kClose, [this] { Exit(); });
  Connect(control::kMinimize, [this] { showMinimized(); });
  Connect(control::kHelp, [this] { OpenHelp(); });
  Connect(control::kProfileMenu, [this] { ShowProfileMenu(); });
}

void CKeyvaneDlg::BuildStatus() {
  busy_ = new QLabel(this);
  busy_->setObjectName("CONTROL_JDTStatic");
  PlaceControl(*busy_, skin(), "BUTTONINFO", "CONTROL_JDTStatic");
  busy_->hide();
}

void CKeyvaneDlg::SetApplyPending(bool pending) {
  if (pending) session_.Profiles().MarkModified();
  if (CPngButton* apply = Control(control::kApply)) apply->setEnabled(pending);
}

UserLockHold CKeyvaneDlg::HoldKeyboard() { return session_.HoldKeyboardForUser(options_.keyboardWait); }

void CKeyvaneDlg::Apply(std::function<void(bool)> then) {
  if (ApplyRunning()) return;
  if (session_.Profiles().ApplyPending() && !ConfirmApplyOverDefaultImage()) return;
  // Taken here, where the user is told when another program has the keyboard; the download's
  // thread keeps it until the keyboard is written.
  auto hold = std::make_shared<UserLockHold>(HoldKeyboard());
  if (!hold->Held()) return;
  StartDownload(std::move(hold), [this] { return session_.Profiles().Apply(); }, std::move(then));
}

void CKeyvaneDlg::StartDownload(std::shared_ptr<UserLockHold> hold, std::function<bool()> download,
                                std::function<void(bool)> then) {
  if (CPngButton* apply = Control(control::kApply)) apply->setEnabled(false);
  QCoreApplication::instance()->installEventFilter(this);
  applyHold_ = std::move(hold);
  afterApply_ = std::move(then);
  (void)applyWork_.Start(std::move(download), [this](bool done) { FinishApply(done); });
}

void CKeyvaneDlg::FinishApply(bool applied) {
  QCoreApplication::instance()->removeEventFilter(this);
  // A failed save or download keeps Apply enabled, so the user can try again.
  SetApplyPending(session_.Profiles().ApplyPending());
  if (auto then = std::exchange(afterApply_, {})) then(applied);
  applyHold_.reset();
}

void CKeyvaneDlg::SelectProfile(int profile) {
  const UserLockHold hold = HoldKeyboard();
  if (!hold.Held()) return;
  LightingOperations& lighting = session_.Lighting();
  lighting.FollowProfile(profile);
  (void)lighting.Reload();
  if (lighting.State().panelEnabled) (void)lighting.SetPanelEnabled(false, {});
  if (session_.Connection().ActiveProfile() == profile) return;
  if (!session_.Profiles().SwitchProfile(profile)) return;
  const int ids[3] = {control::kProfile1, control::kProfile1 + 1, control::kProfile1 + 2};
  SetCheckedAmong(ids, 3, profile);
  colourKeysMode_ = true;
  ToggleColourKeysMode();
  UpdateStatus();
  ShowProfileCaption();
}

void CKeyvaneDlg::RestoreDefault() {
  if (ApplyRunning()) return;
  const bool restore = prompt_.AskYesNo(Text("MAIN_PROMPT_DEFAULT"));
  // Taken once the user has answered, never while a question waits; kept to the last write.
  auto hold = std::make_shared<UserLockHold>(HoldKeyboard());
  if (!hold->Held()) return;
  // Either answer ends on the first preset colour.
  const auto endOnFirstPresetColour = [this] { (void)session_.Lighting().SetPresetColour(0); };
  if (!restore) {
    endOnFirstPresetColour();
    return;
  }
  std::vector<int> records;
  for (const auto& [id, entry] : keys_) records.push_back(entry.record);
  session_.PrepareRestoreDefaults(ShownProfile(), records);
  RefreshKeyboardView();
  // The keys are downloaded beside the event loop, as Apply downloads them.
  StartDownload(std::move(hold), [this] { return session_.Profiles().Apply(); }, [this, endOnFirstPresetColour](bool) {
    session_.FinishRestoreDefaults();
    SetCheckedAmong(control::kReportRates.data(), 4, 0);
    endOnFirstPresetColour();
  });
}

void CKeyvaneDlg::SetReportRate(int index) {
  const UserLockHold hold = HoldKeyboard();
  if (!hold.Held()) return;  // the rate shown stays the keyboard's
  SetCheckedAmong(control::kReportRates.data(), 4, index);
  (void)session_.Lighting().SetReportRate(index);
}

void CKeyvaneDlg::ImportProfileFile() {
  const std::optional<std::string> path =
      prompt_.ChooseOpenFile(DirectText(session_.Paths(), "MENU_1").toStdString(), kProfileFileFilter,
                             session_.Paths().documentsFolder);
  if (!path || ApplyRunning()) return;
  auto hold = std::make_shared<UserLockHold>(HoldKeyboard());
  if (!hold->Held()) return;
  // An invalid file is reported by the import itself; a valid one is downloaded to every profile,
  // beside the event loop as Apply is.
  StartDownload(
      std::move(hold), [this, file = *path] { return session_.Profiles().Import(file).valid; },
      [this](bool valid) {
        if (valid) RefreshKeyboardView();
      });
}

void CKeyvaneDlg::ExportProfileFile() {
  const std::optional<std::string> path =
      prompt_.ChooseSaveFile(DirectText(session_.Paths(), "MENU_2").toStdString(), kProfileFileFilter,
                             session_.Paths().documentsFolder);
  if (!path || path->empty()) return;
  // A name typed without extension becomes a profile file; the chooser asked about the name as
  // typed, so replacing an existing profile file of the completed name is asked here.
  const std::string file = WithProfileExtension(*path);
  std::error_code error;
  if (file != *path && std::filesystem::exists(file, error) &&
      !prompt_.AskYesNo(FormatWithText(Text("MAIN_PROMPT_EXPORT_REPLACE"), file))) {
    return;
  }
  if (!session_.Profiles().Export(file)) prompt_.Message(FormatWithText(Text("MAIN_PROMPT_EXPORT"), file));
}

void CKeyvaneDlg::ToggleFlip() {
  const bool flipped = settings_.ReadProfileInt("PROFILES", "Flip", 0) != 0;
  (void)settings_.WriteProfileString("PROFILES", "Flip", flipped ? "0" : "1");
  ApplyFlipState();
}

void CKeyvaneDlg::ApplyFlipState() {
  const bool flipped = settings_.ReadProfileInt("PROFILES", "Flip", 0) != 0;
  for (int id = 1010; id <= 1013; ++id) {
    if (CPngButton* key = Control(id)) key->setEnabled(key->property("inSkin").toBool() && !flipped);
  }
  for (int id = 1016; id <= 1021; ++id) {
    if (CPngButton* key = Control(id)) key->setEnabled(key->property("inSkin").toBool() && flipped);
  }
}

void CKeyvaneDlg::OpenHelp() {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(session_.Paths().helpFolder + "index.html")));
}

void CKeyvaneDlg::OpenLink(int controlId) {
  const char* key = controlId == 1208 ? "Link1" : controlId == 1209 ? "Link2" : "Link";
  const std::string address = skin().GetString("SCREEN", key, "https://keyvane.org/").value_or("");
  QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

void CKeyvaneDlg::ShowButtonMenu() {
  QMenu menu(this);
  FillButtonMenu(menu);
  menu.exec(QCursor::pos());
}

void CKeyvaneDlg::FillButtonMenu(QMenu& menu) {
  menu.setObjectName("ButtonMenu");
  const AppPaths& paths = session_.Paths();
  menu.addAction(DirectText(paths, "MENU_1"), this, &CKeyvaneDlg::ImportProfileFile);
  menu.addAction(DirectText(paths, "MENU_2"), this, &CKeyvaneDlg::ExportProfileFile);
  // The firmware update dialog has no button of its own: the menu is where the user finds it.
  menu.addAction(DirectText(paths, "UPDATE_TITLE").trimmed() + QStringLiteral("…"), this,
                 &CKeyvaneDlg::firmwareUpdateRequested);
  menu.addAction(DirectText(paths, "MENU_3"), this, &CKeyvaneDlg::OpenAbout);
  menu.addAction(DirectText(paths, "MENU_4"), this, &CKeyvaneDlg::Exit);
  if (menuExtras_) menuExtras_(menu);
}

void CKeyvaneDlg::ShowProfileMenu() {
  raise();
  activateWindow();
  QMenu menu(this);
  menu.setObjectName("ProfileMenu");
  for (const ProfileMenuItem& item : session_.Profiles().Menu().items) {
    if (item.separator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(QString::fromStdString(item.text));
    action->setCheckable(true);
    action->setChecked(item.checked);
    connect(action, &QAction::triggered, this, [this, id = item.id] { ChooseProfileMenuItem(id); });
  }
  menu.exec(QCursor::pos());
}

// "<Default Profile>" (9000) switches to no profile: the keyboard keeps its own, the key view shows
// it and the menu checks its entry again (after asking about unapplied edits, as every switch does).
void CKeyvaneDlg::ChooseProfileMenuItem(int itemId) {
  const UserLockHold hold = HoldKeyboard();
  if (!hold.Held()) return;
  const int profile = itemId == kProfileMenuDefaultItem ? -1 : itemId - kProfileMenuFirstProfileItem;
  if (session_.Profiles().SwitchProfile(profile)) ShowProfileCaption();
}

// The profile-list button shows the profile menu's checked entry and says in its tooltip that it
// is the profile in use.
void CKeyvaneDlg::ShowProfileCaption() {
  ProfileEditing& profiles = session_.Profiles();
  // Without the keyboard its profile is unknown: the caption stays as it was.
  if (session_.Connection().Present()) profiles.RebuildProfileMenu(false);
  if (CPngButton* button = Control(control::kProfileList)) {
    button->setText(QString::fromStdString(profiles.Menu().caption));
    button->SetTooltip(QString::fromStdString(profiles.Menu().tooltip), true);
    button->update();
  }
}

void CKeyvaneDlg::OpenAbout() {
  if (about_ != nullptr) return;  // one About box at a time
  const std::string link = skin().GetString("SCREEN", "Link", "https://keyvane.org/").value_or("");
  about_ = new CAboutDlg(session_.Paths(), QString::fromStdString(Text("MAIN_CAPTION")), QString::fromStdString(link),
                         [this] { OpenHelp(); });
  connect(about_, &QObject::destroyed, this, [this] { about_ = nullptr; });
  about_->show();
}

}  // namespace keyvane
