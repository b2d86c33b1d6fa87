/*
 * Checks CHidDevice against two backends: a hidraw backend over a fake sysfs tree built from
 * fixture descriptors, and a backend whose one node is a socket pair, so the test writes the
 * keyboard's reports itself. The tree tests cover enumeration and its path cursor, the numbers
 * read from path markers, capabilities, and how input reports fill button and value items. The
 * socket-pair tests cover reads, writes, time-outs, unplug, cancel and close across threads. Each
 * tree test opens a node by its name plus an optional marker suffix, once the fixture or the test
 * has added that node.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/hid_device.h"
#include "platform/hid/hid_report_reading.h"
#include "platform/hid/hidraw_backend.h"
#include "platform/hid/hidraw_connection.h"
#include "platform/hid_fake_sysfs.h"
#include "platform/hid_fixture_descriptors.h"

namespace keyvane {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::FakeHidrawNode;
using testing::FakeHidrawTree;

// The list starts with room for 8 paths and doubles when one more would not fit: 9 nodes need 16,
// 17 nodes pass through 16 to 32, and 8 or none stay at 8.
TEST(CHidDevice, PathListGrowsByDoubling) {
  struct Case {
    unsigned nodes;
    size_t capacity;
  };
  const Case cases[] = {{0, 8}, {8, 8}, {9, 16}, {17, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nodes);
    FakeHidrawTree tree;
    for (unsigned n = 0; n < c.nodes; ++n) {
      // Every node gets the same vendor descriptor, so only the number of nodes differs between
      // cases.
      tree.Add({n, 0x0C45, 0x652F, static_cast<int>(n % 4), 0x0105, hid_fixtures::kVendorCommands});
    }
    HidrawBackend backend(tree.Locations());
    CHidDevice device(backend);
    // NextPath has nothing to return until Enumerate has built a list.
    EXPECT_EQ(device.NextPath(), nullptr);  // no list yet
    ASSERT_TRUE(device.Enumerate());
    EXPECT_EQ(device.PathCount(), c.nodes);
    EXPECT_EQ(device.PathCapacity(), c.capacity);
    for (unsigned n = 0; n < c.nodes; ++n) {
      const std::string* path = device.NextPath();
      ASSERT_NE(path, nullptr);
      // Paths come back in node order, each one the node name followed by '#' and its markers;
      // rfind at position 0 tests for that prefix.
      EXPECT_EQ(path->rfind(tree.Node(n) + "#", 0), 0u) << *path;
    }
    EXPECT_EQ(device.NextPath(), nullptr);
    // A new enumeration starts the cursor again; freeing the list ends it.
    ASSERT_TRUE(device.Enumerate());
    // Enumerating again rewinds the cursor to the first path; with no nodes there is still
    // nothing.
    EXPECT_EQ(device.NextPath() != nullptr, c.nodes > 0);
    device.FreePathList();
    EXPECT_EQ(device.NextPath(), nullptr);
  }
}

// Four interfaces of one keyboard on nodes 0 to 3, each with its own descriptor. backend_ is
// declared after tree_, so it is built from locations that already exist; nodes added later, in
// SetUp or in a test, still open through it.
class CHidDeviceOnFakeTree : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.Add({0, 0x0C45, 0x652F, 0, 0x0105, hid_fixtures::kBootKeyboard});
    tree_.Add({1, 0x0C45, 0x652F, 1, 0x0105, hid_fixtures::kVendorCommands});
    tree_.Add({2, 0x0C45, 0x652F, 2, 0x0105, hid_fixtures::kSystemAndConsumer});
    tree_.Add({3, 0x0C45, 0x652F, 3, 0x0105, hid_fixtures::kSignedAndScaledValues});
  }
  std::string Node(unsigned n) const { return tree_.Node(n); }

  FakeHidrawTree tree_;
  HidrawBackend backend_{tree_.Locations()};
};

// Marker names match in any letter case, mi_ is read as hex (mi_0a gives 10), col gives the
// collection number, and a missing marker leaves its number 0. The part before '#' alone picks the
// node, so a bare node name opens too.
TEST_F(CHidDeviceOnFakeTree, InterfaceAndCollectionNumbersFromTheMarkersInAnyCase) {
  struct Case {
    std::string path;
    uint32_t interfaceNumber;
    uint32_t collectionNumber;
    uint16_t usagePage;
  };
  const Case cases[] = {
      {Node(1) + "#vid_0c45&pid_652f&mi_01", 1, 0, 0xFF1C},
      {Node(1) + "#VID_0C45&PID_652F&MI_02", 2, 0, 0xFF1C},
      {Node(1), 0, 0, 0xFF1C},
      {Node(1) + "#vid_0c45&pid_652f", 0, 0, 0xFF1C},
      {Node(2) + "#vid_0c45&pid_652f&Mi_0a&COL02", 10, 2, 0x000C},
      {Node(2) + "#vid_0c45&pid_652f&mi_02&col01", 2, 1, 0x0001},
  };
  CHidDevice device(backend_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Neither read nor write: opened for attributes and capabilities only.
    ASSERT_TRUE(device.Open(c.path, false, false, true, false));
    EXPECT_EQ(device.DevicePath(), c.path);
    EXPECT_EQ(device.InterfaceNumber(), c.interfaceNumber);
    EXPECT_EQ(device.CollectionNumber(), c.collectionNumber);
    EXPECT_EQ(device.Capabilities().usagePage, c.usagePage);
    EXPECT_EQ(device.Attributes().vendorId, 0x0C45);
  }
  EXPECT_TRUE(device.Close());
  EXPECT_FALSE(device.Close());
  // Node 9 does not exist, so the open fails and leaves the device closed.
  EXPECT_FALSE(device.Open(Node(9) + "#vid_0c45&pid_652f&mi_01", true, true, true, false));
  EXPECT_FALSE(device.IsOpen());
}

// The input buffer is sized from the input report length, and the single input item takes report
// id 4.
TEST_F(CHidDeviceOnFakeTree, VendorInterfaceCapabilities) {
  CHidDevice device(backend_);
  ASSERT_TRUE(device.Open(Node(1) + "#vid_0c45&pid_652f&mi_01", true, true, true, false));
  const HidCaps& caps = device.Capabilities();
  EXPECT_EQ(caps.usagePage, 0xFF1C);
  EXPECT_EQ(caps.usage, 0x92);
  EXPECT_EQ(caps.inputReportLength, 64);
  EXPECT_EQ(caps.outputReportLength, 64);
  EXPECT_EQ(caps.featureReportLength, 0);
  EXPECT_EQ(device.InputReportBuffer().size(), 64u);
  ASSERT_EQ(device.InputItems().size(), 1u);
  EXPECT_EQ(device.InputItems()[0].kind, 0);
  EXPECT_EQ(device.InputItems()[0].reportId, 4);
  EXPECT_EQ(device.OutputItems().size(), 1u);
}

// Sets every item to a state no report produces, so that untouched items can be recognised.
void MarkItems(std::vector<HidReportItem>& items) {
  for (HidReportItem& item : items) {
    std::fill(item.usages.begin(), item.usages.end(), 0xBEEF);
    item.lastValue = item.lastScaledValue = 12345;
    item.valid = false;
  }
}

struct ButtonCase {
  const char* name;
  Bytes report;
  std::vector<std::vector<uint16_t>> lists;  // each button item's list, in item order
};

// These reports are id 1, a modifier bitmask, a skipped byte and six key slots. A set bit gives
// 0xE0 plus its bit number: 0x02 sets bit 1 and gives 0xE1. An empty report leaves both lists
// empty but valid.
TEST_F(CHidDeviceOnFakeTree, ButtonItemsKeepOnlyTheirOwnUsages) {
  CHidDevice device(backend_);
  ASSERT_TRUE(device.Open(Node(0) + "#vid_0c45&pid_652f&mi_00", true, false, true, false));
  ASSERT_EQ(device.InputItems().size(), 2u);
  // Both items of the key page see the whole page's 14 usages: 8 modifier bits and 6 key slots.
  EXPECT_EQ(device.InputItems()[0].usageCapacity, 14u);
  EXPECT_EQ(device.InputItems()[1].usageCapacity, 14u);
  const ButtonCase cases[] = {
      {"shift and two keys", {1, 0x02, 0, 0x04, 0x05, 0, 0, 0, 0}, {{0xE1}, {0x04, 0x05}}},
      {"nothing pressed", {1, 0, 0, 0, 0, 0, 0, 0, 0}, {{}, {}}},
      {"all modifiers, six keys", {1, 0xFF, 0, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09},
       {{0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7}, {0x04, 0x05, 0x06, 0x07, 0x08, 0x09}}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Marking before each case keeps usages left by the previous case from passing.
    MarkItems(device.InputItems());
    ASSERT_TRUE(device.ParseInputReport(c.report.data(), c.report.size()));
    for (size_t i = 0; i < c.lists.size(); ++i) {
      const HidReportItem& item = device.InputItems()[i];
      EXPECT_TRUE(item.valid);
      EXPECT_EQ(item.lastStatus, static_cast<int32_t>(HidStatus::Success));
      const size_t expected = c.lists[i].size();
      // Only the first `expected` slots are compared; with at most 8 kept of 14 there is always a
      // slot after them for the 0.
      const std::vector<uint16_t> kept(item.usages.begin(),
                                       item.usages.begin() + static_cast<std::ptrdiff_t>(expected));
      EXPECT_EQ(kept, c.lists[i]);
      // A 0 ends the list right after the kept usages.
      EXPECT_EQ(item.usages[expected], 0);
    }
  }
}

// When every slot is used no terminator fits: 0x07 sets three bits and fills all three slots with
// 0x81 to 0x83.
TEST_F(CHidDeviceOnFakeTree, FullUsageListHasNoTerminator) {
  CHidDevice device(backend_);
  ASSERT_TRUE(device.Open(Node(2) + "#vid_0c45&pid_652f&mi_02&col01", true, false, true, false));
  ASSERT_EQ(device.InputItems().size(), 1u);
  HidReportItem& buttons = device.InputItems()[0];
  ASSERT_EQ(buttons.usageCapacity, 3u);
  const Bytes report = {2, 0x07};
  ASSERT_TRUE(device.ParseInputReport(report.data(), report.size()));
  EXPECT_EQ(buttons.usages, (std::vector<uint16_t>{0x81, 0x82, 0x83}));
}

// Report id 2 matches no item of the boot keyboard interface, so the parse succeeds and touches
// nothing; a zero-length report fails.
TEST_F(CHidDeviceOnFakeTree, ReportOfAnotherIdLeavesItemsUntouched) {
  CHidDevice device(backend_);
  ASSERT_TRUE(device.Open(Node(0) + "#vid_0c45&pid_652f&mi_00", true, false, true, false));
  MarkItems(device.InputItems());
  const Bytes report = {2, 0xFF, 0, 0x04, 0, 0, 0, 0, 0};
  EXPECT_TRUE(device.ParseInputReport(report.data(), report.size()));
  for (const HidReportItem& item : device.InputItems()) {
    EXPECT_FALSE(item.valid);
    EXPECT_EQ(item.usages, std::vector<uint16_t>(item.usageCapacity, 0xBEEF));
  }
  EXPECT_FALSE(device.ParseInputReport(report.data(), 0));
}

// Report id 5 carries X, Y and Z one byte each: 0xFE is read signed as -2, while Z's 0xFF stays
// 255 and scales to 1000. In the cut report X still takes 0x01, the parse returns false, and Y is
// invalid with InvalidReportLength.
TEST_F(CHidDeviceOnFakeTree, ValueItemsAreReadOrTheParseFails) {
  CHidDevice device(backend_);
  ASSERT_TRUE(device.Open(Node(3) + "#vid_0c45&pid_652f&mi_03", true, false, true, false));
  std::vector<HidReportItem>& items = device.InputItems();
  ASSERT_EQ(items.size(), 3u);  // X, Y, Z
  const Bytes report = {5, 0xFE, 0x03, 0xFF};
  ASSERT_TRUE(device.ParseInputReport(report.data(), report.size()));
  EXPECT_EQ(items[0].lastValue, -2);
  EXPECT_EQ(items[1].lastValue, 3);
  EXPECT_EQ(items[2].lastValue, 255);
  EXPECT_EQ(items[2].lastScaledValue, 1000);
  for (const HidReportItem& item : items) EXPECT_TRUE(item.valid);

  MarkItems(items);
  const Bytes cut = {5, 0x01};  // Y and Z are missing
  EXPECT_FALSE(device.ParseInputReport(cut.data(), cut.size()));
  EXPECT_TRUE(items[0].valid);
  EXPECT_EQ(items[0].lastValue, 1);
  EXPECT_FALSE(items[1].valid);
  EXPECT_EQ(items[1].lastStatus, static_cast<int32_t>(HidStatus::InvalidReportLength));
}

// A constant byte that names a usage is counted among the capabilities but makes no item, so the
// reports it stands in are still parsed.
TEST_F(CHidDeviceOnFakeTree, ConstantFieldWithAUsageIsCountedButMakesNoItem) {
  tree_.Add({4, 0x0C45, 0x652F, 4, 0x0105,
             {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x09, 0x09, 0x30, 0x15, 0x81, 0x25, 0x7F,
              0x75, 0x08, 0x95, 0x01, 0x81, 0x03, 0x09, 0x31, 0x81, 0x06, 0xC0}});
  CHidDevice device(backend_);
  ASSERT_TRUE(device.Open(Node(4) + "#vid_0c45&pid_652f&mi_04", true, false, true, false));
  // The value count includes the constant field, yet the only item is usage 0x31; in the report
  // below 0x12 fills the constant byte and 0xFE is read as -2.
  EXPECT_EQ(device.Capabilities().inputValueCapsCount, 2);
  std::vector<HidReportItem>& items = device.InputItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].usageMin, 0x31);
  const Bytes report = {9, 0x12, 0xFE};
  ASSERT_TRUE(device.ParseInputReport(report.data(), report.size()));
  EXPECT_EQ(items[0].lastValue, -2);
}

// One interface whose node is a socket pair, so the test plays the keyboard's side.
class SocketPairBackend : public HidBackend {
 public:
  // Closes the keyboard's end if open, so the device side sees its peer gone.
  ~SocketPairBackend() override { Unplug(); }
  bool EnumeratePaths(std::vector<std::string>& paths) override {
    paths = {"pair:0#vid_0c45&pid_652f&mi_01"};
    return true;
  }
  // Each open makes a new pair and closes the previous keyboard end first, so a reopened device
  // gets a fresh peer. SOCK_SEQPACKET keeps each write one report.
  std::unique_ptr<HidConnection> Open(const std::string&, bool, bool, bool) override {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) return nullptr;
    Unplug();
    keyboard_ = fds[1];
    HidrawInterface iface;
    iface.attributes = {0x0C45, 0x652F, 0x0105};
    iface.descriptor = hid_fixtures::kVendorCommands;
    iface.numberedReports = true;
    return std::make_unique<HidrawConnection>(fds[0], std::move(iface));
  }
  bool Exists(const std::string&) override { return keyboard_ >= 0; }

  // Fails the calling test unless the whole report goes out in one write.
  void Send(const Bytes& report) const {
    ASSERT_EQ(write(keyboard_, report.data(), report.size()), static_cast<ssize_t>(report.size()));
  }
  void Unplug() {
    if (keyboard_ >= 0) close(keyboard_);
    keyboard_ = -1;
  }

 private:
  int keyboard_ = -1;
};

// A read without time-out on another thread, started and waiting once constructed.
class EndlessRead {
 public:
  // The constructor returns only once a read is pending or the thread has finished, so a Close or
  // Cancel issued next meets a waiting read. thread_ is the last member, so result_ and finished_
  // exist before the thread runs.
  explicit EndlessRead(CHidDevice& device)
      : thread_([this, &device] {
          Bytes buffer(64);
          result_ = device.Read(buffer.data(), buffer.size(), nullptr, -1);
          finished_ = true;
        }) {
    while (!device.ReadPending() && !finished_) std::this_thread::yield();
  }
  // Joins when Result was never called, so the thread never outlives the object.
  ~EndlessRead() {
    if (thread_.joinable()) thread_.join();
  }
  bool Result() {
    thread_.join();
    return result_;
  }

 private:
  std::atomic<bool> result_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

TEST(CHidDevice, ReadsAndWritesEndWithAClearPendingFlag) {
  SocketPairBackend backend;
  CHidDevice device(backend);
  ASSERT_TRUE(device.Open("pair:0#vid_0c45&pid_652f&mi_01", true, true, true, false));
  Bytes buffer(64, 0xEE);
  size_t count = 99;

  // With nothing sent, the 10 ms read times out, resets the count from 99 to 0 and leaves no read
  // pending.
  EXPECT_FALSE(device.Read(buffer.data(), buffer.size(), &count, 10));
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(device.ReadPending());
  EXPECT_EQ(device.LastReadStatus(), HidIoStatus::TimedOut);

  Bytes answer(64, 0);
  answer[0] = 4;
  answer[3] = 0x21;
  backend.Send(answer);
  // The report arrives whole; a zero time-out read then finds nothing queued.
  EXPECT_TRUE(device.Read(buffer.data(), buffer.size(), &count, 10));
  EXPECT_EQ(count, 64u);
  EXPECT_EQ(buffer, answer);
  EXPECT_TRUE(device.Read(buffer.data(), buffer.size(), nullptr, 0) == false);

  EXPECT_TRUE(device.Write(answer.data(), answer.size(), &count, 100));
  EXPECT_EQ(count, 64u);
  EXPECT_FALSE(device.WritePending());

  // With the keyboard end closed, a read without time-out returns Gone at once instead of waiting,
  // and the write fails the same way with its count reset.
  backend.Unplug();
  EXPECT_FALSE(device.Read(buffer.data(), buffer.size(), &count, -1));
  EXPECT_EQ(device.LastReadStatus(), HidIoStatus::Gone);
  EXPECT_FALSE(device.Write(answer.data(), answer.size(), &count, 100));
  EXPECT_EQ(device.LastWriteStatus(), HidIoStatus::Gone);
  EXPECT_EQ(count, 0u);

  EXPECT_TRUE(device.Close());
  EXPECT_FALSE(device.Read(buffer.data(), buffer.size(), &count, 0));
}

// Close on one thread while another waits without a time-out: the wait ends, the connection goes
// only after it has, and the next open's reads are not cancelled by what is left of the signal.
TEST(CHidDevice, CloseEndsAWaitingReadOfAnotherThread) {
  SocketPairBackend backend;
  CHidDevice device(backend);
  ASSERT_TRUE(device.Open("pair:0#vid_0c45&pid_652f&mi_01", true, true, true, false));
  // The reader is already waiting when Close runs, so it ends with Cancelled.
  EndlessRead reader(device);
  EXPECT_TRUE(device.Close());
  EXPECT_FALSE(reader.Result());
  EXPECT_EQ(device.LastReadStatus(), HidIoStatus::Cancelled);

  // The reopened connection reads the new report, so the earlier close's cancel does not carry
  // over.
  ASSERT_TRUE(device.Open("pair:0#vid_0c45&pid_652f&mi_01", true, true, true, false));
  backend.Send({4, 1});
  Bytes buffer(64);
  EXPECT_TRUE(device.Read(buffer.data(), buffer.size(), nullptr, 100));
}

TEST(CHidDevice, CancelEndsAWaitingRead) {
  SocketPairBackend backend;
  CHidDevice device(backend);
  ASSERT_TRUE(device.Open("pair:0#vid_0c45&pid_652f&mi_01", true, true, true, false));
  EndlessRead reader(device);
  // Cancel ends the waiting read without closing and leaves no read pending.
  device.Cancel();
  EXPECT_FALSE(reader.Result());
  EXPECT_EQ(device.LastReadStatus(), HidIoStatus::Cancelled);
  EXPECT_FALSE(device.ReadPending());
}

}  // namespace
}  // namespace keyvane
