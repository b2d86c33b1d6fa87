#pragma once

// The dialogs and the lighting panel of the main window, built once beside it and wired to it: a
// key click opens the key-assignment dialog (or paints, while the lighting panel is on), the
// profile list and the firmware update open from their commands, undo and redo step the working
// set, and a working file that another program rewrote is read again.
#include <QFileSystemWatcher>
#include <QObject>

namespace keyvane {

class CKeyvaneDlg;
class CKeyvane_DlgProfile;
class CKeyvane_DlgUpdate;
class EditorRegistry;
class KeyvaneSession;
class Keyvane_DlgComposite;
class LightingPanel;
class Prompt;
class UndoActions;
class WindowAdapter;

class WindowEditors : public QObject {
  Q_OBJECT
 public:
  // Call after the main window's initialisation, before the event loop runs.
  WindowEditors(KeyvaneSession& session, CKeyvaneDlg& window, WindowAdapter& adapter, Prompt& prompt,
                EditorRegistry& registry);

  Keyvane_DlgComposite& Composite() const { return *composite_; }
  CKeyvane_DlgProfile& ProfileList() const { return *profileList_; }
  CKeyvane_DlgUpdate& Update() const { return *update_; }
  LightingPanel& Lighting() const { return *lighting_; }

 private:
  void AfterEdit();
  void ReadWorkingFileAgain();

  KeyvaneSession& session_;
  CKeyvaneDlg& window_;
  // Owned by the main window (their Qt parent).
  Keyvane_DlgComposite* composite_;
  CKeyvane_DlgProfile* profileList_;
  CKeyvane_DlgUpdate* update_;
  LightingPanel* lighting_;
  UndoActions* undo_;
  QFileSystemWatcher workingFolder_;
};

}  // namespace keyvane
