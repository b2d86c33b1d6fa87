/*
 * Parses the command line, then runs the program: single-instance handling over the
 * InstanceChannel, then the choice between the simulated keyboard and the hidraw backend, then the
 * session and main window, then the Qt event loop. On exit it closes the window, releases the
 * instance lock and, when a state file was named, saves the simulated keyboard to it.
 */
#include "ui/app/keyvane_app.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QProcess>
#include <QSystemTrayIcon>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "device/accepted_keyboards.h"
#include "keyboard_data/file_writer.h"
#include "platform/environment.h"
#include "platform/hid/hidraw_backend.h"
#include "session/keyvane_session.h"
#include "shell/command_line.h"
#include "shell/language_file.h"
#include "simulator/simulated_keyboard.h"
#include "ui/app/editor_registry.h"
#include "ui/app/instance_channel.h"
#include "ui/app/window_adapter.h"
#include "ui/app/window_editors.h"
#include "ui/main/keyvane_dlg.h"
#include "ui/skin/skin_style_sheet.h"

namespace keyvane {

// Later arguments override earlier ones and only the last error is kept. For example,
// {"--sim-state", "s.bin", "--simulate=b"} gives simulate on, model 1 and simState "s.bin".
// --sim-state implies --simulate but keeps the default model. Arguments not recognised here are
// left for ParseStartSwitches.
AppOptions ParseAppOptions(const std::vector<std::string>& arguments) {
  AppOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (arg == "--simulate" || arg == "--simulate=a") {
      options.simulate = true;
      options.simulatedModel = 0;
    } else if (arg == "--simulate=b") {
      options.simulate = true;
      options.simulatedModel = 1;
    } else if (arg.rfind("--simulate=", 0) == 0) {
      options.error = "--simulate takes a or b";
    } else if (arg == "--sim-state" || arg.rfind("--sim-state=", 0) == 0) {
      if (arg == "--sim-state") {
        if (i + 1 >= arguments.size()) {
          options.error = "--sim-state needs a file name";
          continue;
        }
        options.simState = arguments[++i];
      } else {
        options.simState = arg.substr(std::string("--sim-state=").size());
      }
      if (options.simState.empty()) options.error = "--sim-state needs a file name";
      options.simulate = true;
    }
  }
  for (StartSwitch s : ParseStartSwitches(arguments)) {
    options.switchesInOrder.push_back(s == StartSwitch::kKill ? "kill" : "start");
  }
  return options;
}

void StartDaemon(const std::string& appFolder) {
  // appFolder is joined without a separator, so it must end with one. Only the first name that
  // exists as a regular file is started; errors from the check are swallowed.
  for (const char* name : {"Kelvard", "Kelvard.exe"}) {
    const std::string path = appFolder + name;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
      QProcess::startDetached(QString::fromStdString(path), {}, QString());
      return;
    }
  }
}

void RemoveAutostartEntry(const std::string& configHome) {
  std::error_code error;
  // The error_code keeps a missing entry from throwing.
  std::filesystem::remove(configHome + "/autostart/AppName.desktop", error);
}

namespace {

// The font catalogue (fontconfig's) is the largest single cost of the first frame's text. It is read
// on a worker while the window is built; the GUI thread finds it ready, or waits for the rest.
class FontCatalogueReader {
 public:
  // The worker asks for the font families once. The destructor joins it, so the object's scope in
  // Run bounds the thread.
  FontCatalogueReader() : worker_([] { (void)QFontDatabase::families(); }) {}
  ~FontCatalogueReader() { worker_.join(); }
  FontCatalogueReader(const FontCatalogueReader&) = delete;
  FontCatalogueReader& operator=(const FontCatalogueReader&) = delete;

 private:
  std::thread worker_;
};

AppPaths PathsOfThisProgram(const Environment& env) {
  // Falls back to the paths of the name "keyvane" when this program's own paths cannot be built.
  if (auto own = BuildAppPathsForThisProgram(env)) return *own;
  return BuildAppPaths("keyvane", env);
}

}  // namespace

int CKeyvaneApp::Run(const AppOptions& options) {
  if (!options.error.empty()) {
    std::cerr << "keyvane: " << options.error << "\n"
              << "usage: keyvane [--simulate[=a|b]] [--sim-state FILE] [/Start|/Kill|--start|--kill]\n";
    // Option errors end the run with status 2 before any lock or window exists.
    return 2;
  }
  const Environment env = Environment::FromProcess();
  const AppPaths paths = PathsOfThisProgram(env);
  LanguageTexts texts;
  std::error_code missing;
  // Without a language file the texts stay empty.
  if (std::filesystem::exists(LanguageFileToRead(paths), missing)) LoadLanguageTexts(paths, texts);
  // The standard controls (lists, combo boxes, menus, tooltips, push buttons) take the skin's palette.
  ApplySkinStyle(*qApp, paths.skinFolder);

  // One running copy per user: a "/Kill" that reaches one ends this start; a later start hands
  // 'OPEN' to the first.
  InstanceChannel channel;
  SessionOptions sessionOptions;
  for (const std::string& s : options.switchesInOrder) {
    if (s == "kill") {
      // A kill that no running copy answers is ignored, and this start goes on.
      if (channel.SendToRunning(kCodeKill)) return 0;
    } else {
      sessionOptions.startInTray = true;
    }
  }
  if (!channel.TryBecomeFirst()) {
    if (channel.SendToRunning(kCodeOpen)) return 0;
    // The holder does not answer: this start goes on as the first copy.
  }
  const FontCatalogueReader fonts;
  StartDaemon(paths.appFolder);
  RemoveAutostartEntry(env.ConfigHome());

  std::unique_ptr<SimulatedKeyboard> simulator;
  std::unique_ptr<HidrawBackend> hardware;
  HidBackend* backend = nullptr;
  if (options.simulate) {
    // A named state file that does not exist yet gives a fresh keyboard of the chosen model, which
    // is saved to that name at exit.
    if (!options.simState.empty() && std::filesystem::exists(options.simState, missing)) {
      std::string error;
      simulator = SimulatedKeyboard::FromStateFile(options.simState, 0, &error);
      if (!simulator) {
        std::cerr << "keyvane: cannot load the simulated keyboard from " << options.simState << ": " << error << "\n";
        return 2;
      }
    } else {
      simulator = std::make_unique<SimulatedKeyboard>(kAcceptedKeyboards[options.simulatedModel]);
    }
    backend = simulator.get();
  } else {
    hardware = std::make_unique<HidrawBackend>();
    backend = hardware.get();
  }

  WindowAdapter adapter(QString::fromStdString(texts.Get("MAIN_CAPTION")));
  FileWriter writer;
  EditorRegistry registry;
  // One adapter serves three of the session's roles.
  KeyvaneSession session(*backend, paths, texts, adapter, adapter, adapter, writer, sessionOptions);
  MainWindowOptions windowOptions;
  windowOptions.simulated = options.simulate;
  CKeyvaneDlg window(session, adapter, adapter, registry, windowOptions);
  QObject::connect(&channel, &InstanceChannel::openRequested, &window, &CKeyvaneDlg::ShowMainWindow);
  QObject::connect(&channel, &InstanceChannel::killRequested, &window, &CKeyvaneDlg::Exit);
  QObject::connect(&window, &CKeyvaneDlg::exitRequested, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  window.Initialise();
  WindowEditors editors(session, window, adapter, adapter, registry);

  // Without a tray host nothing else could ever show the window.
  if (!QSystemTrayIcon::isSystemTrayAvailable() && !sessionOptions.startInTray) window.OpenOnceStarted();

  const int code = QApplication::exec();
  // The window is closed and the lock released before saving, so a new start can become the first
  // copy while the state is being written.
  window.CloseMainWindow();
  channel.Release();
  if (simulator && !options.simState.empty()) {
    std::string error;
    if (!simulator->SaveState(options.simState, &error)) {
      std::cerr << "keyvane: cannot save the simulated keyboard to " << options.simState << ": " << error << "\n";
    }
  }
  return code;
}

}  // namespace keyvane
