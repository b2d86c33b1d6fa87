// Answers lost or refused (status 255 or 254) at a chosen exchange of a download, of a keyboard read
// and of a lighting write group, and a keyboard whose writes stall. The results say which of these
// happened, nothing is left half-saved, and the same work succeeds once the keyboard behaves.
#include <ostream>
#include <thread>

#include "device/device_commands.h"
#include "lighting/lighting_device.h"
#include "reliability/fault_fixture.h"

namespace keyvane::testing {
namespace {

enum class Fault {
  kRefused,         // status 255
  kRefusedSecond,   // status 254
  kAllAnswersLost,  // the request and its three repeats go unanswered
  kOneAnswerLost,   // the first answer is lost; the repeated request is answered
};

struct FaultCase {
  const char* name;
  uint8_t command;
  int index;  // which request of the command (0-based) meets the fault
  Fault fault;
};

std::string CaseName(const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; }
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class AnswerFaults : public FaultFixture, public ::testing::WithParamInterface<FaultCase> {
 protected:
  // Sets the fault up for request number `offset` from now (1 = the next request).
  void Inject(uint64_t offset) {
    const uint64_t request = Sim().RequestCount() + offset;
    switch (GetParam().fault) {
      case Fault::kRefused: Sim().RefuseRequest(request, kStatusRefused); break;
      case Fault::kRefusedSecond: Sim().RefuseRequest(request, kStatusRefused2); break;
      case Fault::kAllAnswersLost:
        for (uint64_t repeat = 0; repeat < 4; ++repeat) Sim().DropAnswer(request + repeat);
        break;
      case Fault::kOneAnswerLost: Sim().DropAnswer(request); break;
    }
  }

  // The offset of the chosen request within `operation`, learnt from a run without faults; the
  // keyboard's memory is put back afterwards.
  uint64_t OffsetIn(const std::function<void()>& operation) {
    const SimMemory before = Sim().Memory();
    const std::vector<uint64_t> requests = RequestsOf(operation, GetParam().command);
    EXPECT_TRUE(Sim().SetMemory(before));
    EXPECT_LT(static_cast<size_t>(GetParam().index), requests.size());
    return requests.at(static_cast<size_t>(GetParam().index));
  }

  // What a result code must be after the fault, for a command that meets it.
  DeviceResult ExpectedResult() const {
    switch (GetParam().fault) {
      case Fault::kRefused: return DeviceResult::kRefused;
      case Fault::kRefusedSecond: return DeviceResult::kRefused2;
      case Fault::kAllAnswersLost: return DeviceResult::kNoAnswer;
      case Fault::kOneAnswerLost: return DeviceResult::kOk;
    }
    return DeviceResult::kOk;
  }
};

// --- download -------------------------------------------------------------------------------------

using DownloadFaults = AnswerFaults;

TEST_P(DownloadFaults, ApplyReportsTheFailureAndCanBeRepeated) {
  Arrive(kAcceptedKeyboards[0]);
  RemapAToB();
  const uint64_t offset = OffsetIn([&] {
    ASSERT_TRUE(session->Profiles().Apply());
    session->Profiles().MarkModified();
  });
  Inject(offset);

  const bool applied = ComesBack<bool>([&] { return session->Profiles().Apply(); });
  const bool framing = GetParam().command == kCmdBeginWrite || GetParam().command == kCmdEndWrite;
  // Begin and end of the write group frame it but carry nothing; their refusals are not failures.
  const bool expected = framing || ExpectedResult() == DeviceResult::kOk;
  EXPECT_EQ(applied, expected);
  EXPECT_EQ(session->Profiles().ApplyPending(), !expected);
  ExpectWorkingFileHolds(0, AssignmentKind::kSingleKey);
  if (expected) {
    EXPECT_TRUE(KeyboardMapsAToB(0));
  }

  ASSERT_TRUE(session->Profiles().Apply());
  EXPECT_TRUE(KeyboardMapsAToB(0));
  EXPECT_FALSE(session->Profiles().ApplyPending());
}

INSTANTIATE_TEST_SUITE_P(
    Exchanges, DownloadFaults,
    ::testing::Values(FaultCase{"BeginWriteRefused", kCmdBeginWrite, 0, Fault::kRefused},
                      FaultCase{"MacroAreaRefused", kCmdWriteMacroArea, 0, Fault::kRefused},
                      FaultCase{"MacroAreaUnanswered", kCmdWriteMacroArea, 0, Fault::kAllAnswersLost},
                      FaultCase{"KeyTableChunk3Refused", kCmdWriteKeyTable, 2, Fault::kRefused},
                      FaultCase{"KeyTableChunk3Refused254", kCmdWriteKeyTable, 2, Fault::kRefusedSecond},
                      FaultCase{"KeyTableChunk3Unanswered", kCmdWriteKeyTable, 2, Fault::kAllAnswersLost},
                      FaultCase{"KeyTableChunk3AnswerLostOnce", kCmdWriteKeyTable, 2, Fault::kOneAnswerLost},
                      FaultCase{"EndWriteUnanswered", kCmdEndWrite, 0, Fault::kAllAnswersLost}),
    CaseName);

// --- reading the keyboard -------------------------------------------------------------------------

using KeyboardReadFaults = AnswerFaults;

TEST_P(KeyboardReadFaults, AFailedReadWritesNoFile) {
  Arrive(kAcceptedKeyboards[1]);
  RemapAToB();
  ASSERT_TRUE(session->Profiles().Apply());
  const std::string file = session->Profiles().WorkingFile();
  KeyboardFacts facts{session->Connection().ActiveProfile(), session->Connection().MacroCapacity()};
  const auto read = [&] {
    return ReadKeyboardIntoFile(file, session->Connection().Link(), session->Profiles().FactoryTable(), facts,
                                session->Texts(), writer);
  };
  const uint64_t offset = OffsetIn([&] { ASSERT_EQ(read(), KeyboardCopy::kWritten); });
  // A working file the keyboard does not hold, so that a read that writes anything shows.
  ASSERT_TRUE(session->Profiles().AssignKey(2, IndexOfCode(kKeyB), AssignmentKind::kDisabled, 0, 0));
  ASSERT_TRUE(session->Profiles().Export(file));
  const std::vector<uint8_t> edited = WorkingFileBytes();
  Inject(offset);

  const KeyboardCopy copy = ComesBack<KeyboardCopy>(read);
  const bool copied = copy == KeyboardCopy::kWritten;
  if (!copied) {
    EXPECT_EQ(copy, KeyboardCopy::kKeyboardNotReadable) << "the file was never the problem";
  }
  EXPECT_EQ(copied, ExpectedResult() == DeviceResult::kOk);
  ProfileSet loaded;
  ASSERT_TRUE(LoadFile(file, loaded));
  if (copied) {
    EXPECT_EQ(RecordOf(loaded, 2, IndexOfCode(kKeyB))->kind, static_cast<uint16_t>(AssignmentKind::kDefault));
    EXPECT_EQ(RecordOf(loaded, 0, IndexOfCode(kKeyA))->kind, static_cast<uint16_t>(AssignmentKind::kSingleKey));
  } else {
    EXPECT_EQ(WorkingFileBytes(), edited);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Exchanges, KeyboardReadFaults,
    ::testing::Values(FaultCase{"KeyTableRefused", kCmdReadKeyTable, 13, Fault::kRefused},
                      FaultCase{"KeyTableRefused254", kCmdReadKeyTable, 13, Fault::kRefusedSecond},
                      FaultCase{"KeyTableUnanswered", kCmdReadKeyTable, 0, Fault::kAllAnswersLost},
                      FaultCase{"KeyTableAnswerLostOnce", kCmdReadKeyTable, 29, Fault::kOneAnswerLost},
                      FaultCase{"MacroAreaHeaderRefused", kCmdReadMacroArea, 0, Fault::kRefused},
                      FaultCase{"MacroAreaUnanswered", kCmdReadMacroArea, 1, Fault::kAllAnswersLost}),
    CaseName);

// --- lighting -------------------------------------------------------------------------------------

using LightingFaults = AnswerFaults;

TEST_P(LightingFaults, TheResultCodeNamesTheFault) {
  Arrive(kAcceptedKeyboards[0]);
  KeyColourTable colours = session->Lighting().KeyColours();
  colours.bytes.fill(0x5A);
  const auto write = [&] {
    return WriteAllKeyColours(session->Connection().Link(), session->Lighting().State(), colours);
  };
  const uint64_t offset = OffsetIn([&] { ASSERT_EQ(write(), DeviceResult::kOk); });
  Inject(offset);

  const bool framing = GetParam().command == kCmdBeginWrite || GetParam().command == kCmdEndWrite;
  EXPECT_EQ(ComesBack<DeviceResult>(write), framing ? DeviceResult::kOk : ExpectedResult());
  EXPECT_FALSE(Sim().WriteGroups().open);
  EXPECT_EQ(write(), DeviceResult::kOk);
}

INSTANTIATE_TEST_SUITE_P(
    Exchanges, LightingFaults,
    ::testing::Values(FaultCase{"ColoursRefused", kCmdWriteKeyColours, 1, Fault::kRefused},
                      FaultCase{"ColoursRefused254", kCmdWriteKeyColours, 1, Fault::kRefusedSecond},
                      FaultCase{"ColoursUnanswered", kCmdWriteKeyColours, 6, Fault::kAllAnswersLost},
                      FaultCase{"ColoursAnswerLostOnce", kCmdWriteKeyColours, 0, Fault::kOneAnswerLost},
                      FaultCase{"BeginWriteRefused", kCmdBeginWrite, 0, Fault::kRefused}),
    CaseName);

// --- stalled writes -------------------------------------------------------------------------------

class StalledWrites : public FaultFixture {};

TEST_F(StalledWrites, EveryOperationEndsAtItsWriteTimeOutAndWorksOnceTheKeyboardTakesReportsAgain) {
  Arrive(kAcceptedKeyboards[0]);
  RemapAToB();
  const std::vector<uint8_t> before = WorkingFileBytes();
  Sim().StallWrites(true);

  EXPECT_FALSE(ComesBack<bool>([&] { return session->Profiles().Apply(); }));
  EXPECT_TRUE(session->Profiles().ApplyPending());
  ExpectWorkingFileHolds(0, AssignmentKind::kSingleKey);  // saved before the download
  const std::vector<uint8_t> saved = WorkingFileBytes();
  EXPECT_NE(saved, before);

  EXPECT_EQ(ComesBack<DeviceResult>([&] {
              return WriteLightingByte(session->Connection().Link(), session->Lighting().State(), 1, 3);
            }),
            DeviceResult::kWriteFailed);
  KeyboardFacts facts{session->Connection().ActiveProfile(), session->Connection().MacroCapacity()};
  EXPECT_EQ(ComesBack<KeyboardCopy>([&] {
              return ReadKeyboardIntoFile(session->Profiles().WorkingFile(), session->Connection().Link(),
                                          session->Profiles().FactoryTable(), facts, session->Texts(), writer);
            }),
            KeyboardCopy::kKeyboardNotReadable);
  EXPECT_EQ(WorkingFileBytes(), saved);
  EXPECT_TRUE(session->Connection().Present()) << "a stalled keyboard is still there";

  Sim().StallWrites(false);
  ASSERT_TRUE(session->Profiles().Apply());
  EXPECT_TRUE(KeyboardMapsAToB(0));
}

TEST_F(StalledWrites, UnpluggingEndsAStalledWriteAtOnce) {
  Arrive(kAcceptedKeyboards[1]);
  Sim().StallWrites(true);
  std::thread unplug([&] {
    // The write is waiting by then, or is about to find the keyboard gone: either way it ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Sim().Unplug();
  });
  EXPECT_EQ(ComesBack<DeviceResult>([&] { return BeginWrite(session->Connection().Link()); }),
            DeviceResult::kWriteFailed);
  unplug.join();
  WaitForRemoval();
  Sim().StallWrites(false);
  Replug();
  EXPECT_EQ(BeginWrite(session->Connection().Link()), DeviceResult::kOk);
  EXPECT_EQ(EndWrite(session->Connection().Link()), DeviceResult::kOk);
}

}  // namespace
}  // namespace keyvane::testing
