#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace keyvane {

// Top-level capabilities of one interface, as the HID parser reports them. Report lengths count the
// report-id byte (a report without ids still gets one leading zero byte).
struct HidCaps {
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  uint16_t inputReportLength = 0;
  uint16_t outputReportLength = 0;
  uint16_t featureReportLength = 0;
  uint16_t inputButtonCapsCount = 0;
  uint16_t inputValueCapsCount = 0;
  uint16_t outputButtonCapsCount = 0;
  uint16_t outputValueCapsCount = 0;
  uint16_t featureButtonCapsCount = 0;
  uint16_t featureValueCapsCount = 0;
};

enum class HidReportType : uint8_t { Input = 0, Output = 1, Feature = 2 };
constexpr size_t kHidReportTypeCount = 3;

// Where a run of fields stands in a report. Bit positions count from the first bit of the report
// buffer, whose first byte is always the report id (0 when the interface has no ids), so the data
// of every report starts at bit 8.
struct HidFieldPlacement {
  uint8_t reportId = 0;
  uint32_t bitPosition = 0;
  uint16_t bitSize = 0;      // bits per field
  uint16_t reportCount = 0;  // fields
  uint32_t mainItem = 0;     // which data item of the descriptor the fields belong to
};

// What button and value capabilities share: their fields, usages and logical range.
struct HidUsageCaps {
  HidFieldPlacement field;
  uint16_t usagePage = 0;
  bool isRange = false;
  uint16_t usageMin = 0;  // the single usage when not a range
  uint16_t usageMax = 0;  // equal to usageMin when not a range
  int32_t logicalMin = 0;  // both read signed, so `26 FF FF` is -1
  int32_t logicalMax = 0;
  // A constant item that names a usage is a capability like any other, but its fields hold no
  // state: reading usages and values passes it over.
  bool isConstant = false;
};

// Buttons: one bit per usage (variable fields of size 1), or an array of fields each holding the
// index of a usage that is on. Array capabilities of one data item share its fields; each covers
// the usages whose index starts at `arrayIndexBase` (index 0 is the logical minimum).
struct HidButtonCaps : HidUsageCaps {
  bool isArray = false;
  uint32_t arrayIndexBase = 0;
};

// Values: one field per usage of the range, or a single usage (several fields make a value array
// whose first field is the usage's value).
struct HidValueCaps : HidUsageCaps {
  bool hasNull = false;
  int32_t physicalMin = 0;  // signed, as the logical range
  int32_t physicalMax = 0;
  uint32_t unit = 0;
  int32_t unitExponent = 0;
};

struct HidReportTypeCaps {
  std::vector<HidButtonCaps> buttons;
  std::vector<HidValueCaps> values;
  std::vector<uint8_t> reportIds;  // ids of this type with fields in the collection, ascending
};

// One top-level collection: what one interface path stands for. A collection whose capabilities
// would cost more than any real interface needs is refused on its own: it keeps its place among
// the collections (paths number them by position) and its top-level usage, but has no reports and
// no capabilities, and `refusal` says why.
struct HidCollection {
  HidCaps caps;
  std::array<HidReportTypeCaps, kHidReportTypeCount> reports;
  std::string refusal;

  bool Refused() const { return !refusal.empty(); }

  const HidReportTypeCaps& Of(HidReportType type) const {
    return reports[static_cast<size_t>(type)];
  }
};

struct HidReportDescriptor {
  std::vector<HidCollection> collections;
  bool usesReportIds = false;
};

// Largest descriptor accepted; real devices stay far below it. Every item costs at least one byte,
// so this also bounds the work of all collections together.
constexpr size_t kMaxReportDescriptorSize = 16384;
// Largest report accepted, report-id byte included.
constexpr size_t kMaxReportLength = 16384;

// What one top-level collection may cost before it is refused:
// capabilities (each becomes an item of the interface);
constexpr size_t kMaxCapabilitiesPerCollection = 1024;
// room of all usage lists together (every button capability gets a list as long as all button
// fields of its page and type; reading a report visits as many fields);
constexpr uint64_t kMaxUsageListRoomPerCollection = uint64_t{1} << 18;
// usages of value capabilities (each usage of a range becomes an item of its own).
constexpr uint64_t kMaxValueUsagesPerCollection = uint64_t{1} << 16;
// A report longer than kMaxReportLength refuses the collection it belongs to as well.

// Parses a report descriptor into its top-level collections and their capabilities. Rejects
// malformed or absurd descriptors (unbalanced collections, report id 0, too many collections,
// usages or nested levels) with a reason in `error`; a collection that only costs too much is
// refused on its own (HidCollection::refusal) and the others are parsed as usual.
bool ParseReportDescriptor(const uint8_t* bytes, size_t size, HidReportDescriptor& out,
                           std::string* error = nullptr);

}  // namespace keyvane
