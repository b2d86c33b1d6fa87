// The command protocol against the simulated keyboard, through CHidDevice and the report bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

#include "device/device_commands.h"
#include "device/exchange.h"
#include "sim_link_fixture.h"

namespace keyvane::test {
namespace {

// Each byte is seed + 7 × i truncated to 8 bits, so neighbouring bytes differ and a chunk copied
// to the wrong offset shows up; for seed 0x31, bytes 0 and 1 are 0x31 and 0x38.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

// Every test on this fixture starts with a freshly connected simulated link; the ASSERT in SetUp
// stops the test if connecting fails.
class ProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim.Connect()); }
  SimulatedLink sim;
};

// ---- Chunked transfers ----

struct ChunkCase {
  size_t total;
  std::vector<size_t> chunks;  // length byte of each request, in order
};

class MacroAreaChunking : public ProtocolTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(MacroAreaChunking, WritesAndReadsBackInChunksOfAtMost56) {
  const ChunkCase& c = GetParam();
  const std::vector<uint8_t> area = Pattern(c.total, 0x31);

  // Each request must carry the slice of the area at its offset, offsets must follow one another
  // in order, and the keyboard's stored area must then begin with the written bytes.
  ASSERT_EQ(WriteMacroArea(sim.link, area.data(), area.size()), DeviceResult::kOk);
  const auto writes = sim.Requests();
  ASSERT_EQ(writes.size(), c.chunks.size());
  size_t position = 0;
  for (size_t i = 0; i < writes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(writes[i].Command(), kCmdWriteMacroArea);
    EXPECT_EQ(writes[i].Length(), c.chunks[i]);
    EXPECT_EQ(writes[i].Offset(), position);
    EXPECT_TRUE(std::equal(area.begin() + position, area.begin() + position + c.chunks[i],
                           writes[i].Data()));
    // Bytes of the data area past the chunk stay zero.
    EXPECT_TRUE(std::all_of(writes[i].Data() + c.chunks[i], writes[i].Data() + kCommandDataSize,
                            [](uint8_t b) { return b == 0; }));
    position += c.chunks[i];
  }
  const std::vector<uint8_t> stored = sim.keyboard.MacroArea();
  // std::equal compares only as many stored bytes as were written.
  EXPECT_TRUE(std::equal(area.begin(), area.end(), stored.begin()));

  // Clearing the trace makes Requests count only the read's requests, which must be chunked the
  // same way.
  sim.keyboard.ClearTrace();
  // One extra 0xEE byte after the total catches a read that copies its whole last chunk instead of
  // only the bytes still needed.
  std::vector<uint8_t> readBack(c.total + 1, 0xEE);
  ASSERT_EQ(ReadMacroArea(sim.link, readBack.data(), c.total), DeviceResult::kOk);
  EXPECT_EQ(sim.Requests().size(), c.chunks.size());
  EXPECT_TRUE(std::equal(area.begin(), area.end(), readBack.begin()));
  EXPECT_EQ(readBack[c.total], 0xEE) << "a read must not write past the caller's total";
}

// 357 is six full chunks of 56 plus 21; a total of 0 sends nothing, and 57 shows the split right
// after a full chunk.
INSTANTIATE_TEST_SUITE_P(Sizes, MacroAreaChunking,
                         ::testing::Values(ChunkCase{0, {}}, ChunkCase{1, {1}},
                                           ChunkCase{56, {56}}, ChunkCase{57, {56, 1}},
                                           ChunkCase{112, {56, 56}},
                                           ChunkCase{357, {56, 56, 56, 56, 56, 56, 21}}));

// Expected shape of one key-table transfer: number of chunks, the offset bytes of the first
// request, and the length and offset of the last.
struct KeyTableCase {
  const KeyboardModel* model;
  int profile;
  size_t chunks;
  std::array<uint8_t, 2> firstOffsetBytes;  // bytes 5 and 6 of the first request
  size_t lastLength;
  uint16_t lastOffset;
};

class KeyTableTransfer : public ::testing::TestWithParam<KeyTableCase> {};

TEST_P(KeyTableTransfer, AddressesTheProfileAndChangesNothingElse) {
  const KeyTableCase& c = GetParam();
  // Each case builds its own link for its model, so this suite does not use the fixture.
  SimulatedLink sim(*c.model);
  ASSERT_TRUE(sim.Connect());
  // The snapshot taken before writing lets the test show that the other profiles kept their bytes.
  const SimMemory before = sim.keyboard.Memory();
  const std::vector<uint8_t> table = Pattern(static_cast<size_t>(c.model->keyTableSize), 0x05);

  ASSERT_EQ(WriteKeyTable(sim.link, c.profile, table.data()), DeviceResult::kOk);
  const auto requests = sim.Requests();
  ASSERT_EQ(requests.size(), c.chunks);
  EXPECT_EQ(requests.front().Command(), kCmdWriteKeyTable);
  EXPECT_EQ(requests.front().bytes[5], c.firstOffsetBytes[0]);
  EXPECT_EQ(requests.front().bytes[6], c.firstOffsetBytes[1]);
  EXPECT_EQ(requests.back().Length(), c.lastLength);
  EXPECT_EQ(requests.back().Offset(), c.lastOffset);

  for (int p = 0; p < kSimProfileCount; ++p) {
    const std::vector<uint8_t> stored = sim.keyboard.KeyTable(p);
    if (p == c.profile) {
      EXPECT_EQ(stored, table);
    } else {
      EXPECT_TRUE(std::equal(stored.begin(), stored.end(),
                             before.keyTables.begin() + p * kSimProfileStride))
          << "profile " << p << " changed";
    }
  }

  std::vector<uint8_t> readBack(table.size());
  ASSERT_EQ(ReadKeyTable(sim.link, c.profile, readBack.data()), DeviceResult::kOk);
  EXPECT_EQ(readBack, table);
}

// The offset is profile × 512 plus the position in the table, little-endian in bytes 5 and 6:
// profile 1 starts at 512 = 0x0200, giving 0x00, 0x02. Model A's 357 bytes take seven chunks, the
// last 21 at 336; model B's 512 bytes take ten, the last 8 at 504.
INSTANTIATE_TEST_SUITE_P(
    Profiles, KeyTableTransfer,
    ::testing::Values(
        //            model       profile chunks first offset  last len  last offset
        KeyTableCase{&ModelA(), 0, 7, {0x00, 0x00}, 21, 336},
        KeyTableCase{&ModelA(), 1, 7, {0x00, 0x02}, 21, 512 + 336},
        KeyTableCase{&ModelA(), 2, 7, {0x00, 0x04}, 21, 1024 + 336},
        KeyTableCase{&ModelB(), 1, 10, {0x00, 0x02}, 8, 512 + 504},
        KeyTableCase{&ModelB(), 2, 10, {0x00, 0x04}, 8, 1024 + 504}));

TEST_F(ProtocolTest, DefaultKeyTableIsReadOverTheKeyTableSize) {
  std::vector<uint8_t> table(512, 0xEE);
  // The default simulated model's table is read in seven requests; the buffer is 512 bytes of
  // 0xEE, so byte 357 shows that nothing past the table was written.
  ASSERT_EQ(ReadDefaultKeyTable(sim.link, table.data()), DeviceResult::kOk);
  const std::vector<uint8_t> factory = sim.keyboard.FactoryKeyTable();
  EXPECT_TRUE(std::equal(factory.begin(), factory.end(), table.begin()));
  EXPECT_EQ(table[357], 0xEE);
  EXPECT_EQ(sim.Requests().size(), 7u);
}

TEST_F(ProtocolTest, ProfileOutsideZeroToTwoSendsNothing) {
  std::vector<uint8_t> table(512, 0);
  for (const int profile : {3, 4, 255, -1}) {
    SCOPED_TRACE(profile);
    EXPECT_EQ(ReadKeyTable(sim.link, profile, table.data()), DeviceResult::kBadProfile);
    EXPECT_EQ(WriteKeyTable(sim.link, profile, table.data()), DeviceResult::kBadProfile);
    EXPECT_EQ(WriteKeyColours(sim.link, profile, 0, table.data(), 3), DeviceResult::kBadProfile);
  }
  // No request at all shows that the profile is checked before anything is sent, for -1 and 255 as
  // well as 3 and 4.
  EXPECT_EQ(sim.keyboard.RequestCount(), 0u);
}

TEST_F(ProtocolTest, LengthsAndOffsetsTheReportCannotCarrySendNothing) {
  std::array<uint8_t, 64> data{};
  // 57 is one more than the largest chunk of 56, and negative lengths or offsets are refused the
  // same way.
  EXPECT_EQ(WriteBlock(sim.link, 57, 0, data.data()), DeviceResult::kBadRequest);
  EXPECT_EQ(ReadBlock(sim.link, -1, 0, data.data()), DeviceResult::kBadRequest);
  EXPECT_EQ(WriteBlock(sim.link, 1, -5, data.data()), DeviceResult::kBadRequest);
  EXPECT_EQ(WriteKeyColours(sim.link, 0, -1, data.data(), 3), DeviceResult::kBadRequest);
  // 0x10001 bytes would need chunk offsets above 0xFFFF, which the two offset bytes cannot hold.
  std::vector<uint8_t> huge(0x10001);
  EXPECT_EQ(WriteMacroArea(sim.link, huge.data(), huge.size()), DeviceResult::kBadRequest);
  EXPECT_EQ(sim.keyboard.RequestCount(), 0u);
}

// ---- Refusals ----

struct RefusalCase {
  uint8_t status;
  DeviceResult result;
};

class ChunkRefusal : public ProtocolTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ChunkRefusal, ThirdChunkRefusedKeepsTheFirstTwoApplied) {
  const std::vector<uint8_t> before = sim.keyboard.KeyTable(1);
  const std::vector<uint8_t> table = Pattern(357, 0x40);
  // Request numbers count from the connection, so adding 3 to the current count refuses the third
  // request of the coming write with the given status.
  sim.keyboard.RefuseRequest(sim.keyboard.RequestCount() + 3, GetParam().status);

  EXPECT_EQ(WriteKeyTable(sim.link, 1, table.data()), GetParam().result);
  EXPECT_EQ(sim.Requests().size(), 3u) << "the transfer ends at the refused chunk";
  const std::vector<uint8_t> stored = sim.keyboard.KeyTable(1);
  // The first two chunks, 112 bytes, stay written, while the refused third chunk and everything
  // after it keep their old bytes.
  EXPECT_TRUE(std::equal(table.begin(), table.begin() + 112, stored.begin()));
  EXPECT_TRUE(std::equal(before.begin() + 112, before.end(), stored.begin() + 112));
}

// Status 255 and status 254 map to two distinct results.
INSTANTIATE_TEST_SUITE_P(Statuses, ChunkRefusal,
                         ::testing::Values(RefusalCase{255, DeviceResult::kRefused},
                                           RefusalCase{254, DeviceResult::kRefused2}));

TEST_F(ProtocolTest, SimpleCommandsMapTheStatusByte) {
  uint8_t info[kDeviceInfoSize] = {};
  uint8_t block[kCommandDataSize] = {};
  const uint8_t colour[3] = {1, 2, 3};
  struct Case {
    const char* name;
    std::function<DeviceResult()> run;
  };
  const Case cases[] = {
      {"BeginWrite", [&] { return BeginWrite(sim.link); }},
      {"EndWrite", [&] { return EndWrite(sim.link); }},
      {"ReadDeviceInfo", [&] { return ReadDeviceInfo(sim.link, info); }},
      {"WriteDeviceInfo", [&] { return WriteDeviceInfo(sim.link, info); }},
      {"ReadBlock", [&] { return ReadBlock(sim.link, 42, 0, block); }},
      {"WriteBlock", [&] { return WriteBlock(sim.link, 3, 5, colour); }},
      {"WriteKeyColours", [&] { return WriteKeyColours(sim.link, 2, 91, colour, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const RefusalCase refusal :
         {RefusalCase{255, DeviceResult::kRefused}, RefusalCase{254, DeviceResult::kRefused2}}) {
      // A refusal covers only the next request, so after one refusal with each status the same
      // command must succeed again.
      sim.keyboard.RefuseRequest(sim.keyboard.RequestCount() + 1, refusal.status);
      EXPECT_EQ(c.run(), refusal.result);
    }
    EXPECT_EQ(c.run(), DeviceResult::kOk);
  }
}

TEST_F(ProtocolTest, RefusedReadLeavesTheCallersBuffer) {
  uint8_t info[kDeviceInfoSize];
  std::fill(std::begin(info), std::end(info), 0xAB);
  // Request 1 is the first one on this freshly connected link.
  sim.keyboard.RefuseRequest(1, 255);
  EXPECT_EQ(ReadDeviceInfo(sim.link, info), DeviceResult::kRefused);
  // A refused read must leave the buffer exactly as it was, with no partial copy of the answer.
  EXPECT_TRUE(std::all_of(std::begin(info), std::end(info), [](uint8_t b) { return b == 0xAB; }));

  ASSERT_EQ(ReadDeviceInfo(sim.link, info), DeviceResult::kOk);
  const auto expected = sim.keyboard.DeviceInfo();
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), info));
}

// ---- Report layout ----

TEST_F(ProtocolTest, RequestsCarryTheLayoutAndChecksum) {
  const uint8_t colour[3] = {1, 2, 3};
  const std::vector<uint8_t> full(56, 0xFF);
  ASSERT_EQ(WriteBlock(sim.link, 3, 47, colour), DeviceResult::kOk);
  ASSERT_EQ(WriteBlock(sim.link, 56, 0, full.data()), DeviceResult::kOk);
  ASSERT_EQ(WriteKeyColours(sim.link, 2, 91, colour, 3), DeviceResult::kOk);

  const auto requests = sim.Requests();
  ASSERT_EQ(requests.size(), 3u);
  // Byte 0 is 0x04. Bytes 1 and 2 hold, little-endian, the sum of every byte from byte 3 on. Byte
  // 3 is the command, byte 4 the data length, bytes 5 and 6 the little-endian offset, and data
  // starts at byte 8. A key colour's offset is key × 3 plus profile × 512.
  struct Expected {
    std::array<uint8_t, 8> head;  // bytes 0-7
  };
  const Expected expected[] = {
      // 6 + 3 + 47 + 1 + 2 + 3 = 62
      {{0x04, 0x3E, 0x00, 0x06, 0x03, 0x2F, 0x00, 0x00}},
      // 6 + 56 + 56 × 255 = 14342 = 0x3806
      {{0x04, 0x06, 0x38, 0x06, 0x38, 0x00, 0x00, 0x00}},
      // offset 91 × 3 + 2 × 512 = 1297 = 0x0511; 17 + 3 + 0x11 + 0x05 + 6 = 48
      {{0x04, 0x30, 0x00, 0x11, 0x03, 0x11, 0x05, 0x00}},
  };
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(std::equal(expected[i].head.begin(), expected[i].head.end(),
                           requests[i].bytes.begin()));
  }
}

TEST_F(ProtocolTest, ExchangePadsShortAndCutsLongRequests) {
  std::array<uint8_t, 64> answer{};
  // A request given as only its first five bytes must reach the keyboard padded with zeros to a
  // full report.
  DeviceCommand shortRequest = DeviceCommand::Request(kCmdReadDeviceInfo, 44, 0);
  shortRequest.Seal();
  ASSERT_EQ(Exchange(sim.link, shortRequest.bytes.data(), 5, answer.data(), answer.size(), nullptr),
            DeviceResult::kOk);

  // A 70-byte request is cut to 64: its 0x5A bytes from byte 8 to the report's end are kept, the
  // rest are dropped, and the answer is a full 64 bytes.
  std::vector<uint8_t> longRequest(70, 0x5A);
  DeviceCommand block = DeviceCommand::Request(kCmdWriteBlock, 0, 0);
  std::copy(block.bytes.begin(), block.bytes.begin() + 8, longRequest.begin());
  size_t received = 0;
  ASSERT_EQ(Exchange(sim.link, longRequest.data(), longRequest.size(), answer.data(), answer.size(),
                     &received),
            DeviceResult::kOk);
  EXPECT_EQ(received, 64u);

  const auto requests = sim.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(std::all_of(requests[0].bytes.begin() + 5, requests[0].bytes.end(),
                          [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(requests[1].bytes.begin() + 8, requests[1].bytes.end(),
                          [](uint8_t b) { return b == 0x5A; }));
}

TEST_F(ProtocolTest, EnterBootModeIsSentBareAndUnanswered) {
  ASSERT_TRUE(EnterBootMode(sim.link));
  const auto requests = sim.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The boot-mode report carries no checksum: bytes 1 and 2 stay zero, and only bytes 0, 3 and 4
  // are set.
  std::array<uint8_t, 64> expected{};
  expected[0] = 0x04;
  expected[3] = 0xEE;
  expected[4] = 0xEE;
  EXPECT_EQ(requests[0].bytes, expected);
  EXPECT_TRUE(sim.keyboard.InBootMode());
  // The firmware loader answers nothing: the next command finds no answer.
  uint8_t info[kDeviceInfoSize];
  EXPECT_EQ(ReadDeviceInfo(sim.link, info), DeviceResult::kNoAnswer);
}

// ---- No keyboard, lost answers, failed writes ----

TEST_F(ProtocolTest, WithoutAKeyboardNothingIsWritten) {
  // With the link marked absent, every call fails before touching the keyboard, and Exchange still
  // sets the received count to 0.
  sim.link.present = 0;
  uint8_t buffer[512] = {};
  size_t received = 99;
  EXPECT_EQ(Exchange(sim.link, buffer, 64, buffer, 64, &received), DeviceResult::kNoAnswer);
  EXPECT_EQ(received, 0u);
  EXPECT_EQ(BeginWrite(sim.link), DeviceResult::kNoAnswer);
  EXPECT_EQ(ReadDeviceInfo(sim.link, buffer), DeviceResult::kNoAnswer);
  EXPECT_EQ(WriteBlock(sim.link, 3, 0, buffer), DeviceResult::kNoAnswer);
  EXPECT_EQ(ReadKeyTable(sim.link, 0, buffer), DeviceResult::kNoAnswer);
  EXPECT_EQ(WriteMacroArea(sim.link, buffer, 100), DeviceResult::kNoAnswer);
  EXPECT_EQ(WriteKeyColours(sim.link, 0, 0, buffer, 3), DeviceResult::kNoAnswer);
  EXPECT_FALSE(EnterBootMode(sim.link));
  EXPECT_EQ(sim.keyboard.RequestCount(), 0u);
}

// dropped is how many answers in a row the simulator discards; result and requests are what one
// read must then produce.
struct LossCase {
  int dropped;
  DeviceResult result;
  size_t requests;
};

class LostAnswers : public ProtocolTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LostAnswers, AreRetriedWithTheSameRequestFourTimesInAll) {
  sim.keyboard.DropNextAnswers(GetParam().dropped);
  uint8_t info[kDeviceInfoSize] = {};
  EXPECT_EQ(ReadDeviceInfo(sim.link, info), GetParam().result);
  const auto requests = sim.Requests();
  ASSERT_EQ(requests.size(), GetParam().requests);
  // Every retry resends the identical report, byte for byte.
  for (const DeviceCommand& request : requests) EXPECT_EQ(request.bytes, requests[0].bytes);
}

// Three lost answers still succeed on the fourth and last attempt; four use up all attempts and
// give kNoAnswer.
INSTANTIATE_TEST_SUITE_P(Counts, LostAnswers,
                         ::testing::Values(LossCase{0, DeviceResult::kOk, 1}, LossCase{1, DeviceResult::kOk, 2},
                                           LossCase{3, DeviceResult::kOk, 4},
                                           LossCase{4, DeviceResult::kNoAnswer, 4}));

TEST_F(ProtocolTest, LostAnswerInsideATransferRetriesThatChunkOnly) {
  const std::vector<uint8_t> table = Pattern(357, 0x11);
  // The answer to the fourth request, the fourth chunk, is dropped; only that chunk is resent, so
  // the 357-byte table takes eight requests instead of seven.
  sim.keyboard.DropAnswer(4);
  ASSERT_EQ(WriteKeyTable(sim.link, 0, table.data()), DeviceResult::kOk);
  const auto requests = sim.Requests();
  ASSERT_EQ(requests.size(), 8u);
  EXPECT_EQ(requests[3].bytes, requests[4].bytes);
  EXPECT_EQ(sim.keyboard.KeyTable(0), table);
}

TEST_F(ProtocolTest, StalledWriteFailsAtOnceWithoutRetry) {
  // A failed write of the report is returned at once without retry, and no request reaches the
  // keyboard.
  sim.keyboard.StallWrites(true);
  uint8_t info[kDeviceInfoSize] = {};
  EXPECT_EQ(ReadDeviceInfo(sim.link, info), DeviceResult::kWriteFailed);
  EXPECT_EQ(sim.keyboard.RequestCount(), 0u);

  sim.keyboard.StallWrites(false);
  EXPECT_EQ(ReadDeviceInfo(sim.link, info), DeviceResult::kOk);
}

TEST_F(ProtocolTest, UnplugMidTransferEndsItWithTheFirstChunksApplied) {
  const std::vector<uint8_t> before = sim.keyboard.KeyTable(2);
  const std::vector<uint8_t> table = Pattern(357, 0x77);
  SimulatedKeyboard& keyboard = sim.keyboard;
  // The callback sees each traced exchange; unplugging on the answer to request 3 lets three
  // chunks land and makes the fourth write fail.
  keyboard.SetTraceCallback([&keyboard](const SimTraceEntry& entry) {
    if (entry.direction == SimDirection::FromKeyboard && entry.request == 3) keyboard.Unplug();
  });

  EXPECT_EQ(WriteKeyTable(sim.link, 2, table.data()), DeviceResult::kWriteFailed);
  EXPECT_EQ(keyboard.RequestCount(), 3u);
  const std::vector<uint8_t> stored = keyboard.KeyTable(2);
  // 168 bytes are three chunks of 56.
  EXPECT_TRUE(std::equal(table.begin(), table.begin() + 168, stored.begin()));
  EXPECT_TRUE(std::equal(before.begin() + 168, before.end(), stored.begin() + 168));
  // The vendor interface's path is gone while unplugged, which is why the link must be connected
  // again after Plug.
  EXPECT_FALSE(keyboard.Exists(keyboard.PathOf(SimInterface::Vendor)));

  // Re-plugged and reopened, the link works again.
  keyboard.SetTraceCallback(nullptr);
  keyboard.Plug();
  ASSERT_TRUE(sim.Connect());
  EXPECT_EQ(WriteKeyTable(sim.link, 2, table.data()), DeviceResult::kOk);
  EXPECT_EQ(keyboard.KeyTable(2), table);
}

// An answer that arrives after its read timed out must not be taken as the answer of the next
// request.
TEST_F(ProtocolTest, LateAnswerIsNotTakenForTheNextRequest) {
  sim.keyboard.SetLatencyMs(450);
  uint8_t info[kDeviceInfoSize] = {};
  ASSERT_EQ(ReadDeviceInfo(sim.link, info), DeviceResult::kOk);  // the second attempt gets the first answer
  sim.keyboard.SetLatencyMs(0);
  // The answer of the second attempt arrives meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));

  uint8_t block[kCommandDataSize] = {};
  // The 600 ms wait lets the stale answer queue up; ReadBlock must skip it and return its own
  // data. Length 42 at offset 42 is what the simulator holds as lighting record 1.
  ASSERT_EQ(ReadBlock(sim.link, 42, 42, block), DeviceResult::kOk);
  const auto record = sim.keyboard.LightingRecord(1);
  EXPECT_TRUE(std::equal(record.begin(), record.end(), block));
}

// Two threads issuing commands at once each get their own answers.
TEST_F(ProtocolTest, ConcurrentCommandsNeverTakeEachOthersAnswers) {
  // A latency of 1 ms widens the window in which the two threads' requests and answers overlap.
  sim.keyboard.SetLatencyMs(1);
  const auto info = sim.keyboard.DeviceInfo();
  const auto record = sim.keyboard.LightingRecord(0);
  std::atomic<int> mismatches{0};
  // The other thread reads device info while this one reads lighting record 0; a failed or wrong
  // answer on either side counts as a mismatch, and the atomic counter lets both threads add to
  // it.
  std::thread other([&] {
    for (int i = 0; i < 40; ++i) {
      uint8_t got[kDeviceInfoSize] = {};
      if (ReadDeviceInfo(sim.link, got) != DeviceResult::kOk ||
          !std::equal(info.begin(), info.end(), got)) {
        ++mismatches;
      }
    }
  });
  for (int i = 0; i < 40; ++i) {
    uint8_t got[kCommandDataSize] = {};
    if (ReadBlock(sim.link, 42, 0, got) != DeviceResult::kOk ||
        !std::equal(record.begin(), record.end(), got)) {
      ++mismatches;
    }
  }
  other.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace keyvane::test
