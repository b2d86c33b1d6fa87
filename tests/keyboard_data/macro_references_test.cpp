#include <gtest/gtest.h>

#include "keyboard_data/macro_references.h"
#include "keyboard_data/profile_set.h"
#include "keyboard_data/profile_store.h"

namespace keyvane {
namespace {

MacroRecord MacroNumbered(uint16_t number, uint16_t newFlag = 0) {
  MacroRecord macro{};
  macro.number = number;
  macro.newFlag = newFlag;
  return macro;
}

void SetMacroKey(ProfileSet& set, int profile, int key, uint32_t number) {
  KeyAssignment& record = *RecordOf(set, profile, key);
  record.kind = static_cast<uint16_t>(AssignmentKind::kMacro);
  record.value = number;
}

TEST(RepairMacroReferences, KeysOfMissingMacrosReturnToDefaultInEveryBank) {
  ProfileSet set;
  set.image = CreateDefaultImage();
  set.macros = {MacroNumbered(2), MacroNumbered(5), MacroNumbered(7, /*newFlag=*/1)};

  struct Case {
    int profile, key;
    uint32_t number;
    AssignmentKind kind;
    uint32_t value;
  } cases[] = {
      {0, 0x10, 2, AssignmentKind::kMacro, 2},      // exists: kept
      {1, 0x11, 5, AssignmentKind::kMacro, 5},      // exists in another bank: kept
      {2, 0x12, 3, AssignmentKind::kDefault, 3},    // deleted macro: the kind only
      {3, 0x13, 9, AssignmentKind::kDefault, 9},    // the spare bank is repaired too
      {0, 0x14, 7, AssignmentKind::kDefault, 7},    // number taken by an uncommitted new macro
      {1, 0x15, 0, AssignmentKind::kMacro, 2},      // no number yet: the first macro
  };
  for (const Case& c : cases) SetMacroKey(set, c.profile, c.key, c.number);

  EXPECT_TRUE(RepairMacroReferences(set));
  for (const Case& c : cases) {
    const KeyAssignment& record = *RecordOf(set, c.profile, c.key);
    EXPECT_EQ(record.kind, static_cast<uint16_t>(c.kind)) << "key " << c.key;
    EXPECT_EQ(record.value, c.value) << "key " << c.key;
  }
  EXPECT_FALSE(RepairMacroReferences(set)) << "a repaired set needs nothing more";

  // A saved file keeps the repaired key's old number: kind 0, extra 0, value 3.
  std::string file;
  ASSERT_TRUE(ProfileFileBytes(set, file));
  const size_t at = kImageSize - sizeof(set.image->records) + RecordIndex(2, 0x12) * sizeof(KeyAssignment);
  EXPECT_EQ(file.substr(at, 8), std::string("\0\0\0\0\3\0\0\0", 8));
}

TEST(RepairMacroReferences, WithoutMacrosEveryMacroKeyReturnsToDefault) {
  ProfileSet set;
  set.image = CreateDefaultImage();
  SetMacroKey(set, 0, 0x20, 0);
  SetMacroKey(set, 2, 0x21, 4);
  EXPECT_TRUE(RepairMacroReferences(set));
  EXPECT_EQ(RecordOf(set, 0, 0x20)->kind, static_cast<uint16_t>(AssignmentKind::kDefault));
  EXPECT_EQ(RecordOf(set, 2, 0x21)->kind, static_cast<uint16_t>(AssignmentKind::kDefault));
}

}  // namespace
}  // namespace keyvane
