#pragma once

// Which editor dialogs of the main window are open. The dialogs register themselves while they are
// shown; the main window asks before a profile switch (not under an open key editor, not past a
// profile list holding changes of its own) and closes them all when the keyboard leaves or the
// program ends.
#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

namespace keyvane {

enum class Editor { KeyAssignment, ProfileList, FirmwareUpdate, About, Count };

class EditorRegistry {
 public:
  // `unappliedChanges` tells whether the dialog holds changes of its own that Apply has not sent.
  void Opened(Editor editor, QDialog* dialog, std::function<bool()> unappliedChanges = {});
  void Closed(Editor editor);

  bool IsOpen(Editor editor) const;
  QDialog* Dialog(Editor editor) const;
  bool HasUnappliedChanges(Editor editor) const;
  // Cancels every open editor, as its Cancel button would.
  void CloseAll();

 private:
  struct Entry {
    QPointer<QDialog> dialog;
    std::function<bool()> unappliedChanges;
  };
  std::array<Entry, static_cast<size_t>(Editor::Count)> entries_;
};

}  // namespace keyvane
