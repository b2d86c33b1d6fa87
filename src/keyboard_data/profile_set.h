#pragma once

// A profile set: the image with its macros and the texts of program-launch and text-block keys.
// The session owns two, the working set (edited, saved) and the download set (a private copy made
// for each download); each is guarded by its own lock, the working lock always taken first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard_data/macro_record.h"
#include "keyboard_data/profile_image.h"

namespace keyvane {

constexpr size_t kStringSlotCount = kRecordCount;  // slot i belongs to key assignment record i
constexpr size_t kMaxTextUnits = 259;  // the longest program path or text block the editors make, in UTF-16 units

struct StringSlot {
  std::u16string text;      // as stored, without terminator
  uint32_t byteLength = 0;  // characters × 2 + 2 for the terminator; 0 = empty
};

struct ProfileSet {
  ProfileSet();

  std::recursive_mutex lock;
  std::unique_ptr<ProfileImage> image;  // may be absent: every reader checks
  std::vector<MacroRecord> macros;      // the macro area, in area order (at most 100)
  std::vector<StringSlot> strings;      // kStringSlotCount slots
  uint32_t stringBytes = 0;             // sum of the occupied slots' byte lengths

  size_t MacroCount() const { return macros.size(); }
  // Exchanges everything but the lock: how a set loaded on the side replaces this one.
  void SwapContents(ProfileSet& other);
  // Makes this set a copy of `other` (image, macros, texts); false when memory runs out.
  bool CopyFrom(const ProfileSet& other);
};

// Record `keyIndex` of `profile`'s bank, or null without an image or outside the banks.
KeyAssignment* RecordOf(ProfileSet& set, int profile, int keyIndex);
const KeyAssignment* RecordOf(const ProfileSet& set, int profile, int keyIndex);

// Writes one key's assignment under the set's lock. The key's old text is dropped; program-launch
// and text-block kinds keep `text` (UTF-8, cut to 259 UTF-16 units). False without an image or for
// a profile or key index outside the banks.
bool SetAssignment(ProfileSet& set, int profile, int keyIndex, AssignmentKind kind, uint16_t extra,
                   uint32_t value, std::string_view text = {});
// The text of a record's slot as UTF-8 (empty when none).
std::string SlotText(const ProfileSet& set, int record);

// Drops texts, macros and image, in that order.
void FreeWorking(ProfileSet& set);

// The string area of a profile file: each text of a program-launch or text-block record with its
// terminator, at the running offset, which is stored in the record's value. `stringBytes` long.
std::vector<uint8_t> BuildStringArea(ProfileSet& set);
// The reverse: every program-launch and text-block record's text read whole from its offset. Texts
// never reach past the area; an offset outside it leaves the slot empty. Records that share texts
// get whole copies only while the copies add up to no more than the area.
void LoadStringArea(ProfileSet& set, const uint8_t* area, size_t size);
// The same in two steps, for loaders that change a set only once nothing can fail any more: the
// texts read for the image's records, then put in place of the set's (which allocates nothing).
struct AreaText {
  size_t record;
  std::u16string text;
};
std::vector<AreaText> ReadStringArea(const ProfileImage& image, const uint8_t* area, size_t size);
void ReplaceTexts(ProfileSet& set, std::vector<AreaText>& texts);

}  // namespace keyvane
