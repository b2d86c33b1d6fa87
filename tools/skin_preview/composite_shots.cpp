/*
 * Drives the real key dialog against a simulated keyboard so that previews of it can be taken. The
 * constructor sets up a session in a work folder, picks the language, connects once, stores three
 * macros and assigns four keys of profile 0 so the pages have content. Open picks the key record
 * for the requested shot, opens the dialog without blocking and, for the recording states, clicks
 * page buttons and sends synthetic key events. Close rejects the dialog.
 */
#include "composite_shots.h"

#include <QApplication>
#include <QKeyEvent>

#include "device/accepted_keyboards.h"
#include "keyboard_data/key_codes.h"
#include "keyboard_data/macro_area.h"
#include "shell/language_file.h"
#include "shell/prompt.h"

namespace preview {

using namespace keyvane;

// Drops every message and answers every yes/no question with no, so the run never stops to wait
// for a user.
class CompositeShots::QuietPrompt : public Prompt {
 public:
  void Message(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
};

namespace {

constexpr int kEvdevLeftCtrl = 29, kEvdevC = 46, kEvdevV = 47;

// Builds a macro that runs once with `actions` steps cycling through four codes; steps 0 and 1 of
// each group of four press and steps 2 and 3 release. For example, step 5 uses i % 4 = 1: a delay
// of 40, codes[1] and a press. `actions` must not exceed the length of macro.actions.
MacroRecord Macro(const std::string& name, uint16_t number, uint16_t actions) {
  MacroRecord macro{};
  SetMacroName(macro, name);
  macro.cycles = 1;
  macro.number = number;
  macro.actionCount = actions;
  const uint16_t codes[] = {0x01D, 0x02E, 0x02E, 0x01D};
  for (uint16_t i = 0; i < actions; ++i) {
    macro.actions[i] = MacroAction{static_cast<uint32_t>(30 + 10 * (i % 4)), codes[i % 4],
                                   static_cast<uint16_t>(i % 4 < 2 ? kDirectionPress : kDirectionRelease)};
  }
  return macro;
}

}  // namespace

CompositeShots::CompositeShots(const std::string& skinFolder, const std::string& workFolder, bool english)
    : prompt_(std::make_unique<QuietPrompt>()) {
  keyboard_ = std::make_unique<SimulatedKeyboard>(kAcceptedKeyboards[0]);
  AppPaths paths;
  // workFolder gets a "/" added, but skinFolder is joined directly to file names, so it must
  // already end with a separator.
  paths.documentsFolder = workFolder + "/";
  paths.userSkinFolder = workFolder + "/Skins/";
  paths.settingsFile = workFolder + "/settings.ini";
  paths.skinFolder = skinFolder;
  paths.compositeSkinFile = skinFolder + "Composite.ini";
  paths.compositeSkinFolder = skinFolder;
  paths.languageFile = skinFolder + "language.ini";
  // The run's language is chosen in the work folder's copy of the language file, which the dialog
  // reads its captions from.
  LanguageTexts texts;
  (void)SwitchLanguage(english ? 1 : 0, paths, texts);
  // The session holds references to the keyboard, prompt, window, executor and writer members, so
  // those have to be created before it.
  session_ = std::make_unique<KeyvaneSession>(*keyboard_, paths, texts, window_, executor_, *prompt_, writer_);
  (void)session_->ConnectOnce();
  (void)session_->Profiles().CommitMacros({Macro("Copy", 1, 4), Macro("Paste burst", 2, 12), Macro("Reload", 3, 6)});
  (void)session_->Profiles().AssignKey(0, IndexOfCode(0x1E), AssignmentKind::kSingleKey, 0, 0x11D);
  (void)session_->Profiles().AssignKey(0, IndexOfCode(0x1F), AssignmentKind::kMacro, 1, 2);
  (void)session_->Profiles().AssignKey(0, IndexOfCode(0x20), AssignmentKind::kMedia, 0, 1);
  (void)session_->Profiles().AssignKey(0, IndexOfCode(0x21), AssignmentKind::kKeyboardFunction, 0, 4);
  dialog_ = std::make_unique<Keyvane_DlgComposite>(nullptr, session_->Profiles(), session_->Connection(),
                                                   session_->Paths(), session_->Texts(), *prompt_, registry_);
}

CompositeShots::~CompositeShots() {
  // The dialog is built on references into the session, so it is destroyed before the session's
  // watchers are stopped.
  dialog_.reset();
  session_->StopWatchers();
}

void CompositeShots::Key(int evdev, bool release) {
  // The key goes to the focused widget so it reaches the recording field, and to the dialog itself
  // only when nothing has focus.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog_.get();
  // The evdev code plus 8 is passed as the native scan code; left Ctrl 29, for example, goes out
  // as 37. sendEvent delivers it synchronously.
  QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                  static_cast<quint32>(evdev + 8), 0, 0);
  QApplication::sendEvent(target, &event);
}

Keyvane_DlgComposite& CompositeShots::Open(Shot shot) {
  KeyContext context;
  const int records[] = {0x1E, 0x1F, 0x20, 0x21};
  switch (shot) {
    case Shot::Key: context.record = static_cast<uint16_t>(IndexOfCode(records[0])); break;
    case Shot::Media: context.record = static_cast<uint16_t>(IndexOfCode(records[2])); break;
    case Shot::Function: context.record = static_cast<uint16_t>(IndexOfCode(records[3])); break;
    case Shot::MacroOnly:
      context.record = static_cast<uint16_t>(kExtraButtonRecord + 8);
      context.macroOnly = true;
      break;
    // Macro, Recording and MemoryNearFull open on the key given the macro assignment in the
    // constructor.
    default: context.record = static_cast<uint16_t>(IndexOfCode(records[1])); break;
  }
  dialog_->OpenWithoutWaiting(context, QRect(200, 200, 40, 40));
  // Lets the dialog finish opening before its macro page is used.
  QApplication::processEvents();
  MacroPage& page = dialog_->Macro();
  if (shot == Shot::Recording) {
    // Button 1020 is clicked before the keys and, in the memory case, again after them, bracketing
    // the keystrokes the page collects.
    page.Button(1020).click();
    for (const auto& [evdev, release] : std::initializer_list<std::pair<int, bool>>{
             {kEvdevLeftCtrl, false}, {kEvdevV, false}, {kEvdevV, true}, {kEvdevLeftCtrl, true}}) {
      Key(evdev, release);
    }
  }
  if (shot == Shot::MemoryNearFull) {
    // A macro long enough to take nine tenths of the keyboard's macro memory.
    page.Button(1017).click();
    page.Button(1020).click();
    const uint32_t capacity = session_->Connection().MacroCapacity();
    // Keys are pressed until use reaches nine tenths of capacity in integer arithmetic; for
    // example, a capacity of 4000 stops at 3600 or more.
    while (page.Meter().Use().Used() < capacity * 9 / 10) {
      Key(kEvdevC, false);
      Key(kEvdevC, true);
    }
    page.Button(1020).click();
  }
  return *dialog_;
}

void CompositeShots::Close() { dialog_->reject(); }

}  // namespace preview
