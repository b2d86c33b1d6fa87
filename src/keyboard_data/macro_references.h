#pragma once

// Keeping key assignments of kind macro pointing at macros that exist. A key refers to its macro by
// number; once the macro area has changed, a key whose macro is gone would otherwise play whatever
// macro now stands at the first position of the keyboard's area.
namespace keyvane {

struct ProfileSet;

// Repairs every key of every bank of `set` (the caller holds its lock): a macro key without a
// number takes the first macro's number, and a key whose macro no longer exists — or exists only as
// an uncommitted new macro that merely took a freed number — goes back to its default (its kind
// only: the number stays in the record). True when a
// record changed, so the change needs an Apply.
bool RepairMacroReferences(ProfileSet& set);

}  // namespace keyvane
