/*
 * Reads button usages and values out of raw report bytes, using the capabilities
 * ParseReportDescriptor built for one collection. Each lookup takes the report's first byte as its
 * report id, compares it with every capability's field placement, and reads fields with ReadBits,
 * least significant bit first. GetUsages walks the button capabilities of one type and page and
 * collects pressed usages into a caller's buffer. MaxUsageListLength tells how large that buffer
 * may need to be. GetUsageValue reads the one value capability covering a usage, and
 * GetScaledUsageValue maps that reading from the logical to the physical range.
 */
#include "platform/hid/hid_report_reading.h"

#include <set>

namespace keyvane {

namespace {

// Wider fields are never read: GetUsages passes over them and GetUsageValue answers ValueTooLarge.
constexpr uint16_t kMaxValueBits = 32;

// Reads `bitSize` (1-32) bits starting at `bitPosition`, least significant bit first, as HID
// lays fields out. False when the report is too short to hold them.
bool ReadBits(const uint8_t* report, size_t length, uint32_t bitPosition, uint16_t bitSize,
              uint32_t& bits) {
  if (bitSize == 0 || bitSize > kMaxValueBits) return false;
  const uint64_t endBit = static_cast<uint64_t>(bitPosition) + bitSize;
  if (endBit > static_cast<uint64_t>(length) * 8) return false;
  uint64_t gathered = 0;
  const uint32_t firstByte = bitPosition / 8;
  const uint32_t lastByte = static_cast<uint32_t>((endBit - 1) / 8);
  // Bytes are gathered from last to first, so the first byte ends lowest. At most five bytes are
  // gathered (32 bits plus up to 7 bits of offset), which fits in 64 bits. Position 12 with size 8
  // takes bytes 1 and 2, then shifts them right by 4.
  for (uint32_t i = lastByte + 1; i-- > firstByte;) gathered = (gathered << 8) | report[i];
  gathered >>= bitPosition % 8;
  const uint64_t mask = (uint64_t{1} << bitSize) - 1;
  bits = static_cast<uint32_t>(gathered & mask);
  return true;
}

int32_t SignExtend(uint32_t bits, uint16_t bitSize) {
  if (bitSize >= 32) return static_cast<int32_t>(bits);
  const uint32_t signBit = uint32_t{1} << (bitSize - 1);
  // For 4 bits of 0xE: signBit 8, 0xE ^ 8 = 6, and 6 - 8 = -2.
  return static_cast<int32_t>((bits ^ signBit)) - static_cast<int32_t>(signBit);
}

int32_t FieldValue(uint32_t bits, uint16_t bitSize, int32_t logicalMin) {
  // A field is read signed only when its logical minimum is negative, so the byte 0xFF is 255
  // under a minimum of 0 but -1 under a minimum of -1.
  return logicalMin < 0 ? SignExtend(bits, bitSize) : static_cast<int32_t>(bits);
}

// A wanted page of 0 matches buttons of every page.
bool PageMatches(uint16_t wanted, uint16_t page) { return wanted == 0 || wanted == page; }

// The usage a pressed variable button field stands for: fields past the end of a range (or past a
// single usage) repeat its last usage.
uint16_t VariableUsage(const HidButtonCaps& caps, uint32_t fieldIndex) {
  // With usages 5 to 7, field 4 gives 9, which is held at 7.
  const uint32_t usage = static_cast<uint32_t>(caps.usageMin) + fieldIndex;
  return static_cast<uint16_t>(usage > caps.usageMax ? caps.usageMax : usage);
}

bool Append(uint16_t usage, uint16_t* usages, uint32_t capacity, uint32_t& filled,
            bool& overflow) {
  // A full buffer drops the usage and sets overflow; the walk goes on, and BufferTooSmall is
  // reported at its end.
  if (filled >= capacity) {
    overflow = true;
    return false;
  }
  usages[filled++] = usage;
  return true;
}

const HidValueCaps* FindValue(const HidCollection& collection, HidReportType type,
                              uint16_t usagePage, uint16_t usage, uint8_t reportId,
                              HidStatus& status) {
  // The first capability with a matching usage and report id wins. A usage found only under other
  // ids gives IncompatibleReportId, and no match at all gives UsageNotFound.
  status = HidStatus::UsageNotFound;
  for (const HidValueCaps& caps : collection.Of(type).values) {
    if (caps.isConstant) continue;
    if (caps.usagePage != usagePage || usage < caps.usageMin || usage > caps.usageMax) continue;
    if (caps.field.reportId == reportId) {
      status = HidStatus::Success;
      return &caps;
    }
    status = HidStatus::IncompatibleReportId;
  }
  return nullptr;
}

}  // namespace

uint32_t MaxUsageListLength(const HidCollection& collection, HidReportType type,
                            uint16_t usagePage) {
  uint64_t total = 0;
  std::set<uint32_t> countedArrays;  // capabilities of one array item share its fields
  for (const HidButtonCaps& caps : collection.Of(type).buttons) {
    if (caps.isConstant || !PageMatches(usagePage, caps.usagePage)) continue;
    // Array capabilities of one item share its fields, so they are counted once: two such
    // capabilities over 6 fields add 6, not 12.
    if (caps.isArray && !countedArrays.insert(caps.field.mainItem).second) continue;
    total += caps.field.reportCount;
  }
  return static_cast<uint32_t>(total > UINT32_MAX ? UINT32_MAX : total);
}

HidStatus GetUsages(const HidCollection& collection, HidReportType type, uint16_t usagePage,
                    const uint8_t* report, size_t length, uint16_t* usages, uint32_t& count) {
  // A null buffer has capacity 0, so any pressed usage ends in BufferTooSmall.
  const uint32_t capacity = usages == nullptr ? 0 : count;
  count = 0;
  if (report == nullptr || length == 0) return HidStatus::InvalidReportLength;
  const uint8_t reportId = report[0];
  bool pageSeen = false;
  bool idSeen = false;
  bool tooShort = false;
  bool overflow = false;
  for (const HidButtonCaps& caps : collection.Of(type).buttons) {
    if (caps.isConstant || !PageMatches(usagePage, caps.usagePage)) continue;
    pageSeen = true;
    if (caps.field.reportId != reportId) continue;
    idSeen = true;
    const HidFieldPlacement& field = caps.field;
    if (field.bitSize > kMaxValueBits) continue;  // no usage index is that wide
    for (uint32_t i = 0; i < field.reportCount; ++i) {
      uint32_t bits = 0;
      // A report too short for this field stops this capability only; the other capabilities are
      // still read.
      if (!ReadBits(report, length, field.bitPosition + i * field.bitSize, field.bitSize, bits)) {
        tooShort = true;
        break;
      }
      if (!caps.isArray) {
        if (bits != 0) Append(VariableUsage(caps, i), usages, capacity, count, overflow);
        continue;
      }
      // An array field names the index of a pressed usage; indexes outside this capability's
      // share belong to another capability of the item, or stand for nothing pressed.
      const int64_t index = static_cast<int64_t>(FieldValue(bits, field.bitSize, caps.logicalMin)) -
                            caps.logicalMin - caps.arrayIndexBase;
      // With logical minimum 0, arrayIndexBase 3 and a field reading 5, the index is 2; over
      // usages 0x10 to 0x20 that names usage 0x12.
      const int64_t span = static_cast<int64_t>(caps.usageMax) - caps.usageMin;
      if (index < 0 || index > span) continue;
      const uint16_t usage = static_cast<uint16_t>(caps.usageMin + index);
      // Usage 0 is the "no event" entry of the key and consumer pages.
      if (usage != 0) Append(usage, usages, capacity, count, overflow);
    }
  }
  // Failures are ranked: a missing page before a wrong id, before a short report, before a full
  // buffer.
  if (!pageSeen) return HidStatus::UsageNotFound;
  if (!idSeen) return HidStatus::IncompatibleReportId;
  if (tooShort) return HidStatus::InvalidReportLength;
  if (overflow) return HidStatus::BufferTooSmall;
  return HidStatus::Success;
}

HidStatus GetUsageValue(const HidCollection& collection, HidReportType type, uint16_t usagePage,
                        uint16_t usage, const uint8_t* report, size_t length, int32_t& value) {
  if (report == nullptr || length == 0) return HidStatus::InvalidReportLength;
  HidStatus status;
  const HidValueCaps* caps = FindValue(collection, type, usagePage, usage, report[0], status);
  if (caps == nullptr) return status;
  const HidFieldPlacement& field = caps->field;
  if (field.bitSize > kMaxValueBits) return HidStatus::ValueTooLarge;
  // In a range each usage has its own field: with usageMin 0x30, usage 0x32 reads field 2, at
  // bitPosition plus 2 * bitSize. A single usage always reads the first field.
  const uint32_t fieldIndex = caps->isRange ? static_cast<uint32_t>(usage - caps->usageMin) : 0;
  uint32_t bits = 0;
  if (!ReadBits(report, length, field.bitPosition + fieldIndex * field.bitSize, field.bitSize,
                bits)) {
    return HidStatus::InvalidReportLength;
  }
  value = FieldValue(bits, field.bitSize, caps->logicalMin);
  return HidStatus::Success;
}

HidStatus GetScaledUsageValue(const HidCollection& collection, HidReportType type,
                              uint16_t usagePage, uint16_t usage, const uint8_t* report,
                              size_t length, int32_t& value) {
  int32_t logical = 0;
  const HidStatus status =
      GetUsageValue(collection, type, usagePage, usage, report, length, logical);
  if (status != HidStatus::Success) return status;
  HidStatus found;
  // This finds the same capability GetUsageValue just read, since both lookups take the same
  // arguments.
  const HidValueCaps& caps = *FindValue(collection, type, usagePage, usage, report[0], found);
  if (caps.logicalMax <= caps.logicalMin) return HidStatus::BadLogicalPhysical;
  if (logical < caps.logicalMin || logical > caps.logicalMax) return HidStatus::ValueOutOfRange;
  // Without a physical range the physical units are the logical ones.
  if (caps.physicalMin == 0 && caps.physicalMax == 0) {
    value = logical;
    return HidStatus::Success;
  }
  if (caps.physicalMax <= caps.physicalMin) return HidStatus::BadLogicalPhysical;
  // The arithmetic is done in 64 bits so the product cannot overflow; division truncates toward
  // zero. With logical 0 to 255, physical 0 to 1000 and a reading of 128, the result is 128 * 1000
  // / 255 = 501.
  const int64_t scaled =
      caps.physicalMin + (static_cast<int64_t>(logical) - caps.logicalMin) *
                             (static_cast<int64_t>(caps.physicalMax) - caps.physicalMin) /
                             (static_cast<int64_t>(caps.logicalMax) - caps.logicalMin);
  value = static_cast<int32_t>(scaled);
  return HidStatus::Success;
}

}  // namespace keyvane
