/*
 * Builds the window's undo and redo actions over the profile-editing history. Each trigger takes
 * one step, emits stepped() only when a step was actually taken, and then re-reads the texts and
 * enabled states through Refresh. The constructor also calls Refresh once, so the actions start in
 * step with the history.
 */
#include "ui/editors/undo_actions.h"

#include <QWidget>

#include "session/profile_editing.h"
#include "shell/language_texts.h"

namespace keyvane {

UndoActions::UndoActions(ProfileEditing& profiles, const LanguageTexts& texts, QWidget* window)
    : QObject(window), profiles_(profiles), texts_(texts), undo_(new QAction(window)), redo_(new QAction(window)) {
  undo_->setObjectName("UNDO");
  redo_->setObjectName("REDO");
  undo_->setShortcut(QKeySequence::Undo);
  redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  for (QAction* action : {undo_, redo_}) {
    // With the action added to the window, this context makes the shortcut fire while any widget
    // of that window has focus.
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
  }
  connect(undo_, &QAction::triggered, this, [this] {
    if (profiles_.Undo()) emit stepped();
    // Refresh runs even when no step was taken, so the texts and enabled states follow the history
    // either way.
    Refresh();
  });
  connect(redo_, &QAction::triggered, this, [this] {
    if (profiles_.Redo()) emit stepped();
    Refresh();
  });
  Refresh();
}

void UndoActions::Refresh() {
  // "Undo: A → key B"; the step's name is joined to the word, never used as a format.
  const auto entry = [this](const char* wordKey, const std::string& step) {
    const std::string& word = texts_.Get(wordKey);
    // An empty step name shows the bare word, e.g. just the EDIT_UNDO text.
    return QString::fromStdString(step.empty() ? word : word + ": " + step);
  };
  undo_->setText(entry("EDIT_UNDO", profiles_.UndoName()));
  redo_->setText(entry("EDIT_REDO", profiles_.RedoName()));
  undo_->setEnabled(profiles_.CanUndo());
  redo_->setEnabled(profiles_.CanRedo());
}

}  // namespace keyvane
