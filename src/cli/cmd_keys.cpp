// What each key does: listing a profile's keys and setting one key, then applying it.
#include <algorithm>
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_values.h"
#include "keyboard_data/key_codes.h"
#include "keyboard_data/profile_set.h"
#include "platform/utf16.h"

namespace keyvane::cli {
namespace {

// The key codes of the keyboard's assignable positions, in the keyboard's order.
std::vector<int> AssignableKeys(KeyvaneSession& session) {
  // Walks every physical position through the factory table; positions without a key index are
  // skipped, and a code reached from several positions is kept once, at its first position, e.g.
  // positions 3 and 9 mapping to one index give a single entry, placed as position 3.
  std::vector<int> codes;
  const DefaultKeyTable factory = session.Profiles().FactoryTable();
  const int keyCount = session.Connection().Geometry().keyCount;
  for (int position = 0; position < keyCount; ++position) {
    const int index = KeyIndexOfPosition(factory, position);
    if (index < 0) continue;
    const int code = CodeOfIndex(index);
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  return codes;
}

// The keys the key selection list offers as the target of a single-key assignment.
std::vector<int> TargetKeys() {
  // List positions whose code is 0 are left out, so the result holds only real target codes, in
  // list order.
  std::vector<int> codes;
  for (int position = 0; position < kListPositionCount; ++position) {
    if (const int code = CodeAtListPosition(position)) codes.push_back(code);
  }
  return codes;
}

// `--profile N` taken out of the arguments; the active profile when absent.
bool TakeProfile(Run& run, Args& args, int& profile, int& exitCode) {
  // Only the first "--profile" is taken; it and its value are both removed from `args`, so the
  // caller sees the remaining arguments in their old order. A "--profile" with nothing after it,
  // or a value outside 0–2, fails with exitCode set and false returned.
  profile = ActiveProfile(run);
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--profile") continue;
    const auto value = i + 1 < args.size() ? ParseNumber(args[i + 1], 0, 2) : std::nullopt;
    if (!value) {
      exitCode = run.Fail(kExitInvalid, "--profile takes 0, 1 or 2");
      return false;
    }
    profile = static_cast<int>(*value);
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    break;
  }
  return true;
}

// The first macro with that number, or null when the set has none.
const MacroRecord* MacroByNumber(const ProfileSet& set, uint32_t number) {
  for (const MacroRecord& macro : set.macros) {
    if (macro.number == number) return &macro;
  }
  return nullptr;
}

// `value` holds the key code, media index, function index or macro number, according to `kind`;
// `extra` holds a macro's repeat count and stays 0 for the other kinds.
struct Assignment {
  AssignmentKind kind = AssignmentKind::kDefault;
  uint16_t extra = 0;
  uint32_t value = 0;
  // Cycles given with a macro: the keyboard keeps one repeat count per macro, so they become the
  // macro's own.
  std::optional<uint8_t> macroCycles;
};

// The assignment the user typed; false with the reason printed.
bool ParseAssignment(Run& run, const std::string& text, Assignment& result, int& exitCode) {
  // The text is split at its first colon; only the kind is lower-cased, so "Key:A" is accepted
  // while the rest keeps its case. Media and function names are accepted in the run's language, in
  // English or in Chinese.
  const size_t colon = text.find(':');
  const std::string kind = Lower(text.substr(0, colon));
  const std::string rest = colon == std::string::npos ? std::string() : text.substr(colon + 1);
  const std::vector<const LanguageTexts*> languages{&run.texts, &run.englishTexts, &run.chineseTexts};
  std::string error;
  // The bare words are accepted only without a colon: "default:x" matches no branch and ends at
  // the unknown-assignment error.
  if (colon == std::string::npos && (kind == "default" || kind == "disabled" || kind == "macro-stop")) {
    result.kind = kind == "default"    ? AssignmentKind::kDefault
                  : kind == "disabled" ? AssignmentKind::kDisabled
                                       : AssignmentKind::kMacroStop;
    return true;
  }
  if (kind == "key" && colon != std::string::npos) {
    const auto code = ParseKey(rest, TargetKeys(), run.texts, &error);
    // The comma expression stores the failure's exit code and then returns false.
    if (!code) return exitCode = run.Fail(kExitInvalid, error), false;
    result = {AssignmentKind::kSingleKey, 0, static_cast<uint32_t>(*code), {}};
    return true;
  }
  if (kind == "media" && colon != std::string::npos) {
    const auto index = ParseMedia(rest, languages, &error);
    if (!index) return exitCode = run.Fail(kExitInvalid, error), false;
    result = {AssignmentKind::kMedia, 0, static_cast<uint32_t>(*index), {}};
    return true;
  }
  if (kind == "function" && colon != std::string::npos) {
    const auto index = ParseFunction(rest, languages, &error);
    if (!index) return exitCode = run.Fail(kExitInvalid, error), false;
    result = {AssignmentKind::kKeyboardFunction, 0, static_cast<uint32_t>(*index), {}};
    return true;
  }
  // Worked cases: "Copy:Paste:3" gives name "Copy:Paste" with 3 cycles; "Copy:Paste" gives the
  // whole text as the name, since "Paste" is not a number; "Build:0" also keeps the whole text,
  // since 0 is outside 1–255.
  if (kind == "macro" && colon != std::string::npos) {
    // NAME[:CYCLES]: a name may itself hold colons, so only a number after the last one is cycles.
    std::string name = rest;
    std::optional<long long> cycles;
    const size_t last = rest.rfind(':');
    if (last != std::string::npos) {
      cycles = ParseNumber(rest.substr(last + 1), 1, 255);
      if (cycles) name = rest.substr(0, last);
    }
    std::vector<std::string> names;
    bool found = false;
    run.Session().Profiles().WithWorkingSet([&](const ProfileSet& working) {
      for (const MacroRecord& macro : working.macros) {
        const std::string macroName = MacroName(macro);
        names.push_back(macroName);
        // An exact or case-insensitive match is accepted and the first match in the working set's
        // order wins; the return leaves only the callback, and `found` carries the result out.
        if (macroName == name || Lower(macroName) == Lower(name)) {
          // Without typed cycles the macro's stored repeat count is used, so the assignment leaves
          // it unchanged.
          result = {AssignmentKind::kMacro, static_cast<uint16_t>(cycles ? *cycles : macro.cycles), macro.number, {}};
          if (cycles) result.macroCycles = static_cast<uint8_t>(*cycles);
          found = true;
          return;
        }
      }
    });
    if (found) return true;
    error = "no macro called \"" + name + "\"";
    // Every macro name in the working set is listed, since the whole set was walked before this
    // point.
    error += names.empty() ? "; the keyboard has no macros (see \"macro add\")" : "; the macros are " + JoinNames(names);
    exitCode = run.Fail(kExitInvalid, error);
    return false;
  }
  exitCode = run.Fail(kExitInvalid, "unknown assignment \"" + text +
                                        "\"; accepted: default, disabled, key:KEY, macro:NAME[:CYCLES], macro-stop, "
                                        "media:NAME, function:NAME");
  return false;
}

}  // namespace

// Connects before reading the arguments, because the default profile is the keyboard's active one.
int CmdKeys(Run& run, const Args& givenArgs) {
  Args args = givenArgs;
  if (const int code = run.Connect(); code != kExitDone) return code;
  int profile = 0, exitCode = kExitDone;
  if (!TakeProfile(run, args, profile, exitCode)) return exitCode;
  if (!args.empty()) return UsageError(run, "keys", "unexpected argument \"" + args[0] + "\"");
  KeyvaneSession& session = run.Session();
  const std::vector<int> keys = AssignableKeys(session);

  JsonWriter json;
  json.BeginObject();
  json.Member("profile", profile);
  json.Key("keys");
  json.BeginArray();
  if (!run.options.json) run.out << "profile " << profile << "\n";
  // The assignment column starts after the longest key name; arrow keys are named with arrows, so
  // names are measured in characters, not bytes.
  size_t column = 0;
  // The column is the longest name's UTF-16 length plus 2, e.g. a longest name of 9 characters
  // gives 11, and a 3-character name is then padded with 8 spaces; every row keeps at least two
  // spaces.
  for (const int code : keys) column = std::max(column, Utf16Length(KeyCodeName(code, run.texts)) + 2);
  session.Profiles().WithWorkingSet([&](const ProfileSet& working) {
    for (const int code : keys) {
      const int index = IndexOfCode(code);
      const KeyAssignment* record = RecordOf(working, profile, index);
      // Keys for which RecordOf gives no record are left out of both outputs.
      if (!record) continue;
      const MacroRecord* macro = record->kind == static_cast<uint16_t>(AssignmentKind::kMacro)
                                     ? MacroByNumber(working, record->value)
                                     : nullptr;
      const std::string meaning = AssignmentMeaning(*record, run.texts, macro ? MacroName(*macro) : "",
                                                    SlotText(working, RecordIndex(profile, index)));
      const std::string name = KeyCodeName(code, run.texts);
      if (run.options.json) {
        json.BeginObject(true);
        json.Member("key", name);
        json.Member("code", code);
        json.Member("kind", static_cast<unsigned>(record->kind));
        json.Member("value", static_cast<long long>(record->value));
        json.Member("assignment", meaning);
        json.EndObject();
      } else {
        // Printable is used only in text output; the JSON member above gets the meaning as it is.
        run.out << "  " << name << std::string(column - Utf16Length(name), ' ') << Printable(meaning) << "\n";
      }
    }
  });
  json.EndArray();
  json.EndObject();
  if (run.options.json) run.out << json.Text();
  return kExitDone;
}

int CmdKey(Run& run, const Args& givenArgs) {
  Args args = givenArgs;
  // "set" is removed first, so the remaining arguments are the key, the assignment and an optional
  // "--profile N" in any position.
  if (args.empty() || args[0] != "set") return UsageError(run, "key", "the only key command is \"key set\"");
  args.erase(args.begin());
  // Checked before connecting, so that a mistyped command does not touch the keyboard.
  const bool hasProfile = std::find(args.begin(), args.end(), "--profile") != args.end();
  // For example "A default --profile 1" gives 4 arguments and "A default" gives 2; any other count
  // fails here, before connecting.
  if (args.size() != (hasProfile ? 4u : 2u)) return UsageError(run, "key", "a key and an assignment expected");
  if (const int code = run.Connect(); code != kExitDone) return code;
  int profile = 0, exitCode = kExitDone;
  if (!TakeProfile(run, args, profile, exitCode)) return exitCode;

  KeyvaneSession& session = run.Session();
  std::string error;
  // The key to change must be one of the keyboard's own positions, while a key:KEY target is
  // looked up in the key selection list instead.
  const auto code = ParseKey(args[0], AssignableKeys(session), run.texts, &error);
  if (!code) return run.Fail(kExitInvalid, error);
  Assignment assignment;
  if (!ParseAssignment(run, args[1], assignment, exitCode)) return exitCode;
  ProfileEditing& profiles = session.Profiles();
  if (!profiles.AssignKey(profile, IndexOfCode(*code), assignment.kind, assignment.extra, assignment.value)) {
    return run.Fail(kExitInvalid, "the key cannot be assigned");
  }
  // For a macro assignment `value` is the macro number, so typed cycles are stored on that macro
  // and shared by every key that runs it.
  if (assignment.macroCycles) profiles.SetMacroCycles(assignment.value, *assignment.macroCycles);
  // Editing a profile other than the active one writes all profiles; the active profile is read
  // after the edit.
  const int result = ApplyEdits(run, profile != ActiveProfile(run));
  if (result != kExitDone) return result;
  if (!run.options.json) {
    // The assignment is echoed as the user typed it, not as the keyboard's description of it.
    run.out << "profile " << profile << ": " << KeyCodeName(*code, run.texts) << " set to " << args[1] << "\n";
  } else {
    JsonWriter json;
    json.BeginObject();
    json.Member("profile", profile);
    json.Member("key", KeyCodeName(*code, run.texts));
    json.Member("assignment", args[1]);
    json.EndObject();
    run.out << json.Text();
  }
  return kExitDone;
}

}  // namespace keyvane::cli
