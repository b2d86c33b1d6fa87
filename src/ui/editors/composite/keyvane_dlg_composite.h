#pragma once

// Keyvane_DlgComposite: the dialog that decides what one key of the current profile does — its
// default function, another key, a macro, a media function or a keyboard function. One instance
// lives with the main window and is opened for each clicked key; it edits the working set only
// (through the profile-editing operations) and tells the main window by signals.
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <memory>

#include "platform/settings_store.h"
#include "ui/editors/composite/choice_page.h"
#include "ui/editors/composite/composite_images.h"
#include "ui/editors/composite/dialog_texts.h"
#include "ui/main/key_context.h"
#include "ui/editors/composite/osk_launcher.h"
#include "ui/editors/composite/single_key_page.h"
#include "ui/editors/macro/macro_page.h"
#include "ui/skin/base_dialog.h"
#include "ui/widgets/color_static.h"
#include "ui/widgets/png_button.h"

namespace keyvane {

struct AppPaths;
class EditorRegistry;
class KeyboardConnection;
class LanguageTexts;
class ProfileEditing;
class Prompt;

class Keyvane_DlgComposite : public CBaseDialog {
  Q_OBJECT

 public:
  // Control ids of the dialog's own buttons.
  static constexpr int kSingleKeyTab = 1028, kMacroTab = 1029, kMediaTab = 1030, kFunctionTab = 1031,
                       kClear = 1032, kOsk = 1132, kPagePicture = 1033, kTitle = 1131, kOk = 1, kCancel = 2;

  Keyvane_DlgComposite(QWidget* parent, ProfileEditing& profiles, KeyboardConnection& connection,
                       const AppPaths& paths, const LanguageTexts& texts, Prompt& prompt, EditorRegistry& registry);
  ~Keyvane_DlgComposite() override;

  // Shows the dialog for the key beside its button and waits for it to end: QDialog::Accepted
  // after OK, Rejected after Cancel, a close request or CloseIfOpen.
  int Open(const KeyContext& context, QRect keyRectOnScreen);
  // The same without waiting (finished() tells the end).
  void OpenWithoutWaiting(const KeyContext& context, QRect keyRectOnScreen);
  // Ends the dialog as Cancel when it is open (before the program exits, at removal).
  void CloseIfOpen();

  // Above 0 while the dialog is open: the main window refuses profile switches meanwhile.
  int OpenCount() const { return openCount_; }
  bool Modified() const { return modified_; }
  // The kind Apply will write.
  uint16_t Mode() const { return mode_; }
  // Stores the page's choice into the key's record (the macros first). False when the keyboard's
  // active profile is unknown: the user is told and nothing is stored.
  bool ApplyAssignment();

  SingleKeyPage& SingleKey() { return *singleKey_; }
  MacroPage& Macro() { return *macro_; }
  MediaPage& Media() { return *media_; }
  FunctionPage& Function() { return *function_; }
  CPngButton& Control(int controlId);
  QPushButton& ApplyButton() { return *apply_; }
  OskLauncher& Osk() { return osk_; }

 signals:
  // The key's record was written (record index 0–273 of the active profile's bank).
  void keyChanged(int record);
  // The macro area was committed: macro keys anywhere may have changed.
  void macrosChanged();
  // F1 outside a recording.
  void helpRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void BuildControls();
  void Prepare(const KeyContext& context, QRect keyRectOnScreen);
  void PlaceControls();
  void SetTexts();
  void SwitchPage(uint16_t mode, bool initial);
  void OnTab(uint16_t mode);
  void OnClear();
  void OnOsk();
  void MarkModified();
  void CloseComposite();
  int Profile();

  ProfileEditing& profiles_;
  KeyboardConnection& connection_;
  const AppPaths& paths_;
  const LanguageTexts& texts_;
  Prompt& prompt_;
  EditorRegistry& registry_;
  SettingsStore settings_;
  DialogTexts dialogTexts_;

  CompositeImages images_;
  OskLauncher osk_;
  std::vector<std::pair<int, CPngButton*>> buttons_;
  ColorStatic* heading_ = nullptr;
  QPushButton* apply_ = nullptr;
  SingleKeyPage* singleKey_ = nullptr;
  MediaPage* media_ = nullptr;
  FunctionPage* function_ = nullptr;
  MacroPage* macro_ = nullptr;

  KeyContext context_;
  uint16_t mode_ = 0;
  int captured_ = 0;
  uint32_t storedValue_ = 0;
  bool modified_ = false;
  int openCount_ = 0;
  bool firstVisit_ = true;
  bool open_ = false;
};

}  // namespace keyvane
