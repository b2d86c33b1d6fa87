/*
 * Checks that the report-descriptor parser refuses only the one top-level collection whose
 * capabilities would cost too much, while its neighbours parse exactly as they would alone. A
 * large but acceptable collection, the touch panel's configuration, must not be refused. Helpers
 * build each costly collection from raw item bytes, wrap it in a vendor collection, and place it
 * between the system-control and consumer-control fixtures. The last test runs these descriptors
 * through a fake hidraw tree and HidrawBackend, so that refusal also shows as missing paths and
 * failed opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hid/hid_report_descriptor.h"
#include "platform/hid/hidraw_backend.h"
#include "platform/hid_fake_sysfs.h"
#include "platform/hid_fixture_descriptors.h"

namespace keyvane {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::FakeHidrawTree;

HidReportDescriptor Parse(const Bytes& bytes) {
  HidReportDescriptor parsed;
  std::string error;
  // Parsing must succeed even when a collection is refused: refusal is recorded on that
  // collection, not returned as a failure.
  EXPECT_TRUE(ParseReportDescriptor(bytes.data(), bytes.size(), parsed, &error)) << error;
  return parsed;
}

void AppendUsage(Bytes& bytes, uint16_t usage) {
  // Item 0x0A is Usage with two data bytes, low byte first, so usage 0x1234 appends 0A 34 12.
  bytes.insert(bytes.end(), {0x0A, static_cast<uint8_t>(usage), static_cast<uint8_t>(usage >> 8)});
}

// A vendor collection (page 0xFF00, usage 1) whose body is `body`.
Bytes VendorCollection(const Bytes& body) {
  // 06 00 FF sets usage page 0xFF00, 09 01 sets usage 1, and A1 01 opens an application
  // collection. The 0xC0 below closes it.
  Bytes bytes = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01};
  bytes.insert(bytes.end(), body.begin(), body.end());
  bytes.push_back(0xC0);
  return bytes;
}

// `count` fields of `bits` bits in report 0x20, each field with a usage of its own.
Bytes OneUsagePerField(uint16_t count, uint8_t bits) {
  // These items are report ID 0x20, logical range 0 to 1, report size `bits`, and a two-byte
  // report count. They are followed by one Usage item per field and then Input (Data, Variable).
  // With 1-bit fields of range 0 to 1 the fields are buttons, and with 8-bit fields they are
  // values.
  Bytes body = {0x85, 0x20, 0x15, 0x00, 0x25, 0x01, 0x75, bits, 0x96,
                static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
  for (uint16_t usage = 1; usage <= count; ++usage) AppendUsage(body, usage);
  body.insert(body.end(), {0x81, 0x02});
  return body;
}

// Two value ranges of 40,000 two-bit fields, in reports 0x21 and 0x22.
Bytes ManyValueUsages() {
  // Logical range 0 to 3, report size 2 and count 0x9C40 (40,000) are global items, so both
  // reports below share them. Each report then sets its own id and a usage range of 1 to 0x9C40,
  // giving 40,000 value usages per report.
  Bytes body = {0x15, 0x00, 0x25, 0x03, 0x75, 0x02, 0x96, 0x40, 0x9C};
  for (uint8_t id : {0x21, 0x22}) {
    body.insert(body.end(), {0x85, id, 0x19, 0x01, 0x2A, 0x40, 0x9C, 0x81, 0x02});
  }
  return body;
}

// `reason` must equal the refusal text recorded on the collection.
struct RefusedCase {
  const char* name;
  Bytes collection;
  const char* reason;
};

std::vector<RefusedCase> CollectionsThatCostTooMuch() {
  return {
      {"1,100 value capabilities", VendorCollection(OneUsagePerField(1100, 8)),
       "too many capabilities"},
      {"600 buttons, each with a list of 600", VendorCollection(OneUsagePerField(600, 1)),
       "usage lists too large"},
      {"80,000 value usages", VendorCollection(ManyValueUsages()), "too many value usages"},
      {"report one byte over the limit",
       VendorCollection({0x85, 0x20, 0x09, 0x02, 0x75, 0x08, 0x96, 0x00, 0x40, 0x81, 0x02}),
       "report too long"},
      {"report of 4 GiB",
       VendorCollection({0x85, 0x20, 0x09, 0x02, 0x77, 0xFF, 0xFF, 0x00, 0x00, 0x97, 0xFF, 0xFF,
                         0x00, 0x00, 0x81, 0x02}),
       "report too long"},
      {"padding over the limit",
       VendorCollection({0x85, 0x20, 0x75, 0xFF, 0x96, 0x10, 0x02, 0x81, 0x01}), "report too long"},
  };
}

// System control, then the costly collection, then consumer control: one node of three.
Bytes Between(const Bytes& refused) {
  // The parsed result holds three collections, with the costly one always at index 1.
  Bytes bytes = hid_fixtures::kSystemControl;
  bytes.insert(bytes.end(), refused.begin(), refused.end());
  bytes.insert(bytes.end(), hid_fixtures::kConsumerControl.begin(),
               hid_fixtures::kConsumerControl.end());
  return bytes;
}

// The feature report length of 1,040 is 1,039 data bytes plus the report ID byte.
TEST(HidCollectionRefusal, ConfigurationCollectionOfATouchPanelIsParsedWithItsNeighbours) {
  const HidReportDescriptor panel = Parse(hid_fixtures::kTouchPanel);
  ASSERT_EQ(panel.collections.size(), 3u);
  struct Expected {
    uint16_t usagePage, usage, inputLength, featureLength;
    uint16_t inputButtons, inputValues, featureValues;
  };
  const Expected expected[] = {
      // page   usage  in  feat   inB inV featV
      {0x0001, 0x02,  6,  0,     1,  2,  0},  // mouse
      {0x000D, 0x04,  14, 2,     2,  7,  1},  // touch screen with two fingers
      {0xFF00, 0x01,  0,  1040,  0,  0,  9},  // configuration: nine reports of 1039 data bytes
  };
  for (size_t c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    const HidCollection& collection = panel.collections[c];
    EXPECT_FALSE(collection.Refused()) << collection.refusal;
    EXPECT_EQ(collection.caps.usagePage, expected[c].usagePage);
    EXPECT_EQ(collection.caps.usage, expected[c].usage);
    EXPECT_EQ(collection.caps.inputReportLength, expected[c].inputLength);
    EXPECT_EQ(collection.caps.featureReportLength, expected[c].featureLength);
    EXPECT_EQ(collection.caps.inputButtonCapsCount, expected[c].inputButtons);
    EXPECT_EQ(collection.caps.inputValueCapsCount, expected[c].inputValues);
    EXPECT_EQ(collection.caps.featureValueCapsCount, expected[c].featureValues);
  }
  // The nine feature reports appear in descriptor order. The last has 1,039 one-byte fields under
  // usage 0x18.
  const auto& configuration = panel.collections[2].Of(HidReportType::Feature);
  EXPECT_EQ(configuration.reportIds,
            (Bytes{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18}));
  EXPECT_EQ(configuration.values[8].field.reportCount, 1039);
  EXPECT_EQ(configuration.values[8].usageMin, 0x18);
}

// Each neighbour is compared with the same fixture parsed on its own, so anything the refused
// bytes leak into parser state shows as a difference.
TEST(HidCollectionRefusal, CostlyCollectionIsRefusedAloneAndTheOthersKeepTheirCapabilities) {
  const HidReportDescriptor system = Parse(hid_fixtures::kSystemControl);
  const HidReportDescriptor consumer = Parse(hid_fixtures::kConsumerControl);
  for (const RefusedCase& c : CollectionsThatCostTooMuch()) {
    SCOPED_TRACE(c.name);
    const HidReportDescriptor node = Parse(Between(c.collection));
    ASSERT_EQ(node.collections.size(), 3u);
    const HidCollection& refused = node.collections[1];
    EXPECT_EQ(refused.refusal, c.reason);
    // A refused collection keeps its usage page, but its lengths and every per-type capability
    // list are emptied.
    EXPECT_EQ(refused.caps.usagePage, 0xFF00);  // still says what it was
    EXPECT_EQ(refused.caps.inputReportLength, 0);
    EXPECT_EQ(refused.caps.inputButtonCapsCount + refused.caps.inputValueCapsCount, 0);
    for (const HidReportTypeCaps& reports : refused.reports) {
      EXPECT_TRUE(reports.buttons.empty() && reports.values.empty() && reports.reportIds.empty());
    }
    const std::pair<const HidCollection&, const HidCollection&> neighbours[] = {
        {node.collections[0], system.collections[0]},
        {node.collections[2], consumer.collections[0]}};
    for (const auto& [got, alone] : neighbours) {
      EXPECT_FALSE(got.Refused());
      EXPECT_EQ(got.caps.usagePage, alone.caps.usagePage);
      EXPECT_EQ(got.caps.inputReportLength, alone.caps.inputReportLength);
      EXPECT_EQ(got.caps.inputButtonCapsCount, alone.caps.inputButtonCapsCount);
      EXPECT_EQ(got.Of(HidReportType::Input).reportIds, alone.Of(HidReportType::Input).reportIds);
      // In both fixtures the first data field starts right after the 8-bit report ID. A shift here
      // would mean the refused collection's fields had leaked into the neighbour's reports.
      EXPECT_EQ(got.Of(HidReportType::Input).buttons[0].field.bitPosition, 8u);
    }
  }
}

// Each path is the device node plus vendor and product ids in lowercase hex, the two-digit
// interface number, and a two-digit collection number counted from 1. The panel's three
// collections all appear; each three-collection node lists col01 and col03 but never its refused
// col02.
TEST(HidCollectionRefusal, EnumerationListsEveryCollectionButTheRefusedOnes) {
  const auto cases = CollectionsThatCostTooMuch();
  FakeHidrawTree tree;
  tree.Add({0, 0x1B96, 0x1B05, 0, 0x0100, hid_fixtures::kTouchPanel});
  for (unsigned n = 0; n < cases.size(); ++n) {
    tree.Add({n + 1, 0x0C45, 0x652F, 2, 0x0105, Between(cases[n].collection)});
  }
  // Node 20 holds only a refused collection, so it contributes no path at all.
  tree.Add({20, 0x0C45, 0x652F, 3, 0x0105, cases[0].collection});  // its only collection
  HidrawBackend backend(tree.Locations());
  std::vector<std::string> paths;
  ASSERT_TRUE(backend.EnumeratePaths(paths));

  std::vector<std::string> expected;
  const std::string panel = tree.Node(0) + "#vid_1b96&pid_1b05&mi_00&col0";
  for (const char* c : {"1", "2", "3"}) expected.push_back(panel + c);
  for (unsigned n = 0; n < cases.size(); ++n) {
    expected.push_back(tree.Node(n + 1) + "#vid_0c45&pid_652f&mi_02&col01");
    expected.push_back(tree.Node(n + 1) + "#vid_0c45&pid_652f&mi_02&col03");
  }
  EXPECT_EQ(paths, expected);

  for (const char* c : {"1", "2", "3"}) {
    EXPECT_NE(backend.Open(panel + c, true, true, false), nullptr) << c;
  }
  const std::string node = tree.Node(1) + "#vid_0c45&pid_652f&mi_02&col0";
  EXPECT_EQ(backend.Open(node + "2", true, true, false), nullptr);
  auto consumer = backend.Open(node + "3", true, true, false);
  ASSERT_NE(consumer, nullptr);
  // Opening one collection's path yields a descriptor holding only that collection, here the
  // consumer control.
  const Bytes bytes = consumer->ReportDescriptor();
  const HidReportDescriptor parsed = Parse(bytes);
  ASSERT_EQ(parsed.collections.size(), 1u);
  EXPECT_EQ(parsed.collections[0].caps.usagePage, 0x0C);
  // Opening node 20 by its bare path also fails.
  EXPECT_EQ(backend.Open(tree.Node(20), true, true, false), nullptr);
}

}  // namespace
}  // namespace keyvane
