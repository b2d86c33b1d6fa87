#include "ui/app/window_editors.h"

#include <QMenu>
#include <QTimer>

#include "session/keyvane_session.h"
#include "ui/app/editor_registry.h"
#include "ui/app/window_adapter.h"
#include "ui/editors/composite/keyvane_dlg_composite.h"
#include "ui/editors/profile_list/profile_list_dialog.h"
#include "ui/editors/undo_actions.h"
#include "ui/editors/update/update_dialog.h"
#include "ui/lighting/lighting_panel.h"
#include "ui/main/keyvane_dlg.h"

namespace keyvane {
namespace {

QString FolderOf(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  return QString::fromStdString(slash == std::string::npos ? std::string(".") : file.substr(0, slash));
}

}  // namespace

WindowEditors::WindowEditors(KeyvaneSession& session, CKeyvaneDlg& window, WindowAdapter& adapter, Prompt& prompt,
                             EditorRegistry& registry)
    : QObject(&window), session_(session), window_(window), prompt_(prompt), registry_(registry) {
  lighting_ = new LightingPanel(window, [&window](int id) { return window.KeyButton(id); }, session.Lighting(),
                                session.Paths(), session.Texts(), registry);
  undo_ = new UndoActions(session.Profiles(), session.Texts(), &window);

  lighting_->SetProfileSwitcher([&session] {
    const int profile = session.Connection().ActiveProfile();
    return session.Profiles().SwitchProfile(profile < 0 ? 0 : profile);
  });
  lighting_->SetKeyboardHolder([&window] { return window.HoldKeyboard(); });
  window.SetKeyClickHandler([this](int id) { return lighting_->HandleKeyClick(id); });
  lighting_->Rebuild();

  connect(&window, &CKeyvaneDlg::editKeyRequested, this, [this](KeyContext context, QRect keyRect) {
    Composite().Open(context, keyRect);
  });
  connect(undo_, &UndoActions::stepped, this, &WindowEditors::AfterEdit);
  // Undo and redo follow the four entries of the button menu, named after the step they take.
  window.SetMenuExtras([this](QMenu& menu) {
    undo_->Refresh();
    menu.addSeparator();
    menu.addAction(undo_->Undo());
    menu.addAction(undo_->Redo());
  });
  connect(&window, &CKeyvaneDlg::profileListRequested, this, [this] { (void)ProfileList().Open(); });
  connect(&window, &CKeyvaneDlg::firmwareUpdateRequested, this, [this] { (void)Update().Open(); });
  // A list that was never opened has no row to select.
  connect(&adapter, &WindowAdapter::profileListSelected, this, [this](int profile) {
    if (profileList_) profileList_->SelectProfile(profile);
  });
  connect(&adapter, &WindowAdapter::lightingShown, lighting_, &LightingPanel::Rebuild);
  connect(&adapter, &WindowAdapter::keyViewShown, undo_, &UndoActions::Refresh);

  // Saves replace the working file by a rename, so its folder is what can be watched; inotify wakes
  // the program only when something there changes.
  const QString folder = FolderOf(session.Profiles().WorkingFile());
  if (workingFolder_.addPath(folder)) {
    connect(&workingFolder_, &QFileSystemWatcher::directoryChanged, this, &WindowEditors::ReadWorkingFileAgain);
  }
}

// The dialogs are built when first opened: most starts never open them, and building them means
// decoding their skins.
Keyvane_DlgComposite& WindowEditors::Composite() {
  if (!composite_) {
    composite_ = new Keyvane_DlgComposite(&window_, session_.Profiles(), session_.Connection(), session_.Paths(),
                                          session_.Texts(), prompt_, registry_);
    connect(composite_, &Keyvane_DlgComposite::keyChanged, this, [this](int) { AfterEdit(); });
    connect(composite_, &Keyvane_DlgComposite::macrosChanged, this, &WindowEditors::AfterEdit);
    connect(composite_, &Keyvane_DlgComposite::helpRequested, &window_, &CKeyvaneDlg::OpenHelp);
  }
  return *composite_;
}

CKeyvane_DlgProfile& WindowEditors::ProfileList() {
  if (!profileList_) {
    profileList_ = new CKeyvane_DlgProfile(session_.Profiles(), session_.Connection(), session_.Paths(),
                                           session_.Texts(), prompt_, registry_, &window_);
    profileList_->SetKeyboardHolder([this] { return window_.HoldKeyboard(); });
    connect(profileList_, &CKeyvane_DlgProfile::helpRequested, &window_, &CKeyvaneDlg::OpenHelp);
    connect(profileList_, &CKeyvane_DlgProfile::applied, this, [this] {
      session_.Lighting().FollowProfile(session_.Connection().ActiveProfile());
      (void)session_.Lighting().Reload();
      lighting_->Rebuild();
      AfterEdit();
    });
  }
  return *profileList_;
}

CKeyvane_DlgUpdate& WindowEditors::Update() {
  if (!update_) {
    update_ = new CKeyvane_DlgUpdate(session_.Connection(), session_.Profiles(), session_.Paths(), session_.Texts(),
                                     prompt_, registry_, &window_);
    connect(update_, &CKeyvane_DlgUpdate::helpRequested, &window_, &CKeyvaneDlg::OpenHelp);
  }
  return *update_;
}

void WindowEditors::AfterEdit() {
  window_.RefreshKeyboardView();
  window_.SetApplyPending(session_.Profiles().ApplyPending());
  undo_->Refresh();
}

void WindowEditors::ReadWorkingFileAgain() {
  switch (session_.RefreshFromWorkingFile(false)) {
    case WorkingFileRefresh::kReloaded:
      AfterEdit();
      break;
    case WorkingFileRefresh::kKeyboardBusy:
      // The other program is still at work: look again once it is likely done.
      QTimer::singleShot(500, this, &WindowEditors::ReadWorkingFileAgain);
      break;
    default:
      // Unchanged (this program's own save), not loadable, or the user's unapplied edits, which
      // are kept: their Apply writes them over the other program's change.
      break;
  }
}

}  // namespace keyvane
