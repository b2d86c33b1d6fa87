// The common options, the command table with each command's help, and the dispatch.
#include <ostream>
#include <set>

#include "cli/cli.h"
#include "cli/cli_values.h"

namespace keyvane::cli {
namespace {

// One command: its name as typed, the function that runs it with the words after the name, the
// usage line shown in both help texts and on usage errors, the line under it in the tool's help,
// and the longer text of "COMMAND --help".
struct CommandRow {
  const char* name;
  int (*run)(Run&, const Args&);
  const char* usage;
  const char* summary;  // one line for the tool's help
  const char* help;
};

// The order here is the order of the tool's help. Lookup is an exact, case-sensitive match on
// name, and the same names feed the "did you mean" suggestions for an unknown command. A new
// command needs a row here and, if it works on files alone, a place in the file-only set of the
// dispatch.
constexpr CommandRow kCommands[] = {
    {"devices", CmdDevices, "devices",
     "accepted keyboards: path, vendor:product, key count, key-table size",
     "Lists the accepted keyboards: path, vendor:product, key count and key-table size."},
    {"info", CmdInfo, "info",
     "firmware, active profile, macro capacity, effects (code and name)",
     "Shows the firmware version, the active profile, the macro capacity in bytes and the lighting effects\n"
     "the keyboard offers (code and name)."},
    {"profile", CmdProfile, "profile [N]",
     "show, or make profile N (0-2) active", "Shows the active profile, or makes profile N (0-2) the active one."},
    {"keys", CmdKeys, "keys [--profile N]",
     "every assignable key and what it does",
     "Lists every assignable key of the profile (the active one by default) and what it does."},
    {"key", CmdKey, "key set [--profile N] KEY ASSIGNMENT",
     "what a key does: default, disabled, key:, macro:, media:, function:",
     "Sets what a key does, then applies the change to the keyboard. ASSIGNMENT is one of:\n"
     "  default            the key's factory function\n"
     "  disabled           no function\n"
     "  key:KEY            another key (\"key:Esc\", \"key:Num 7\")\n"
     "  macro:NAME[:CYCLES] play a macro; CYCLES (1-255) becomes the macro's repeat count\n"
     "  macro-stop         stop the playing macro\n"
     "  media:NAME         a media function (\"media:Play/Pause\", or its position 0-17)\n"
     "  function:NAME      a keyboard function (\"function:Copy\", or its position 0-10)\n"
     "KEY is a key name as \"keys\" shows it (any letter case) or a code like 0x11D."},
    {"macro", CmdMacro, "macro list | show NAME | add NAME [--cycles N] ACTION... | delete NAME",
     "the macros; ACTION: +KEY press, -KEY release, a number = delay in ms",
     "Lists, shows, adds or deletes the keyboard's macros; add and delete apply at once.\n"
     "ACTION: +KEY presses a key, -KEY releases it, a number is the delay in ms before the next action\n"
     "(0-40950; the keyboard keeps delays in 10 ms steps).\n"
     "Deleting a macro that keys still play asks first (--yes answers Yes)."},
    {"lighting", CmdLighting, "lighting [show] | effect CODE | brightness 0-4 | speed 1-4 | direction 0|255\n"
                              "         | colour RRGGBB | multicolour on|off | preset 0-3 | key KEY RRGGBB\n"
                              "         | base RRGGBB | mode 0-9 | default",
     "the active profile's lighting, written at once",
     "Shows or changes the lighting of the active profile; every change is written to the keyboard at once.\n"
     "key, base and mode work on the custom per-key effect (20); key also accepts G1-G9 and Fn.\n"
     "default restores the profile's default lighting (asks first; --yes answers Yes)."},
    {"report-rate", CmdReportRate, "report-rate [0-3]",
     "show or set the USB report rate", "Shows or sets the USB report rate index (0-3)."},
    {"backup", CmdBackup, "backup FILE",
     "the keyboard into a profile file", "Reads the keyboard (all profiles and macros) into a profile file."},
    {"restore", CmdRestore, "restore FILE",
     "import a profile file into the keyboard (validated first)",
     "Imports a profile file into the keyboard (all profiles and macros); the file is validated first."},
    {"validate", CmdValidate, "validate FILE",
     "exit 0 when valid, 3 when not, with the reason", "Exit 0 when FILE is a valid profile file, 3 when not, with the reason."},
    {"show", CmdShow, "show FILE",
     "a profile file, human-readable", "Shows a profile file: every profile's set keys, the macros and the texts."},
    {"to-json", CmdToJson, "to-json FILE [OUT]",
     "lossless JSON of a profile file",
     "Writes the lossless JSON form of a profile file to OUT (\"-\" or none: stdout). An OUT that is no\n"
     "regular file (a FIFO, /dev/stdout) is written in place; a regular one is replaced whole."},
    {"from-json", CmdFromJson, "from-json JSON OUT",
     "the profile file back, byte for byte",
     "Rebuilds the profile file from its JSON form (\"-\" reads stdin); to-json then from-json gives the\n"
     "same file byte for byte."},
    {"sim", CmdSim, "sim dump [info|keytables|macros|lighting|colours] | sim event lighting|reset|busy|idle",
     "the simulated keyboard's memory, or one of its events (with --simulate)",
     "With --simulate: shows the simulated keyboard's memory, or makes it send one of its events\n"
     "(the event is then handled as the main window handles it)."},
};

// The head of the full help ends with "commands" so HelpText can append one usage line and one
// summary line per table row, then the exit codes.
constexpr char kToolUsage[] =
    "usage: keyvanectl [--simulate[=a|b]] [--sim-state FILE] [--trace] [--json] [--yes] [--lang en|zh]\n"
    "                  COMMAND ...\n"
    "\n"
    "Configures the keyboard (0C45:652F or 320F:5064) from the command line, through the same\n"
    "operations as the Keyvane window.\n"
    "\n"
    "options\n"
    "  --simulate[=a|b]  a simulated keyboard instead of hardware; a = 0C45:652F (default), b = 320F:5064\n"
    "  --sim-state FILE  load the simulated keyboard from FILE when it exists, save it back afterwards\n"
    "                    (implies --simulate)\n"
    "  --trace           every report on stderr: \"> \" and the request, \"< \" and the answer, in hex\n"
    "  --json            machine-readable output on stdout\n"
    "  --yes             answer Yes to every question (without it: ask on a terminal, else No)\n"
    "  --lang en|zh      the language of names and messages (default: the language file's choice)\n"
    "\n"
    "commands\n";

// Keep this text in step with the kExit constants that the dispatch and the commands return.
constexpr char kExitCodes[] =
    "\nexit codes: 0 done, 1 usage, 2 no keyboard, no answer or busy, 3 invalid input (file, name, value),\n"
    "            4 refused by the keyboard or write failed, 5 a question was answered No\n"
    "\"keyvanectl COMMAND --help\" describes one command.\n";

// A linear search of the table; it returns null for a name that is not a command, which callers
// treat as unknown: HelpText returns empty and UsageError skips the usage line.
const CommandRow* FindCommand(const std::string& name) {
  for (const CommandRow& row : kCommands) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

// The common options before the command; false with the reason in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The first word not starting with '-', or an empty word, ends the options, so "--json keys
    // --profile 1" gives the option --json and the command "keys --profile 1".
    if (arg.empty() || arg[0] != '-') break;
    // Reads an option's value either joined ("--lang=zh") or as the next word ("--lang zh"). In
    // the second form it advances i past the value, whatever that word is.
    auto value = [&](const std::string& name, std::string& target) {
      // The size test keeps a bare "--lang" from matching here; "--sim-state=" matches with an
      // empty value, which the caller then rejects.
      if (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0) {
        target = arg.substr(name.size() + 1);
        return true;
      }
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      target = args[++i];
      return true;
    };
    if (arg == "--simulate" || arg == "--simulate=a") {
      options.simulate = true;
      options.simulatedModel = 0;
    } else if (arg == "--simulate=b") {
      options.simulate = true;
      options.simulatedModel = 1;
    } else if (arg.rfind("--simulate=", 0) == 0) {
      error = "--simulate takes a or b";
      return false;
    } else if (arg == "--sim-state" || arg.rfind("--sim-state=", 0) == 0) {
      if (!value("--sim-state", options.simState)) return false;
      // An empty name would quietly mean "no state file", losing what the run does to the keyboard.
      if (options.simState.empty()) {
        error = "--sim-state needs a file name";
        return false;
      }
      // A state file implies a simulated keyboard even without --simulate; the model stays as any
      // --simulate flag set it.
      options.simulate = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--yes" || arg == "-y") {
      options.yes = true;
    } else if (arg == "--lang" || arg.rfind("--lang=", 0) == 0) {
      if (!value("--lang", options.language)) return false;
      // Only en and zh are accepted. Without --lang the value is left untouched, and Run then uses
      // the language file's own choice.
      if (options.language != "en" && options.language != "zh") {
        error = "--lang takes en or zh";
        return false;
      }
    } else if (arg == "--help" || arg == "-h") {
      // Help given before the command prints the tool's help when there is no command, and the
      // command's help when there is one.
      options.help = true;
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  options.command.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return true;
}

}  // namespace

// An empty name gives the whole tool help: the head, each command's usage and summary, then the
// exit codes. An unknown name gives an empty string.
std::string HelpText(const std::string& command) {
  if (command.empty()) {
    std::string text = kToolUsage;
    for (const CommandRow& row : kCommands) {
      // Each row becomes two lines, e.g. "  report-rate [0-3]" and then "      show or set the USB
      // report rate".
      text += "  ";
      text += row.usage;
      text += "\n      ";
      text += row.summary;
      text += '\n';
    }
    return text + kExitCodes;
  }
  const CommandRow* row = FindCommand(command);
  if (!row) return {};
  return std::string("usage: keyvanectl [options] ") + row->usage + "\n\n" + row->help + "\n";
}

// Prints "keyvanectl COMMAND: PROBLEM" and, when COMMAND is in the table, its usage line. It
// always returns kExitUsage, so a command can return the call directly.
int UsageError(Run& run, const std::string& command, const std::string& problem) {
  run.err << "keyvanectl " << command << ": " << problem << "\n";
  if (const CommandRow* row = FindCommand(command)) run.err << "usage: keyvanectl [options] " << row->usage << "\n";
  return kExitUsage;
}

// Returns kExitUsage for bad options, a missing command or an unknown command, and kExitDone for
// help. Otherwise it returns the command's own code, which becomes kExitRefused only when a
// successful simulated run cannot save its state.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  std::string error;
  if (!ParseOptions(args, options, error)) {
    err << "keyvanectl: " << error << "\n" << "\"keyvanectl --help\" lists the options and commands.\n";
    return kExitUsage;
  }
  // With no command, the help goes to out and succeeds only when it was asked for; otherwise the
  // same text goes to err as a usage error.
  if (options.command.empty()) {
    if (options.help) {
      out << HelpText("");
      return kExitDone;
    }
    err << HelpText("");
    return kExitUsage;
  }
  const std::string& name = options.command.front();
  const CommandRow* row = FindCommand(name);
  if (!row) {
    std::vector<std::string> names;
    for (const CommandRow& command : kCommands) names.emplace_back(command.name);
    // Suggestions come from the edit distance to the table's names, e.g. "dvices" suggests
    // "devices".
    const auto close = CloseNames(name, names);
    err << "keyvanectl: unknown command \"" << name << "\""
        << (close.empty() ? "" : "; did you mean " + JoinNames(close) + "?") << "\n"
        << "\"keyvanectl --help\" lists the commands.\n";
    return kExitUsage;
  }
  const Args commandArgs(options.command.begin() + 1, options.command.end());
  // A --help or -h anywhere among the command's words wins over running it, so "key set --help"
  // shows the help of key instead of setting anything.
  for (const std::string& arg : commandArgs) {
    if (arg == "--help" || arg == "-h") options.help = true;
  }
  if (options.help) {
    out << HelpText(name);
    return kExitDone;
  }

  // Run is built only once a real command is going to run, so help and usage errors never open the
  // language file.
  Run run(options, out, err);
  // Every command but the ones on files alone reads, changes and writes back the keyboard or the
  // user's files of it: one program at a time.
  static const std::set<std::string> kFileCommands = {"validate", "show", "to-json", "from-json"};
  // Run keeps the lock held for the rest of the run. A busy keyboard ends the run with
  // HoldKeyboard's code before the command starts.
  if (kFileCommands.count(name) == 0) {
    if (const int held = run.HoldKeyboard(); held != kExitDone) return held;
  }
  int code = row->run(run, commandArgs);
  // The simulated keyboard keeps whatever the command did to it, a failed command included.
  if (run.Simulator() && !run.SaveSimState() && code == kExitDone) code = kExitRefused;
  return code;
}

}  // namespace keyvane::cli
