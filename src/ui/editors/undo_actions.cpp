#include "ui/editors/undo_actions.h"

#include <QWidget>

#include "session/profile_editing.h"

namespace keyvane {

UndoActions::UndoActions(ProfileEditing& profiles, QWidget* window)
    : QObject(window), profiles_(profiles), undo_(new QAction(window)), redo_(new QAction(window)) {
  undo_->setObjectName("UNDO");
  redo_->setObjectName("REDO");
  undo_->setShortcut(QKeySequence::Undo);
  redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  for (QAction* action : {undo_, redo_}) {
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
  }
  connect(undo_, &QAction::triggered, this, [this] {
    if (profiles_.Undo()) emit stepped();
    Refresh();
  });
  connect(redo_, &QAction::triggered, this, [this] {
    if (profiles_.Redo()) emit stepped();
    Refresh();
  });
  Refresh();
}

void UndoActions::Refresh() {
  const QString undoName = QString::fromStdString(profiles_.UndoName());
  const QString redoName = QString::fromStdString(profiles_.RedoName());
  undo_->setText(undoName.isEmpty() ? tr("Undo") : tr("Undo: %1").arg(undoName));
  redo_->setText(redoName.isEmpty() ? tr("Redo") : tr("Redo: %1").arg(redoName));
  undo_->setEnabled(profiles_.CanUndo());
  redo_->setEnabled(profiles_.CanRedo());
}

}  // namespace keyvane
