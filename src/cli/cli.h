#pragma once

// keyvanectl: the utility's operations from the command line. Each run parses the common options,
// connects to the keyboard when the command needs it (through the same arrival work as the GUI),
// runs one command and ends with one of the exit codes below.
#include <algorithm>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keyboard_data/file_writer.h"
#include "keyboard_data/profile_json.h"
#include "platform/user_lock.h"
#include "session/keyvane_session.h"
#include "shell/language_texts.h"
#include "shell/prompt.h"
#include "simulator/simulated_keyboard.h"

namespace keyvane::cli {

enum ExitCode {
  kExitDone = 0,
  kExitUsage = 1,
  kExitNoKeyboard = 2,  // no keyboard, or it did not answer
  kExitInvalid = 3,     // invalid input: a file, a name or a value
  kExitRefused = 4,     // refused by the keyboard, or a write failed
  kExitDeclined = 5,    // a question was answered No: nothing was changed
};

struct Options {
  bool simulate = false;
  int simulatedModel = 0;  // 0: 0x0C45/0x652F, 1: 0x320F/0x5064
  std::string simState;    // empty: none
  bool trace = false;
  bool json = false;
  bool yes = false;
  std::string language;    // "en", "zh" or empty for the language file's choice
  bool help = false;
  std::vector<std::string> command;  // the command and its arguments
};

// Answers the core's questions: Yes with --yes, else asked on a terminal, else No. Messages go to
// the error stream.
class CliPrompt : public Prompt {
 public:
  CliPrompt(const Options& options, std::ostream& err) : options_(options), err_(err) {}
  void Message(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;

  std::vector<std::string> messages;
  // Clear: messages are only kept, for a command that tells the user itself.
  bool show = true;

 private:
  const Options& options_;
  std::ostream& err_;
};

// Everything one run has: the options, the output streams, and, once connected, the backend and
// the session.
class Run {
 public:
  Run(Options options, std::ostream& out, std::ostream& err);
  ~Run();

  const Options options;
  std::ostream& out;
  std::ostream& err;
  AppPaths paths;
  LanguageTexts texts;  // in the language of the run
  // Both languages' texts, so that media and function names are accepted in either.
  LanguageTexts englishTexts;
  LanguageTexts chineseTexts;

  // Prints the reason and returns the code; with --json the error also goes to stdout.
  int Fail(int code, const std::string& message);
  // Tells what a change did (with --json as {"done": message}); kExitDone.
  int Done(const std::string& message);

  // Takes the keyboard for the whole command, waiting a few seconds for another program to finish
  // with it: kExitDone, or kExitNoKeyboard with the program that holds it named.
  int HoldKeyboard();

  // Creates the backend and the session and runs the arrival. kExitDone when the keyboard is
  // there and was read, else the exit code with the reason printed.
  int Connect();
  KeyvaneSession& Session() { return *session_; }
  // The simulated keyboard (null without --simulate).
  SimulatedKeyboard* Simulator() { return simulator_; }
  HidBackend& Backend();
  // Creates the backend alone (for commands that only look for keyboards); null with the reason
  // printed when the simulated keyboard's state file cannot be loaded.
  HidBackend* OpenBackend() { return MakeBackend() ? &Backend() : nullptr; }
  // Saves the simulated keyboard's state back to --sim-state; false (reason printed) on failure.
  bool SaveSimState();
  // Messages the core showed during the run.
  const std::vector<std::string>& Messages() const { return prompt_.messages; }
  Prompt& UserPrompt() { return prompt_; }
  // Whether the core's messages are printed as they come (they are always kept in Messages()).
  void ShowMessages(bool show) { prompt_.show = show; }

 private:
  bool MakeBackend();

  CliPrompt prompt_;
  FileWriter writer_;
  // Destroyed after the session: the keyboard is let go once the run is over.
  UserLock keyboardLock_;
  UserLockHold keyboardHold_;
  // No window: the session's arrival work runs on the caller's thread.
  NoWindow window_;
  DirectExecutor executor_;
  std::unique_ptr<SimulatedKeyboard> ownedSimulator_;
  SimulatedKeyboard* simulator_ = nullptr;
  std::unique_ptr<HidBackend> hardware_;
  std::unique_ptr<HidBackend> tracing_;  // wraps the backend with --trace
  std::unique_ptr<KeyvaneSession> session_;
};

// Parses and runs one command line (without the program name); the process exit code.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The command families. `args` are the command's own arguments (after its name).
using Args = std::vector<std::string>;
int CmdDevices(Run& run, const Args& args);
int CmdInfo(Run& run, const Args& args);
int CmdProfile(Run& run, const Args& args);
int CmdReportRate(Run& run, const Args& args);
int CmdKeys(Run& run, const Args& args);
int CmdKey(Run& run, const Args& args);
int CmdMacro(Run& run, const Args& args);
int CmdLighting(Run& run, const Args& args);
int CmdBackup(Run& run, const Args& args);
int CmdRestore(Run& run, const Args& args);
int CmdValidate(Run& run, const Args& args);
int CmdShow(Run& run, const Args& args);
int CmdToJson(Run& run, const Args& args);
int CmdFromJson(Run& run, const Args& args);
int CmdSim(Run& run, const Args& args);

// Prints what was wrong with a command's arguments and its usage line; kExitUsage.
int UsageError(Run& run, const std::string& command, const std::string& problem);

// The help text of a command ("" for the tool itself); empty when there is no such command.
std::string HelpText(const std::string& command);

// Saves the working set and downloads it as the GUI's Apply does, after an edit; with
// `allProfiles` every profile's key table is written (an edit of a profile that is not the active
// one). Exit code.
int ApplyEdits(Run& run, bool allProfiles = false);

// The active profile, from the keyboard when not yet known; -1 when it does not answer.
inline int ActiveProfile(Run& run) { return run.Session().Connection().ActiveProfile(); }

// The name of a lighting effect in the language of the run.
std::string EffectName(Run& run, int code);

}  // namespace keyvane::cli
