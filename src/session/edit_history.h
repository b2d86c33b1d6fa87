#pragma once

// Undo and redo of the edits of a working set that an Apply has not yet sent. A step keeps the
// records (with their texts) and, when it touched them, the macros as they were before and after,
// so stepping back and forth restores the set byte for byte. The history belongs to one working
// set: reloading the set from the keyboard or a file starts a new one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keyboard_data/macro_record.h"
#include "keyboard_data/profile_image.h"
#include "keyboard_data/profile_set.h"

namespace keyvane {

// One side of a step: the records an edit changed and, when it changed them, the whole macro area.
struct WorkingSetState {
  struct Record {
    int index;
    KeyAssignment assignment;
    StringSlot slot;
  };
  std::vector<Record> records;
  std::optional<std::vector<MacroRecord>> macros;
  uint32_t stringBytes = 0;
};

struct EditStep {
  std::string name;  // what the edit did, for the menu entries ("A → key B")
  WorkingSetState before;
  WorkingSetState after;
};

// The working set as an edit found it (the caller holds the set's lock): compared with the set
// after the edit it gives the step.
class EditCapture {
 public:
  EditCapture(const ProfileSet& set, bool macros);
  // The step from the captured state to `set` now; no step when nothing changed.
  std::optional<EditStep> Finish(const ProfileSet& set, std::string name) const;

 private:
  std::vector<KeyAssignment> records_;
  std::vector<StringSlot> slots_;
  uint32_t stringBytes_ = 0;
  std::optional<std::vector<MacroRecord>> macros_;
};

// Writes one side of a step into the set (the caller holds its lock).
void RestoreState(ProfileSet& set, const WorkingSetState& state);

class EditHistory {
 public:
  // A new edit: the steps that were undone are gone, the oldest step goes beyond `kLimit`.
  void Record(EditStep step);
  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < steps_.size(); }
  // Names of the steps the next undo and redo would take; empty when there is none.
  std::string UndoName() const;
  std::string RedoName() const;
  // The step to take back (its `before` is to be restored), or null; moves the position.
  const EditStep* Undo();
  // The step to take again (its `after` is to be restored), or null; moves the position.
  const EditStep* Redo();
  // The working set now equals what the keyboard and the working file hold.
  void MarkApplied() { applied_ = static_cast<std::ptrdiff_t>(position_); }
  bool AtApplied() const { return applied_ == static_cast<std::ptrdiff_t>(position_); }
  // A new working set: no steps, and it is the applied state.
  void Clear();

  static constexpr size_t kLimit = 100;

 private:
  std::vector<EditStep> steps_;
  size_t position_ = 0;       // steps before it are done, steps from it on are undone
  std::ptrdiff_t applied_ = 0;  // position of the applied state; -1 once it left the history
};

}  // namespace keyvane
