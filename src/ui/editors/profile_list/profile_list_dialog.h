#pragma once

// CKeyvane_DlgProfile: the profile list. It lists the keyboard's three profiles and the profile
// files the user keeps beside them, with the profile in use checked; New writes a fresh default
// profile file, Load lists an existing one, Delete takes a listed file off the list, and Apply (or
// OK) stores the list and makes the checked profile the one in use. The rules are the session's
// (session/profile_list.h); this is the face.
#include <QStringList>
#include <functional>
#include <vector>

#include "keyboard_data/file_writer.h"
#include "platform/user_lock.h"
#include "session/profile_list.h"
#include "ui/app/editor_registry.h"
#include "ui/skin/base_dialog.h"
#include "ui/widgets/png_button.h"

namespace keyvane {

class CReportCtrl;
class ColorStatic;

class CKeyvane_DlgProfile : public CBaseDialog {
  Q_OBJECT

 public:
  CKeyvane_DlgProfile(ProfileEditing& profiles, KeyboardConnection& connection, const AppPaths& paths,
                      const LanguageTexts& texts, Prompt& prompt, EditorRegistry& registry, QWidget* parent);

  // Shows the list modally, filled afresh; QDialog::Accepted after OK.
  int Open();

  // Changes of the list's own that Apply has not made yet (the main window asks before a switch).
  bool HasUnappliedChanges() const;
  // Apply writes the keyboard's profile and the user's settings under the keyboard lock that all
  // programs of the keyboard share: `hold` takes it and tells the user when another program keeps
  // it, and Apply then writes nothing. Without one, Apply writes.
  void SetKeyboardHolder(std::function<UserLockHold()> hold) { holdKeyboard_ = std::move(hold); }

 public slots:
  // The main window made `profile` active without pending changes: its row is checked, and the
  // list has nothing left to apply. A negative profile (the menu's default entry) checks the
  // keyboard's active profile.
  void SelectProfile(int profile);

 signals:
  // The list was applied: the keyboard's profile, the working set or both may have changed.
  void applied();
  // F1: the help page.
  void helpRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Fill();
  void AppendRow(const ProfileRow& row);
  void OnAdd();
  void OnLoad();
  void OnDelete();
  bool OnApply();
  void OnOk();

  ProfileEditing& profiles_;
  const AppPaths& paths_;
  EditorRegistry& registry_;
  std::function<UserLockHold()> holdKeyboard_;
  FileWriter writer_;
  ProfileList list_;
  std::vector<ProfileRow> rows_;  // parallel to the list's rows

  std::vector<QPixmap> images_;  // normal, over, pressed (also the disabled look)
  CReportCtrl* table_ = nullptr;
  CPngButton* addButton_ = nullptr;
  CPngButton* loadButton_ = nullptr;
  CPngButton* deleteButton_ = nullptr;
  CPngButton* okButton_ = nullptr;
  CPngButton* cancelButton_ = nullptr;
  CPngButton* applyButton_ = nullptr;
  ColorStatic* title_ = nullptr;
  QStringList keyboardNames_;  // "Profile 1" … for the keyboard's rows
  QString missingMark_;
};

}  // namespace keyvane
