#include "keyboard_data/profile_set.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/utf16.h"

namespace keyvane {
namespace {

bool CarriesText(uint16_t kind) {
  return kind == static_cast<uint16_t>(AssignmentKind::kProgramLaunch) ||
         kind == static_cast<uint16_t>(AssignmentKind::kTextBlock);
}

uint32_t ByteLengthOf(size_t units) { return static_cast<uint32_t>(units * 2 + 2); }

void ClearSlot(ProfileSet& set, size_t slot) {
  StringSlot& entry = set.strings[slot];
  set.stringBytes -= std::min(set.stringBytes, entry.byteLength);
  entry = StringSlot{};
}

void StoreSlot(ProfileSet& set, size_t slot, std::u16string text) {
  StringSlot& entry = set.strings[slot];
  entry.byteLength = ByteLengthOf(text.size());
  entry.text = std::move(text);
  set.stringBytes += entry.byteLength;
}

}  // namespace

ProfileSet::ProfileSet() : strings(kStringSlotCount) {}

void ProfileSet::SwapContents(ProfileSet& other) {
  std::swap(image, other.image);
  std::swap(macros, other.macros);
  std::swap(strings, other.strings);
  std::swap(stringBytes, other.stringBytes);
}

bool ProfileSet::CopyFrom(const ProfileSet& other) {
  try {
    image = other.image ? std::make_unique<ProfileImage>(*other.image) : nullptr;
    macros = other.macros;
    strings = other.strings;
    stringBytes = other.stringBytes;
    return true;
  } catch (const std::bad_alloc&) {
    FreeWorking(*this);
    return false;
  }
}

const KeyAssignment* RecordOf(const ProfileSet& set, int profile, int keyIndex) {
  if (!set.image || profile < 0 || profile >= kBankCount || keyIndex < 0 || keyIndex >= kRecordsPerBank) {
    return nullptr;
  }
  return &set.image->records[RecordIndex(profile, keyIndex)];
}

KeyAssignment* RecordOf(ProfileSet& set, int profile, int keyIndex) {
  return const_cast<KeyAssignment*>(RecordOf(static_cast<const ProfileSet&>(set), profile, keyIndex));
}

bool SetAssignment(ProfileSet& set, int profile, int keyIndex, AssignmentKind kind, uint16_t extra,
                   uint32_t value, std::string_view text) {
  std::lock_guard<std::recursive_mutex> hold(set.lock);
  KeyAssignment* record = RecordOf(set, profile, keyIndex);
  if (record == nullptr) return false;
  const size_t slot = static_cast<size_t>(RecordIndex(profile, keyIndex));
  ClearSlot(set, slot);
  if (CarriesText(static_cast<uint16_t>(kind))) {
    StoreSlot(set, slot, Utf8ToUtf16(CutToUtf16Units(text, kMaxTextUnits)));
  }
  record->kind = static_cast<uint16_t>(kind);
  record->extra = extra;
  record->value = value;
  record->colourFlag = 0;
  record->reserved = 0;
  return true;
}

std::string SlotText(const ProfileSet& set, int record) {
  if (record < 0 || static_cast<size_t>(record) >= set.strings.size()) return {};
  return Utf16ToUtf8(set.strings[static_cast<size_t>(record)].text);
}

void FreeWorking(ProfileSet& set) {
  for (StringSlot& slot : set.strings) slot = StringSlot{};
  set.stringBytes = 0;
  set.macros.clear();
  set.macros.shrink_to_fit();
  set.image.reset();
}

std::vector<uint8_t> BuildStringArea(ProfileSet& set) {
  std::vector<uint8_t> area(set.stringBytes, 0);
  if (!set.image) return area;
  uint32_t offset = 0;
  for (size_t i = 0; i < kStringSlotCount && i < set.strings.size(); ++i) {
    KeyAssignment& record = set.image->records[i];
    const StringSlot& slot = set.strings[i];
    if (!CarriesText(record.kind)) continue;
    // A record without a text (its offset lay outside the area it was read from) is pointed past
    // the end of the new area: its old offset could land inside another record's text, which it
    // would then take as its own when the file is read again.
    if (slot.byteLength == 0 || slot.byteLength > set.stringBytes - offset) {
      record.value = set.stringBytes;
      continue;
    }
    const size_t units = std::min<size_t>(slot.text.size(), slot.byteLength / 2 - 1);
    std::memcpy(area.data() + offset, slot.text.data(), units * 2);  // terminator: already zero
    record.value = offset;
    offset += slot.byteLength;
  }
  return area;
}

std::vector<AreaText> ReadStringArea(const ProfileImage& image, const uint8_t* area, size_t size) {
  std::vector<AreaText> texts;
  const size_t unitsInArea = size / 2;
  // Texts are kept whole, so that a loaded file saves back byte for byte. Records of a hand-made file
  // may share one text or point into each other's: once the texts read add up past the area itself,
  // each further text is cut to the longest the editors make, so the set can never grow beyond the
  // file by more than that per record.
  size_t wholeBytesLeft = size;
  for (size_t i = 0; i < kStringSlotCount; ++i) {
    const KeyAssignment& record = image.records[i];
    if (!CarriesText(record.kind)) continue;
    const size_t first = record.value / 2;  // offsets are rounded down to a whole character
    if (first >= unitsInArea) continue;
    size_t end = first;
    while (end < unitsInArea && (area[end * 2] | area[end * 2 + 1]) != 0) ++end;
    size_t units = end - first;
    if (units * 2 + 2 > wholeBytesLeft && units > kMaxTextUnits) {
      units = kMaxTextUnits;
      const char16_t last = static_cast<char16_t>(area[(first + units - 1) * 2] | (area[(first + units - 1) * 2 + 1] << 8));
      if (last >= 0xD800 && last <= 0xDBFF) --units;  // never half a character
    }
    wholeBytesLeft -= std::min(wholeBytesLeft, units * 2 + 2);
    std::u16string text(units, u'\0');
    for (size_t unit = 0; unit < units; ++unit) {
      text[unit] = static_cast<char16_t>(area[(first + unit) * 2] | (area[(first + unit) * 2 + 1] << 8));
    }
    texts.push_back({i, std::move(text)});
  }
  return texts;
}

void ReplaceTexts(ProfileSet& set, std::vector<AreaText>& texts) {
  for (StringSlot& slot : set.strings) {
    slot.text.clear();
    slot.byteLength = 0;
  }
  set.stringBytes = 0;
  for (AreaText& text : texts) {
    if (text.record < set.strings.size()) StoreSlot(set, text.record, std::move(text.text));
  }
}

void LoadStringArea(ProfileSet& set, const uint8_t* area, size_t size) {
  set.stringBytes = 0;
  if (!set.image) return;
  std::vector<AreaText> texts = ReadStringArea(*set.image, area, size);
  ReplaceTexts(set, texts);
}

}  // namespace keyvane
