/*
 * Edits a copy of the working set's macros. Fill copies them in, Select switches the macro whose
 * actions fill the table, and Commit hands the whole copy back to the profile editing. The table
 * edits rows_, the selected macro's actions; SaveActions writes rows_ and the cycle count back
 * into macros_ before any switch, meter update or commit, and LoadActions reads them out again.
 * Every edit passes MarkModified, which refreshes the memory meter and emits modified. While
 * recording, the recorder feeds InsertRecorded, and adding, deleting and choosing macros are
 * locked.
 */
#include "ui/editors/macro/macro_page.h"

#include <QRegularExpression>
#include <algorithm>

#include "keyboard_data/key_codes.h"
#include "keyboard_data/macro_editing.h"
#include "platform/settings_store.h"
#include "platform/utf16.h"
#include "session/profile_editing.h"
#include "shell/ini_file.h"
#include "ui/editors/composite/dialog_texts.h"
#include "shell/prompt.h"
#include "shell/safe_format.h"
#include "ui/editors/composite/composite_style.h"
#include "ui/skin/skin_keys.h"
#include "ui/skin/skin_placement.h"
#include "ui/widgets/skin_font.h"

namespace keyvane {

namespace {

constexpr int kAdd = 1017, kDelete = 1018, kRecord = 1020, kDeleteAction = 1021, kClear = 1022, kTop = 1023,
              kUp = 1024, kDown = 1025, kBottom = 1026;
constexpr size_t kKeyNameRoom = 260;
constexpr int kTypedNameUnits = 259;  // what the drop-down's field takes; a name keeps 249 of it
const QString kPressText = QStringLiteral("\u2193");
const QString kReleaseText = QStringLiteral("\u2191");
const QColor kGreyedColumn(0x9a, 0xa0, 0xab);

struct ButtonSpec {
  int id;
  const char* skinKey;
  const char* caption;  // language key, or null for the icon buttons
};
constexpr ButtonSpec kButtons[] = {
    {kAdd, "FUNC_MACRO_ADD", nullptr},          {kDelete, "FUNC_MACRO_DELETE", nullptr},
    {kRecord, "FUNC_MACRO_RECORD", "A_RECORD"}, {kDeleteAction, "FUNC_MACRO_DELETE2", "A_DELETE"},
    {kClear, "FUNC_MACRO_CLEAR", "A_CLEAR"},    {kTop, "FUNC_MACRO_UP_TOP", "A_TOP"},
    {kUp, "FUNC_MACRO_UP", "A_UP"},             {kDown, "FUNC_MACRO_DOWN", "A_DOWN"},
    {kBottom, "FUNC_MACRO_DOWN_BOTTOM", "A_BOTTOM"},
};

// Shorthand for the page's language texts.
QString Text(const DialogTexts& texts, const char* key) { return texts.Text(key); }

}  // namespace

// The widgets are parented to the dialog so they sit on its surface; the page itself is a plain
// QObject, so showing and hiding are done widget by widget in SetShown.
MacroPage::MacroPage(QWidget* dialog, ProfileEditing& profiles, SettingsStore& settings, const DialogTexts& texts,
                     Prompt& prompt)
    : QObject(dialog),
      profiles_(profiles),
      settings_(settings),
      texts_(texts),
      prompt_(prompt),
      dialog_(dialog),
      nameLabel_(MakePrompt(dialog, "MARCO_NAME_SETTING")),
      macroList_(MakeList(dialog, "FUNC_MACRO_LIST")),
      actions_(new CReportCtrl(dialog)),
      recordDelay_(new QCheckBox(dialog)),
      recordDelayLabel_(MakePrompt(dialog, "FUNC_MACRO_RECORD_DELAY2", kButtonPoints)),
      cyclesLabel_(MakePrompt(dialog, "FUNC_MACRO_CYCLES_PROMPT", kButtonPoints)),
      cycles_(new QLineEdit(dialog)),
      meter_(new MacroMeter(texts.Loaded(), dialog)),
      recorder_(this, [this](uint16_t code, uint16_t direction, uint32_t delay) { InsertRecorded(code, direction, delay); }) {
  // Editable with NoInsert: typing renames the selected macro through OnNameTyped instead of
  // adding list items.
  macroList_->setEditable(true);
  macroList_->setInsertPolicy(QComboBox::NoInsert);
  // Typing renames the selected macro; completing it to another macro's name would defeat that.
  macroList_->setCompleter(nullptr);
  macroList_->lineEdit()->setMaxLength(kTypedNameUnits);
  connect(macroList_, qOverload<int>(&QComboBox::activated), this, [this](int position) {
    // Picking the macro already selected is not an edit.
    if (position == selected_) return;
    Select(position);
    MarkModified();
  });
  connect(macroList_->lineEdit(), &QLineEdit::textEdited, this, &MacroPage::OnNameTyped);

  actions_->setObjectName("FUNC_MACRO_LIST2");
  connect(actions_, &CReportCtrl::itemEdited, this, &MacroPage::OnCellEdited);
  connect(actions_, &CReportCtrl::editStarted, this, [this](int, int column) {
    // Editing the delay cell ends a running recording first.
    if (column == 2) StopRecording();
  });

  for (const ButtonSpec& spec : kButtons) {
    auto* button = new CPngButton(dialog);
    button->setObjectName(spec.skinKey);
    buttons_.emplace_back(spec.id, button);
  }
  connect(&Button(kAdd), &QAbstractButton::clicked, this, &MacroPage::Add);
  connect(&Button(kDelete), &QAbstractButton::clicked, this, &MacroPage::DeleteMacro);
  connect(&Button(kRecord), &QAbstractButton::clicked, this, &MacroPage::ToggleRecording);
  connect(&Button(kDeleteAction), &QAbstractButton::clicked, this, &MacroPage::DeleteAction);
  connect(&Button(kClear), &QAbstractButton::clicked, this, &MacroPage::ClearActions);
  connect(&Button(kTop), &QAbstractButton::clicked, this, [this] { MoveAction(0); });
  // Up and Down pass the selection's neighbour; MoveAction clamps it, so Up on row 0 leaves the
  // row in place.
  connect(&Button(kUp), &QAbstractButton::clicked, this, [this] { MoveAction(actions_->GetFirstSelected() - 1); });
  connect(&Button(kDown), &QAbstractButton::clicked, this, [this] { MoveAction(actions_->GetFirstSelected() + 1); });
  connect(&Button(kBottom), &QAbstractButton::clicked, this, [this] { MoveAction(static_cast<int>(rows_.size()) - 1); });
  connect(&recorder_, &MacroRecorder::stopped, this, &MacroPage::StopRecording);

  recordDelay_->setObjectName("FUNC_MACRO_RECORD_DELAY");
  connect(recordDelay_, &QCheckBox::clicked, this, [this] {
    // The box's state follows the flag, which is stored at once as 1 or 0 under a setting name
    // taken from the language texts.
    recordDelays_ = !recordDelays_;
    recordDelay_->setChecked(recordDelays_);
    (void)settings_.WriteProfileInt(kSettingsSection, texts_.Get("MACRO_ACTION_RECORD_DELAY"), recordDelays_ ? 1 : 0);
  });
  cycles_->setObjectName("FUNC_MACRO_CYCLES");
  cycles_->setAlignment(Qt::AlignCenter);
  connect(cycles_, &QLineEdit::textEdited, this, &MacroPage::OnCyclesTyped);
}

CPngButton& MacroPage::Button(int controlId) {
  for (auto& [id, button] : buttons_) {
    if (id == controlId) return *button;
  }
  return *buttons_.front().second;
}

void MacroPage::Place(const CIniFile& skin, const ButtonLooks& looks) {
  PlaceControl(*nameLabel_, skin, "BUTTONINFO", "MARCO_NAME_SETTING");
  PlaceControl(*macroList_, skin, "BUTTONINFO", "FUNC_MACRO_LIST");
  PlaceControl(*actions_, skin, "BUTTONINFO", "FUNC_MACRO_LIST2");
  for (auto& [id, button] : buttons_) SkinButton(*button, skin, "BUTTONINFO", button->objectName().toStdString(), looks);
  PlaceControl(*recordDelay_, skin, "BUTTONINFO", "FUNC_MACRO_RECORD_DELAY");
  PlaceControl(*recordDelayLabel_, skin, "BUTTONINFO", "FUNC_MACRO_RECORD_DELAY2");
  PlaceControl(*cyclesLabel_, skin, "BUTTONINFO", "FUNC_MACRO_CYCLES_PROMPT");
  PlaceControl(*cycles_, skin, "BUTTONINFO", "FUNC_MACRO_CYCLES");
  PlaceControl(*meter_, skin, "BUTTONINFO", skin_keys::kCompositeMemoryMeter);
}

void MacroPage::SetTexts() {
  nameLabel_->setText(Text(texts_, "MACRO_NAME_SETTING"));
  recordDelayLabel_->setText(Text(texts_, "RECORD_DELAY"));
  cyclesLabel_->setText(Text(texts_, "MACRO_CYCLES"));
  recordDelay_->setText(QString());
  // Columns and their editors are made only on the first call; later calls leave the headers as
  // first set.
  if (actions_->columnCount() == 0) {
    actions_->InsertColumn(0, Text(texts_, "MACRO_KEYS_TISHI"), 110);
    actions_->InsertColumn(1, Text(texts_, "MACRO_ACTION_TISHI"), 70);
    actions_->InsertColumn(2, Text(texts_, "MACRO_DELAY_MS"), 90);
    QStringList keys;
    // The key drop-down lists every key name by list position; OnCellEdited maps a chosen name
    // back to its code.
    for (int position = 0; position < kListPositionCount; ++position) {
      keys << QString::fromStdString(NameAtListPosition(position));
    }
    actions_->SetColumnEditor(0, CReportCtrl::Editor::DropDown, keys);
    actions_->SetColumnEditor(1, CReportCtrl::Editor::DropDown, {kPressText, kReleaseText});
    actions_->SetColumnEditor(2, CReportCtrl::Editor::Digits, {}, 5);
    actions_->SetColumnTextColor(0, kGreyedColumn);
    actions_->SetColumnTextColor(1, kGreyedColumn);
  }
  for (const ButtonSpec& spec : kButtons) {
    if (spec.caption) SetButtonCaption(Button(spec.id), Text(texts_, spec.caption), spec.id == kRecord ? kRecordButtonPoints : kButtonPoints);
  }
  Button(kRecord).setText(Text(texts_, Recording() ? "MACRO_ACTION_STOP_RECORD" : "A_RECORD"));
  const QString grabNote = KeyCapture::GrabLimitedToOwnWindows()
                               ? QString::fromStdString(texts_.Loaded().Get("MACRO_RECORD_FOCUS"))
                               : QString();
  // The tooltip is shown only when the grab is limited to the program's own windows.
  Button(kRecord).SetTooltip(grabNote, !grabNote.isEmpty());
}

void MacroPage::SetShown(bool shown) {
  for (QWidget* widget : std::initializer_list<QWidget*>{nameLabel_, macroList_, actions_, recordDelay_, recordDelayLabel_,
                                                         cyclesLabel_, cycles_, meter_}) {
    // The meter stays hidden while placement left it 1 pixel wide or less.
    widget->setVisible(shown && !(widget == meter_ && meter_->width() <= 1));
  }
  for (auto& [id, button] : buttons_) button->setVisible(shown);
}

void MacroPage::ReadRecordDelaySetting() {
  const std::string name = texts_.Get("MACRO_ACTION_RECORD_DELAY");
  const long long value = settings_.ReadProfileInt(kSettingsSection, name, 0);
  // A stored value other than 0 or 1 is rewritten as 0 and read as off, e.g. 7 becomes 0 and the
  // box is unchecked.
  if (value != 0 && value != 1) (void)settings_.WriteProfileInt(kSettingsSection, name, 0);
  recordDelays_ = value == 1;
  recordDelay_->setChecked(recordDelays_);
}

void MacroPage::Fill() {
  macros_.clear();
  profiles_.WithWorkingSet([&](const ProfileSet& working) {
    // A working set without an image leaves the list empty.
    if (!working.image) return;
    macros_ = working.macros;
  });
  macroList_->clear();
  for (MacroRecord& macro : macros_) {
    macro.newFlag = 0;
    macroList_->addItem(QString::fromStdString(MacroName(macro)));
  }
  // A fresh fill selects no macro; SwitchPage or the user picks one.
  selected_ = -1;
  macroList_->setCurrentIndex(-1);
  rows_.clear();
  cycles_->setText("1");
  ShowRows(-1);
  UpdateEnabled();
  UpdateMeter();
}

// Recording and any cell edit end before the copy is dropped.
void MacroPage::Empty() {
  StopRecording();
  actions_->EndEdit();
  macros_.clear();
  rows_.clear();
  selected_ = -1;
  macroList_->clear();
  actions_->DeleteAllItems();
}

void MacroPage::SelectNumber(uint16_t number) {
  // With no macros the selection is left as it is.
  if (macros_.empty()) return;
  const auto found = std::find_if(macros_.begin(), macros_.end(), [&](const MacroRecord& m) { return m.number == number; });
  // Number 0 or a number no macro has selects the first macro, e.g. number 9 among macros 1, 2, 3
  // selects position 0.
  Select(number != 0 && found != macros_.end() ? static_cast<int>(found - macros_.begin()) : 0);
}

int MacroPage::Cycles() const { return CyclesOfText(cycles_->text().toStdString()); }

// The current macro's rows are saved before the switch; an out-of-range position selects none,
// e.g. 5 with three macros gives -1.
void MacroPage::Select(int position) {
  if (selected_ >= 0) SaveActions();
  selected_ = position >= 0 && position < static_cast<int>(macros_.size()) ? position : -1;
  macroList_->setCurrentIndex(selected_);
  LoadActions();
}

void MacroPage::SaveActions() {
  if (selected_ < 0 || selected_ >= static_cast<int>(macros_.size())) return;
  MacroRecord& macro = macros_[static_cast<size_t>(selected_)];
  // The record keeps only the low 8 bits of the typed cycle count.
  macro.cycles = static_cast<uint8_t>(Cycles() & 0xFF);
  macro.actionCount = static_cast<uint16_t>(rows_.size());
  std::copy(rows_.begin(), rows_.end(), macro.actions);
}

void MacroPage::LoadActions() {
  rows_.clear();
  if (selected_ >= 0) {
    const MacroRecord& macro = macros_[static_cast<size_t>(selected_)];
    // The field shows the stored cycles clamped into kMinCycles..kMaxCycles, and at most
    // kMaxMacroActions actions are read even when actionCount says more.
    cycles_->setText(QString::number(std::clamp<int>(macro.cycles, kMinCycles, kMaxCycles)));
    const size_t count = std::min<size_t>(macro.actionCount, kMaxMacroActions);
    rows_.assign(macro.actions, macro.actions + count);
  }
  ShowRows(-1);
  UpdateEnabled();
  UpdateMeter();
}

// Any direction other than kDirectionRelease shows as a press.
QStringList MacroPage::RowTexts(const MacroAction& action) const {
  return {QString::fromStdString(KeyName(action.code, texts_.Loaded(), kKeyNameRoom)),
          action.direction == kDirectionRelease ? kReleaseText : kPressText, QString::number(action.delayMs)};
}

// Rebuilds the whole table from rows_; selectRow is selected and scrolled into view only when it
// names an existing row.
void MacroPage::ShowRows(int selectRow) {
  actions_->DeleteAllItems();
  for (const MacroAction& action : rows_) actions_->AppendItem(RowTexts(action));
  if (selectRow >= 0 && selectRow < actions_->GetItemCount()) {
    actions_->SelectItem(selectRow, true);
    actions_->setCurrentItem(actions_->topLevelItem(selectRow));
    actions_->scrollToItem(actions_->topLevelItem(selectRow));
  }
}

std::vector<std::string> MacroPage::Names() const {
  std::vector<std::string> names;
  for (const MacroRecord& macro : macros_) names.push_back(MacroName(macro));
  return names;
}

std::string MacroPage::NextName() { return NextMacroName(Names(), nameCounter_, texts_.Get("MACRO_NEW_PREFIX")); }

void MacroPage::InsertNewMacro(int position, const std::string& name) {
  MacroRecord macro;
  // The new macro takes the lowest number none of the macros uses.
  InitNewMacro(macro, name, LowestFreeMacroNumber(macros_));
  if (selected_ >= 0) SaveActions();
  macros_.insert(macros_.begin() + position, macro);
  macroList_->insertItem(position, QString::fromStdString(MacroName(macro)));
  // The insert has shifted positions, so selected_ is cleared to keep Select from saving rows_
  // into the macro that now sits at the old index.
  selected_ = -1;
  Select(position);
  MarkModified();
}

void MacroPage::Add() {
  // The limit message names kMaxMacros; new macros always go to the end of the list.
  if (macros_.size() >= kMaxMacros) {
    prompt_.Message(FormatWithNumber(texts_.Get("MACRO_ERR_MAX"), static_cast<long long>(kMaxMacros)));
    return;
  }
  InsertNewMacro(static_cast<int>(macros_.size()), NextName());
}

void MacroPage::DeleteMacro() {
  if (selected_ < 0) return;
  // The profile editing may refuse the removal, leaving everything as it was.
  if (!profiles_.ConfirmMacroRemoval(macros_[static_cast<size_t>(selected_)])) return;
  const int removed = selected_;
  macros_.erase(macros_.begin() + removed);
  macroList_->removeItem(removed);
  // Cleared so Select does not save the removed macro's rows into its neighbour.
  selected_ = -1;
  rows_.clear();
  // The previous macro is selected, or the first when the first was removed, or none when the list
  // is empty; e.g. removing position 2 selects 1.
  Select(macros_.empty() ? -1 : std::max(0, removed - 1));
  MarkModified();
}

void MacroPage::OnNameTyped(const QString& typed) {
  std::string text = typed.toStdString();
  if (macros_.empty()) {
    // Typing into an empty list creates a macro named by the typed text, or a generated name when
    // the text is empty.
    InsertNewMacro(0, text.empty() ? NextName() : text);
  } else {
    if (selected_ < 0) return;  // nothing to rename: the user picks or adds a macro first
    std::vector<std::string> others = Names();
    others.erase(others.begin() + selected_);
    // A name another macro begins with would make the two hard to tell apart in the list.
    if (text.empty() || AnyNameBeginsWith(others, text)) {
      text = NextMacroName(others, nameCounter_, texts_.Get("MACRO_NEW_PREFIX"));
    }
    MacroRecord& macro = macros_[static_cast<size_t>(selected_)];
    SetMacroName(macro, text);
    macroList_->setItemText(selected_, QString::fromStdString(MacroName(macro)));
    MarkModified();
  }
  // The field shows what the macro keeps: a long name cut to 249 characters, a generated one.
  const QString kept = QString::fromStdString(MacroName(macros_[static_cast<size_t>(std::max(0, selected_))]));
  if (macroList_->lineEdit()->text() != kept) macroList_->lineEdit()->setText(kept);
}

void MacroPage::InsertRecorded(uint16_t code, uint16_t direction, uint32_t delayMs) {
  // A negative position means the action was not taken.
  const int position = InsertRecordedAction(rows_, actions_->GetFirstSelected(), code, direction, delayMs);
  if (position < 0) return;  // the macro is full: further strokes are swallowed
  // The previous row's delay cell is redrawn from rows_, as the insertion may have changed that
  // delay.
  if (position > 0) actions_->SetItemText(position - 1, 2, QString::number(rows_[static_cast<size_t>(position - 1)].delayMs));
  actions_->InsertItem(position, RowTexts(rows_[static_cast<size_t>(position)]));
  actions_->SelectItem(position, true);
  actions_->setCurrentItem(actions_->topLevelItem(position));
  actions_->scrollToItem(actions_->topLevelItem(position));
  MarkModified();
}

void MacroPage::ToggleRecording() {
  if (Recording()) {
    StopRecording();
    return;
  }
  // Recording needs a selected macro; a pending cell edit ends before the recorder takes the
  // dialog.
  if (selected_ < 0) return;
  actions_->EndEdit();
  recorder_.Start(dialog_, recordDelays_);
  Button(kRecord).setText(Text(texts_, "MACRO_ACTION_STOP_RECORD"));
  Button(kRecord).SetChecked(true, true);
  UpdateEnabled();
}

void MacroPage::StopRecording() {
  const bool was = Recording();
  // Stop is always called, but the button is reset only when a recording was running, so idle
  // calls from the dialog change nothing shown.
  recorder_.Stop();
  if (!was) return;
  Button(kRecord).setText(Text(texts_, "MACRO_ACTION_RECORD"));
  Button(kRecord).SetChecked(false, true);
  UpdateEnabled();
}

void MacroPage::DeleteAction() {
  const int row = actions_->GetFirstSelected();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  rows_.erase(rows_.begin() + row);
  // The same row index stays selected, or the new last row; an emptied table selects nothing.
  ShowRows(std::min(row, static_cast<int>(rows_.size()) - 1));
  MarkModified();
}

void MacroPage::ClearActions() {
  if (rows_.empty()) return;
  if (!prompt_.AskYesNo(texts_.Get("MACRO_ACTION_CLEAR_CONFIRM"))) return;
  rows_.clear();
  ShowRows(-1);
  MarkModified();
}

void MacroPage::MoveAction(int to) {
  const int from = actions_->GetFirstSelected();
  if (from < 0 || from >= static_cast<int>(rows_.size())) return;
  // The target is clamped into the rows, e.g. Down on the last of four rows asks for 4 and gets 3,
  // so the row stays put.
  to = std::clamp(to, 0, static_cast<int>(rows_.size()) - 1);
  const MacroAction action = rows_[static_cast<size_t>(from)];
  rows_.erase(rows_.begin() + from);
  rows_.insert(rows_.begin() + to, action);
  ShowRows(to);
  actions_->setFocus();
  MarkModified();
}

void MacroPage::OnCellEdited(int row, int column, const QString& text) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  MacroAction& action = rows_[static_cast<size_t>(row)];
  if (column == 0) {
    for (int position = 0; position < kListPositionCount; ++position) {
      if (QString::fromStdString(NameAtListPosition(position)) == text) {
        // A name matching no list position leaves the code unchanged.
        action.code = static_cast<uint16_t>(CodeAtListPosition(position));
        break;
      }
    }
  } else if (column == 1) {
    action.direction = text == kReleaseText ? kDirectionRelease : kDirectionPress;
  } else if (column == 2) {
    bool tooLong = false;
    // TypedDelay gives the delay to store and sets tooLong when the typed number was over
    // kMaxTypedDelayMs, which the message names.
    action.delayMs = TypedDelay(text.toULongLong(), tooLong);
    if (tooLong) prompt_.Message(FormatWithNumber(texts_.Get("MACRO_ACTION_ERR_DELAY_MAX"), kMaxTypedDelayMs));
  }
  // The cell shows what the row now holds (the delay rounded, the key's own name).
  const QStringList texts = RowTexts(action);
  // Queued so the cells are rewritten after the edit that raised this call has finished; the row
  // check covers a table that shrank meanwhile.
  QMetaObject::invokeMethod(this, [this, row, texts] {
    if (row >= actions_->GetItemCount()) return;
    actions_->SetItemText(row, 0, texts[0]);
    actions_->SetItemText(row, 2, texts[2]);
  }, Qt::QueuedConnection);
  MarkModified();
}

void MacroPage::OnCyclesTyped(const QString& text) {
  static const QRegularExpression number("^\\s*[+-]?\\d+\\s*$");
  const QString held = QString::number(Cycles());
  // Whole numbers that Cycles reads differently are replaced by what Cycles holds; text that is
  // not a whole number is left as typed.
  if (number.match(text).hasMatch() && held != text.trimmed()) cycles_->setText(held);
  MarkModified();
}

void MacroPage::UpdateEnabled() {
  const bool selected = selected_ >= 0;
  // Action buttons need a selected macro; adding, deleting and switching macros are locked while
  // recording.
  for (const int id : {kRecord, kDeleteAction, kClear, kTop, kUp, kDown, kBottom}) Button(id).setEnabled(selected);
  const bool recording = Recording();
  Button(kAdd).setEnabled(!recording);
  Button(kDelete).setEnabled(!recording);
  macroList_->setEnabled(!recording);
}

void MacroPage::UpdateMeter() {
  // Saving first lets the meter count rows not yet written into macros_.
  SaveActions();
  meter_->SetUse(profiles_.MacroMemory(macros_));
}

void MacroPage::MarkModified() {
  UpdateMeter();
  emit modified();
}

bool MacroPage::Commit() {
  SaveActions();
  // The result tells whether keys changed; every newFlag is cleared after the hand-over.
  const bool keysChanged = profiles_.CommitMacros(macros_);
  for (MacroRecord& macro : macros_) macro.newFlag = 0;
  return keysChanged;
}

}  // namespace keyvane
