#pragma once

// CKeyvane_DlgUpdate: the firmware update. Choose the updater program (in the "Package" folder),
// back up the profiles, and Update: the keyboard goes into its boot loader and the updater starts
// on its own; the keyboard then leaves, and its removal is handled as any removal. The rules are
// the session's (session/firmware_update.h); this is the face.
#include <vector>

#include "session/firmware_update.h"
#include "ui/app/editor_registry.h"
#include "ui/skin/base_dialog.h"
#include "ui/widgets/png_button.h"

class QComboBox;

namespace keyvane {

class ColorStatic;

// Starts a program detached from this process (QProcess::startDetached).
bool StartDetachedProgram(const std::string& program, const std::string& workingFolder);

class CKeyvane_DlgUpdate : public CBaseDialog {
  Q_OBJECT

 public:
  CKeyvane_DlgUpdate(KeyboardConnection& connection, ProfileEditing& profiles, const AppPaths& paths,
                     const LanguageTexts& texts, Prompt& prompt, EditorRegistry& registry, QWidget* parent,
                     ProgramStarter starter = StartDetachedProgram);

  // Shows the dialog modally; QDialog::Accepted once the updater was started.
  int Open();

  const std::string& UpdaterPath() const { return update_.UpdaterPath(); }

 signals:
  // F1: the help page.
  void helpRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowUpdaterPath();
  void OnOpen();
  void OnUpdate();
  void OnCancel();

  const AppPaths& paths_;
  EditorRegistry& registry_;
  // Kept while the main window lives: the chosen updater survives closing with Escape.
  FirmwareUpdate update_;

  std::vector<QPixmap> images_;  // normal, over
  ColorStatic* title_ = nullptr;
  ColorStatic* path_ = nullptr;
  ColorStatic* note_ = nullptr;
  QComboBox* unused_ = nullptr;
  CPngButton* openButton_ = nullptr;
  CPngButton* updateButton_ = nullptr;
  CPngButton* cancelButton_ = nullptr;
  CPngButton* backupButton_ = nullptr;
  QString noFileHint_;
};

}  // namespace keyvane
