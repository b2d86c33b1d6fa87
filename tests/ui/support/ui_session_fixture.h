#pragma once

// The main window on a whole session with the simulated keyboard: the real adapter as window and
// executor, a scripted prompt that answers questions and file choosers, the generated skin of the
// build, and every per-user file in a temporary folder.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "keyboard_data/file_writer.h"
#include "scripted_prompt.h"
#include "session/keyvane_session.h"
#include "shell/language_file.h"
#include "simulator/simulated_keyboard.h"
#include "device/accepted_keyboards.h"
#include "ui/app/editor_registry.h"
#include "ui/app/sandbox_paths.h"
#include "ui/app/window_adapter.h"
#include "ui/main/keyvane_dlg.h"

namespace keyvane::testing {

// Writes files, or refuses every write while `refuse` is set (a full disk, a read-only folder).
class SwitchableWriter : public FileWriter {
 public:
  bool Replace(const std::string& path, std::string_view bytes) override {
    return !refuse && FileWriter::Replace(path, bytes);
  }
  bool refuse = false;
};

class UiSession {
 public:
  explicit UiSession(SessionOptions options = {}, bool plugged = true, bool tray = false)
      : keyboard(kAcceptedKeyboards[0]), adapter(QStringLiteral("Keyvane")) {
    paths = SandboxPaths(KEYVANE_SKIN_DIR, folder.path().toStdString() + "/");
    LoadLanguageTexts(paths, texts);
    if (!plugged) keyboard.Unplug();
    session = std::make_unique<KeyvaneSession>(keyboard, paths, texts, adapter, adapter, prompt, writer, options);
    MainWindowOptions windowOptions;
    windowOptions.createTray = tray;
    windowOptions.simulated = true;
    windowOptions.namedEventPrefix = "/KeyvaneTest" + std::to_string(QCoreApplication::applicationPid()) + "_";
    // The lock indicators read lights the test sets, not the machine's.
    windowOptions.ledFolder = folder.path().toStdString() + "/leds";
    windowOptions.keyboardWait = std::chrono::milliseconds(300);
    window = std::make_unique<CKeyvaneDlg>(*session, adapter, prompt, registry, windowOptions);
  }

  ~UiSession() {
    window->CloseMainWindow();
    window.reset();
  }

  // Initialises the window and waits until the keyboard's arrival has been shown.
  bool StartAndWaitForArrival() {
    int arrivals = 0;
    QObject::connect(&adapter, &WindowAdapter::lightingShown, [&arrivals] { ++arrivals; });
    window->Initialise();
    return QTest::qWaitFor([&] { return arrivals > 0; }, 10000);
  }

  CPngButton* Button(int controlId) { return window->Control(controlId); }

  // Starts the window's Apply and waits until it is done; true when it applied.
  bool ApplyAndWait() {
    std::optional<bool> outcome;
    window->Apply([&outcome](bool applied) { outcome = applied; });
    return QTest::qWaitFor([&] { return outcome.has_value() || !window->ApplyRunning(); }, 10000) &&
           outcome.value_or(false);
  }

  const KeyAssignment Record(int profile, int record) {
    KeyAssignment copy{};
    session->Profiles().WithWorkingSet([&](const ProfileSet& working) {
      if (const KeyAssignment* found = RecordOf(working, profile, record)) copy = *found;
    });
    return copy;
  }

  QTemporaryDir folder;
  SimulatedKeyboard keyboard;
  AppPaths paths;
  LanguageTexts texts;
  WindowAdapter adapter;
  ScriptedPrompt prompt;
  SwitchableWriter writer;
  EditorRegistry registry;
  std::unique_ptr<KeyvaneSession> session;
  std::unique_ptr<CKeyvaneDlg> window;
};

}  // namespace keyvane::testing
