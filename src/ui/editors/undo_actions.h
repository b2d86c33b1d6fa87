#pragma once

// Undo and redo of the working set's unapplied edits as actions of a window: Ctrl+Z, and
// Ctrl+Shift+Z or Ctrl+Y, with the step they take named in their text ("Undo: A → key B") so a
// menu can list them. The history itself is the profile-editing operations'.
#include <QAction>
#include <QObject>

namespace keyvane {

class LanguageTexts;
class ProfileEditing;

class UndoActions : public QObject {
  Q_OBJECT

 public:
  // The actions' shortcuts work anywhere in `window`.
  UndoActions(ProfileEditing& profiles, const LanguageTexts& texts, QWidget* window);

  QAction* Undo() const { return undo_; }
  QAction* Redo() const { return redo_; }
  // Reads the step names and whether there is anything to take back or do again; call after every
  // edit, Apply and reload (a menu may also call it as it opens).
  void Refresh();

 signals:
  // The working set was stepped back or forth: the key view and the Apply button need refreshing.
  void stepped();

 private:
  ProfileEditing& profiles_;
  const LanguageTexts& texts_;
  QAction* undo_;
  QAction* redo_;
};

}  // namespace keyvane
