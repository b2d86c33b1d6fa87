#pragma once

// The lighting panel on what the main window hands it: a plain skinned window from the main skin
// with the 114 key buttons of the keyboard picture, and a session on a simulated keyboard. The
// requests the keyboard received are read back from its trace.
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/device_command.h"
#include "keyboard_data/file_writer.h"
#include "keyboard_data/key_codes.h"
#include "platform/user_lock.h"
#include "session/keyvane_session.h"
#include "simulator/simulated_keyboard.h"
#include "ui/app/editor_registry.h"
#include "ui/lighting/lighting_panel.h"
#include "ui/main/key_button_table.h"
#include "ui/skin/base_dialog.h"
#include "ui/skin/skin_image.h"
#include "ui/skin/skin_placement.h"
#include "ui/widgets/png_button.h"

namespace keyvane::lighting_test {

// The window as the core sees it: work runs at once, the key editor is open when the registry
// says so, and a lighting reload is shown by the panel.
class PanelWindow : public NoWindow, public UiExecutor {
 public:
  explicit PanelWindow(EditorRegistry& registry) : registry_(registry) {}
  void Post(std::function<void()> work) override { work(); }
  void RunAndWait(std::function<void()> work) override { work(); }
  void ShowLighting() override {
    if (panel) panel->Rebuild();
  }
  bool KeyEditorOpen() override { return registry_.IsOpen(Editor::KeyAssignment); }

  LightingPanel* panel = nullptr;

 private:
  EditorRegistry& registry_;
};

class QuietPrompt : public Prompt {
 public:
  void Message(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string&) override { return false; }
  std::vector<std::string> messages;
};

// One write request as the keyboard received it.
struct Write {
  int command;
  int offset;
  std::vector<uint8_t> data;
};

class PanelRig {
 public:
  // `effects`: the keyboard's effect list (empty: the simulator's own).
  explicit PanelRig(const std::vector<uint8_t>& effects = {}, int model = 0, int activeProfile = 0) {
    QVERIFY(folder_.isValid());
    const std::string skins = KEYVANE_SKIN_DIR;
    paths_.skinFolder = skins;
    paths_.mainSkinFile = skins + "Main.ini";
    paths_.languageFile = skins + "language.ini";
    paths_.userColourPrefix = skins + "UserDengColor_";
    paths_.documentsFolder = folder_.path().toStdString() + "/";
    paths_.userSkinFolder = folder_.path().toStdString() + "/Skins/";
    keyboard = std::make_unique<SimulatedKeyboard>(kAcceptedKeyboards[model]);
    SimMemory memory = keyboard->Memory();
    if (!effects.empty()) {
      std::fill(memory.info.begin() + kInfoEffectListPos, memory.info.begin() + kInfoEffectListPos + kInfoEffectListSize, 0);
      std::copy(effects.begin(), effects.end(), memory.info.begin() + kInfoEffectListPos);
    }
    memory.info[kInfoActiveProfilePos] = static_cast<uint8_t>(activeProfile);
    QVERIFY(keyboard->SetMemory(memory));
    session = std::make_unique<KeyvaneSession>(*keyboard, paths_, LanguageTexts(), window, window, prompt, writer);

    dialog = std::make_unique<CBaseDialog>(nullptr, paths_.mainSkinFile, paths_.skinFolder);
    QCOMPARE(dialog->TryLoadSkin(), std::optional<std::string>());
    BuildKeys();
    panel = new LightingPanel(*dialog, [this](int id) { return Key(id); }, session->Lighting(), paths_,
                              session->Texts(), registry);
    panel->SetProfileSwitcher([this] {
      const int profile = session->Connection().ActiveProfile();
      return session->Profiles().SwitchProfile(profile < 0 ? 0 : profile);
    });
    window.panel = panel;
    QVERIFY(session->ConnectOnce());
    keyboard->ClearTrace();
  }

  CPngButton* Key(int controlId) const {
    const auto found = keys_.find(controlId);
    return found == keys_.end() ? nullptr : found->second;
  }
  template <typename T>
  T* Control(const char* name) const {
    T* control = dialog->findChild<T*>(name);
    if (control == nullptr) qWarning("no control %s", name);
    return control;
  }
  const AppPaths& Paths() const { return paths_; }

  // The panel takes the keyboard through a holder that counts its takes and, when `refuse`, is
  // refused every time, as while another program keeps the keyboard. Returns the count.
  const int& CountKeyboardHolds(bool refuse) {
    holds_ = 0;
    panel->SetKeyboardHolder([this, refuse] {
      ++holds_;
      return refuse ? UserLockHold() : UserLockHold(freeLock_, std::chrono::milliseconds(0));
    });
    return holds_;
  }

  // Write requests (block, key colour, begin and end) the keyboard received since the last call.
  std::vector<Write> TakeWrites() {
    std::vector<Write> writes;
    for (const SimTraceEntry& entry : keyboard->Trace()) {
      if (entry.direction != SimDirection::ToKeyboard || entry.interface != SimInterface::Vendor) continue;
      const uint8_t* r = entry.report.data();
      const int command = r[kCommandNumberPos];
      if (command != kCmdWriteBlock && command != kCmdWriteKeyColours && command != kCmdBeginWrite &&
          command != kCmdEndWrite) {
        continue;
      }
      const int length = r[kCommandLengthPos];
      Write write{command, r[kCommandOffsetPos] | (r[kCommandOffsetPos + 1] << 8), {}};
      if (command == kCmdWriteBlock || command == kCmdWriteKeyColours) {
        write.data.assign(r + kCommandDataPos, r + kCommandDataPos + length);
      }
      writes.push_back(write);
    }
    keyboard->ClearTrace();
    return writes;
  }
  // The data requests only, without the group brackets.
  static std::vector<Write> DataOf(const std::vector<Write>& writes) {
    std::vector<Write> data;
    for (const Write& w : writes)
      if (w.command == kCmdWriteBlock || w.command == kCmdWriteKeyColours) data.push_back(w);
    return data;
  }
  static int Groups(const std::vector<Write>& writes) {
    int groups = 0;
    for (const Write& w : writes) groups += w.command == kCmdBeginWrite ? 1 : 0;
    return groups;
  }

  EditorRegistry registry;
  PanelWindow window{registry};
  QuietPrompt prompt;
  FileWriter writer;
  std::unique_ptr<SimulatedKeyboard> keyboard;
  std::unique_ptr<KeyvaneSession> session;
  std::unique_ptr<CBaseDialog> dialog;
  LightingPanel* panel = nullptr;  // owned by the dialog

 private:
  void BuildKeys() {
    const std::string& folder = paths_.skinFolder;
    for (const char* name : {"main_normal.jpg", "main_over.jpg", "main_down.jpg", "main_disable.jpg"}) {
      images_[name] = LoadSkinPixmap(folder, name);
    }
    const ButtonLooks looks{&images_["main_normal.jpg"], &images_["main_over.jpg"], &images_["main_down.jpg"],
                            &images_["main_disable.jpg"], &images_["main_normal.jpg"]};
    const auto add = [&](int id, const std::string& skinKey) {
      auto* button = new CPngButton(dialog.get());
      button->setObjectName(QString::fromStdString(skinKey));
      SkinButton(*button, dialog->skin(), "BUTTONINFO", skinKey, looks);
      keys_[id] = button;
    };
    for (const KeyButtonEntry& entry : kKeyButtonTable) {
      char name[16];
      std::snprintf(name, sizeof name, "KEY_%03X", IndexOfCode(entry.scanCode));
      add(entry.controlId, name);
    }
    for (size_t g = 0; g < kGKeyTable.size(); ++g) add(kGKeyTable[g].controlId, "FUNC_G" + std::to_string(g + 1));
    add(kFnControlId, "KEY_FN");
  }

  QTemporaryDir folder_;
  AppPaths paths_;
  std::map<std::string, QPixmap> images_;
  std::map<int, CPngButton*> keys_;
  UserLock freeLock_{"", "keyvane"};  // a lock every take gets
  int holds_ = 0;
};

}  // namespace keyvane::lighting_test
