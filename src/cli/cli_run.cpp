// One run of keyvanectl: the language texts and paths, the backend (simulated or hidraw), the
// session and its arrival, the questions and messages of the core, and the report trace.
#include <unistd.h>

#include <iostream>

#include "cli/cli.h"
#include "cli/cli_values.h"
#include "device/device_commands.h"
#include "platform/environment.h"
#include "platform/file_replace.h"
#include "platform/hid/hidraw_backend.h"
#include "shell/language_file.h"

namespace keyvane::cli {
namespace {

// Writes every report that crosses an interface to the error stream, one per line: "> " and the
// request, "< " and the answer.
class TracingConnection : public HidConnection {
 public:
  // Wraps another connection: attributes and descriptor pass through unchanged, while reads and
  // writes are forwarded and then printed on the error stream.
  TracingConnection(std::unique_ptr<HidConnection> inner, std::ostream& err) : inner_(std::move(inner)), err_(err) {}
  HidAttributes Attributes() const override { return inner_->Attributes(); }
  std::vector<uint8_t> ReportDescriptor() const override { return inner_->ReportDescriptor(); }
  HidIoStatus Read(uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs, CancelEvent& cancel) override {
    const HidIoStatus status = inner_->Read(buffer, length, transferred, timeoutMs, cancel);
    // Only completed transfers are printed, and only the bytes actually read; timeouts,
    // cancellations and errors leave no line.
    if (status == HidIoStatus::Done) err_ << "< " << HexOf(buffer, *transferred) << '\n';
    return status;
  }
  HidIoStatus Write(const uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs,
                    CancelEvent& cancel) override {
    const HidIoStatus status = inner_->Write(buffer, length, transferred, timeoutMs, cancel);
    // A completed write prints the whole buffer that was passed in, as the request.
    if (status == HidIoStatus::Done) err_ << "> " << HexOf(buffer, length) << '\n';
    return status;
  }
  HidIoStatus WaitWhilePresent(int timeoutMs, CancelEvent& stop) override {
    return inner_->WaitWhilePresent(timeoutMs, stop);
  }

 private:
  std::unique_ptr<HidConnection> inner_;
  std::ostream& err_;
};

// Wraps a backend so every connection it opens is a TracingConnection, while enumeration and
// existence checks pass straight through. It keeps a reference, so the wrapped backend must
// outlive it; Run owns both.
class TracingBackend : public HidBackend {
 public:
  TracingBackend(HidBackend& inner, std::ostream& err) : inner_(inner), err_(err) {}
  bool EnumeratePaths(std::vector<std::string>& paths) override { return inner_.EnumeratePaths(paths); }
  std::unique_ptr<HidConnection> Open(const std::string& path, bool wantRead, bool wantWrite, bool exclusive) override {
    auto connection = inner_.Open(path, wantRead, wantWrite, exclusive);
    if (!connection) return nullptr;
    return std::make_unique<TracingConnection>(std::move(connection), err_);
  }
  bool Exists(const std::string& path) override { return inner_.Exists(path); }

 private:
  HidBackend& inner_;
  std::ostream& err_;
};

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Prefers the paths this program's own setup gives, and falls back to paths built under the name
// keyvanectl when that yields none.
AppPaths PathsOfThisProgram() {
  const Environment env = Environment::FromProcess();
  if (auto own = BuildAppPathsForThisProgram(env)) return *own;
  return BuildAppPaths("keyvanectl", env);
}

}  // namespace

// Every message is kept in messages for later output; it is echoed on the error stream only while
// show is set.
void CliPrompt::Message(const std::string& text) {
  messages.push_back(text);
  if (show) err_ << "keyvanectl: " << text << '\n';
}

// The question always goes to the error stream, so stdout stays clean for --json. The answer is
// Yes with --yes, and No when stdin is not a terminal or reaches its end. Otherwise only y or yes,
// in any letter case, counts as Yes.
bool CliPrompt::AskYesNo(const std::string& text) {
  err_ << text << " [y/N] ";
  if (options_.yes) {
    err_ << "yes (--yes)\n";
    return true;
  }
  if (!isatty(STDIN_FILENO)) {
    err_ << "no (not a terminal; use --yes to answer Yes)\n";
    return false;
  }
  // Flushed so the question is visible before the read blocks.
  err_.flush();
  std::string answer;
  if (!std::getline(std::cin, answer)) return false;
  const std::string lower = Lower(answer);
  return lower == "y" || lower == "yes";
}

// Builds the paths, the prompt and the keyboard lock but opens no backend. When the language file
// is present it supplies both tables and picks the active texts: --lang en or zh chooses a table,
// and no --lang keeps the file's own choice.
Run::Run(Options runOptions, std::ostream& output, std::ostream& errors)
    : options(std::move(runOptions)),
      out(output),
      err(errors),
      paths(PathsOfThisProgram()),
      prompt_(options, errors),
      keyboardLock_(paths.keyboardLockFile, "keyvanectl") {
  // Without a language file the built-in texts stay (media names then read as blanks).
  if (FileExists(LanguageFileToRead(paths))) {
    const LanguageFile file = LanguageFile::Open(paths);
    LoadLanguageTexts(file, "ENGINSH", englishTexts);
    LoadLanguageTexts(file, "CHINESE", chineseTexts);
    if (options.language == "en") {
      texts = englishTexts;
    } else if (options.language == "zh") {
      texts = chineseTexts;
    } else {
      LoadLanguageTexts(file, texts);
    }
  }
}

// Stops the session's watchers before the members go away.
Run::~Run() {
  if (session_) session_->StopWatchers();
}

// The message always goes to the error stream. With --json an object with error and exitCode also
// goes to stdout, so scripts see the failure there. It returns the code so callers can return it
// directly.
int Run::Fail(int code, const std::string& message) {
  err << "keyvanectl: " << message << '\n';
  if (options.json) {
    JsonWriter json;
    json.BeginObject();
    json.Member("error", message);
    json.Member("exitCode", code);
    json.EndObject();
    out << json.Text();
  }
  return code;
}

int Run::Done(const std::string& message) {
  if (options.json) {
    JsonWriter json;
    json.BeginObject();
    json.Member("done", message);
    json.EndObject();
    out << json.Text();
  } else {
    out << message << '\n';
  }
  return kExitDone;
}

// Waits up to the session's keyboard wait for the shared user lock. A lock still held elsewhere
// gives kExitNoKeyboard, the "busy" exit code, with a description of its holder.
int Run::HoldKeyboard() {
  keyboardHold_ = UserLockHold(keyboardLock_, KeyvaneSession::kKeyboardWait);
  if (keyboardHold_.Held()) return kExitDone;
  return Fail(kExitNoKeyboard, "the keyboard is busy: " + DescribeHolder(keyboardHold_.Holder()) +
                                   " is using it; try again when it is done");
}

HidBackend& Run::Backend() {
  if (simulator_) return *simulator_;
  return *hardware_;
}

// Creates the backend once; later calls do nothing. A --sim-state file that exists is loaded,
// while a missing one starts a fresh simulated keyboard of the chosen model, which SaveSimState
// then writes to that name.
bool Run::MakeBackend() {
  if (simulator_ || hardware_) return true;
  if (options.simulate) {
    if (!options.simState.empty() && FileExists(options.simState)) {
      std::string error;
      ownedSimulator_ = SimulatedKeyboard::FromStateFile(options.simState, 0, &error);
      if (!ownedSimulator_) {
        Fail(kExitInvalid, "cannot load the simulated keyboard from " + options.simState + ": " + error);
        return false;
      }
    } else {
      ownedSimulator_ = std::make_unique<SimulatedKeyboard>(kAcceptedKeyboards[options.simulatedModel]);
    }
    simulator_ = ownedSimulator_.get();
  } else {
    hardware_ = std::make_unique<HidrawBackend>();
  }
  return true;
}

// The order is: the backend, the optional trace wrapper, the session, then one connection attempt
// followed by two checks that the keyboard answers and was read.
int Run::Connect() {
  if (!MakeBackend()) return kExitInvalid;
  HidBackend* backend = &Backend();
  if (options.trace) {
    tracing_ = std::make_unique<TracingBackend>(*backend, err);
    backend = tracing_.get();
  }
  SessionOptions sessionOptions;
  sessionOptions.keyboardLock = &keyboardLock_;
  session_ = std::make_unique<KeyvaneSession>(*backend, paths, texts, window_, executor_, prompt_, writer_,
                                              sessionOptions);
  if (!session_->ConnectOnce()) {
    return Fail(kExitNoKeyboard, options.simulate
                                     ? "the simulated keyboard was not found"
                                     : "no keyboard found (0C45:652F or 320F:5064); is it plugged in, and does the "
                                       "udev rule give you access? Try --simulate to use a simulated keyboard");
  }
  // A negative active profile is taken as no answer from the keyboard.
  if (session_->Connection().ActiveProfile() < 0) return Fail(kExitNoKeyboard, "the keyboard does not answer");
  // An arrival that could not read the keyboard into the working file leaves a default image in
  // the working set; editing that and applying it would wipe the keyboard's own settings.
  if (session_->LastArrivalReload() != ReloadOutcome::kFromKeyboard) {
    uint8_t info[kDeviceInfoSize];
    // Tells a keyboard that stopped answering (kExitNoKeyboard) apart from a working file that
    // could not be written (kExitRefused).
    if (session_->Connection().ReadInfo(info) != DeviceResult::kOk) {
      return Fail(kExitNoKeyboard, "the keyboard stopped answering");
    }
    return Fail(kExitRefused, "the keyboard could not be read into the working file " +
                                  session_->Profiles().WorkingFile() + " (is the documents folder writable?)");
  }
  return kExitDone;
}

bool Run::SaveSimState() {
  // There is nothing to save without a simulator or a state file name, and that counts as success.
  if (!simulator_ || options.simState.empty()) return true;
  std::string error;
  if (simulator_->SaveState(options.simState, &error)) return true;
  Fail(kExitRefused, "cannot save the simulated keyboard to " + options.simState + ": " + error);
  return false;
}

}  // namespace keyvane::cli
