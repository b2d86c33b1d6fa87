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
    : QObject(&window), session_(session), window_(window) {
  composite_ = new Keyvane_DlgComposite(&window, session.Profiles(), session.Connection(), session.Paths(),
                                        session.Texts(), prompt, registry);
  profileList_ = new CKeyvane_DlgProfile(session.Profiles(), session.Connection(), session.Paths(), session.Texts(),
                                         prompt, registry, &window);
  update_ = new CKeyvane_DlgUpdate(session.Connection(), session.Profiles(), session.Paths(), session.Texts(), prompt,
                                   registry, &window);
  lighting_ = new LightingPanel(window, [&window](int id) { return window.KeyButton(id); }, session.Lighting(),
                                session.Paths(), session.Texts(), registry);
  undo_ = new UndoActions(session.Profiles(), session.Texts(), &window);

  lighting_->SetProfileSwitcher([&session] {
    const int profile = session.Connection().ActiveProfile();
    return session.Profiles().SwitchProfile(profile < 0 ? 0 : profile);
  });
  lighting_->SetKeyboardHolder([&window] { return window.HoldKeyboard(); });
  profileList_->SetKeyboardHolder([&window] { return window.HoldKeyboard(); });
  window.SetKeyClickHandler([this](int id) { return lighting_->HandleKeyClick(id); });
  lighting_->Rebuild();

  connect(&window, &CKeyvaneDlg::editKeyRequested, this, [this](KeyContext context, QRect keyRect) {
    composite_->Open(context, keyRect);
  });
  connect(composite_, &Keyvane_DlgComposite::keyChanged, this, [this](int) { AfterEdit(); });
  connect(composite_, &Keyvane_DlgComposite::macrosChanged, this, &WindowEditors::AfterEdit);
  connect(composite_, &Keyvane_DlgComposite::helpRequested, &window, &CKeyvaneDlg::OpenHelp);
  connect(undo_, &UndoActions::stepped, this, &WindowEditors::AfterEdit);

  connect(profileList_, &CKeyvane_DlgProfile::helpRequested, &window, &CKeyvaneDlg::OpenHelp);
  connect(update_, &CKeyvane_DlgUpdate::helpRequested, &window, &CKeyvaneDlg::OpenHelp);
  // Undo and redo follow the four entries of the button menu, named after the step they take.
  window.SetMenuExtras([this](QMenu& menu) {
    undo_->Refresh();
    menu.addSeparator();
    menu.addAction(undo_->Undo());
    menu.addAction(undo_->Redo());
  });
  connect(&window, &CKeyvaneDlg::profileListRequested, this, [this] { profileList_->Open(); });
  connect(&window, &CKeyvaneDlg::firmwareUpdateRequested, this, [this] { update_->Open(); });
  connect(profileList_, &CKeyvane_DlgProfile::applied, this, [this, &session] {
    session.Lighting().FollowProfile(session.Connection().ActiveProfile());
    (void)session.Lighting().Reload();
    lighting_->Rebuild();
    AfterEdit();
  });
  connect(&adapter, &WindowAdapter::profileListSelected, profileList_, &CKeyvane_DlgProfile::SelectProfile);
  connect(&adapter, &WindowAdapter::lightingShown, lighting_, &LightingPanel::Rebuild);
  connect(&adapter, &WindowAdapter::keyViewShown, undo_, &UndoActions::Refresh);

  // Saves replace the working file by a rename, so its folder is what can be watched; inotify wakes
  // the program only when something there changes.
  const QString folder = FolderOf(session.Profiles().WorkingFile());
  if (workingFolder_.addPath(folder)) {
    connect(&workingFolder_, &QFileSystemWatcher::directoryChanged, this, &WindowEditors::ReadWorkingFileAgain);
  }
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
