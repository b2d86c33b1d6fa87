#pragma once

// A session on a simulated keyboard for the profile list and update dialog tests: the shipped
// language file and the generated skin, every per-user place in a temporary folder, file choosers
// and messages answered through a scripted prompt, and helpers to act while a dialog runs modally.
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../support/scripted_prompt.h"
#include "../../support/temp_folder.h"
#include "device/accepted_keyboards.h"
#include "session/keyvane_session.h"
#include "shell/language_file.h"
#include "simulator/simulated_keyboard.h"
#include "ui/app/editor_registry.h"

namespace keyvane::testing {

class ProfileUpdateFixture {
 public:
  ProfileUpdateFixture() {
    const std::string skins = KEYVANE_SKIN_DIR;
    paths.skinFolder = skins;
    paths.languageFile = skins + "language.ini";
    paths.profileSkinFile = skins + "Profile.ini";
    paths.profileSkinFolder = skins;
    paths.updateSkinFile = skins + "UpdateDlg.ini";
    paths.updateSkinFolder = skins;
    paths.userColourPrefix = skins + "UserDengColor_";
    paths.documentsFolder = folder.path() + "/";
    paths.userSkinFolder = folder.path() + "/config/keyvane/Skins/";
    paths.settingsFile = folder.path() + "/config/Keyvane_Tarsil/keyvane.ini";
    paths.packageFolder = folder.path() + "/Package";
    LoadLanguageTexts(paths, texts);
    keyboard = std::make_unique<SimulatedKeyboard>(kAcceptedKeyboards[0]);
  }

  // A new session (a new run of the program) on the same keyboard and folders; `connect` makes the
  // keyboard arrive.
  void StartSession(bool connect = true) {
    session.reset();
    session = std::make_unique<KeyvaneSession>(*keyboard, paths, texts, window, executor, prompt, writer);
    if (connect) QVERIFY(session->ConnectOnce());
    keyboard->ClearTrace();
  }

  // Reports the program sent to the keyboard's vendor interface.
  std::vector<SimTraceEntry> SentToKeyboard() const {
    std::vector<SimTraceEntry> sent;
    for (const SimTraceEntry& entry : keyboard->Trace()) {
      if (entry.direction == SimDirection::ToKeyboard && entry.interface == SimInterface::Vendor) {
        sent.push_back(entry);
      }
    }
    return sent;
  }

  std::string Text(const char* key) const { return texts.Get(key); }

  TempFolder folder;
  AppPaths paths;
  LanguageTexts texts;
  ScriptedPrompt prompt;
  FileWriter writer;
  NoWindow window;
  DirectExecutor executor;
  EditorRegistry registry;
  std::unique_ptr<SimulatedKeyboard> keyboard;
  std::unique_ptr<KeyvaneSession> session;
};

// Runs `body` once `dialog` is shown by `open` (its modal run), then closes it if it is still
// open; returns what the modal run returned.
template <typename Dialog>
int WhileOpen(Dialog& dialog, const std::function<void()>& body) {
  QTimer::singleShot(0, &dialog, [&] {
    body();
    if (dialog.isVisible()) dialog.reject();
  });
  return dialog.Open();
}

}  // namespace keyvane::testing
