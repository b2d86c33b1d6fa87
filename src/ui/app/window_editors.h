#pragma once

// The dialogs and the lighting panel of the main window, each built once and wired to it: a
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

  // Each dialog is built on first use.
  Keyvane_DlgComposite& Composite();
  CKeyvane_DlgProfile& ProfileList();
  CKeyvane_DlgUpdate& Update();
  LightingPanel& Lighting() const { return *lighting_; }

 private:
  void AfterEdit();
  void ReadWorkingFileAgain();

  KeyvaneSession& session_;
  CKeyvaneDlg& window_;
  Prompt& prompt_;
  EditorRegistry& registry_;
  // Owned by the main window (their Qt parent).
  Keyvane_DlgComposite* composite_ = nullptr;
  CKeyvane_DlgProfile* profileList_ = nullptr;
  CKeyvane_DlgUpdate* update_ = nullptr;
  LightingPanel* lighting_;
  UndoActions* undo_;
  QFileSystemWatcher workingFolder_;
};

}  // namespace keyvane
