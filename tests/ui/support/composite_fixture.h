/*
 * CompositeSession builds its members in declaration order: a temporary folder, AppPaths that send
 * per-user files into it and skin files to KEYVANE_SKIN_DIR, a scripted prompt, a file writer and
 * a simulated keyboard. It then builds a KeyvaneSession over them, connects once and creates
 * Keyvane_DlgComposite on the session's profiles, connection, paths and texts. Tests drive the
 * dialog through Open, Key and Stroke, read results back from the working profile set, and count
 * key-table writes in the keyboard's trace. TestMacro and CompositeTestTexts supply fixed data.
 */
#pragma once

// The key dialog on a whole session with a simulated keyboard: the session connected once on the
// test's thread, a prompt answered by the test, key events given as the native scan codes the
// window system would deliver.
#include <QApplication>
#include <QKeyEvent>
#include <QRect>
#include <QtTest>
#include <memory>

#include "device/accepted_keyboards.h"
#include "device/device_command.h"
#include "keyboard_data/file_writer.h"
#include "keyboard_data/key_codes.h"
#include "session/keyvane_session.h"
#include "simulator/simulated_keyboard.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"
#include "ui/app/editor_registry.h"
#include "ui/editors/composite/keyvane_dlg_composite.h"

namespace keyvane::testing {

// Only these keys get test texts; every other key keeps its built-in text.
inline LanguageTexts CompositeTestTexts() {
  LanguageTexts texts;
  texts.Set("MACRO_NEW_PREFIX", "Macro");
  texts.Set("MACRO_DELETE_CONFIRM_OF_KEYS", "really remove?");
  texts.Set("MACRO_ACTION_CLEAR_CONFIRM", "clear?");
  texts.Set("SINGLE_KEY", "Single key");
  texts.Set("MACRO_SETTING", "Macro");
  texts.Set("MULTI_MEDIA", "Multimedia");
  texts.Set("FUNCTION_KEY", "Function key");
  return texts;
}

class CompositeSession {
 public:
  // With no model given, the session uses the first accepted keyboard.
  explicit CompositeSession(const KeyboardModel& model = kAcceptedKeyboards[0]) {
    keyboard = std::make_unique<SimulatedKeyboard>(model);
    paths.documentsFolder = folder.path() + "/";
    paths.userSkinFolder = folder.path() + "/Skins/";
    paths.settingsFile = folder.path() + "/settings.ini";
    paths.compositeSkinFile = std::string(KEYVANE_SKIN_DIR) + "Composite.ini";
    paths.compositeSkinFolder = KEYVANE_SKIN_DIR;
    paths.skinFolder = KEYVANE_SKIN_DIR;
    // The session receives references to the keyboard, paths, window, executor, prompt and writer.
    // These are declared before session, so they are built first and destroyed after it, and paths
    // must be filled before this line.
    session = std::make_unique<KeyvaneSession>(*keyboard, paths, CompositeTestTexts(), window, executor, prompt, writer);
    // The result of the one connection attempt is kept so that tests can check it.
    connected = session->ConnectOnce();
    dialog = std::make_unique<Keyvane_DlgComposite>(nullptr, session->Profiles(), session->Connection(),
                                                    session->Paths(), session->Texts(), prompt, registry);
  }
  // The dialog goes first, and the watchers are stopped while the session still exists. The
  // members are then destroyed in reverse order, so the session dies before the keyboard it uses.
  ~CompositeSession() {
    dialog.reset();
    session->StopWatchers();
  }

  ProfileEditing& Profiles() { return session->Profiles(); }

  // Opens the dialog for the record of the active profile and waits until it is shown.
  void Open(int record, bool macroOnly = false) {
    KeyContext context;
    context.record = static_cast<uint16_t>(record);
    context.macroOnly = macroOnly;
    dialog->OpenWithoutWaiting(context, QRect(100, 100, 40, 40));
    // QVERIFY in a helper returns only from Open, so the calling test records the failure and
    // carries on.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
  }

  // A key event as the window system delivers it: the evdev code + 8 as native scan code.
  void Key(int evdev, bool release, bool autoRepeat = false) {
    // The event goes to the focused widget, as the window system would send it, and to the dialog
    // when nothing has focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
    // The Qt key is left unknown and only the native scan code is set, so the dialog must read the
    // code itself. For example, evdev code 30 is sent as scan code 38.
    QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                    static_cast<quint32>(evdev + 8), 0, 0, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
  }
  void Stroke(int evdev) {
    Key(evdev, false);
    Key(evdev, true);
  }

  // The record is copied when found; otherwise a zero-initialised KeyAssignment comes back.
  KeyAssignment Record(int profile, int record) {
    KeyAssignment result{};
    Profiles().WithWorkingSet([&](const ProfileSet& working) {
      if (const KeyAssignment* found = RecordOf(working, profile, record)) result = *found;
    });
    return result;
  }
  std::vector<MacroRecord> WorkingMacros() {
    std::vector<MacroRecord> macros;
    Profiles().WithWorkingSet([&](const ProfileSet& working) { macros = working.macros; });
    return macros;
  }

  // Key tables the keyboard was sent since its trace was last cleared.
  size_t KeyTablesWritten() {
    size_t count = 0;
    for (const SimTraceEntry& entry : keyboard->Trace()) {
      // Counts vendor reports sent to the keyboard that carry the key-table write command and
      // whose 16-bit little-endian offset is a multiple of 512. Offsets 0 and 512 count, while a
      // report at offset 56 does not.
      count += entry.direction == SimDirection::ToKeyboard && entry.interface == SimInterface::Vendor &&
               entry.report[kCommandNumberPos] == kCmdWriteKeyTable &&
               (entry.report[kCommandOffsetPos] | entry.report[kCommandOffsetPos + 1] << 8) % 512 == 0;
    }
    return count;
  }

  TempFolder folder;
  AppPaths paths;
  ScriptedPrompt prompt;
  FileWriter writer;
  NoWindow window;
  DirectExecutor executor;
  EditorRegistry registry;
  std::unique_ptr<SimulatedKeyboard> keyboard;
  std::unique_ptr<KeyvaneSession> session;
  std::unique_ptr<Keyvane_DlgComposite> dialog;
  bool connected = false;
};

// The macro runs once and has the given number. Its actions alternate on one key code, with 20 as
// the first field: even indices press and odd indices release.
inline MacroRecord TestMacro(const std::string& name, uint16_t number, uint16_t actions = 2) {
  MacroRecord macro{};
  SetMacroName(macro, name);
  macro.cycles = 1;
  macro.number = number;
  macro.actionCount = actions;
  for (uint16_t i = 0; i < actions; ++i) {
    macro.actions[i] = MacroAction{20, 0x1E, static_cast<uint16_t>(i % 2 ? kDirectionRelease : kDirectionPress)};
  }
  return macro;
}

}  // namespace keyvane::testing
