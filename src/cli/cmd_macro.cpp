// The keyboard's macros: listing and showing them, adding one from a list of actions, deleting
// one (asking first when keys still play it). Adding and deleting apply at once.
#include <cstring>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_values.h"
#include "keyboard_data/download.h"
#include "keyboard_data/key_codes.h"
#include "keyboard_data/macro_area.h"
#include "keyboard_data/macro_references.h"
#include "keyboard_data/profile_set.h"
#include "platform/utf16.h"

namespace keyvane::cli {
namespace {

// The keyboard keeps delays in 10 ms units in 12 bits.
constexpr long long kMaxDelayMs = 40950;

// Every key a macro can press: those the keyboard's macro area can name by a usage.
std::vector<int> MacroKeys() {
  // Codes are kept in key-index order. ParseKey in Add accepts only codes from this list.
  std::vector<int> codes;
  for (int index = 0; index < kKeyIndexCount; ++index) {
    const int code = CodeOfIndex(index);
    if (code != 0 && UsageOfCode(code).page != 0) codes.push_back(code);
  }
  return codes;
}

// A release gets "-", and every other direction gets "+". For example, a press of a key named A
// gives "+A".
std::string StepText(const MacroAction& action, const LanguageTexts& texts) {
  std::string text = action.direction == kDirectionRelease ? "-" : "+";
  return text + KeyCodeName(action.code, texts);
}

// Counts the key assignments of macro kind whose value equals the macro's number. Each match adds
// the comparison's bool, 0 or 1.
int KeysUsing(const ProfileSet& set, uint16_t number) {
  int count = 0;
  if (!set.image) return 0;
  for (const KeyAssignment& record : set.image->records) {
    count += record.kind == static_cast<uint16_t>(AssignmentKind::kMacro) && record.value == number;
  }
  return count;
}

// Position of the macro called `name` (any letter case); -1 with the reason printed.
int FindMacro(Run& run, const std::string& name, int& exitCode) {
  // Names are compared after Lower on both sides, and the first match wins.
  std::vector<std::string> names;
  int position = -1;
  run.Session().Profiles().WithWorkingSet([&](const ProfileSet& working) {
    // The loop stops at the first match. The collected names are therefore complete only when
    // nothing matches, which is the only case that uses them.
    for (size_t i = 0; i < working.macros.size() && position < 0; ++i) {
      const std::string macroName = MacroName(working.macros[i]);
      if (Lower(macroName) == Lower(name)) position = static_cast<int>(i);
      names.push_back(Printable(macroName));
    }
  });
  if (position >= 0) return position;
  exitCode = run.Fail(kExitInvalid, "no macro called \"" + name + "\"" +
                                        (names.empty() ? std::string("; there are no macros")
                                                       : "; the macros are " + JoinNames(names)));
  return -1;
}

int List(Run& run) {
  // The capacity is read before the working set is entered. Both output forms report the macro
  // bytes without names against it.
  const uint32_t capacity = run.Session().Connection().MacroCapacity();
  run.Session().Profiles().WithWorkingSet([&](const ProfileSet& working) {
    // The JSON writer is filled in both modes but printed only with --json.
    JsonWriter json;
    json.BeginObject();
    json.Key("macros");
    json.BeginArray();
    for (const MacroRecord& macro : working.macros) {
      const std::string name = MacroName(macro);
      if (run.options.json) {
        json.BeginObject(true);
        json.Member("name", name);
        json.Member("number", static_cast<unsigned>(macro.number));
        json.Member("cycles", static_cast<unsigned>(macro.cycles));
        json.Member("actions", static_cast<unsigned>(macro.actionCount));
        json.Member("keys", KeysUsing(working, macro.number));
        json.EndObject();
      } else {
        // The text line shows number, printable name, action count, cycles ("cycle" when there is
        // one) and the number of keys playing the macro.
        run.out << macro.number << "  " << Printable(name) << "  (" << macro.actionCount << " actions, "
                << static_cast<int>(macro.cycles) << (macro.cycles == 1 ? " cycle, " : " cycles, ")
                << KeysUsing(working, macro.number) << " keys)\n";
      }
    }
    json.EndArray();
    const MacroSizes sizes = MacroAreaSizes(working.macros);
    json.Member("bytesUsed", static_cast<long long>(sizes.withoutNames));
    json.Member("capacity", static_cast<long long>(capacity));
    json.EndObject();
    if (run.options.json) {
      run.out << json.Text();
    } else {
      if (working.macros.empty()) run.out << "no macros\n";
      run.out << sizes.withoutNames << " of " << capacity << " bytes used\n";
    }
  });
  return kExitDone;
}

int Show(Run& run, const std::string& name) {
  int exitCode = kExitDone;
  const int position = FindMacro(run, name, exitCode);
  if (position < 0) return exitCode;
  run.Session().Profiles().WithWorkingSet([&](const ProfileSet& working) {
    const MacroRecord& macro = working.macros[static_cast<size_t>(position)];
    // The count is capped at kMaxMacroActions, the same bound Add enforces when it fills the
    // actions.
    const size_t count = std::min<size_t>(macro.actionCount, kMaxMacroActions);
    if (run.options.json) {
      JsonWriter json;
      json.BeginObject();
      json.Member("name", MacroName(macro));
      json.Member("number", static_cast<unsigned>(macro.number));
      json.Member("cycles", static_cast<unsigned>(macro.cycles));
      json.Key("actions");
      json.BeginArray();
      for (size_t i = 0; i < count; ++i) {
        const MacroAction& action = macro.actions[i];
        json.BeginObject(true);
        json.Member("delay", static_cast<long long>(action.delayMs));
        json.Member("code", static_cast<unsigned>(action.code));
        json.Member("key", KeyCodeName(action.code, run.texts));
        json.Member("press", action.direction != kDirectionRelease);
        json.EndObject();
      }
      json.EndArray();
      json.EndObject();
      run.out << json.Text();
      return;
    }
    run.out << Printable(MacroName(macro)) << " (number " << macro.number << ", " << static_cast<int>(macro.cycles)
            << " cycles)\n";
    for (size_t i = 0; i < count; ++i) {
      const MacroAction& action = macro.actions[i];
      // A non-zero delay gets its own line before the step. A 50 ms delay before pressing A prints
      // "  50", then "  +A".
      if (action.delayMs != 0) run.out << "  " << action.delayMs << "\n";
      run.out << "  " << StepText(action, run.texts) << "\n";
    }
  });
  return kExitDone;
}

// All arguments are parsed and checked offline. The keyboard is connected only once the macro is
// complete.
int Add(Run& run, const Args& args) {
  if (args.empty()) return UsageError(run, "macro", "add needs a name and actions");
  const std::string name = args[0];
  // The length is counted in UTF-16 units and must stay below kMacroNameUnits.
  if (name.empty() || Utf16Length(name) >= kMacroNameUnits) {
    return run.Fail(kExitInvalid, "a macro name has 1 to 249 characters");
  }
  auto macro = std::make_unique<MacroRecord>();
  // The whole record is zeroed, including the name area and unused action slots, before it is
  // filled.
  std::memset(macro.get(), 0, sizeof *macro);
  SetMacroName(*macro, name);
  macro->cycles = 1;

  const std::vector<int> keys = MacroKeys();
  // Consecutive numbers add up into the delay of the next action, which then resets it. "100 200
  // +A" gives A a 300 ms delay, while "40000 1000 +A" is rejected because the sum passes
  // kMaxDelayMs.
  long long pendingDelay = 0;
  size_t count = 0;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "--cycles" can appear anywhere after the name and consumes the following argument.
    if (arg == "--cycles") {
      const auto cycles = i + 1 < args.size() ? ParseNumber(args[i + 1], 1, 255) : std::nullopt;
      if (!cycles) return run.Fail(kExitInvalid, "--cycles takes a number from 1 to 255");
      macro->cycles = static_cast<uint8_t>(*cycles);
      ++i;
      continue;
    }
    // Any argument starting with a digit is taken as a delay.
    if (!arg.empty() && arg[0] >= '0' && arg[0] <= '9') {
      const auto delay = ParseNumber(arg, 0, kMaxDelayMs);
      if (!delay || pendingDelay + *delay > kMaxDelayMs) {
        return run.Fail(kExitInvalid, "delay \"" + arg + "\": the longest delay between two actions is 40950 ms");
      }
      pendingDelay += *delay;
      continue;
    }
    if (arg.size() < 2 || (arg[0] != '+' && arg[0] != '-')) {
      return run.Fail(kExitInvalid, "action \"" + arg + "\": +KEY presses a key, -KEY releases it, a number is a delay in ms");
    }
    std::string error;
    const auto code = ParseKey(arg.substr(1), keys, run.texts, &error);
    if (!code) return run.Fail(kExitInvalid, "action \"" + arg + "\": " + error);
    // The limit is checked after the key parses but before storing, so the action that would
    // exceed kMaxMacroActions is refused.
    if (count == kMaxMacroActions) return run.Fail(kExitInvalid, "a macro has at most 4000 actions");
    macro->actions[count++] = MacroAction{static_cast<uint32_t>(pendingDelay), static_cast<uint16_t>(*code),
                                          arg[0] == '+' ? kDirectionPress : kDirectionRelease};
    pendingDelay = 0;
  }
  if (count == 0) return run.Fail(kExitInvalid, "a macro needs at least one action (+KEY or -KEY)");
  // A trailing delay has no action to carry it, so it is refused.
  if (pendingDelay != 0) return run.Fail(kExitInvalid, "a delay must be followed by an action");
  macro->actionCount = static_cast<uint16_t>(count);

  if (const int code = run.Connect(); code != kExitDone) return code;
  KeyvaneSession& session = run.Session();
  const MacroAddResult added = session.Profiles().AddMacro(*macro);
  switch (added.outcome) {
    case MacroAddOutcome::kAdded:
      break;
    case MacroAddOutcome::kTooMany:
      return run.Fail(kExitInvalid, "the keyboard holds at most 100 macros");
    case MacroAddOutcome::kNameTaken:
      return run.Fail(kExitInvalid, "there is already a macro called \"" + Printable(added.takenBy) + "\"");
    case MacroAddOutcome::kNoRoom:
      return run.Fail(kExitInvalid, "the macros would take " + std::to_string(added.bytesNeeded) +
                                        " bytes; the keyboard has room for " +
                                        std::to_string(session.Connection().MacroCapacity()));
  }
  // Writes the change to the keyboard at once. Any failure code is returned as is.
  const int result = ApplyEdits(run);
  if (result != kExitDone) return result;
  if (!run.options.json) {
    run.out << "macro " << macro->number << " \"" << name << "\" added (" << count << " actions)\n";
  } else {
    JsonWriter json;
    json.BeginObject();
    json.Member("name", MacroName(*macro));
    json.Member("number", static_cast<unsigned>(macro->number));
    json.Member("actions", static_cast<long long>(count));
    json.EndObject();
    run.out << json.Text();
  }
  return kExitDone;
}

int Delete(Run& run, const std::string& name) {
  int exitCode = kExitDone;
  const int position = FindMacro(run, name, exitCode);
  if (position < 0) return exitCode;
  // Any outcome other than kDeleted is reported as declined, and nothing is applied.
  if (run.Session().Profiles().DeleteMacro(static_cast<size_t>(position)) != MacroDeleteOutcome::kDeleted) {
    return run.Fail(kExitDeclined, "macro \"" + name + "\" not deleted: keys still play it");
  }
  const int result = ApplyEdits(run);
  if (result != kExitDone) return result;
  return run.Done("macro \"" + name + "\" deleted");
}

}  // namespace

// "add" is sent on before the connection step because Add connects only after validating. The
// other commands check their argument counts, then connect.
int CmdMacro(Run& run, const Args& args) {
  if (args.empty()) return UsageError(run, "macro", "list, show, add or delete expected");
  const std::string& action = args[0];
  const Args rest(args.begin() + 1, args.end());
  if (action == "add") return Add(run, rest);
  if ((action == "show" || action == "delete") && rest.size() != 1) {
    return UsageError(run, "macro", action + " takes one macro name");
  }
  if (action == "list" && !rest.empty()) return UsageError(run, "macro", "list takes no arguments");
  if (action != "list" && action != "show" && action != "delete") {
    return UsageError(run, "macro", "unknown macro command \"" + action + "\"");
  }
  if (const int code = run.Connect(); code != kExitDone) return code;
  if (action == "list") return List(run);
  if (action == "show") return Show(run, rest[0]);
  return Delete(run, rest[0]);
}

}  // namespace keyvane::cli
