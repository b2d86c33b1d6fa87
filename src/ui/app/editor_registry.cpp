/*
 * Keeps one entry per Editor, indexed by the enum value. The QPointer turns null when its dialog
 * is destroyed, and a hidden dialog counts as closed, so a destroyed or hidden dialog reads as
 * closed even without a Closed call.
 */
#include "ui/app/editor_registry.h"

namespace keyvane {

void EditorRegistry::Opened(Editor editor, QDialog* dialog, std::function<bool()> unappliedChanges) {
  entries_[static_cast<size_t>(editor)] = Entry{dialog, std::move(unappliedChanges)};
}

void EditorRegistry::Closed(Editor editor) { entries_[static_cast<size_t>(editor)] = Entry{}; }

bool EditorRegistry::IsOpen(Editor editor) const { return Dialog(editor) != nullptr; }

QDialog* EditorRegistry::Dialog(Editor editor) const {
  const Entry& entry = entries_[static_cast<size_t>(editor)];
  return entry.dialog && entry.dialog->isVisible() ? entry.dialog.data() : nullptr;
}

bool EditorRegistry::HasUnappliedChanges(Editor editor) const {
  const Entry& entry = entries_[static_cast<size_t>(editor)];
  // The callback runs only for an open dialog that supplied one.
  return IsOpen(editor) && entry.unappliedChanges && entry.unappliedChanges();
}

void EditorRegistry::CloseAll() {
  // Copies first: rejecting a dialog makes it unregister itself.
  for (Entry entry : entries_) {
    if (entry.dialog && entry.dialog->isVisible()) entry.dialog->reject();
  }
}

}  // namespace keyvane
