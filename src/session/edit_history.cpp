/*
 * Turns an edit into a before/after step and walks a bounded list of such steps. EditCapture
 * copies the set's records, slots, string byte count and, if asked, its macros. Finish keeps only
 * the records whose assignment or text changed. RestoreState writes either side back, and
 * EditHistory moves a position through the steps while tracking where the set was last applied.
 */
#include "session/edit_history.h"

#include <cstring>
#include <utility>

namespace keyvane {

namespace {

// Compares raw bytes, so two records count as equal only when every byte of the struct matches.
bool SameRecord(const KeyAssignment& a, const KeyAssignment& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameMacros(const std::vector<MacroRecord>& a, const std::vector<MacroRecord>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(MacroRecord)) == 0);
}

}  // namespace

EditCapture::EditCapture(const ProfileSet& set, bool macros) : slots_(set.strings), stringBytes_(set.stringBytes) {
  if (set.image) records_.assign(std::begin(set.image->records), std::end(set.image->records));
  if (macros) macros_ = set.macros;
}

std::optional<EditStep> EditCapture::Finish(const ProfileSet& set, std::string name) const {
  EditStep step;
  step.name = std::move(name);
  step.before.stringBytes = stringBytes_;
  step.after.stringBytes = set.stringBytes;
  // Records are compared only when the capture saw an image with all kRecordCount records;
  // otherwise only the macros can make a step.
  if (set.image && records_.size() == static_cast<size_t>(kRecordCount)) {
    for (int i = 0; i < kRecordCount; ++i) {
      const KeyAssignment& now = set.image->records[i];
      // An index past either slot list counts as unchanged text, and the missing side is stored as
      // an empty StringSlot.
      const bool slotChanged = i < static_cast<int>(slots_.size()) && i < static_cast<int>(set.strings.size()) &&
                               (slots_[i].text != set.strings[i].text || slots_[i].byteLength != set.strings[i].byteLength);
      if (SameRecord(records_[i], now) && !slotChanged) continue;
      step.before.records.push_back({i, records_[i], i < static_cast<int>(slots_.size()) ? slots_[i] : StringSlot{}});
      step.after.records.push_back({i, now, i < static_cast<int>(set.strings.size()) ? set.strings[i] : StringSlot{}});
    }
  }
  if (macros_ && !SameMacros(*macros_, set.macros)) {
    step.before.macros = *macros_;
    step.after.macros = set.macros;
  }
  if (step.before.records.empty() && !step.before.macros) return std::nullopt;
  return step;
}

void RestoreState(ProfileSet& set, const WorkingSetState& state) {
  if (set.image) {
    for (const WorkingSetState::Record& record : state.records) {
      if (record.index < 0 || record.index >= kRecordCount) continue;
      set.image->records[record.index] = record.assignment;
      if (static_cast<size_t>(record.index) < set.strings.size()) set.strings[record.index] = record.slot;
    }
  }
  if (state.macros) set.macros = *state.macros;
  set.stringBytes = state.stringBytes;
}

void EditHistory::Record(EditStep step) {
  steps_.resize(position_);
  // Example: applied_ 3 and position_ 1 after two undos; the new step drops steps 1 and 2, so no
  // position can equal the applied state any more.
  if (applied_ > static_cast<std::ptrdiff_t>(position_)) applied_ = -1;  // the applied state was undone away
  steps_.push_back(std::move(step));
  if (steps_.size() > kLimit) {
    steps_.erase(steps_.begin());
    // When the oldest step goes, every position shifts down by one; an applied_ of 0 becomes -1,
    // since that state can no longer be reached.
    if (applied_ >= 0) --applied_;
  }
  position_ = steps_.size();
}

std::string EditHistory::UndoName() const { return CanUndo() ? steps_[position_ - 1].name : std::string(); }

std::string EditHistory::RedoName() const { return CanRedo() ? steps_[position_].name : std::string(); }

// The returned pointer points into steps_ and holds only until the next Record or Clear changes
// the vector.
const EditStep* EditHistory::Undo() {
  if (!CanUndo()) return nullptr;
  return &steps_[--position_];
}

const EditStep* EditHistory::Redo() {
  if (!CanRedo()) return nullptr;
  return &steps_[position_++];
}

void EditHistory::Clear() {
  steps_.clear();
  position_ = 0;
  applied_ = 0;
}

}  // namespace keyvane
