/*
 * Assigns one key record of the active profile. Prepare reads the record's stored kind and value
 * from the working set, fills the pages and opens the matching one. Tab clicks go through OnTab to
 * SwitchPage, which stops key capture or macro recording on pages that do not use them, and every
 * page signal ends in MarkModified, which enables Apply. ApplyAssignment commits the macro page's
 * copy first, then turns the mode and the page's choice into a kind, an extra word and a value for
 * AssignKey. Every ending passes done, whose CloseComposite ends capture, recording and the
 * keyboard grab and tells the registry.
 */
#include "ui/editors/composite/keyvane_dlg_composite.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "keyboard_data/key_codes.h"
#include "keyboard_data/macro_area.h"
#include "session/keyboard_connection.h"
#include "session/profile_editing.h"
#include "shell/app_paths.h"
#include "shell/language_texts.h"
#include "shell/prompt.h"
#include "ui/app/editor_registry.h"
#include "ui/editors/composite/composite_style.h"
#include "ui/editors/composite/dialog_placement.h"
#include "ui/skin/skin_placement.h"

namespace keyvane {

namespace {

// Record kinds as stored in a key's record; both Default (0) and SingleKey (2) show the Single key
// page.
constexpr uint16_t kModeDefault = 0, kModeSingleKey = 2, kModeMacro = 4, kModeMedia = 7, kModeFunction = 8;
const QRect kApplyRect(268, 352, 100, 36);  // the dialog template's place for Apply

// The id is what Control looks up; the skin key becomes the object name, which PlaceControls uses
// to find the button's place and looks in the skin.
struct ButtonSpec {
  int id;
  const char* skinKey;
};
constexpr ButtonSpec kButtons[] = {
    {Keyvane_DlgComposite::kPagePicture, "CONTROL_MASK"}, {Keyvane_DlgComposite::kTitle, "CONTROL_TITLE"},
    {Keyvane_DlgComposite::kSingleKeyTab, "CONTROL_KEY"}, {Keyvane_DlgComposite::kMacroTab, "CONTROL_MACRO"},
    {Keyvane_DlgComposite::kMediaTab, "CONTROL_MEDIA"},   {Keyvane_DlgComposite::kFunctionTab, "CONTROL_FUNCTION"},
    {Keyvane_DlgComposite::kClear, "CONTROL_CLEAR"},      {Keyvane_DlgComposite::kOsk, "CONTROL_OSK"},
    {Keyvane_DlgComposite::kOk, "CONTROL_OK"},            {Keyvane_DlgComposite::kCancel, "CONTROL_CANCEL"},
};

// True for the records of the extra-button range, whose assignments carry a code from
// kExtraButtonCodes in their extra word.
bool IsGKey(int record) { return record >= kExtraButtonRecord && record < kExtraButtonRecord + kExtraButtonCount; }

// Any kind other than Macro, Media and Function, including Default, SingleKey and unknown kinds
// read from a record, shows the Key picture.
CompositeSet PageSet(uint16_t mode) {
  switch (mode) {
    case kModeMacro: return CompositeSet::Macro;
    case kModeMedia: return CompositeSet::Media;
    case kModeFunction: return CompositeSet::Function;
    default: return CompositeSet::Key;
  }
}

// Unknown kinds read from a record land on the Single key tab, the same as Default.
int TabOf(uint16_t mode) {
  switch (mode) {
    case kModeMacro: return Keyvane_DlgComposite::kMacroTab;
    case kModeMedia: return Keyvane_DlgComposite::kMediaTab;
    case kModeFunction: return Keyvane_DlgComposite::kFunctionTab;
    default: return Keyvane_DlgComposite::kSingleKeyTab;
  }
}

}  // namespace

// Widgets are made once here; the skin, texts and stored assignment are loaded again on each
// opening by Prepare.
Keyvane_DlgComposite::Keyvane_DlgComposite(QWidget* parent, ProfileEditing& profiles, KeyboardConnection& connection,
                                           const AppPaths& paths, const LanguageTexts& texts, Prompt& prompt,
                                           EditorRegistry& registry)
    : CBaseDialog(parent, paths.compositeSkinFile, paths.compositeSkinFolder),
      profiles_(profiles),
      connection_(connection),
      paths_(paths),
      texts_(texts),
      prompt_(prompt),
      registry_(registry),
      settings_(paths.settingsFile),
      dialogTexts_(paths, texts),
      osk_(this) {
  setObjectName("Keyvane_DlgComposite");
  BuildControls();
}

// A dialog destroyed while open still ends its capture and grab and tells the registry it closed.
Keyvane_DlgComposite::~Keyvane_DlgComposite() {
  if (open_) CloseComposite();
}

void Keyvane_DlgComposite::BuildControls() {
  for (const ButtonSpec& spec : kButtons) {
    auto* button = new CPngButton(this);
    button->setObjectName(spec.skinKey);
    buttons_.emplace_back(spec.id, button);
  }
  // These two only show skin images; disabled, they take no clicks.
  Control(kPagePicture).setEnabled(false);
  Control(kTitle).setEnabled(false);
  heading_ = MakePrompt(this, "KEY_SETTING");
  singleKey_ = new SingleKeyPage(this, dialogTexts_);
  media_ = new MediaPage(this, dialogTexts_);
  function_ = new FunctionPage(this, dialogTexts_);
  macro_ = new MacroPage(this, profiles_, settings_, dialogTexts_, prompt_);
  apply_ = new QPushButton(this);
  apply_->setObjectName("CONTROL_APPLY");
  apply_->setAutoDefault(false);
  // Apply has no skin entry: it keeps this fixed place.
  apply_->setGeometry(kApplyRect);

  connect(&Control(kSingleKeyTab), &QAbstractButton::clicked, this, [this] { OnTab(kModeSingleKey); });
  connect(&Control(kMacroTab), &QAbstractButton::clicked, this, [this] { OnTab(kModeMacro); });
  connect(&Control(kMediaTab), &QAbstractButton::clicked, this, [this] { OnTab(kModeMedia); });
  connect(&Control(kFunctionTab), &QAbstractButton::clicked, this, [this] { OnTab(kModeFunction); });
  connect(&Control(kClear), &QAbstractButton::clicked, this, &Keyvane_DlgComposite::OnClear);
  connect(&Control(kOsk), &QAbstractButton::clicked, this, &Keyvane_DlgComposite::OnOsk);
  // OK closes only when Apply succeeded; with no known active profile the user has been told and
  // the dialog stays open.
  connect(&Control(kOk), &QAbstractButton::clicked, this, [this] {
    if (ApplyAssignment()) accept();
  });
  connect(&Control(kCancel), &QAbstractButton::clicked, this, &QDialog::reject);
  connect(apply_, &QPushButton::clicked, this, [this] { (void)ApplyAssignment(); });
  // A captured key turns the mode into SingleKey even from Default, so Apply writes the captured
  // code.
  connect(singleKey_, &SingleKeyPage::captured, this, [this](int code) {
    captured_ = code;
    mode_ = kModeSingleKey;
    MarkModified();
  });
  connect(media_, &ChoicePage::chosen, this, &Keyvane_DlgComposite::MarkModified);
  connect(function_, &ChoicePage::chosen, this, &Keyvane_DlgComposite::MarkModified);
  connect(macro_, &MacroPage::modified, this, &Keyvane_DlgComposite::MarkModified);
}

// Linear search over the ten buttons; an unknown id yields the first one (the page picture) rather
// than failing.
CPngButton& Keyvane_DlgComposite::Control(int controlId) {
  for (auto& [id, button] : buttons_) {
    if (id == controlId) return *button;
  }
  return *buttons_.front().second;
}

// Returns -1 while the keyboard's active profile is unknown; otherwise active plus bankOffset,
// e.g. active 2 with offset 0 gives 2.
int Keyvane_DlgComposite::Profile() {
  const int active = connection_.ActiveProfile();
  return active < 0 ? -1 : active + context_.bankOffset;
}

int Keyvane_DlgComposite::Open(const KeyContext& context, QRect keyRectOnScreen) {
  Prepare(context, keyRectOnScreen);
  return exec();
}

void Keyvane_DlgComposite::OpenWithoutWaiting(const KeyContext& context, QRect keyRectOnScreen) {
  Prepare(context, keyRectOnScreen);
  open();
}

// reject runs done, which runs CloseComposite; nothing happens when the dialog is not open.
void Keyvane_DlgComposite::CloseIfOpen() {
  if (openCount_ > 0) reject();
}

// Order matters: texts are reloaded before placement and captions, and the pages are filled before
// SwitchPage selects the stored choice in them.
void Keyvane_DlgComposite::Prepare(const KeyContext& context, QRect keyRectOnScreen) {
  context_ = context;
  InitSkin();
  ++openCount_;
  open_ = true;
  // The registry gets a callback that reads modified_ at the time it is called, not a copy.
  registry_.Opened(Editor::KeyAssignment, this, [this] { return modified_; });
  images_.LoadOnce(skinFolder());
  dialogTexts_.Reload();
  PlaceControls();
  macro_->ReadRecordDelaySetting();
  media_->Fill();
  function_->Fill();
  macro_->Fill();
  singleKey_->ShowCode(0);
  modified_ = false;
  firstVisit_ = true;

  // An unknown active profile leaves the dialog a valid starting point: the Single key page.
  mode_ = kModeDefault;
  // When RecordOf finds no record, Default with value 0 stands.
  storedValue_ = 0;
  const int profile = Profile();
  profiles_.WithWorkingSet([&](const ProfileSet& working) {
    if (const KeyAssignment* record = RecordOf(working, profile, context_.record)) {
      mode_ = record->kind;
      storedValue_ = record->value;
    }
  });

  const ButtonLooks key = images_.Looks(CompositeSet::Key);
  // For the macro key every other tab takes the Macro2 looks and is disabled, and the mode is
  // forced to Macro whatever the record holds.
  const ButtonLooks others = context_.macroOnly ? images_.Looks(CompositeSet::Macro2) : key;
  for (const int id : {kSingleKeyTab, kMediaTab, kFunctionTab, kTitle, kClear}) Control(id).SetLooksOnly(others);
  for (const int id : {kSingleKeyTab, kMediaTab, kFunctionTab, kClear}) Control(id).setEnabled(!context_.macroOnly);
  if (context_.macroOnly) mode_ = kModeMacro;

  // SwitchPage's initial pass copies the stored value into captured_ for the Single key kinds.
  captured_ = 0;
  SwitchPage(mode_, true);
  // Reset again after SwitchPage: putting the stored choice into the pages must not count as an
  // edit.
  modified_ = false;
  apply_->setEnabled(false);
  SetTexts();

  // The dialog opens on the screen under the key's centre, else on the primary screen; with
  // neither it stays where it was.
  const QScreen* screen = QGuiApplication::screenAt(keyRectOnScreen.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) move(PlaceBesideKey(keyRectOnScreen, size(), screen->geometry()));
}

// Every button gets the Key looks here; Prepare then overrides some of them for the macro key.
void Keyvane_DlgComposite::PlaceControls() {
  const ButtonLooks key = images_.Looks(CompositeSet::Key);
  for (auto& [id, button] : buttons_) SkinButton(*button, skin(), "BUTTONINFO", button->objectName().toStdString(), key);
  // The page picture goes to the back so the page controls drawn over it stay visible and
  // clickable.
  Control(kPagePicture).lower();
  PlaceControl(*heading_, skin(), "BUTTONINFO", "KEY_SETTING");
  singleKey_->Place(skin());
  media_->Place(skin());
  function_->Place(skin());
  macro_->Place(skin(), images_.Looks(CompositeSet::Macro));
}

void Keyvane_DlgComposite::SetTexts() {
  const auto text = [&](const char* key) { return dialogTexts_.Text(key); };
  heading_->setText(text(context_.macroOnly ? "MACRO_EDIT_TISHI" : "KEY_SETTING_TISHI"));
  const std::pair<int, const char*> tabs[] = {
      {kSingleKeyTab, "SINGLE_KEY"}, {kMacroTab, "MACRO_SETTING"}, {kMediaTab, "MULTI_MEDIA"}, {kFunctionTab, "FUNCTION_KEY"}};
  for (const auto& [id, key] : tabs) {
    // For the macro key only the Macro tab keeps a caption.
    SetButtonCaption(Control(id), context_.macroOnly && id != kMacroTab ? QString() : text(key));
  }
  SetButtonCaption(Control(kOk), text("MACRO_OK"));
  SetButtonCaption(Control(kCancel), text("MACRO_CANCLE"));
  Control(kClear).SetTooltip(text("COMPOSITE_PROMPT_CLEAR"), true);
  Control(kOsk).SetTooltip(text("COMPOSITE_PROMPT_OSK"), true);
  // A blank language text falls back to the translatable "Apply".
  apply_->setText(text("PROFILE_APPLY").trimmed().isEmpty() ? tr("Apply") : text("PROFILE_APPLY"));
  singleKey_->SetTexts();
  macro_->SetTexts();
}

void Keyvane_DlgComposite::SwitchPage(uint16_t mode, bool initial) {
  // Only meaningful when the stored kind is Macro: the low 16 bits of the stored value are the
  // macro number.
  const uint16_t macroNumber = static_cast<uint16_t>(storedValue_ & 0xFFFF);
  Control(kPagePicture).SetLooksOnly(images_.Looks(PageSet(mode)));
  // Recording runs only on the Macro page; capture is stopped on the Macro, Media and Function
  // pages and kept on the Single key page.
  if (mode != kModeMacro) macro_->StopRecording();
  if (mode == kModeMacro || mode == kModeMedia || mode == kModeFunction) singleKey_->StopCapture();
  switch (mode) {
    case kModeMacro:
      // On opening the stored macro is selected; SelectNumber falls back to the first macro for
      // number 0 or a number not found.
      if (initial) {
        macro_->SelectNumber(macroNumber);
      } else if (firstVisit_) {
        firstVisit_ = false;
        if (macroNumber == 0) macro_->SelectNumber(0);
      }
      break;
    case kModeMedia:
      if (initial) media_->Select(storedValue_);
      break;
    case kModeFunction:
      if (initial) function_->Select(storedValue_);
      break;
    default:
      // The dialog itself is the grabber; capture is started once and left running while the
      // Single key page stays.
      if (!singleKey_->Capturing()) singleKey_->StartCapture(this);
      if (initial) captured_ = static_cast<int>(storedValue_);
      // Default leaves the field empty, as Prepare cleared it; only a SingleKey kind with a
      // nonzero code names the key.
      if (mode == kModeSingleKey && captured_ != 0) singleKey_->ShowCode(captured_);
      break;
  }
  const int tab = TabOf(mode);
  macro_->SetShown(tab == kMacroTab);
  singleKey_->SetShown(tab == kSingleKeyTab && !context_.macroOnly);
  media_->SetShown(tab == kMediaTab);
  function_->SetShown(tab == kFunctionTab);
  for (const int id : {kSingleKeyTab, kMacroTab, kMediaTab, kFunctionTab}) Control(id).SetChecked(id == tab, true);
  if (tab == kSingleKeyTab) singleKey_->Field().setFocus();
  if (tab == kMediaTab) media_->List().setFocus();
  if (tab == kFunctionTab) function_->List().setFocus();
}

void Keyvane_DlgComposite::OnTab(uint16_t mode) {
  // Clicking the current tab does nothing; the Single key tab counts as current for both Default
  // and SingleKey, so clicking it in Default keeps Default and marks nothing.
  if (mode == kModeSingleKey ? (mode_ == kModeSingleKey || mode_ == kModeDefault) : mode_ == mode) return;
  mode_ = mode;
  SwitchPage(mode_, false);
  MarkModified();
}

// From another page this switches to Single key and then clears it to Default; in Default OnTab
// returns early, mode_ is still Default and there is nothing to clear.
void Keyvane_DlgComposite::OnClear() {
  OnTab(kModeSingleKey);
  if (mode_ != kModeSingleKey) return;
  singleKey_->ShowCode(0);
  mode_ = kModeDefault;
  MarkModified();
}

void Keyvane_DlgComposite::OnOsk() {
  // False when none of the programs is found or it fails to start.
  if (!osk_.Launch()) {
    prompt_.Message(texts_.Get("COMPOSITE_OSK_MISSING"));
  }
}

void Keyvane_DlgComposite::MarkModified() {
  modified_ = true;
  apply_->setEnabled(true);
}

// The macro copy is committed before the key record is written, so the number looked up below
// comes from the committed macros.
bool Keyvane_DlgComposite::ApplyAssignment() {
  const int profile = Profile();
  if (profile < 0) {
    prompt_.Message(texts_.Get("APPLY_PROMPT"));
    return false;
  }
  macro_->EndEdit();
  macro_->StopRecording();
  (void)macro_->Commit();

  const int record = context_.record;
  uint16_t kind = mode_;
  // Extra-button records carry their code; a macro assignment replaces it with the cycle count.
  uint16_t extra = IsGKey(record) ? kExtraButtonCodes[record - kExtraButtonRecord] : 0;
  uint32_t value = 0;
  switch (mode_) {
    case kModeSingleKey:
      value = static_cast<uint32_t>(captured_);
      // A key given its own function keeps its default.
      if (captured_ == 0 || IndexOfCode(captured_) == record) kind = kModeDefault;
      break;
    case kModeMacro:
      // When HasEntries is false the key falls back to Default with value 0.
      if (macro_->HasEntries()) {
        profiles_.WithWorkingSet([&](const ProfileSet& working) {
          value = static_cast<uint32_t>(MacroNumberAt(working, macro_->SelectedPosition()));
        });
        extra = static_cast<uint16_t>(macro_->Cycles());
      } else {
        kind = kModeDefault;
      }
      break;
    // A page with nothing chosen (a negative Selected) writes 0.
    case kModeMedia: value = static_cast<uint32_t>(std::max(0, media_->Selected())); break;
    case kModeFunction: value = static_cast<uint32_t>(std::max(0, function_->Selected())); break;
    default: break;
  }
  (void)profiles_.AssignKey(profile, record, static_cast<AssignmentKind>(kind), extra, value);
  // Modified is cleared and both signals are emitted whatever AssignKey and Commit returned.
  modified_ = false;
  apply_->setEnabled(false);
  emit macrosChanged();
  emit keyChanged(record);
  return true;
}

void Keyvane_DlgComposite::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Swallowing these keeps the base dialog from treating them as accept or reject; Apply is also
    // not auto-default.
    case Qt::Key_Escape: event->accept(); return;  // neither ends the dialog
    case Qt::Key_F1:
      // F1 is consumed either way; during a recording it raises no help.
      if (!macro_->Recording()) emit helpRequested();
      return;
    default: CBaseDialog::keyPressEvent(event);
  }
}

void Keyvane_DlgComposite::showEvent(QShowEvent* event) {
  CBaseDialog::showEvent(event);
  // The capture began before the window could take the keyboard.
  if (singleKey_->Capturing()) grabKeyboard();
}

// Capture and recording end before the grab is released; Empty then drops the macro page's copy of
// the macros.
void Keyvane_DlgComposite::CloseComposite() {
  singleKey_->StopCapture();
  macro_->StopRecording();
  releaseKeyboard();
  macro_->Empty();
  modified_ = false;
  --openCount_;
  open_ = false;
  registry_.Closed(Editor::KeyAssignment);
}

// Every accept and reject passes here; open_ keeps CloseComposite from running twice, here and in
// the destructor.
void Keyvane_DlgComposite::done(int result) {
  if (open_) CloseComposite();
  CBaseDialog::done(result);
}

}  // namespace keyvane
