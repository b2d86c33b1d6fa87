/*
 * Drives the real main window class through a session on a simulated keyboard in a temporary home,
 * passing each finished state to the caller's save callback. The order is fixed: language copy and
 * texts first, then session and window, then a wait for the window's first lighting signal before
 * any profile edit or picture. After the idle shots an Apply is started with added latency so its
 * busy picture can be caught, and the function waits for it to end before the message box,
 * colour-key and tray menu shots. A timed-out wait for the lighting ends the run with false; one
 * for the busy picture marks the result false.
 */
#include "real_main_window.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "device/accepted_keyboards.h"
#include "keyboard_data/file_writer.h"
#include "keyboard_data/key_codes.h"
#include "platform/file_replace.h"
#include "session/keyvane_session.h"
#include "shell/language_file.h"
#include "shell/safe_format.h"
#include "simulator/simulated_keyboard.h"
#include "ui/app/editor_registry.h"
#include "ui/app/sandbox_paths.h"
#include "ui/app/window_adapter.h"
#include "ui/main/keyvane_dlg.h"
#include "ui/tray/tray_icon.h"

namespace preview {

namespace {

// Takes the core's messages without showing them.
class QuietPrompt : public keyvane::Prompt {
 public:
  void Message(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
};

// The user's copy of the language file, choosing the run's language.
void ChooseLanguage(const std::string& shipped, const std::string& userCopy, bool english) {
  // Reads the shipped file whole and replaces the value of each language= line that follows a
  // newline, keeping the rest; a file with no such line is copied unchanged, and a line at the
  // very start of the file is not matched.
  std::ifstream in(shipped, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string chosen =
      std::regex_replace(text.str(), std::regex("\\nlanguage=[^\\r\\n]*"), english ? "\nlanguage=1" : "\nlanguage=2");
  std::ofstream(userCopy, std::ios::binary) << chosen;
}

void Hover(QWidget* widget) {
  // The enter event carries the centre in the widget's, the window's and global coordinates.
  const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
  QEnterEvent enter(centre, widget->mapTo(widget->window(), centre), widget->mapToGlobal(centre));
  QApplication::sendEvent(widget, &enter);
}

}  // namespace

bool SaveMainWindowShots(const std::string& skinFolder, bool english, const SaveShot& save) {
  using namespace keyvane;
  QTemporaryDir home;
  const std::string folder = home.path().toStdString() + "/";
  const AppPaths paths = SandboxPaths(skinFolder, folder);
  (void)CreateFolders(paths.userSkinFolder);
  ChooseLanguage(paths.languageFile, UserCopyOf(paths, paths.languageFile), english);
  LanguageTexts texts;
  LoadLanguageTexts(paths, texts);

  SimulatedKeyboard keyboard(kAcceptedKeyboards[0]);
  WindowAdapter adapter(QString::fromStdString(texts.Get("MAIN_CAPTION")));
  QuietPrompt prompt;
  FileWriter writer;
  EditorRegistry registry;
  SessionOptions options;
  options.startInTray = true;  // shown below, when the picture is ready
  KeyvaneSession session(keyboard, paths, texts, adapter, adapter, prompt, writer, options);
  MainWindowOptions windowOptions;
  windowOptions.createTray = false;
  windowOptions.simulated = true;
  windowOptions.namedEventPrefix = "/KeyvanePreview_";
  // Caps Lock and Num Lock lit, whatever the machine's own keyboard shows.
  windowOptions.ledFolder = folder + "leds";
  const std::pair<const char*, const char*> lights[] = {
      {"input3::capslock", "1\n"}, {"input3::numlock", "1\n"}, {"input3::scrolllock", "0\n"}};
  for (const auto& [light, brightness] : lights) {
    (void)CreateFolders(windowOptions.ledFolder + "/" + light);
    std::ofstream(windowOptions.ledFolder + "/" + light + "/brightness") << brightness;
  }
  CKeyvaneDlg window(session, adapter, prompt, registry, windowOptions);
  int arrivals = 0;
  // Connected before Initialise so a signal sent during it still counts.
  QObject::connect(&adapter, &WindowAdapter::lightingShown, [&arrivals] { ++arrivals; });
  window.Initialise();
  // Waits up to ten seconds for the lighting to appear; otherwise no shot is saved and false is
  // returned.
  if (!QTest::qWaitFor([&] { return arrivals > 0; }, 10000)) return false;

  // A few keys set to something else, as an owner's profile has them.
  const int profile = keyboard.ActiveProfile();
  ProfileEditing& profiles = session.Profiles();
  (void)profiles.AssignKey(profile, IndexOfCode(0x03A), AssignmentKind::kSingleKey, 0, 0x01D);  // Caps Lock -> Ctrl
  (void)profiles.AssignKey(profile, IndexOfCode(0x15B), AssignmentKind::kDisabled, 0, 0);       // left Windows
  (void)profiles.AssignKey(profile, 256, AssignmentKind::kMedia, 0, 3);                          // G1
  (void)profiles.AssignKey(profile, 257, AssignmentKind::kKeyboardFunction, 0, 4);               // G2
  // Refreshed after the edits so the changed keys show their new assignments.
  window.RefreshKeyboardView();
  window.SetApplyPending(true);
  window.ShowMainWindow();

  bool ok = save(window, "main_window");
  Hover(window.KeyButton(1058));  // A
  window.KeyButton(1090)->setDown(true);  // Space pressed
  ok = save(window, "main_window_hover_pressed") && ok;
  // Released again so the pressed look does not carry into later shots.
  window.KeyButton(1090)->setDown(false);

  // An Apply under way: the busy picture turns while the keyboard is written.
  keyboard.SetLatencyMs(30);
  auto* busy = window.findChild<QLabel*>("CONTROL_JDTStatic");
  window.Apply();
  // A missing busy label, or one not shown within ten seconds, counts as a failed shot.
  if (busy != nullptr && QTest::qWaitFor([&] { return busy->isVisible(); }, 10000)) {
    QTest::qWait(120);  // a few frames on
    ok = save(window, "main_window_applying") && ok;
  } else {
    ok = false;
  }
  (void)QTest::qWaitFor([&] { return !window.ApplyRunning(); }, 30000);
  keyboard.SetLatencyMs(0);

  // What the user reads when keyvanectl keeps the keyboard, as the window shows its messages.
  QMessageBox busyMessage(QMessageBox::Warning, QString::fromStdString(texts.Get("MAIN_CAPTION")),
                          QString::fromStdString(FormatWithText(texts.Get("MAIN_KEYBOARD_BUSY"), "keyvanectl (pid 4242)")),
                          QMessageBox::Ok, &window);
  // Shown non-modally so the run continues; the 50 ms wait lets it lay out before the grab.
  busyMessage.show();
  QTest::qWait(50);
  ok = save(busyMessage, "main_keyboard_busy_message") && ok;
  busyMessage.hide();

  // Colour-keys mode is switched on first, so the keys selected next show in that mode.
  window.ToggleColourKeysMode();
  for (int id : {1044, 1045, 1046, 1047, 1058, 1059, 1060}) (void)window.SelectKey(id);  // Q W E R A S D
  ok = save(window, "main_window_colour_keys") && ok;

  // The window was built without a tray, so a tray object is created here only for its menu.
  TrayIcon tray(paths, QString::fromStdString(texts.Get("KEYBOARD_TRAY_DESC")));
  QMenu* menu = tray.Menu();
  // Popped up at a fixed screen point so the menu is visible when grabbed.
  menu->popup(QPoint(100, 100));
  ok = save(*menu, "main_tray_menu") && ok;
  menu->hide();
  window.CloseMainWindow();
  return ok;
}

}  // namespace preview
