/*
 * Checks HidrawBackend against a fake tree of hidraw nodes and their sysfs entries. EnumeratePaths
 * is expected to give one path per top-level collection, carrying vid/pid, interface and
 * collection markers, in node-number order. Open is expected to use those markers to pick the
 * collection whose descriptor and attributes it hands out, and Exists to follow the node as it is
 * removed. Each test builds its own tree and passes tree.Locations() to the backend, so the
 * backend looks only at the fake directories.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hid/cancel_event.h"
#include "platform/hid/hid_report_descriptor.h"
#include "platform/hid/hidraw_backend.h"
#include "platform/hid_fake_sysfs.h"
#include "platform/hid_fixture_descriptors.h"

namespace keyvane {
namespace {

using testing::FakeHidrawNode;
using testing::FakeHidrawTree;

// A keyboard's three interfaces, a node with a broken descriptor and a Bluetooth keyboard whose
// node number sorts after them only by value.
void AddKeyboard(FakeHidrawTree& tree) {
  // Going by what the tests expect, the fields are node number, vendor id, product id, interface
  // number, version and descriptor bytes.
  tree.Add({0, 0x0C45, 0x652F, 0, 0x0105, hid_fixtures::kBootKeyboard});
  tree.Add({1, 0x0C45, 0x652F, 1, 0x0105, hid_fixtures::kVendorCommands});
  tree.Add({2, 0x0C45, 0x652F, 2, 0x0105, hid_fixtures::kSystemAndConsumer});
  // Node 3's two-byte descriptor opens a collection that never ends, and the expected path list
  // has no entry for hidraw3.
  tree.Add({3, 0x0C45, 0x652F, 3, 0x0105, {0xA1, 0x01}});
  // Interface -1 gives a path with no &mi_ marker. Node 10 is listed after node 2, although
  // "hidraw10" sorts before "hidraw2" as text.
  tree.Add({10, 0x320F, 0x5064, -1, 0, hid_fixtures::kBootKeyboard});
}

TEST(HidrawBackend, OnePathPerTopLevelCollectionWithMarkers) {
  FakeHidrawTree tree;
  AddKeyboard(tree);
  HidrawBackend backend(tree.Locations());
  std::vector<std::string> paths;
  ASSERT_TRUE(backend.EnumeratePaths(paths));
  const std::string dev = tree.Locations().deviceRoot;
  // hidraw2 holds two top-level collections, so it gets &col01 and &col02. Single-collection nodes
  // get no &col marker.
  const std::vector<std::string> expected = {
      dev + "/hidraw0#vid_0c45&pid_652f&mi_00",
      dev + "/hidraw1#vid_0c45&pid_652f&mi_01",
      dev + "/hidraw2#vid_0c45&pid_652f&mi_02&col01",
      dev + "/hidraw2#vid_0c45&pid_652f&mi_02&col02",
      dev + "/hidraw10#vid_320f&pid_5064",
  };
  EXPECT_EQ(paths, expected);
}

TEST(HidrawBackend, MachineWithoutHidrawHasNoPaths) {
  // Neither directory exists, and that is expected to count as success with no devices, not as an
  // error.
  HidrawBackend backend({"/nonexistent-sysfs", "/nonexistent-dev"});
  // The stale entry shows that EnumeratePaths clears the vector rather than appending to it.
  std::vector<std::string> paths = {"stale"};
  EXPECT_TRUE(backend.EnumeratePaths(paths));
  EXPECT_TRUE(paths.empty());
}

TEST(HidrawBackend, OpenGivesTheCollectionOfItsPath) {
  FakeHidrawTree tree;
  AddKeyboard(tree);
  HidrawBackend backend(tree.Locations());
  const std::string node = tree.Node(2);
  struct Case {
    std::string path;
    bool opens;
    uint16_t usagePage;
  };
  // Expected outcomes: an upper-case COL marker is accepted. col03 is past the node's two
  // collections. A two-collection node without a col marker is refused. Node 7 does not exist.
  const Case cases[] = {
      {node + "#vid_0c45&pid_652f&mi_02&col01", true, 0x01},
      {node + "#vid_0c45&pid_652f&mi_02&COL02", true, 0x0C},
      {node + "#vid_0c45&pid_652f&mi_02&col03", false, 0},
      {node + "#vid_0c45&pid_652f&mi_02", false, 0},  // which of the two is not said
      {tree.Node(1), true, 0xFF1C},                    // a bare node with a single collection
      {tree.Node(7) + "#vid_0c45&pid_652f&mi_01", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The read-only open and the read-write open must both expose the same single collection.
    for (const bool readWrite : {false, true}) {
      auto connection = backend.Open(c.path, readWrite, readWrite, false);
      ASSERT_EQ(connection != nullptr, c.opens);
      if (!connection) continue;
      // ReportDescriptor holds only the chosen collection, which is why exactly one collection
      // parses out of it.
      const std::vector<uint8_t> bytes = connection->ReportDescriptor();
      HidReportDescriptor parsed;
      ASSERT_TRUE(ParseReportDescriptor(bytes.data(), bytes.size(), parsed));
      ASSERT_EQ(parsed.collections.size(), 1u);
      EXPECT_EQ(parsed.collections[0].caps.usagePage, c.usagePage);
      EXPECT_EQ(connection->Attributes().vendorId, 0x0C45);
      EXPECT_EQ(connection->Attributes().productId, 0x652F);
      EXPECT_EQ(connection->Attributes().versionNumber, 0x0105);
    }
  }
}

TEST(HidrawBackend, ExistsFollowsTheNode) {
  FakeHidrawTree tree;
  AddKeyboard(tree);
  HidrawBackend backend(tree.Locations());
  const std::string path = tree.Node(1) + "#vid_0c45&pid_652f&mi_01";
  EXPECT_TRUE(backend.Exists(path));
  // Once the node is gone, Exists turns false and Open refuses the same path, even though the path
  // once enumerated.
  tree.RemoveNode(1);
  EXPECT_FALSE(backend.Exists(path));
  EXPECT_EQ(backend.Open(path, false, false, false), nullptr);
}

}  // namespace
}  // namespace keyvane
