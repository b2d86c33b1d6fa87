/*
 * Checks the report-descriptor parser and the functions that read buttons and values out of
 * reports with the parsed result. The tests cover top-level capabilities, each field's bit
 * position, button usages from variable and array fields, sign extension and scaling of values,
 * and splitting a multi-collection descriptor with LimitToCollection. They also cover refusing
 * malformed descriptors and running every prefix and one-byte change of the fixtures through all
 * the readers. Parse is the shared entry point and reports the parser's error text on failure. A
 * HidCollection's Of(type) gives the button and value capabilities and report ids that GetUsages,
 * GetUsageValue and GetScaledUsageValue read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hid/hid_collection_filter.h"
#include "platform/hid/hid_report_descriptor.h"
#include "platform/hid/hid_report_reading.h"
#include "platform/hid_fixture_descriptors.h"

namespace keyvane {
namespace {

using Bytes = std::vector<uint8_t>;

// A failed parse is reported with the parser's error text. The test then carries on with whatever
// parsed contains.
HidReportDescriptor Parse(const Bytes& bytes) {
  HidReportDescriptor parsed;
  std::string error;
  EXPECT_TRUE(ParseReportDescriptor(bytes.data(), bytes.size(), parsed, &error)) << error;
  return parsed;
}

// The boot keyboard as a device without report ids sends it.
Bytes BootKeyboardWithoutIds() {
  // Report lengths are expected to match the numbered form (9 and 2), so lengths still count one
  // leading byte where the id would be.
  Bytes bytes = hid_fixtures::kBootKeyboard;
  bytes.erase(bytes.begin() + 6, bytes.begin() + 8);  // Report ID (1)
  return bytes;
}

// Five system buttons in report 6 with no padding after them: the report ends inside its second
// byte.
const Bytes kButtonsEndingInsideAByte = {0x05, 0x01, 0x09, 0x80, 0xA1, 0x01, 0x85, 0x06,
                                         0x19, 0x81, 0x29, 0x85, 0x15, 0x00, 0x25, 0x01,
                                         0x75, 0x01, 0x95, 0x05, 0x81, 0x02, 0xC0};

// Expected top-level capabilities per descriptor. The counts are numbers of button and value
// capabilities, not of usages.
struct CapsCase {
  const char* name;
  Bytes descriptor;
  bool usesReportIds;
  uint16_t usagePage, usage, inputLength, outputLength, featureLength;
  uint16_t inputButtons, inputValues, outputButtons, outputValues;
};

TEST(HidReportDescriptor, TopLevelCapabilitiesOfRealDescriptors) {
  // The lengths include the id byte. Vendor commands: 63 one-byte values plus the id give 64. Five
  // buttons in report 6: 8 bits of id plus 5 bits rounds up to 2 bytes.
  const CapsCase cases[] = {
      // name                 descriptor                           ids    page    usage  in  out feat inB inV outB outV
      {"boot keyboard",       hid_fixtures::kBootKeyboard,          true,  0x0001, 0x06,  9,  2,  0,   2,  0,  1,   0},
      {"boot keyboard no id", BootKeyboardWithoutIds(),             false, 0x0001, 0x06,  9,  2,  0,   2,  0,  1,   0},
      {"consumer control",    hid_fixtures::kConsumerControl,       true,  0x000C, 0x01,  5,  0,  0,   1,  0,  0,   0},
      {"vendor commands",     hid_fixtures::kVendorCommands,        true,  0xFF1C, 0x92,  64, 64, 0,   0,  1,  0,   1},
      {"values",              hid_fixtures::kSignedAndScaledValues, true,  0x0001, 0x02,  4,  0,  0,   0,  3,  0,   0},
      {"5 bits, no padding",  kButtonsEndingInsideAByte,            true,  0x0001, 0x80,  2,  0,  0,   1,  0,  0,   0},
  };
  for (const CapsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HidReportDescriptor parsed = Parse(c.descriptor);
    ASSERT_EQ(parsed.collections.size(), 1u);
    const HidCaps& caps = parsed.collections[0].caps;
    EXPECT_EQ(parsed.usesReportIds, c.usesReportIds);
    EXPECT_EQ(caps.usagePage, c.usagePage);
    EXPECT_EQ(caps.usage, c.usage);
    EXPECT_EQ(caps.inputReportLength, c.inputLength);
    EXPECT_EQ(caps.outputReportLength, c.outputLength);
    EXPECT_EQ(caps.featureReportLength, c.featureLength);
    EXPECT_EQ(caps.inputButtonCapsCount, c.inputButtons);
    EXPECT_EQ(caps.inputValueCapsCount, c.inputValues);
    EXPECT_EQ(caps.outputButtonCapsCount, c.outputButtons);
    EXPECT_EQ(caps.outputValueCapsCount, c.outputValues);
  }
}

TEST(HidReportDescriptor, ButtonAndValueCapabilitiesCarryTheirPlaceInTheReport) {
  const HidReportDescriptor keyboard = Parse(hid_fixtures::kBootKeyboard);
  // Of picks the capabilities of one report type, each with its own buttons, values and report
  // ids.
  const auto& input = keyboard.collections[0].Of(HidReportType::Input);
  ASSERT_EQ(input.buttons.size(), 2u);
  const HidButtonCaps& modifiers = input.buttons[0];
  EXPECT_EQ(modifiers.usagePage, 0x07);
  EXPECT_TRUE(modifiers.isRange);
  EXPECT_FALSE(modifiers.isArray);
  EXPECT_EQ(modifiers.usageMin, 0xE0);
  EXPECT_EQ(modifiers.usageMax, 0xE7);
  EXPECT_EQ(modifiers.field.reportId, 1);
  // Bit positions count from the start of the report, so the id byte's 8 bits come before the
  // modifiers.
  EXPECT_EQ(modifiers.field.bitPosition, 8u);  // right after the report id
  EXPECT_EQ(modifiers.field.bitSize, 1);
  EXPECT_EQ(modifiers.field.reportCount, 8);
  const HidButtonCaps& keys = input.buttons[1];
  EXPECT_TRUE(keys.isArray);
  EXPECT_EQ(keys.usageMin, 0x00);
  EXPECT_EQ(keys.usageMax, 0x65);
  // 24 = 8 bits of id + 8 one-bit modifiers + 8 reserved bits.
  EXPECT_EQ(keys.field.bitPosition, 24u);  // after the modifiers and the reserved byte
  EXPECT_EQ(keys.field.bitSize, 8);
  EXPECT_EQ(keys.field.reportCount, 6);
  EXPECT_EQ(keys.logicalMax, 101);
  EXPECT_EQ(input.reportIds, Bytes{1});
  const auto& leds = keyboard.collections[0].Of(HidReportType::Output).buttons;
  ASSERT_EQ(leds.size(), 1u);
  EXPECT_EQ(leds[0].usagePage, 0x08);
  EXPECT_EQ(leds[0].usageMax, 0x05);

  const HidReportDescriptor consumer = Parse(hid_fixtures::kConsumerControl);
  const HidButtonCaps& slots = consumer.collections[0].Of(HidReportType::Input).buttons[0];
  EXPECT_TRUE(slots.isArray);
  EXPECT_EQ(slots.field.bitSize, 16);
  EXPECT_EQ(slots.field.reportCount, 2);
  EXPECT_EQ(slots.usageMax, 0x3FF);
  EXPECT_EQ(slots.logicalMax, 1023);

  const HidReportDescriptor vendor = Parse(hid_fixtures::kVendorCommands);
  const HidValueCaps& request = vendor.collections[0].Of(HidReportType::Output).values[0];
  EXPECT_EQ(request.usagePage, 0xFF1C);
  EXPECT_EQ(request.usageMin, 0x02);
  EXPECT_EQ(request.field.reportId, 4);
  EXPECT_EQ(request.field.reportCount, 63);
  EXPECT_EQ(request.logicalMax, 255);  // written in two bytes, so 0xFF stays positive

  const HidReportDescriptor values = Parse(hid_fixtures::kSignedAndScaledValues);
  const auto& axes = values.collections[0].Of(HidReportType::Input).values;
  EXPECT_EQ(axes[0].usageMin, 0x30);
  EXPECT_EQ(axes[1].usageMin, 0x31);
  // Going by the caps table, the four-byte report holds an id and three values, so each is 8 bits
  // wide and the second starts at 8 + 8 = 16.
  EXPECT_EQ(axes[1].field.bitPosition, 16u);
  EXPECT_EQ(axes[0].logicalMin, -127);
  // A physical maximum of 0 here goes with scaled readings that equal the raw value in the scaling
  // test below.
  EXPECT_EQ(axes[1].physicalMax, 0);
  EXPECT_EQ(axes[2].physicalMax, 1000);
}

// One GetUsages call: the usage page to ask for (0 means every page), the report, the expected
// status and the expected usages in order.
struct UsagesCase {
  const char* name;
  Bytes descriptor;
  uint16_t usagePage;
  Bytes report;
  HidStatus status;
  std::vector<uint16_t> usages;
};

TEST(HidReportDescriptor, PressedButtonsAreReadFromVariableAndArrayFields) {
  // Worked examples: modifier byte 0x22 has bits 1 and 5 set, giving 0xE0+1 and 0xE0+5. Key
  // indexes 0x66 (102) and 0xFF are past logical maximum 101 and are skipped. A 4-byte report
  // still returns what it holds, along with InvalidReportLength. Consumer slots are little-endian
  // 16-bit, so 0x0400 = 1024 is past 1023 and is dropped.
  const UsagesCase cases[] = {
      {"modifiers and keys", hid_fixtures::kBootKeyboard, 0x07,
       {1, 0x22, 0, 0x04, 0x05, 0, 0, 0, 0},
       HidStatus::Success, {0xE1, 0xE5, 0x04, 0x05}},
      {"nothing pressed", hid_fixtures::kBootKeyboard, 0x07, {1, 0, 0, 0, 0, 0, 0, 0, 0},
       HidStatus::Success, {}},
      {"key index past logical max", hid_fixtures::kBootKeyboard, 0x07,
       {1, 0, 0, 0x66, 0xFF, 0, 0, 0, 0},
       HidStatus::Success, {}},
      {"every page", hid_fixtures::kBootKeyboard, 0x00, {1, 0x80, 0, 0x29, 0, 0, 0, 0, 0},
       HidStatus::Success, {0xE7, 0x29}},
      {"other report id", hid_fixtures::kBootKeyboard, 0x07, {2, 0xFF, 0, 0x04, 0, 0, 0, 0, 0},
       HidStatus::IncompatibleReportId, {}},
      {"page absent", hid_fixtures::kBootKeyboard, 0x0C, {1, 0, 0, 0, 0, 0, 0, 0, 0},
       HidStatus::UsageNotFound, {}},
      {"report cut short", hid_fixtures::kBootKeyboard, 0x07, {1, 0x01, 0, 0x04},
       HidStatus::InvalidReportLength, {0xE0, 0x04}},
      {"two 16-bit slots", hid_fixtures::kConsumerControl, 0x0C, {3, 0xE9, 0x00, 0xB5, 0x01},
       HidStatus::Success, {0x00E9, 0x01B5}},
      {"consumer past 1023", hid_fixtures::kConsumerControl, 0x0C, {3, 0x00, 0x04, 0xCD, 0x00},
       HidStatus::Success, {0x00CD}},
  };
  for (const UsagesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HidReportDescriptor parsed = Parse(c.descriptor);
    // The list starts full of 0xBEEF, and count goes in as the room. On return count is the number
    // written, and resize keeps only those.
    std::vector<uint16_t> list(16, 0xBEEF);
    uint32_t count = static_cast<uint32_t>(list.size());
    EXPECT_EQ(GetUsages(parsed.collections[0], HidReportType::Input, c.usagePage, c.report.data(),
                        c.report.size(), list.data(), count),
              c.status);
    list.resize(count);
    EXPECT_EQ(list, c.usages);
  }
}

TEST(HidReportDescriptor, UsageListNeverRunsPastItsRoom) {
  const HidReportDescriptor parsed = Parse(hid_fixtures::kBootKeyboard);
  // Modifier byte 0xFF plus six keys makes 14 usages, which cannot fit in a room of 3.
  const Bytes report = {1, 0xFF, 0, 4, 5, 6, 7, 8, 9};
  std::vector<uint16_t> list(3, 0);
  uint32_t count = 3;
  EXPECT_EQ(GetUsages(parsed.collections[0], HidReportType::Input, 0x07, report.data(),
                      report.size(), list.data(), count),
            HidStatus::BufferTooSmall);
  EXPECT_EQ(count, 3u);
  // 14 = 8 modifier bits + 6 key slots, the most one input report can list. The output LEDs give
  // 5.
  EXPECT_EQ(MaxUsageListLength(parsed.collections[0], HidReportType::Input, 0x07), 14u);
  EXPECT_EQ(MaxUsageListLength(parsed.collections[0], HidReportType::Output, 0x08), 5u);
  // Two capabilities over the same array fields do not count those fields twice.
  const Bytes twoRanges = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x01, 0x25, 0x06, 0x19, 0xE9,
                           0x29, 0xEA, 0x0A, 0xCD, 0x00, 0x19, 0xB5, 0x29, 0xB7, 0x75, 0x08, 0x95,
                           0x02, 0x81, 0x00, 0xC0};
  // Three capabilities are expected over one array field.
  const HidReportDescriptor shared = Parse(twoRanges);
  const HidCollection& media = shared.collections[0];
  EXPECT_EQ(media.Of(HidReportType::Input).buttons.size(), 3u);
  EXPECT_EQ(MaxUsageListLength(media, HidReportType::Input, 0x0C), 2u);
  // Index 1 (the logical minimum) is the first usage, 3 the single usage, 6 the last of the third.
  const Bytes pressed = {0, 3, 6};
  std::vector<uint16_t> media_list(2, 0);
  count = 2;
  EXPECT_EQ(GetUsages(media, HidReportType::Input, 0x0C, pressed.data(), pressed.size(),
                      media_list.data(), count),
            HidStatus::Success);
  EXPECT_EQ(media_list, (std::vector<uint16_t>{0xCD, 0xB7}));
}

TEST(HidReportDescriptor, ValuesAreSignExtendedAndScaled) {
  const HidCollection values = Parse(hid_fixtures::kSignedAndScaledValues).collections[0];
  struct Case {
    uint16_t usage;
    Bytes report;
    HidStatus status;
    int32_t value;
    HidStatus scaledStatus;
    int32_t scaled;
  };
  // 0xFF reads as -1 for the signed first axis. 0x80 is -128, below that axis's minimum of -127,
  // so the raw value is returned but scaling fails. On the third axis 255 scales to 1000 and 128
  // to 501, about 128/255 of it with the fraction dropped.
  const Case cases[] = {
      // usage report                 status                        value  scaled status               scaled
      {0x30, {5, 0xFF, 0x01, 0x80}, HidStatus::Success,            -1,    HidStatus::Success,         -1},
      {0x31, {5, 0xFF, 0x01, 0x80}, HidStatus::Success,             1,    HidStatus::Success,          1},
      {0x31, {5, 0x00, 0x80, 0x80}, HidStatus::Success,          -128,    HidStatus::ValueOutOfRange,  0},
      {0x32, {5, 0x00, 0x00, 0x80}, HidStatus::Success,           128,    HidStatus::Success,        501},
      {0x32, {5, 0x00, 0x00, 0xFF}, HidStatus::Success,           255,    HidStatus::Success,       1000},
      {0x32, {5, 0x00, 0x00},       HidStatus::InvalidReportLength, 0,    HidStatus::InvalidReportLength, 0},
      {0x32, {6, 0x00, 0x00, 0xFF}, HidStatus::IncompatibleReportId, 0,   HidStatus::IncompatibleReportId, 0},
      {0x33, {5, 0x00, 0x00, 0xFF}, HidStatus::UsageNotFound,      0,    HidStatus::UsageNotFound,    0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "usage " << c.usage << ", " << c.report.size() << " bytes");
    int32_t value = 0;
    EXPECT_EQ(GetUsageValue(values, HidReportType::Input, 0x01, c.usage, c.report.data(),
                            c.report.size(), value),
              c.status);
    // The value is compared only on success, since a failed call promises nothing about it.
    if (c.status == HidStatus::Success) {
      EXPECT_EQ(value, c.value);
    }
    int32_t scaled = 0;
    EXPECT_EQ(GetScaledUsageValue(values, HidReportType::Input, 0x01, c.usage, c.report.data(),
                                  c.report.size(), scaled),
              c.scaledStatus);
    if (c.scaledStatus == HidStatus::Success) {
      EXPECT_EQ(scaled, c.scaled);
    }
  }
}

TEST(HidReportDescriptor, NodeWithTwoCollectionsIsLimitedToEach) {
  const Bytes& both = hid_fixtures::kSystemAndConsumer;
  // A node carrying two top-level collections is counted, and then each collection is cut out as a
  // descriptor of its own.
  EXPECT_EQ(CountTopLevelCollections(both.data(), both.size()), 2u);
  const HidReportDescriptor whole = Parse(both);
  ASSERT_EQ(whole.collections.size(), 2u);

  const Bytes system = LimitToCollection(both.data(), both.size(), 0);
  const HidReportDescriptor first = Parse(system);
  ASSERT_EQ(first.collections.size(), 1u);
  EXPECT_EQ(first.collections[0].caps.usagePage, 0x01);
  EXPECT_EQ(first.collections[0].caps.usage, 0x80);
  EXPECT_EQ(first.collections[0].caps.inputReportLength, 2);
  // Each cut-out descriptor keeps only its own report id, 2 for system and 3 for consumer.
  EXPECT_EQ(first.collections[0].Of(HidReportType::Input).reportIds, Bytes{2});

  const Bytes consumer = LimitToCollection(both.data(), both.size(), 1);
  const HidReportDescriptor second = Parse(consumer);
  ASSERT_EQ(second.collections.size(), 1u);
  EXPECT_EQ(second.collections[0].caps.usagePage, 0x0C);
  EXPECT_EQ(second.collections[0].caps.inputReportLength, 5);
  EXPECT_EQ(second.collections[0].Of(HidReportType::Input).reportIds, Bytes{3});

  // Index 2 is past the two collections, so an empty descriptor comes back.
  EXPECT_TRUE(LimitToCollection(both.data(), both.size(), 2).empty());
}

// Logical and physical extents are signed numbers of their item's size, whatever the minimum.
TEST(HidReportDescriptor, LogicalAndPhysicalExtentsAreSigned) {
  struct Case {
    const char* name;
    Bytes extents;  // global items placed before one 16-bit X value
    // Each set of extents is wrapped in the same header and trailer, and the test reads one report
    // whose id byte is 7 and whose X field is 0xFFFF.
    int32_t logicalMin, logicalMax, physicalMin, physicalMax;
    HidStatus scaledStatus;  // of a report whose X field is 0xFFFF
    int32_t scaled;
  };
  // With a minimum of 0 and a maximum of -1 the range is upside down, so scaling refuses it. With
  // maximum 255, 0xFFFF read as 65535 is out of range. A negative minimum makes 0xFFFF read as -1,
  // and physical extents of 0,0 give back the raw value.
  const Case cases[] = {
      {"two-byte FF FF is -1", {0x15, 0x00, 0x26, 0xFF, 0xFF}, 0, -1, 0, 0,
       HidStatus::BadLogicalPhysical, 0},
      {"one-byte FF is -1", {0x15, 0x00, 0x25, 0xFF}, 0, -1, 0, 0, HidStatus::BadLogicalPhysical, 0},
      {"FF 00 is 255", {0x15, 0x00, 0x26, 0xFF, 0x00}, 0, 255, 0, 0, HidStatus::ValueOutOfRange, 0},
      {"whole signed range", {0x16, 0x00, 0x80, 0x26, 0xFF, 0x7F}, -32768, 32767, 0, 0,
       HidStatus::Success, -1},
      {"four-byte maximum", {0x15, 0x00, 0x27, 0xFF, 0xFF, 0x00, 0x00}, 0, 65535, 0, 0,
       HidStatus::Success, 65535},
      {"physical -100 to 100", {0x15, 0x81, 0x25, 0x7F, 0x35, 0x9C, 0x45, 0x64}, -127, 127,
       -100, 100, HidStatus::Success, -1},
      {"physical one-byte FF is -1", {0x15, 0x00, 0x27, 0xFF, 0xFF, 0x00, 0x00, 0x35, 0x00, 0x45, 0xFF},
       0, 65535, 0, -1, HidStatus::BadLogicalPhysical, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes descriptor = {0x05, 0x01, 0x09, 0x04, 0xA1, 0x01, 0x85, 0x07};
    descriptor.insert(descriptor.end(), c.extents.begin(), c.extents.end());
    descriptor.insert(descriptor.end(), {0x09, 0x30, 0x75, 0x10, 0x95, 0x01, 0x81, 0x02, 0xC0});
    // at() throws if the parse produced no collection, so a refused descriptor fails the test
    // instead of reading past the end.
    const HidCollection joystick = Parse(descriptor).collections.at(0);
    const HidValueCaps& x = joystick.Of(HidReportType::Input).values.at(0);
    EXPECT_EQ(x.logicalMin, c.logicalMin);
    EXPECT_EQ(x.logicalMax, c.logicalMax);
    EXPECT_EQ(x.physicalMin, c.physicalMin);
    EXPECT_EQ(x.physicalMax, c.physicalMax);
    const Bytes report = {7, 0xFF, 0xFF};
    int32_t scaled = 0;
    EXPECT_EQ(GetScaledUsageValue(joystick, HidReportType::Input, 0x01, 0x30, report.data(),
                                  report.size(), scaled),
              c.scaledStatus);
    if (c.scaledStatus == HidStatus::Success) {
      EXPECT_EQ(scaled, c.scaled);
    }
  }
}

// A constant item that names a usage is a capability, as Windows counts them, but its bits are
// never read as buttons or values.
TEST(HidReportDescriptor, ConstantItemsWithAUsageAreCountedButNeverRead) {
  // Feature report 8: nine vendor buttons, a constant bit with usage 10, six bits of padding, then
  // a constant byte with usage 0x20 followed by a data byte with the same usage.
  const Bytes descriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x08, 0x15, 0x00,
                            0x25, 0x01, 0x75, 0x01, 0x19, 0x01, 0x29, 0x09, 0x95, 0x09, 0xB1,
                            0x02, 0x09, 0x0A, 0x95, 0x01, 0xB1, 0x03, 0x95, 0x06, 0xB1, 0x01,
                            0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x01, 0x09, 0x20, 0xB1, 0x03,
                            0x09, 0x20, 0xB1, 0x02, 0xC0};
  const HidCollection vendor = Parse(descriptor).collections.at(0);
  // Going by the layout above, the report is 8 bits of id + 9 + 1 + 6 bits + 2 bytes = 5 bytes.
  // The six padding bits name no usage and make no capability.
  EXPECT_EQ(vendor.caps.featureButtonCapsCount, 2);  // the nine as one range, and the constant
  EXPECT_EQ(vendor.caps.featureValueCapsCount, 2);
  EXPECT_EQ(vendor.caps.featureReportLength, 5);
  const auto& feature = vendor.Of(HidReportType::Feature);
  EXPECT_FALSE(feature.buttons[0].isConstant);
  EXPECT_TRUE(feature.buttons[1].isConstant);
  EXPECT_EQ(feature.buttons[1].usageMin, 0x0A);
  // 17 = 8 bits of id + the nine one-bit buttons.
  EXPECT_EQ(feature.buttons[1].field.bitPosition, 17u);
  EXPECT_TRUE(feature.values[0].isConstant);

  // Only the nine data buttons count, because the constant bit is never listed.
  EXPECT_EQ(MaxUsageListLength(vendor, HidReportType::Feature, 0xFF00), 9u);
  // All 16 bits after the id are set, the constant bit among them, yet only usages 1 to 9 come
  // back. Of the two 0x20 bytes, 0x22 is the data one.
  const Bytes report = {8, 0xFF, 0xFF, 0x11, 0x22};
  std::vector<uint16_t> usages(16, 0);
  uint32_t count = static_cast<uint32_t>(usages.size());
  EXPECT_EQ(GetUsages(vendor, HidReportType::Feature, 0xFF00, report.data(), report.size(),
                      usages.data(), count),
            HidStatus::Success);
  usages.resize(count);
  EXPECT_EQ(usages, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  int32_t value = 0;
  EXPECT_EQ(GetUsageValue(vendor, HidReportType::Feature, 0xFF00, 0x20, report.data(),
                          report.size(), value),
            HidStatus::Success);
  EXPECT_EQ(value, 0x22);
  // 0x0A names only a constant button, so no value can be found for it.
  EXPECT_EQ(GetUsageValue(vendor, HidReportType::Feature, 0xFF00, 0x0A, report.data(),
                          report.size(), value),
            HidStatus::UsageNotFound);
}

struct HostileCase {
  const char* name;
  Bytes descriptor;
};

TEST(HidReportDescriptor, MalformedAndAbsurdDescriptorsAreRejected) {
  // Forty nested collections, nine global pushes, 256 top-level collections and 5000 usages are
  // each meant to be past a limit the parser keeps.
  Bytes deep;
  for (int i = 0; i < 40; ++i) deep.insert(deep.end(), {0xA1, 0x00});
  for (int i = 0; i < 40; ++i) deep.push_back(0xC0);
  Bytes pushes(9, 0xA4);
  Bytes manyCollections;
  for (int i = 0; i < 256; ++i) manyCollections.insert(manyCollections.end(), {0xA1, 0x01, 0xC0});
  Bytes manyUsages = {0x05, 0x01, 0xA1, 0x01};
  for (int i = 0; i < 5000; ++i) manyUsages.insert(manyUsages.end(), {0x09, 0x30});
  manyUsages.insert(manyUsages.end(), {0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xC0});
  const HostileCase cases[] = {
      {"item cut short", {0x05, 0x01, 0x26, 0xFF}},
      {"long item cut short", {0xFE, 0x10, 0x00, 0x01}},
      {"collection never closed", {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01}},
      {"end without collection", {0xC0}},
      {"report id 0", {0xA1, 0x01, 0x85, 0x00, 0xC0}},
      {"report id above 255", {0xA1, 0x01, 0x86, 0x00, 0x01, 0xC0}},
      {"pop without push", {0xB4}},
      {"global stack too deep", pushes},
      {"collections nested too deep", deep},
      {"too many collections", manyCollections},
      {"too many usages", manyUsages},
      {"usage maximum below minimum", {0xA1, 0x01, 0x19, 0x10, 0x29, 0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02, 0xC0}},
      {"descriptor too large", Bytes(kMaxReportDescriptorSize + 1, 0x00)},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    HidReportDescriptor parsed;
    std::string error;
    // A refusal must come with error text and leave no partial collections in the result.
    EXPECT_FALSE(ParseReportDescriptor(c.descriptor.data(), c.descriptor.size(), parsed, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(parsed.collections.empty());
  }
}

// Every cut and every one-byte change of the real descriptors must parse or be refused without
// reading outside the bytes, and whatever parses must read reports of its own lengths safely.
TEST(HidReportDescriptor, DamagedDescriptorsAreHandledSafely) {
  // Each fixture is cut at every length and has each of its bytes replaced in turn.
  const Bytes* fixtures[] = {&hid_fixtures::kBootKeyboard, &hid_fixtures::kConsumerControl,
                             &hid_fixtures::kVendorCommands, &hid_fixtures::kSystemAndConsumer,
                             &hid_fixtures::kSignedAndScaledValues};
  // The replacements are zero, one, and values around the sign bit and at the top of the byte.
  const uint8_t replacements[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
  auto exercise = [](const Bytes& bytes) {
    HidReportDescriptor parsed;
    // Refusal is an acceptable outcome. Only descriptors that parse go on to the readers.
    if (!ParseReportDescriptor(bytes.data(), bytes.size(), parsed)) return;
    for (const HidCollection& collection : parsed.collections) {
      ASSERT_LE(collection.caps.inputReportLength, kMaxReportLength);
      // A report one byte longer than the parsed input length, with every bit set, so every field
      // reads at its extreme.
      Bytes report(collection.caps.inputReportLength + 1u, 0xFF);
      for (uint8_t id : collection.Of(HidReportType::Input).reportIds) {
        report[0] = id;
        // Page 0 asks for every page, so the room from MaxUsageListLength must hold everything
        // GetUsages writes.
        std::vector<uint16_t> usages(MaxUsageListLength(collection, HidReportType::Input, 0));
        uint32_t count = static_cast<uint32_t>(usages.size());
        GetUsages(collection, HidReportType::Input, 0, report.data(), report.size(),
                  usages.data(), count);
        ASSERT_LE(count, usages.size());
        for (const HidValueCaps& value : collection.Of(HidReportType::Input).values) {
          int32_t out = 0;
          // Every value capability is read at its last usage, with whatever scaling its parsed
          // extents give.
          GetScaledUsageValue(collection, HidReportType::Input, value.usagePage, value.usageMax,
                              report.data(), report.size(), out);
        }
      }
    }
    // LimitToCollection runs on every variant, whether or not it parsed.
    LimitToCollection(bytes.data(), bytes.size(), 0);
  };
  for (const Bytes* fixture : fixtures) {
    // The cuts run from the empty descriptor up to the whole one.
    for (size_t cut = 0; cut <= fixture->size(); ++cut) {
      exercise(Bytes(fixture->begin(), fixture->begin() + static_cast<std::ptrdiff_t>(cut)));
    }
    for (size_t at = 0; at < fixture->size(); ++at) {
      for (uint8_t replacement : replacements) {
        Bytes damaged = *fixture;
        damaged[at] = replacement;
        exercise(damaged);
      }
    }
  }
}

}  // namespace
}  // namespace keyvane
