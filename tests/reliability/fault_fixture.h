#pragma once

// A session on a simulated keyboard that has arrived, with the means to break the keyboard at a
// chosen report: unplug it as a given request crosses, refuse or lose the answer of a given request,
// stall its writes. Each fault is followed by the checks every test makes: the call came back, the
// working file still loads, and a re-plugged keyboard works again.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "device/device_command.h"
#include "keyboard_data/key_codes.h"
#include "keyboard_data/profile_store.h"
#include "session/session_fixture.h"

namespace keyvane::testing {

// Longest any single faulty operation may take: four stalled writes of one second each, with room.
constexpr auto kOperationLimit = std::chrono::seconds(20);

class FaultFixture : public SessionFixture {
 protected:
  void Arrive(const KeyboardModel& model) {
    MakeSession(model);
    StartAndWaitForArrival();
    ASSERT_GE(session->Connection().ActiveProfile(), 0);
    Sim().ClearTrace();
  }

  // Runs `operation` on another thread and fails the test when it has not come back within the
  // limit (it is then still waited for, so nothing it uses goes away under it).
  template <typename Result>
  Result ComesBack(const std::function<Result()>& operation) {
    std::future<Result> result = std::async(std::launch::async, operation);
    if (result.wait_for(kOperationLimit) != std::future_status::ready) {
      ADD_FAILURE() << "the operation hung past every time-out";
    }
    return result.get();
  }

  // Calls `action` as the `nth` request (1-based) of command `command` crosses to the keyboard,
  // on the thread that sent it: the keyboard has taken the request and queued its answer.
  void AtRequest(uint8_t command, int nth, std::function<void(const SimTraceEntry&)> action) {
    auto seen = std::make_shared<int>(0);
    Sim().SetTraceCallback([=](const SimTraceEntry& entry) {
      if (entry.direction != SimDirection::ToKeyboard || entry.interface != SimInterface::Vendor) return;
      if (entry.report[kCommandNumberPos] != command) return;
      if (++*seen == nth) action(entry);
    });
  }
  void UnplugAtRequest(uint8_t command, int nth) {
    AtRequest(command, nth, [this](const SimTraceEntry&) { Sim().Unplug(); });
  }

  // Numbers, counted from 1 for the first request `operation` sends, of the requests of `command`
  // it sends; the caller puts the keyboard and the session back before the faulty run.
  std::vector<uint64_t> RequestsOf(const std::function<void()>& operation, uint8_t command) {
    const uint64_t before = Sim().RequestCount();
    Sim().ClearTrace();
    operation();
    std::vector<uint64_t> numbers;
    for (const SimTraceEntry& entry : Sim().Trace()) {
      if (entry.direction == SimDirection::ToKeyboard && entry.interface == SimInterface::Vendor &&
          entry.report[kCommandNumberPos] == command) {
        numbers.push_back(entry.request - before);
      }
    }
    return numbers;
  }

  void WaitForRemoval() {
    ASSERT_TRUE(RecordingWindow::Eventually([&] { return session->Connection().Present() == 0; }));
    ASSERT_TRUE(window.WaitFor([&] {
      return !window.trayStates.empty() && window.trayStates.back() == TrayState::Absent;
    }));
  }

  // Plugs the keyboard back in and waits for the arrival work to finish.
  void Replug() {
    Sim().SetTraceCallback(nullptr);
    int arrivals = 0;
    {
      std::lock_guard<std::mutex> lock(window.mutex);
      arrivals = window.lightingShows;
    }
    Sim().Plug();
    ASSERT_TRUE(window.WaitFor([&] {
      return window.lightingShows > arrivals && !window.trayStates.empty() &&
             window.trayStates.back() == TrayState::Connected;
    }));
    ASSERT_TRUE(session->Connection().Present());
  }

  std::vector<uint8_t> WorkingFileBytes() { return ReadBytes(session->Profiles().WorkingFile()); }

  // The working file loads, and key A of `profile` holds `kind` in it.
  void ExpectWorkingFileHolds(int profile, AssignmentKind kind) {
    ProfileSet loaded;
    ASSERT_TRUE(LoadFile(session->Profiles().WorkingFile(), loaded));
    EXPECT_EQ(ValidateFile(session->Profiles().WorkingFile(), prompt, session->Texts()), FileCheck::kValid);
    EXPECT_EQ(RecordOf(loaded, profile, IndexOfCode(kKeyA))->kind, static_cast<uint16_t>(kind));
  }

  // The user remaps key A of the active profile to key B.
  void RemapAToB() {
    ASSERT_TRUE(session->Profiles().AssignKey(session->Connection().ActiveProfile(), IndexOfCode(kKeyA),
                                              AssignmentKind::kSingleKey, 0, kKeyB));
    session->Profiles().MarkModified();
  }

  // Key A's entry in the keyboard's table of `profile`.
  DeviceKeyEntry KeyboardEntryOfA(int profile) {
    const std::vector<uint8_t> table = Sim().KeyTable(profile);
    for (int position = 0; position < Sim().Model().keyCount; ++position) {
      if (KeyIndexOfPosition(session->Profiles().FactoryTable(), position) == IndexOfCode(kKeyA)) {
        DeviceKeyEntry entry;
        std::copy_n(table.begin() + position * 3, 3, entry.bytes);
        return entry;
      }
    }
    ADD_FAILURE() << "key A has no position";
    return {};
  }
  bool KeyboardMapsAToB(int profile) {
    KeyAssignment toB{};
    toB.kind = static_cast<uint16_t>(AssignmentKind::kSingleKey);
    toB.value = kKeyB;
    return KeyboardEntryOfA(profile) == EncodeEntry(toB, DeviceKeyEntry{}, {});
  }

  static constexpr int kKeyA = 0x1E;
  static constexpr int kKeyB = 0x30;
};

}  // namespace keyvane::testing
