#pragma once

// A whole session on a simulated keyboard, with a main window that records what the watchers and
// the profile operations ask of it, and an executor that runs the watchers' work on their own
// threads at once and counts what was posted.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "keyboard_data/file_writer.h"
#include "keyboard_data/key_codes.h"
#include "keyboard_data/profile_set.h"
#include "keyboard_data/test_support.h"
#include "session/keyvane_session.h"
#include "simulator/simulated_keyboard.h"

namespace keyvane::testing {

class RecordingWindow : public MainWindowEvents, public UiExecutor {
 public:
  // The executor: work runs at once on the calling thread, as keyvanectl's does.
  void Post(std::function<void()> work) override {
    Note([&] { ++posts; });
    work();
  }
  void RunAndWait(std::function<void()> work) override { work(); }

  void OpenWindow() override { Note([&] { ++opens; }); }
  void CloseEditors() override { Note([&] { ++editorCloses; }); }
  void HideWindow() override { Note([&] { ++hides; }); }
  void SetTrayState(TrayState state) override { Note([&] { trayStates.push_back(state); }); }
  void ApplyProgressStart() override { Note([&] { ++progressStarts; }); }
  void ApplyProgressStop() override { Note([&] { ++progressStops; }); }
  bool KeyEditorOpen() override { return editorOpen; }
  bool ProfileListModified() override { return false; }
  void ProfileListSelect(int profile) override { Note([&] { listSelections.push_back(profile); }); }
  void ShowKeyView(int profile) override { Note([&] { shownProfiles.push_back(profile); }); }
  // Shown after every arrival's reload, so it counts arrivals too.
  void ShowLighting() override { Note([&] { ++lightingShows; }); }

  // Waits (up to a generous limit, so a broken watcher fails instead of hanging) until `done`
  // holds; true when it did.
  bool WaitFor(const std::function<bool()>& done) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), done);
  }

  // For state the window is not told about: looks every few milliseconds.
  static bool Eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  bool editorOpen = false;

  std::mutex mutex;
  std::condition_variable changed;
  int editorCloses = 0, hides = 0, opens = 0, progressStarts = 0, progressStops = 0, posts = 0, lightingShows = 0;
  std::vector<TrayState> trayStates;
  std::vector<int> shownProfiles;
  std::vector<int> listSelections;

 private:
  void Note(const std::function<void()>& change) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      change();
    }
    changed.notify_all();
  }
};

class SessionFixture : public ::testing::Test {
 protected:
  void MakeSession(const KeyboardModel& model, SessionOptions options = {}) {
    keyboard = std::make_unique<SimulatedKeyboard>(model);
    AppPaths paths;
    paths.documentsFolder = folder.path() + "/";
    paths.userSkinFolder = folder.path() + "/Skins/";
    paths.userColourPrefix = std::string(KEYVANE_SOURCE_DIR) + "/resources/Skins/UserDengColor_";
    paths.settingsFile = folder.path() + "/config/Keyvane_Tarsil/keyvane.ini";
    paths.packageFolder = folder.path() + "/Package";
    session = std::make_unique<KeyvaneSession>(*keyboard, paths, TestTexts(), window, window, prompt,
                                               writerInUse ? *writerInUse : writer, options);
  }

  void TearDown() override {
    if (session) session->StopWatchers();
  }

  void StartAndWaitForArrival() {
    session->StartWatchers();
    ASSERT_TRUE(window.WaitFor([&] { return window.lightingShows >= 1; }));
  }

  SimulatedKeyboard& Sim() { return *keyboard; }

  // The kind of the record of key `code` in `profile`'s bank of the working set.
  AssignmentKind KindInWorkingSet(int profile, int code) {
    uint16_t kind = 0xFFFF;
    session->Profiles().WithWorkingSet([&](const ProfileSet& working) {
      if (const KeyAssignment* record = RecordOf(working, profile, IndexOfCode(code))) kind = record->kind;
    });
    return static_cast<AssignmentKind>(kind);
  }

  TempFolder folder;
  ScriptedPrompt prompt;
  FileWriter writer;
  // Set before MakeSession to save through another writer (one that fails, say).
  FileWriter* writerInUse = nullptr;
  RecordingWindow window;
  std::unique_ptr<SimulatedKeyboard> keyboard;
  std::unique_ptr<KeyvaneSession> session;
};

}  // namespace keyvane::testing
