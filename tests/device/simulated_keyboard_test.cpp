// The simulated keyboard as the device layer sees it: its interfaces, its factory state, its events,
// its faults and its state file.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "device/device_commands.h"
#include "device/hid_device.h"
#include "sim_link_fixture.h"
#include "support/temp_folder.h"

namespace keyvane::test {
namespace {

using namespace std::chrono_literals;

// ---- Interfaces ----

struct InterfaceCase {
  // The interface to open; the other fields are what its capabilities report and the mi_ number in
  // its path.
  SimInterface which;
  uint16_t usagePage;
  uint16_t usage;
  uint16_t inputLength;
  uint16_t outputLength;
  uint32_t interfaceNumber;
};

// Runs once for each accepted model; the parameter points into the accepted keyboard list.
class SimInterfaces : public ::testing::TestWithParam<const KeyboardModel*> {};

// Instance 3 puts "sim:3#" in front of every path, and the keyboard enumerates exactly its three
// interfaces. Opening with neither read nor write is enough for attributes and capabilities, and
// every interface reports the model's vendor and product ids.
TEST_P(SimInterfaces, PresentThemselvesLikeHardware) {
  const KeyboardModel& model = *GetParam();
  SimulatedKeyboard keyboard(model, 3);
  CHidDevice device(keyboard);
  ASSERT_TRUE(device.Enumerate());
  EXPECT_EQ(device.PathCount(), 3u);

  const InterfaceCase cases[] = {
      //            interface            page    usage  in  out  mi
      InterfaceCase{SimInterface::Keyboard, 0x0001, 0x06, 9, 2, 0},
      InterfaceCase{SimInterface::Consumer, 0x000C, 0x01, 3, 0, 1},
      InterfaceCase{SimInterface::Vendor, 0xFF1C, 0x92, 64, 64, 2},
  };
  for (const InterfaceCase& c : cases) {
    const std::string path = keyboard.PathOf(c.which);
    SCOPED_TRACE(path);
    EXPECT_TRUE(MatchPath(path));
    EXPECT_EQ(path.rfind("sim:3#", 0), 0u);
    ASSERT_TRUE(device.Open(path, false, false, true, false));
    EXPECT_EQ(device.Attributes().vendorId, model.vendorId);
    EXPECT_EQ(device.Attributes().productId, model.productId);
    EXPECT_EQ(device.Capabilities().usagePage, c.usagePage);
    EXPECT_EQ(device.Capabilities().usage, c.usage);
    EXPECT_EQ(device.Capabilities().inputReportLength, c.inputLength);
    EXPECT_EQ(device.Capabilities().outputReportLength, c.outputLength);
    EXPECT_EQ(device.InterfaceNumber(), c.interfaceNumber);
    EXPECT_TRUE(keyboard.Exists(path));
  }
  // The keyboard has no interface 7, so that path opens nothing.
  EXPECT_FALSE(device.Open("sim:3#vid_0c45&pid_652f&mi_07", true, true, true, false));
}

INSTANTIATE_TEST_SUITE_P(Models, SimInterfaces, ::testing::Values(&ModelA(), &ModelB()));

// Enumerating an unplugged keyboard succeeds but clears the vector, as the "stale" entry shows,
// and its old paths neither exist nor open. After a replug the path exists again, and
// FailEnumeration makes enumeration fail while plugged.
TEST(SimulatedKeyboard, UnpluggedItHasNoPathsAndOpensNothing) {
  SimulatedKeyboard keyboard(ModelA());
  const std::string vendor = keyboard.PathOf(SimInterface::Vendor);
  keyboard.Unplug();
  std::vector<std::string> paths{"stale"};
  EXPECT_TRUE(keyboard.EnumeratePaths(paths));
  EXPECT_TRUE(paths.empty());
  EXPECT_FALSE(keyboard.Exists(vendor));
  EXPECT_EQ(keyboard.Open(vendor, true, true, false), nullptr);

  keyboard.Plug();
  EXPECT_TRUE(keyboard.Exists(vendor));
  keyboard.FailEnumeration(true);
  EXPECT_FALSE(keyboard.EnumeratePaths(paths));
}

// ---- Consumer events ----

class ConsumerEvents : public ::testing::Test {
 protected:
  // keyboard is declared before events, so the device is built on a keyboard that already exists;
  // SetUp opens the consumer interface for reading only.
  void SetUp() override {
    ASSERT_TRUE(events.Open(keyboard.PathOf(SimInterface::Consumer), true, false, true, false));
  }
  // Reads one report without time-out and returns the first usage of the first input item.
  uint16_t NextUsage() {
    std::vector<uint8_t> report(events.Capabilities().inputReportLength);
    size_t count = 0;
    EXPECT_TRUE(events.Read(report.data(), report.size(), &count, 1000));
    EXPECT_TRUE(events.ParseInputReport(report.data(), count));
    const auto& items = events.InputItems();
    return items.empty() || items[0].usages.empty() ? 0xFFFF : items[0].usages[0];
  }

  SimulatedKeyboard keyboard{ModelB()};
  CHidDevice events{keyboard};
};

// Events are read back one report each, in the order sent. Passing true also sends a release,
// which arrives as its own report with 0 in the first usage slot.
TEST_F(ConsumerEvents, ArriveAsUsagesOfTheConsumerInterface) {
  const uint16_t usages[] = {0x0401, 0x0402, 0x1801, 0x1810, 0x1811, 0x00E9};
  for (const uint16_t usage : usages) ASSERT_TRUE(keyboard.SendConsumerEvent(usage));
  for (const uint16_t usage : usages) EXPECT_EQ(NextUsage(), usage);

  ASSERT_TRUE(keyboard.SendConsumerEvent(0x0401, true));
  EXPECT_EQ(NextUsage(), 0x0401);
  EXPECT_EQ(NextUsage(), 0) << "the release report carries no usage";
}

// Each 50 ms time-out shows the read really blocks before it is ended. The second read blocking
// again also shows Cancel does not stay pending after ending the first. Once unplugged, the
// keyboard refuses further events.
TEST_F(ConsumerEvents, ABlockedReadEndsOnCancelAndOnUnplug) {
  auto blockedRead = [this] {
    return std::async(std::launch::async, [this] {
      uint8_t report[3];
      return events.Read(report, sizeof report, nullptr, -1);
    });
  };

  auto cancelled = blockedRead();
  EXPECT_EQ(cancelled.wait_for(50ms), std::future_status::timeout);
  events.Cancel();
  ASSERT_EQ(cancelled.wait_for(5s), std::future_status::ready);
  EXPECT_FALSE(cancelled.get());
  EXPECT_EQ(events.LastReadStatus(), HidIoStatus::Cancelled);

  auto unplugged = blockedRead();
  EXPECT_EQ(unplugged.wait_for(50ms), std::future_status::timeout);
  keyboard.Unplug();
  ASSERT_EQ(unplugged.wait_for(5s), std::future_status::ready);
  EXPECT_FALSE(unplugged.get());
  EXPECT_EQ(events.LastReadStatus(), HidIoStatus::Gone);
  EXPECT_FALSE(keyboard.SendConsumerEvent(0x0401));
}

// The wait of the device watcher on the vendor interface: answers queued for a command reader do
// not end it, a stop ends it and stays pending for the other waits, an unplug ends it whether it
// came before the wait or during it.
TEST(SimulatedKeyboard, VendorInterfaceWaitEndsOnlyOnUnplugStopOrTimeOut) {
  // other is a second vendor descriptor opened straight from the keyboard, beside the link's own.
  SimulatedLink sim;
  ASSERT_TRUE(sim.Connect());
  CancelEvent stop;
  // A request through a second descriptor: its answer reaches the link's interface too, and
  // nobody reads it there, so that interface keeps a change pending.
  auto other = sim.keyboard.Open(sim.keyboard.PathOf(SimInterface::Vendor), true, true, false);
  ASSERT_NE(other, nullptr);
  uint8_t request[kCommandReportSize] = {kCommandReportId};
  request[kCommandNumberPos] = kCmdReadDeviceInfo;
  ASSERT_EQ(other->Write(request, sizeof request, nullptr, 100, stop), HidIoStatus::Done);
  // The answer queued on the link's interface does not end the wait, so the 20 ms runs out.
  EXPECT_EQ(sim.link.device.WaitWhilePresent(20, stop), HidIoStatus::TimedOut);

  stop.Signal();
  // With stop already signalled, even a wait without time-out returns Cancelled at once.
  EXPECT_EQ(sim.link.device.WaitWhilePresent(-1, stop), HidIoStatus::Cancelled);
  // Consume reports and clears the signal, so the next wait blocks until the unplug.
  EXPECT_TRUE(stop.Consume()) << "the stop stays pending";

  auto waiting = std::async(std::launch::async, [&] { return sim.link.device.WaitWhilePresent(-1, stop); });
  EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
  sim.keyboard.Unplug();
  ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(waiting.get(), HidIoStatus::Gone);
  // other's wait begins after the unplug and returns Gone without waiting.
  EXPECT_EQ(other->WaitWhilePresent(-1, stop), HidIoStatus::Gone) << "unplugged before the wait began";

  sim.link.device.Close();
  // With the link's device closed there is nothing to watch, and the wait reports Gone.
  EXPECT_EQ(sim.link.device.WaitWhilePresent(-1, stop), HidIoStatus::Gone) << "nothing open";
}

// ---- Factory state ----

struct FactoryCase {
  // macroCapacity is the macro area size in bytes; presetPosition is the index of the preset
  // colour byte in a lighting record.
  const KeyboardModel* model;
  size_t macroCapacity;
  size_t presetPosition;
};

class FactoryState : public ::testing::TestWithParam<FactoryCase> {};

// Byte 10 of the device info is the active profile, byte 11 the macro capacity in 128-byte units
// (4096 / 128 = 32 for the first model, 8192 / 128 = 64 for the second), and the bytes from 12
// list the effects.
TEST_P(FactoryState, IsWhatTheUtilityExpectsOfANewKeyboard) {
  const FactoryCase& c = GetParam();
  SimulatedKeyboard keyboard(*c.model);
  const auto info = keyboard.DeviceInfo();
  EXPECT_EQ(info[10], 0) << "profile 0 active";
  EXPECT_EQ(info[11] * 128u, c.macroCapacity);
  const std::vector<uint8_t> effects(info.begin() + 12, info.end());
  EXPECT_EQ(effects[0], 1);
  EXPECT_NE(std::find(effects.begin(), effects.end(), 20), effects.end()) << "custom effect";

  // The key table holds three bytes per key, so key 8 starts at 24, key 53 at 159 and key 112 at
  // 336; all three profiles start as copies of it.
  const std::vector<uint8_t> factory = keyboard.FactoryKeyTable();
  ASSERT_EQ(factory.size(), static_cast<size_t>(c.model->keyTableSize));
  // Esc, then the space bar and the Fn-layer key, at their places in key order.
  EXPECT_EQ(std::vector<uint8_t>(factory.begin() + 24, factory.begin() + 27),
            (std::vector<uint8_t>{0x02, 0x02, 0x29}));
  EXPECT_EQ(std::vector<uint8_t>(factory.begin() + 3 * 53, factory.begin() + 3 * 54),
            (std::vector<uint8_t>{0x05, 0x02, 0x02}));
  EXPECT_EQ(std::vector<uint8_t>(factory.begin() + 3 * 112, factory.begin() + 3 * 113),
            (std::vector<uint8_t>{0x03, 0xB6, 0x00}));
  for (int p = 0; p < 3; ++p) EXPECT_EQ(keyboard.KeyTable(p), factory) << "profile " << p;

  // The macro area is exactly the capacity long and begins with the header of an empty area.
  const std::vector<uint8_t> macros = keyboard.MacroArea();
  ASSERT_EQ(macros.size(), c.macroCapacity);
  const std::vector<uint8_t> emptyHeader = {0xAA, 0x55, 16, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(emptyHeader.begin(), emptyHeader.end(), macros.begin()));

  // Byte 0 of each lighting record is the effect and byte 1 the brightness. The colour area holds
  // 3 bytes per key, all 255 for the model's keys and 0 past them.
  for (int p = 0; p < 3; ++p) {
    const auto record = keyboard.LightingRecord(p);
    EXPECT_NE(record[0], 0) << "an effect in profile " << p;
    EXPECT_EQ(record[1], 4) << "full brightness";
    EXPECT_LE(record[c.presetPosition], 3) << "a valid preset colour";
    const std::vector<uint8_t> colours = keyboard.KeyColours(p);
    const size_t keyBytes = 3 * static_cast<size_t>(c.model->keyCount);
    EXPECT_TRUE(std::all_of(colours.begin(), colours.begin() + keyBytes,
                            [](uint8_t b) { return b == 255; }));
    EXPECT_TRUE(std::all_of(colours.begin() + keyBytes, colours.end(),
                            [](uint8_t b) { return b == 0; }));
  }
}

// Both accepted models, each with its own macro capacity and preset colour position.
INSTANTIATE_TEST_SUITE_P(Models, FactoryState,
                         ::testing::Values(FactoryCase{&ModelA(), 4096, 8},
                                           FactoryCase{&ModelB(), 8192, 17}));

// ---- The keyboard's side of the protocol ----

class KeyboardSide : public ::testing::Test {
 protected:
  // Every test here starts with the link connected to the vendor interface.
  void SetUp() override { ASSERT_TRUE(sim.Connect()); }

  // Sends raw report bytes and returns the answer's status byte (-1 without an answer).
  int RawStatus(const DeviceCommand& request) {
    DeviceCommand answer;
    if (Exchange(sim.link, request.bytes.data(), 64, answer.bytes.data(), 64, nullptr) !=
        DeviceResult::kOk) {
      return -1;
    }
    return answer.Status();
  }

  SimulatedLink sim{ModelA()};
};

TEST_F(KeyboardSide, RefusesBadRequestsAndChangesNothing) {
  const SimMemory before = sim.keyboard.Memory();
  struct Case {
    const char* name;
    DeviceCommand request;
    bool corruptChecksum;
  };
  // Fills the data with 0x42 so that any accepted write would change memory and fail the
  // comparison at the end.
  auto request = [](uint8_t command, uint8_t length, uint16_t offset) {
    DeviceCommand r = DeviceCommand::Request(command, length, offset);
    std::fill(r.Data(), r.Data() + kCommandDataSize, 0x42);
    return r;
  };
  // Offsets are checked against each area's end: three 42-byte lighting records end at 126, so 10
  // bytes at 120 reach 130, and 56 macro bytes at 4090 run past the first model's 4096.
  const Case cases[] = {
      {"bad checksum", request(kCmdWriteBlock, 3, 0), true},
      {"unknown command", request(0x30, 0, 0), false},
      {"length above 56", request(kCmdWriteKeyTable, 57, 0), false},
      {"lighting past its end", request(kCmdWriteBlock, 10, 120), false},
      {"key tables past their end", request(kCmdWriteKeyTable, 56, 1500), false},
      {"macro area past its end", request(kCmdWriteMacroArea, 56, 4090), false},
      {"colours past their end", request(kCmdWriteKeyColours, 3, 1534), false},
      {"active profile 3", request(kCmdWriteDeviceInfo, 44, 0), false},
  };
  // Case is taken by copy because Seal writes the checksum into the request; flipping bit 0 of
  // byte 1 then spoils the low checksum byte.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    c.request.Seal();
    if (c.corruptChecksum) c.request.bytes[1] ^= 0x01;
    EXPECT_EQ(RawStatus(c.request), 255);
  }
  const SimMemory after = sim.keyboard.Memory();
  EXPECT_EQ(after.info, before.info);
  EXPECT_EQ(after.keyTables, before.keyTables);
  EXPECT_EQ(after.macroArea, before.macroArea);
  EXPECT_EQ(after.lighting, before.lighting);
  EXPECT_EQ(after.colours, before.colours);
}

// Checksums worked out by hand: the sum of bytes 3-63, low byte in byte 1, high byte in byte 2.
TEST_F(KeyboardSide, ChecksumIsTheSumOfBytesThreeToSixtyThree) {
  struct Case {
    const char* name;
    uint8_t low, high;
    int status;
  };
  // Read lighting, 56 bytes at 84, and data bytes 0x80 and 0xFF at the end: 5 + 56 + 84 + 0x80 +
  // 0xFF = 0x210.
  const Case cases[] = {
      {"right", 0x10, 0x02, 0},
      {"bytes swapped", 0x02, 0x10, 255},
      {"without the command byte", 0x0B, 0x02, 255},
      {"without the last byte", 0x11, 0x01, 255},
  };
  // The wrong cases worked through: without the command byte the sum is 0x210 - 5 = 0x20B, and
  // without the last byte 0x210 - 0xFF = 0x111.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceCommand request;
    // Bytes 3 to 6 hold the command, the length and the offset 84 with its high byte 0; apart from
    // the two bytes set next, the rest stay zero.
    request.bytes = {4, c.low, c.high, 5, 56, 84, 0};
    request.bytes[62] = 0x80;
    request.bytes[63] = 0xFF;
    EXPECT_EQ(RawStatus(request), c.status);
  }
}

// A keyboard needs its settling time between a group's last request and its end: the end sent at
// once is counted as hurried; the utility's end of a group, which pauses first, never is, however
// quickly the keyboard answers.
TEST_F(KeyboardSide, CountsGroupsEndedBeforeTheirDataSettled) {
  // The raw end goes out straight after the write, so this group's end is counted as hurried.
  const uint8_t colour[3] = {1, 2, 3};
  DeviceCommand end = DeviceCommand::Request(kCmdEndWrite, 0, 0);
  end.Seal();
  ASSERT_EQ(BeginWrite(sim.link), DeviceResult::kOk);
  ASSERT_EQ(WriteBlock(sim.link, 3, 47, colour), DeviceResult::kOk);
  ASSERT_EQ(RawStatus(end), kSimStatusAccepted);
  EXPECT_EQ(sim.keyboard.WriteGroups().hurriedEnds, 1u);
  ASSERT_EQ(RawStatus(end), kSimStatusAccepted);  // no group open: nothing to hurry
  EXPECT_EQ(sim.keyboard.WriteGroups().hurriedEnds, 1u);

  for (int group = 0; group < 5; ++group) {
    ASSERT_EQ(BeginWrite(sim.link), DeviceResult::kOk);
    ASSERT_EQ(WriteBlock(sim.link, 3, 47, colour), DeviceResult::kOk);
    ASSERT_EQ(EndWrite(sim.link), DeviceResult::kOk);
  }
  // The hurried group still counts as completed: one plus the five ended by EndWrite makes 6.
  EXPECT_EQ(sim.keyboard.WriteGroups().completed, 6u);
  EXPECT_EQ(sim.keyboard.WriteGroups().hurriedEnds, 1u);
}

// The answer echoes report id 4 and the command, and carries its own valid checksum.
TEST_F(KeyboardSide, AnswersCarryDataAndAValidChecksum) {
  DeviceCommand request = DeviceCommand::Request(kCmdReadBlock, 56, 84);
  request.Seal();
  DeviceCommand answer;
  ASSERT_EQ(Exchange(sim.link, request.bytes.data(), 64, answer.bytes.data(), 64, nullptr),
            DeviceResult::kOk);
  EXPECT_EQ(answer.bytes[0], 4);
  EXPECT_TRUE(answer.ChecksumValid());
  EXPECT_EQ(answer.Command(), kCmdReadBlock);
  const auto record = sim.keyboard.LightingRecord(2);
  EXPECT_TRUE(std::equal(record.begin(), record.end(), answer.Data()));
  // The profile 2 record ends the lighting space: the rest of the answer is zero.
  EXPECT_TRUE(std::all_of(answer.Data() + 42, answer.Data() + 56, [](uint8_t b) { return b == 0; }));
}

// Bytes 10 and 11 both change in the host's copy, yet only byte 10 changes on the keyboard.
TEST_F(KeyboardSide, DeviceInfoWriteSwitchesOnlyTheActiveProfile) {
  uint8_t info[kDeviceInfoSize];
  ASSERT_EQ(ReadDeviceInfo(sim.link, info), DeviceResult::kOk);
  const auto before = sim.keyboard.DeviceInfo();
  info[10] = 2;
  info[11] = 1;  // the macro capacity is the keyboard's own, not the host's to change
  ASSERT_EQ(WriteDeviceInfo(sim.link, info), DeviceResult::kOk);
  EXPECT_EQ(sim.keyboard.ActiveProfile(), 2);
  auto expected = before;
  expected[10] = 2;
  EXPECT_EQ(sim.keyboard.DeviceInfo(), expected);
}

// Offset 47 is byte 5 of the second 42-byte record and offset 43 its byte 1, and key 91 of profile
// 1 starts at colour byte 3 * 91 = 273. The write after EndWrite counts as outside a group but is
// still applied, so byte 1 ends as 9.
TEST_F(KeyboardSide, CountsWriteGroupsAndWritesOutsideThem) {
  const uint8_t colour[3] = {9, 8, 7};
  ASSERT_EQ(BeginWrite(sim.link), DeviceResult::kOk);
  EXPECT_TRUE(sim.keyboard.WriteGroups().open);
  ASSERT_EQ(WriteBlock(sim.link, 3, 47, colour), DeviceResult::kOk);
  ASSERT_EQ(WriteKeyColours(sim.link, 1, 91, colour, 3), DeviceResult::kOk);
  ASSERT_EQ(EndWrite(sim.link), DeviceResult::kOk);
  ASSERT_EQ(WriteBlock(sim.link, 1, 43, colour), DeviceResult::kOk);

  const SimWriteGroups groups = sim.keyboard.WriteGroups();
  EXPECT_FALSE(groups.open);
  EXPECT_EQ(groups.completed, 1u);
  EXPECT_EQ(groups.writesOutside, 1u);
  const auto record = sim.keyboard.LightingRecord(1);
  EXPECT_EQ(record[1], 9);
  EXPECT_EQ(std::vector<uint8_t>(record.begin() + 5, record.begin() + 8),
            (std::vector<uint8_t>{9, 8, 7}));
  const auto colours = sim.keyboard.KeyColours(1);
  EXPECT_EQ(std::vector<uint8_t>(colours.begin() + 273, colours.begin() + 276),
            (std::vector<uint8_t>{9, 8, 7}));
}

// Two instances of one model: a write through the first reaches only its memory, and Connect sent
// the second no request, so its count stays 0. Unplugging the second leaves the first's link
// working.
TEST(SimulatedKeyboard, TwoKeyboardsShareNothing) {
  SimulatedLink first(ModelA(), 0);
  SimulatedLink second(ModelA(), 1);
  ASSERT_TRUE(first.Connect());
  ASSERT_TRUE(second.Connect());
  const std::vector<uint8_t> table(357, 0x01);
  ASSERT_EQ(WriteKeyTable(first.link, 0, table.data()), DeviceResult::kOk);
  second.keyboard.Unplug();

  EXPECT_EQ(first.keyboard.KeyTable(0), table);
  EXPECT_EQ(second.keyboard.KeyTable(0), second.keyboard.FactoryKeyTable());
  EXPECT_EQ(second.keyboard.RequestCount(), 0u);
  uint8_t info[kDeviceInfoSize];
  EXPECT_EQ(ReadDeviceInfo(first.link, info), DeviceResult::kOk);
  EXPECT_NE(first.keyboard.PathOf(SimInterface::Vendor),
            second.keyboard.PathOf(SimInterface::Vendor));
}

// ---- State file ----

class StateFile : public ::testing::Test {
 protected:
  // folder is declared before path, so path comes from a folder that already exists.
  std::string Read() const { return testing::TempFolder::Read(path); }
  void Write(const std::string& bytes) const { folder.Write("keyboard.state", bytes); }

  testing::TempFolder folder;
  std::string path = folder.File("keyboard.state");
};

TEST_F(StateFile, RoundTripKeepsEveryByte) {
  for (const KeyboardModel* model : {&ModelA(), &ModelB()}) {
    SimulatedLink sim(*model);
    ASSERT_TRUE(sim.Connect());
    std::vector<uint8_t> bytes(512);
    // Since 13 is odd, i * 13 + 1 runs through all 256 byte values before repeating, so a shifted
    // byte shows. The writes reach a key table, the macro area, the second lighting record, 54
    // colour bytes and the active profile.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13 + 1);
    ASSERT_EQ(WriteKeyTable(sim.link, 2, bytes.data()), DeviceResult::kOk);
    ASSERT_EQ(WriteMacroArea(sim.link, bytes.data(), bytes.size()), DeviceResult::kOk);
    ASSERT_EQ(WriteBlock(sim.link, 42, 42, bytes.data()), DeviceResult::kOk);
    ASSERT_EQ(WriteKeyColours(sim.link, 1, 5, bytes.data(), 54), DeviceResult::kOk);
    uint8_t info[kDeviceInfoSize];
    ASSERT_EQ(ReadDeviceInfo(sim.link, info), DeviceResult::kOk);
    info[10] = 1;
    ASSERT_EQ(WriteDeviceInfo(sim.link, info), DeviceResult::kOk);

    std::string error;
    ASSERT_TRUE(sim.keyboard.SaveState(path, &error)) << error;
    // Loading under instance 4 still restores the saved model and memory.
    auto loaded = SimulatedKeyboard::FromStateFile(path, 4, &error);
    ASSERT_NE(loaded, nullptr) << error;
    const SimMemory saved = sim.keyboard.Memory();
    const SimMemory restored = loaded->Memory();
    EXPECT_EQ(restored.model.productId, model->productId);
    EXPECT_EQ(restored.info, saved.info);
    EXPECT_EQ(restored.keyTables, saved.keyTables);
    EXPECT_EQ(restored.factoryTable, saved.factoryTable);
    EXPECT_EQ(restored.macroArea, saved.macroArea);
    EXPECT_EQ(restored.lighting, saved.lighting);
    EXPECT_EQ(restored.colours, saved.colours);

    SimulatedKeyboard fresh(*model);
    // LoadState into a fresh keyboard restores the active profile from the device info.
    ASSERT_TRUE(fresh.LoadState(path, &error)) << error;
    EXPECT_EQ(fresh.ActiveProfile(), 1);
  }
}

TEST_F(StateFile, DamagedFilesFailAndLeaveTheKeyboardAsItWas) {
  SimulatedKeyboard keyboard(ModelA());
  ASSERT_TRUE(keyboard.SaveState(path, nullptr));
  const std::string good = Read();
  SimulatedKeyboard otherModel(ModelB());
  const std::string otherPath = path + ".b";
  ASSERT_TRUE(otherModel.SaveState(otherPath, nullptr));
  // The other model's file is read into memory and deleted, so the cases rewrite only path.
  std::ifstream otherIn(otherPath, std::ios::binary);
  const std::string other{std::istreambuf_iterator<char>(otherIn), {}};
  unlink(otherPath.c_str());

  // One byte gets a bit flipped and the first byte is replaced, each keeping the length unchanged.
  std::string flipped = good;
  flipped[200] = static_cast<char>(flipped[200] ^ 0x10);
  std::string wrongMagic = good;
  wrongMagic[0] = 'X';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() - 1)},
      {"header only", good.substr(0, 16)},
      {"flipped byte", flipped},
      {"wrong magic", wrongMagic},
      {"extra byte", good + "x"},
      {"another model", other},
  };

  SimulatedKeyboard target(ModelA());
  const std::vector<uint8_t> marker(357, 0x66);
  SimMemory changed = target.Memory();
  // The marker overwrites the start of keyTables, profile 0's table, so a load that changed memory
  // would show in KeyTable(0).
  std::copy(marker.begin(), marker.end(), changed.keyTables.begin());
  ASSERT_TRUE(target.SetMemory(changed));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.bytes);
    std::string error;
    // Every damaged file fails with a message, and the marker survives each one.
    EXPECT_FALSE(target.LoadState(path, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(target.KeyTable(0), marker);
  }
  Write(flipped);
  // FromStateFile gives no keyboard for a damaged or missing file, and accepts a null error
  // pointer.
  EXPECT_EQ(SimulatedKeyboard::FromStateFile(path, 0, nullptr), nullptr);
  EXPECT_EQ(SimulatedKeyboard::FromStateFile(folder.File("missing"), 0, nullptr), nullptr);
}

// ---- Trace ----

TEST(SimulatedKeyboard, TraceRecordsBothDirectionsAndFeedsTheCallback) {
  SimulatedLink sim(ModelB());
  ASSERT_TRUE(sim.Connect());
  std::vector<SimTraceEntry> seen;
  sim.keyboard.SetTraceCallback([&seen](const SimTraceEntry& entry) { seen.push_back(entry); });
  uint8_t info[kDeviceInfoSize];
  ASSERT_EQ(ReadDeviceInfo(sim.link, info), DeviceResult::kOk);
  sim.keyboard.SendConsumerEvent(0x1811);

  const std::vector<SimTraceEntry> trace = sim.keyboard.Trace();
  // The request, its answer and the consumer event make three entries, and the callback saw the
  // same three.
  ASSERT_EQ(trace.size(), 3u);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(trace[0].direction, SimDirection::ToKeyboard);
  EXPECT_EQ(trace[0].report[3], kCmdReadDeviceInfo);
  EXPECT_EQ(trace[1].direction, SimDirection::FromKeyboard);
  // The answer refers back to request 1, and its report holds the device info from byte 8.
  EXPECT_EQ(trace[1].request, 1u);
  EXPECT_TRUE(std::equal(info, info + kDeviceInfoSize, trace[1].report.begin() + 8));
  EXPECT_EQ(trace[2].interface, SimInterface::Consumer);
  EXPECT_EQ(trace[2].length, 3u);
  EXPECT_EQ(seen[1].report, trace[1].report);

  // Lowering the limit trims the trace already held down to one entry.
  sim.keyboard.SetTraceLimit(1);
  EXPECT_EQ(sim.keyboard.Trace().size(), 1u);
}

}  // namespace
}  // namespace keyvane::test
