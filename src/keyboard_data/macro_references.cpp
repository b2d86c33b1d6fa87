#include "keyboard_data/macro_references.h"

#include <cstdint>

#include "keyboard_data/profile_set.h"

namespace keyvane {

namespace {

const MacroRecord* MacroWithNumber(const ProfileSet& set, uint16_t number) {
  for (const MacroRecord& macro : set.macros) {
    if (macro.number == number) return &macro;
  }
  return nullptr;
}

}  // namespace

bool RepairMacroReferences(ProfileSet& set) {
  if (!set.image) return false;
  bool changed = false;
  for (KeyAssignment& record : set.image->records) {
    if (record.kind != static_cast<uint16_t>(AssignmentKind::kMacro)) continue;
    const uint16_t number = static_cast<uint16_t>(record.value & 0xFFFF);
    if (number == 0 && !set.macros.empty()) {
      record.value = set.macros.front().number;
      changed = true;
      continue;
    }
    const MacroRecord* macro = number == 0 ? nullptr : MacroWithNumber(set, number);
    if (macro == nullptr || macro->newFlag == 1) {
      // Only the kind changes: the old number stays in the record, as saved files have always kept it.
      record.kind = static_cast<uint16_t>(AssignmentKind::kDefault);
      changed = true;
    }
  }
  return changed;
}

}  // namespace keyvane
