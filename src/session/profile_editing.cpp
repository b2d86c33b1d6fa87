// The working set as the front ends see and edit it: views under the lock, key assignments and the
// macro area.
#include "session/profile_editing.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "keyboard_data/macro_area.h"
#include "keyboard_data/macro_references.h"
#include "session/edit_step_names.h"

namespace keyvane {

namespace {

// Macro names are told apart without regard to the case of ASCII letters.
bool SameMacroName(const std::string& a, const std::string& b) {
  // Lengths are compared first, so names of different length fail without looking at a byte; each
  // char goes through unsigned char because std::tolower must not get a negative value, which
  // bytes above 127 give where char is signed.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

ProfileEditing::ProfileEditing(KeyboardConnection& connection, const AppPaths& paths, const LanguageTexts& texts,
                               MainWindowEvents& window, Prompt& prompt, FileWriter& writer)
    : connection_(connection), paths_(paths), texts_(texts), window_(window), prompt_(prompt), writer_(writer) {
  // Until the keyboard has been read the user edits a fresh default image.
  (void)CreateDefaultWorking(working_);
}

void ProfileEditing::WithWorkingSet(const std::function<void(const ProfileSet&)>& visit) const {
  // The mutex is recursive, so `visit` may call this object's locking methods on the same thread
  // without deadlock.
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  visit(working_);
}

DefaultKeyTable ProfileEditing::FactoryTable() const {
  // Copied under the download set's lock, the same one SetFactoryTable writes under, so a reader
  // never sees a half-written table.
  std::lock_guard<std::recursive_mutex> lock(download_.lock);
  return factory_;
}

void ProfileEditing::SetFactoryTable(const uint8_t* bytes, size_t size) {
  std::lock_guard<std::recursive_mutex> lock(download_.lock);
  // Copies at most the table's size: extra input bytes are dropped, and a shorter input leaves the
  // rest of the table as it was (10 bytes change only the first 10).
  std::copy_n(bytes, std::min(size, factory_.bytes.size()), factory_.bytes.begin());
}

std::string ProfileEditing::WorkingFile() const { return WorkingFilePath(paths_); }

bool ProfileEditing::AssignKey(int profile, int keyIndex, AssignmentKind kind, uint16_t extra, uint32_t value,
                               std::string_view text) {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  // The capture precedes the change; when SetAssignment refuses, the function returns before
  // Remember, so no step is recorded and ApplyPending keeps its value.
  const EditCapture capture(working_, false);
  if (!SetAssignment(working_, profile, keyIndex, kind, extra, value, text)) return false;
  Remember(capture, AssignmentStepName(keyIndex, *RecordOf(working_, profile, keyIndex), working_, texts_));
  applyPending_ = true;
  return true;
}

void ProfileEditing::SetMacroCycles(uint32_t number, uint8_t cycles) {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  const EditCapture capture(working_, true);
  // Every macro carrying `number` gets the count; when none does, nothing changes, yet
  // ApplyPending is still set.
  for (MacroRecord& macro : working_.macros) {
    if (macro.number == number) macro.cycles = cycles;
  }
  Remember(capture, StepWords(texts_, "STEP_MACRO_CYCLES", std::to_string(cycles)));
  applyPending_ = true;
}

std::optional<bool> ProfileEditing::ToggleColourFlag(int profile, int record) {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  // Takes no EditCapture, so a flip never becomes an undo step; a non-zero flag of any value
  // becomes 0, and 0 becomes 1.
  KeyAssignment* assignment = RecordOf(working_, profile, record);
  if (assignment == nullptr) return std::nullopt;
  assignment->colourFlag = assignment->colourFlag != 0 ? 0 : 1;
  applyPending_ = true;
  return assignment->colourFlag != 0;
}

void ProfileEditing::ClearKeys(int profile, const std::vector<int>& keyIndexes) {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  const EditCapture capture(working_, false);
  // Indexes outside the bank give a null record and are skipped without complaint.
  for (const int index : keyIndexes) {
    if (KeyAssignment* record = RecordOf(working_, profile, index)) *record = KeyAssignment{};
  }
  // One key is named with its default record; an empty list or several keys get the generic
  // keys-to-default name.
  Remember(capture, keyIndexes.size() == 1 ? AssignmentStepName(keyIndexes[0], KeyAssignment{}, working_, texts_)
                                           : texts_.Get("STEP_KEYS") + " \u2192 " + texts_.Get("STEP_DEFAULT"));
  applyPending_ = true;
}

MacroAddResult ProfileEditing::AddMacro(MacroRecord& macro) {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  MacroAddResult result;
  // The comma operator sets the outcome and then returns `result`; `macro` is not touched.
  if (working_.macros.size() >= kMaxMacros) return result.outcome = MacroAddOutcome::kTooMany, result;
  // Indexed by macro number, 0 to kMaxMacros; numbers above that range are not marked.
  std::vector<bool> taken(kMaxMacros + 1, false);
  const std::string name = MacroName(macro);
  for (const MacroRecord& other : working_.macros) {
    if (SameMacroName(MacroName(other), name)) {
      result.outcome = MacroAddOutcome::kNameTaken;
      result.takenBy = MacroName(other);
      return result;
    }
    if (other.number <= kMaxMacros) taken[other.number] = true;
  }
  // Fewer than kMaxMacros macros exist here, so some number from 1 to kMaxMacros is free and the
  // loop always finds one: with 1, 2 and 4 taken, the new macro gets 3.
  macro.number = 0;
  for (uint16_t number = 1; number <= kMaxMacros && macro.number == 0; ++number) {
    if (!taken[number]) macro.number = number;
  }
  const EditCapture capture(working_, true);
  working_.macros.push_back(macro);
  result.bytesNeeded = MacroAreaSizes(working_.macros).withoutNames;
  // Only the size without names is checked; on kNoRoom the push is undone and the capture dropped
  // without a step, though `macro.number` and bytesNeeded stay filled in.
  if (result.bytesNeeded > connection_.MacroCapacity()) {
    working_.macros.pop_back();
    result.outcome = MacroAddOutcome::kNoRoom;
    return result;
  }
  Remember(capture, StepWords(texts_, "STEP_ADD_MACRO", name));
  applyPending_ = true;
  result.outcome = MacroAddOutcome::kAdded;
  return result;
}

bool ProfileEditing::CommitMacros(std::vector<MacroRecord> macros) {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  const EditCapture capture(working_, true);
  working_.macros.swap(macros);
  // Repaired while the editor's new macros are still marked: a key must not play a new macro just
  // because it took a freed number.
  const bool repaired = RepairMacroReferences(working_);
  for (MacroRecord& macro : working_.macros) macro.newFlag = 0;
  Remember(capture, texts_.Get("STEP_MACROS"));
  // Remember still records the replaced list, but Apply is marked as needed only when a key was
  // repaired.
  if (repaired) applyPending_ = true;
  return repaired;
}

MacroDeleteOutcome ProfileEditing::DeleteMacro(size_t position) {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  if (position >= working_.macros.size()) return MacroDeleteOutcome::kNoSuchMacro;
  if (!MacroInUse(working_, working_.macros[position], macroDeleted_, prompt_, texts_)) {
    return MacroDeleteOutcome::kDeclined;
  }
  // Captured after the question, so a declined deletion leaves no step.
  const EditCapture capture(working_, true);
  // The name is read before the element is erased.
  const std::string name = MacroName(working_.macros[position]);
  working_.macros.erase(working_.macros.begin() + static_cast<std::ptrdiff_t>(position));
  // Keys that played it go back to their default instead of playing the macro now first.
  (void)RepairMacroReferences(working_);
  Remember(capture, StepWords(texts_, "STEP_DELETE_MACRO", name));
  applyPending_ = true;
  return MacroDeleteOutcome::kDeleted;
}

bool ProfileEditing::ConfirmMacroRemoval(const MacroRecord& macro) {
  // The same check DeleteMacro makes, but nothing is removed here; the removal lands with the
  // editor's list in CommitMacros.
  return MacroInUse(working_, macro, macroDeleted_, prompt_, texts_);
}

MacroMemoryUse ProfileEditing::MacroMemory(const std::vector<MacroRecord>& macros) const {
  return MacroMemoryOf(macros, connection_.MacroCapacity());
}

void ProfileEditing::Remember(const EditCapture& capture, std::string name) {
  // Callers hold the working lock; a step is kept only when capture.Finish yields one.
  if (std::optional<EditStep> step = capture.Finish(working_, std::move(name))) history_.Record(std::move(*step));
}

void ProfileEditing::ForgetHistory() {
  // The recursive lock lets AfterImport call this while already holding the working lock.
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  history_.Clear();
}

bool ProfileEditing::CanUndo() const {
  // history_ is guarded by the working lock, so even these reads take it.
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  return history_.CanUndo();
}

bool ProfileEditing::CanRedo() const {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  return history_.CanRedo();
}

std::string ProfileEditing::UndoName() const {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  return history_.UndoName();
}

std::string ProfileEditing::RedoName() const {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  return history_.RedoName();
}

bool ProfileEditing::Undo() {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  const EditStep* step = history_.Undo();
  if (!step) return false;
  RestoreState(working_, step->before);
  // Pending follows the history's position: applying, editing once and then undoing lands back at
  // the applied state, so Apply is disabled again.
  applyPending_ = !history_.AtApplied();
  return true;
}

bool ProfileEditing::Redo() {
  std::lock_guard<std::recursive_mutex> lock(working_.lock);
  const EditStep* step = history_.Redo();
  if (!step) return false;
  RestoreState(working_, step->after);
  applyPending_ = !history_.AtApplied();
  return true;
}

}  // namespace keyvane
