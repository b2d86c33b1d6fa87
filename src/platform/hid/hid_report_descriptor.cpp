#include "platform/hid/hid_report_descriptor.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/hid/hid_descriptor_items.h"
#include "platform/hid/hid_report_reading.h"

namespace keyvane {

namespace {

// Bounds on the shape of a descriptor; what its collections cost is bounded per collection (see
// the header).
constexpr size_t kMaxCollections = 255;      // paths number them with two hex digits
constexpr int kMaxCollectionDepth = 32;
constexpr size_t kMaxGlobalStackDepth = 8;
constexpr size_t kMaxLocalUsages = 4096;     // usage items before one main item
constexpr uint32_t kMaxReportCount = 0xFFFF;
constexpr uint32_t kMaxReportSize = 0xFFFF;
constexpr uint64_t kMaxReportBits = kMaxReportLength * 8;
constexpr uint32_t kFirstDataBit = 8;  // after the report-id byte

// Data item flags (the bits of an Input, Output or Feature item).
constexpr uint32_t kFlagConstant = 0x01;
constexpr uint32_t kFlagVariable = 0x02;
constexpr uint32_t kFlagNullState = 0x40;

// Logical and physical extents are signed numbers of their item's size, as Windows reads them:
// `25 FF` is -1, and a device that means 255 writes `26 FF 00`.
struct GlobalState {
  uint16_t usagePage = 0;
  int32_t logicalMin = 0;
  int32_t logicalMax = 0;
  int32_t physicalMin = 0;
  int32_t physicalMax = 0;
  int32_t unitExponent = 0;
  uint32_t unit = 0;
  uint32_t reportSize = 0;
  uint8_t reportId = 0;
  uint32_t reportCount = 0;
};

// Unit exponents are written as a four-bit two's-complement nibble (0xE = -2); larger values are
// taken as plain signed data.
int32_t UnitExponentOf(const HidItem& item) {
  if (item.data > 0xF) return item.SignedData();
  const int32_t nibble = static_cast<int32_t>(item.data);
  return nibble >= 8 ? nibble - 16 : nibble;
}

struct UsageEntry {
  bool hasPage = false;  // extended (four-byte) usages name their own page
  uint16_t page = 0;
  bool isRange = false;
  uint16_t min = 0;
  uint16_t max = 0;
  uint32_t Span() const { return isRange ? static_cast<uint32_t>(max - min) + 1 : 1; }
};

struct LocalState {
  std::vector<UsageEntry> usages;
  std::optional<UsageEntry> pendingMinimum;
};

UsageEntry UsageFrom(const HidItem& item) {
  UsageEntry entry;
  entry.min = entry.max = static_cast<uint16_t>(item.data & 0xFFFFu);
  if (item.dataSize == 4) {
    entry.hasPage = true;
    entry.page = static_cast<uint16_t>(item.data >> 16);
  }
  return entry;
}

class DescriptorParser {
 public:
  explicit DescriptorParser(HidReportDescriptor& out) : out_(out) {
    for (auto& perType : nextBit_) perType.fill(kFirstDataBit);
  }

  bool Parse(const uint8_t* bytes, size_t size) {
    if (size > kMaxReportDescriptorSize) return Fail("descriptor too large");
    size_t offset = 0;
    HidItem item;
    while (offset < size) {
      if (!ReadHidItem(bytes, size, offset, item)) return Fail("item runs past the end");
      offset += item.length;
      bool ok = true;
      switch (item.type) {
        case HidItemType::Main: ok = OnMain(item); break;
        case HidItemType::Global: ok = OnGlobal(item); break;
        case HidItemType::Local: ok = OnLocal(item); break;
        case HidItemType::Reserved: break;  // long and reserved items carry nothing we use
      }
      if (!ok) return false;
    }
    if (depth_ != 0) return Fail("unbalanced collection");
    Finish();
    return true;
  }

  const std::string& Error() const { return error_; }

 private:
  bool Fail(const char* reason) {
    error_ = reason;
    return false;
  }

  bool OnGlobal(const HidItem& item) {
    switch (item.tag) {
      case hid_tag::kUsagePage:
        global_.usagePage = static_cast<uint16_t>(item.data & 0xFFFFu);
        break;
      case hid_tag::kLogicalMinimum: global_.logicalMin = item.SignedData(); break;
      case hid_tag::kLogicalMaximum: global_.logicalMax = item.SignedData(); break;
      case hid_tag::kPhysicalMinimum: global_.physicalMin = item.SignedData(); break;
      case hid_tag::kPhysicalMaximum: global_.physicalMax = item.SignedData(); break;
      case hid_tag::kUnitExponent: global_.unitExponent = UnitExponentOf(item); break;
      case hid_tag::kUnit: global_.unit = item.data; break;
      case hid_tag::kReportSize:
        if (item.data > kMaxReportSize) return Fail("report size too large");
        global_.reportSize = item.data;
        break;
      case hid_tag::kReportId:
        if (item.data == 0 || item.data > 0xFF) return Fail("report id outside 1-255");
        global_.reportId = static_cast<uint8_t>(item.data);
        out_.usesReportIds = true;
        break;
      case hid_tag::kReportCount:
        if (item.data > kMaxReportCount) return Fail("report count too large");
        global_.reportCount = item.data;
        break;
      case hid_tag::kPush:
        if (stack_.size() >= kMaxGlobalStackDepth) return Fail("global stack too deep");
        stack_.push_back(global_);
        break;
      case hid_tag::kPop:
        if (stack_.empty()) return Fail("pop without push");
        global_ = stack_.back();
        stack_.pop_back();
        break;
      default: break;
    }
    return true;
  }

  bool OnLocal(const HidItem& item) {
    switch (item.tag) {
      case hid_tag::kUsage:
        return AddUsage(UsageFrom(item));
      case hid_tag::kUsageMinimum:
        local_.pendingMinimum = UsageFrom(item);
        return true;
      case hid_tag::kUsageMaximum: {
        // A maximum without its minimum names no range; it is passed over.
        if (!local_.pendingMinimum) return true;
        UsageEntry range = *local_.pendingMinimum;
        local_.pendingMinimum.reset();
        const UsageEntry maximum = UsageFrom(item);
        if (maximum.min < range.min) return Fail("usage maximum below its minimum");
        range.isRange = true;
        range.max = maximum.min;
        return AddUsage(range);
      }
      default:
        return true;  // designators, strings and delimiters do not change the capabilities
    }
  }

  bool AddUsage(const UsageEntry& entry) {
    if (local_.usages.size() >= kMaxLocalUsages) return Fail("too many usages");
    local_.usages.push_back(entry);
    return true;
  }

  bool OnMain(const HidItem& item) {
    bool ok = true;
    switch (item.tag) {
      case hid_tag::kCollection: ok = OpenCollection(); break;
      case hid_tag::kEndCollection:
        if (depth_ == 0) return Fail("end of a collection never opened");
        if (--depth_ == 0) CheckUsageListRoom();
        break;
      case hid_tag::kInput: ok = AddFields(HidReportType::Input, item.data); break;
      case hid_tag::kOutput: ok = AddFields(HidReportType::Output, item.data); break;
      case hid_tag::kFeature: ok = AddFields(HidReportType::Feature, item.data); break;
      default: break;
    }
    local_ = LocalState{};  // local items apply to the next main item only
    return ok;
  }

  uint16_t PageOf(const UsageEntry& entry) const {
    return entry.hasPage ? entry.page : global_.usagePage;
  }

  bool OpenCollection() {
    if (depth_ >= kMaxCollectionDepth) return Fail("collections nested too deep");
    if (depth_++ > 0) return true;
    if (out_.collections.size() >= kMaxCollections) return Fail("too many top-level collections");
    HidCollection collection;
    if (!local_.usages.empty()) {
      collection.caps.usagePage = PageOf(local_.usages.front());
      collection.caps.usage = local_.usages.front().min;
    } else {
      collection.caps.usagePage = global_.usagePage;
    }
    out_.collections.push_back(std::move(collection));
    endBit_.push_back({});
    budget_ = CollectionBudget{};
    return true;
  }

  // A collection that costs too much loses its capabilities and takes no more; the bits of its
  // fields still take their place, so the reports of the other collections stay where they are.
  void Refuse(HidCollection& collection, const char* reason) {
    if (collection.Refused()) return;
    collection.refusal = reason;
    collection.reports = {};
    endBit_.back() = {};
  }

  // Every button capability gets a usage list with room for all button fields of its page and
  // type, so that is what the buttons of a collection cost; it is known once the collection ends.
  void CheckUsageListRoom() {
    HidCollection& collection = out_.collections.back();
    if (collection.Refused()) return;
    uint64_t room = 0;
    for (size_t t = 0; t < kHidReportTypeCount; ++t) {
      const HidReportType type = static_cast<HidReportType>(t);
      std::map<uint16_t, uint64_t> capabilitiesOfPage;
      for (const HidButtonCaps& button : collection.Of(type).buttons) {
        ++capabilitiesOfPage[button.usagePage];
      }
      for (const auto& [page, capabilities] : capabilitiesOfPage) {
        room += capabilities * MaxUsageListLength(collection, type, page);
      }
    }
    if (room > kMaxUsageListRoomPerCollection) Refuse(collection, "usage lists too large");
  }

  bool AddFields(HidReportType type, uint32_t flags) {
    const size_t typeIndex = static_cast<size_t>(type);
    const uint64_t bits = static_cast<uint64_t>(global_.reportSize) * global_.reportCount;
    if (bits == 0) return true;
    uint32_t& nextBit = nextBit_[typeIndex][global_.reportId];
    const uint32_t position = nextBit;
    const bool tooLong = position + bits > kMaxReportBits;
    // Past the limit the report stays too long for every later field too.
    nextBit = static_cast<uint32_t>(std::min<uint64_t>(position + bits, kMaxReportBits + 1));
    const uint32_t mainItem = mainItemCount_++;
    // Fields outside every collection belong to no interface but still take their place.
    if (depth_ == 0 || out_.collections.empty()) return true;

    HidCollection& collection = out_.collections.back();
    if (tooLong) Refuse(collection, "report too long");
    if (collection.Refused()) return true;
    HidReportTypeCaps& caps = collection.reports[typeIndex];
    auto& ids = caps.reportIds;
    auto at = std::lower_bound(ids.begin(), ids.end(), global_.reportId);
    if (at == ids.end() || *at != global_.reportId) ids.insert(at, global_.reportId);
    endBit_.back()[typeIndex] = std::max(endBit_.back()[typeIndex], nextBit);

    const bool constant = (flags & kFlagConstant) != 0;
    if (constant && local_.usages.empty()) return true;  // padding
    HidFieldPlacement placement;
    placement.reportId = global_.reportId;
    placement.bitPosition = position;
    placement.bitSize = static_cast<uint16_t>(global_.reportSize);
    placement.reportCount = static_cast<uint16_t>(global_.reportCount);
    placement.mainItem = mainItem;
    if (!(flags & kFlagVariable)) {
      AddArrayButtons(collection, caps, placement, constant);
    } else {
      AddVariableFields(collection, caps, placement, constant, (flags & kFlagNullState) != 0);
    }
    return true;
  }

  // False, with the collection refused, when it already has all the capabilities it may have.
  bool CountCapability(HidCollection& collection) {
    if (++budget_.capabilities <= kMaxCapabilitiesPerCollection) return true;
    Refuse(collection, "too many capabilities");
    return false;
  }

  HidUsageCaps UsageCapsOf(const UsageEntry& entry, const HidFieldPlacement& placement,
                           bool constant) const {
    HidUsageCaps caps;
    caps.field = placement;
    caps.usagePage = PageOf(entry);
    caps.isRange = entry.isRange;
    caps.usageMin = entry.min;
    caps.usageMax = entry.max;
    caps.logicalMin = global_.logicalMin;
    caps.logicalMax = global_.logicalMax;
    caps.isConstant = constant;
    return caps;
  }

  // Every usage entry of an array item gets its own capability over the item's shared fields; a
  // field holds the index of a pressed usage counted over the entries in their order.
  void AddArrayButtons(HidCollection& collection, HidReportTypeCaps& caps,
                       const HidFieldPlacement& placement, bool constant) {
    uint32_t indexBase = 0;
    for (const UsageEntry& entry : local_.usages) {
      if (!CountCapability(collection)) return;
      HidButtonCaps button;
      static_cast<HidUsageCaps&>(button) = UsageCapsOf(entry, placement, constant);
      button.isArray = true;
      button.arrayIndexBase = indexBase;
      caps.buttons.push_back(button);
      indexBase += entry.Span();
    }
  }

  // Variable fields take the usages in order, one field per usage; the last entry also covers any
  // fields left over (a value array, or buttons repeating its last usage). One-bit fields are
  // buttons, wider ones values.
  void AddVariableFields(HidCollection& collection, HidReportTypeCaps& caps,
                         const HidFieldPlacement& placement, bool constant, bool hasNull) {
    std::vector<UsageEntry> usages = local_.usages;
    if (usages.empty()) usages.push_back(UsageEntry{});
    const bool isButton = placement.bitSize == 1;
    uint32_t fieldIndex = 0;
    for (size_t i = 0; i < usages.size() && fieldIndex < placement.reportCount; ++i) {
      const UsageEntry& entry = usages[i];
      const bool last = i + 1 == usages.size();
      const uint32_t remaining = placement.reportCount - fieldIndex;
      const uint32_t fields = last ? remaining : std::min(entry.Span(), remaining);
      HidFieldPlacement part = placement;
      part.bitPosition = placement.bitPosition + fieldIndex * placement.bitSize;
      part.reportCount = static_cast<uint16_t>(fields);
      // A range longer than the fields it gets is cut to the usages that have a field.
      const uint32_t lastWithField = static_cast<uint32_t>(entry.min) + fields - 1;
      HidUsageCaps usage = UsageCapsOf(entry, part, constant);
      usage.usageMax = static_cast<uint16_t>(std::min<uint32_t>(entry.max, lastWithField));
      if (!CountCapability(collection)) return;
      if (isButton) {
        HidButtonCaps button;
        static_cast<HidUsageCaps&>(button) = usage;
        caps.buttons.push_back(button);
      } else {
        budget_.valueUsages += static_cast<uint32_t>(usage.usageMax - usage.usageMin) + 1;
        if (budget_.valueUsages > kMaxValueUsagesPerCollection) {
          Refuse(collection, "too many value usages");
          return;
        }
        HidValueCaps value;
        static_cast<HidUsageCaps&>(value) = usage;
        value.hasNull = hasNull;
        value.physicalMin = global_.physicalMin;
        value.physicalMax = global_.physicalMax;
        value.unit = global_.unit;
        value.unitExponent = global_.unitExponent;
        caps.values.push_back(value);
      }
      fieldIndex += fields;
    }
  }

  // Report lengths: the longest report of each type in bytes, its id byte included.
  void Finish() {
    for (size_t c = 0; c < out_.collections.size(); ++c) {
      HidCollection& collection = out_.collections[c];
      HidCaps& caps = collection.caps;
      const auto& ends = endBit_[c];
      auto lengthOf = [](uint32_t endBit) {
        return static_cast<uint16_t>(endBit == 0 ? 0 : (endBit + 7) / 8);
      };
      caps.inputReportLength = lengthOf(ends[0]);
      caps.outputReportLength = lengthOf(ends[1]);
      caps.featureReportLength = lengthOf(ends[2]);
      auto count = [](size_t n) { return static_cast<uint16_t>(n); };
      caps.inputButtonCapsCount = count(collection.reports[0].buttons.size());
      caps.inputValueCapsCount = count(collection.reports[0].values.size());
      caps.outputButtonCapsCount = count(collection.reports[1].buttons.size());
      caps.outputValueCapsCount = count(collection.reports[1].values.size());
      caps.featureButtonCapsCount = count(collection.reports[2].buttons.size());
      caps.featureValueCapsCount = count(collection.reports[2].values.size());
    }
  }

  HidReportDescriptor& out_;
  GlobalState global_;
  std::vector<GlobalState> stack_;
  LocalState local_;
  int depth_ = 0;
  uint32_t mainItemCount_ = 0;
  // What the collection being parsed has cost so far.
  struct CollectionBudget {
    size_t capabilities = 0;
    uint64_t valueUsages = 0;
  } budget_;
  std::string error_;
  // Next free bit of every report, by type and report id.
  std::array<std::array<uint32_t, 256>, kHidReportTypeCount> nextBit_{};
  // Per top-level collection and type: the end of its longest report, in bits.
  std::vector<std::array<uint32_t, kHidReportTypeCount>> endBit_;
};

}  // namespace

bool ParseReportDescriptor(const uint8_t* bytes, size_t size, HidReportDescriptor& out,
                           std::string* error) {
  out = HidReportDescriptor{};
  DescriptorParser parser(out);
  if (parser.Parse(bytes, size)) return true;
  if (error) *error = parser.Error();
  out = HidReportDescriptor{};
  return false;
}

}  // namespace keyvane
