// Profile files: the keyboard into a file and a file into the keyboard, checking and showing a
// file, and its lossless JSON form both ways.
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_values.h"
#include "keyboard_data/macro_area.h"
#include "keyboard_data/key_codes.h"
#include "keyboard_data/profile_set.h"
#include "keyboard_data/profile_store.h"
#include "platform/file_replace.h"
#include "platform/outside_file.h"

namespace keyvane::cli {
namespace {

constexpr size_t kMaxJsonSize = 128u * 1024 * 1024;

// Takes the core's messages without showing them, for checks whose reason is told otherwise.
class SilentPrompt : public Prompt {
 public:
  void Message(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
};

// Why a profile file is not valid, checked in the order the profile store checks it; empty when it
// is valid.
std::string ProblemOf(const std::string& path) {
  const OutsideFile file(path);
  if (file.state() != ReadOutcome::kRead) return DescribeReadOutcome(file.state(), 0);
  if (file.size() > 0xFFFFFFFFull) return "larger than 4 GiB";
  if (file.size() < kImageSize) {
    return "shorter than a profile image (" + std::to_string(file.size()) + " of " + std::to_string(kImageSize) + " bytes)";
  }
  ProfileImageHeader h;
  if (!file.ReadAt(0, &h, sizeof h)) return "cannot be read";
  if (h.magic != kImageMagic) return "not a profile file (wrong magic number)";
  if (h.headerSize != kImageHeaderSize) return "header size is " + std::to_string(h.headerSize) + ", not 32";
  if (h.three != kImageHeaderThree) return "header bytes 4-5 are " + std::to_string(h.three) + ", not 3";
  if (h.version != kImageVersion) return "format version " + std::to_string(h.version) + " is not known";
  if (h.totalSize < kImageSize) return "total size " + std::to_string(h.totalSize) + " is below " + std::to_string(kImageSize);
  if (h.recordCount != kRecordCount) return "record count is " + std::to_string(h.recordCount) + ", not 2048";
  if (h.macroCount > kMaxMacros) return "macro count " + std::to_string(h.macroCount) + " is above 100";
  if (h.flag >= 2) return "flag byte " + std::to_string(h.flag) + " is neither 0 nor 1";
  const unsigned long long expected = h.macroCount * 32512ull + h.stringBytes + kImageSize;
  if (h.totalSize != expected) {
    return "total size " + std::to_string(h.totalSize) + " does not match the macro count and string bytes (" +
           std::to_string(expected) + ")";
  }
  if (h.checksum != HeaderChecksum(h)) return "header checksum does not match";
  return {};
}

// Why the macros or texts of a file with a valid header do not load.
std::string DamageOf(const std::string& bytes) {
  ProfileImageHeader header{};
  std::memcpy(&header, bytes.data(), sizeof(header));
  for (size_t i = 0; i < header.macroCount; ++i) {
    uint16_t actions = 0;
    const size_t at = kImageSize + i * sizeof(MacroRecord) + offsetof(MacroRecord, actionCount);
    if (at + sizeof(actions) > bytes.size()) break;
    std::memcpy(&actions, bytes.data() + at, sizeof(actions));
    if (actions > kMaxMacroActions) {
      return "macro " + std::to_string(i + 1) + " claims " + std::to_string(actions) + " actions; a macro holds at most " +
             std::to_string(kMaxMacroActions);
    }
  }
  return "its macros or texts are damaged";
}

// Reads a profile file and checks it as restore takes it: the header, then every macro and text
// loaded into `set`. 0 when restore would accept it, `bytes` holding what restore imports; else the
// exit code with the reason printed.
int ReadChecked(Run& run, const std::string& path, std::string& bytes, ProfileSet& set) {
  SilentPrompt silent;
  const FileCheck verdict = ValidateFile(path, silent, run.texts);
  if (verdict != FileCheck::kValid) {
    std::string problem = ProblemOf(path);
    if (verdict == FileCheck::kUnreadable) problem = "cannot be opened";
    if (problem.empty()) problem = "not a valid profile file";
    return run.Fail(kExitInvalid, path + ": " + problem);
  }
  if (!ReadProfileFile(path, bytes)) return run.Fail(kExitInvalid, path + ": cannot be read");
  if (!LoadProfileBytes(bytes, set)) return run.Fail(kExitInvalid, path + ": " + DamageOf(bytes));
  return kExitDone;
}

int WriteOutput(Run& run, const std::string& path, const std::string& bytes) {
  if (path == "-") {
    run.out << bytes;
    return kExitDone;
  }
  std::string error;
  if (!WriteOutputFile(path, bytes, &error)) return run.Fail(kExitRefused, "cannot write " + path + ": " + error);
  return kExitDone;
}

void ShowSet(Run& run, const ProfileSet& set) {
  const ProfileImageHeader& h = set.image->header;
  run.out << "profile file: " << set.macros.size() << " macros, " << set.stringBytes << " bytes of texts, flag "
          << static_cast<int>(h.flag) << "\n";
  for (int bank = 0; bank < kBankCount; ++bank) {
    run.out << (bank < kProfileCount ? "profile " : "spare bank ") << bank << "\n";
    int shown = 0;
    for (int index = 0; index < kKeyIndexCount; ++index) {
      const KeyAssignment& record = set.image->records[RecordIndex(bank, index)];
      if (record.kind == 0) continue;
      std::string macroName;
      for (const MacroRecord& macro : set.macros) {
        if (macro.number == record.value) macroName = MacroName(macro);
      }
      const std::string name = KeyCodeName(CodeOfIndex(index), run.texts);
      run.out << "  " << name << std::string(name.size() < 14 ? 14 - name.size() : 1, ' ')
              << Printable(AssignmentMeaning(record, run.texts, macroName, SlotText(set, RecordIndex(bank, index))))
              << "\n";
      ++shown;
    }
    if (shown == 0) run.out << "  every key does what it does by default\n";
  }
  for (const MacroRecord& macro : set.macros) {
    run.out << "macro " << macro.number << " \"" << Printable(MacroName(macro)) << "\", " << static_cast<int>(macro.cycles)
            << " cycles, " << macro.actionCount << " actions:";
    const size_t count = std::min<size_t>(macro.actionCount, kMaxMacroActions);
    for (size_t i = 0; i < count; ++i) {
      const MacroAction& a = macro.actions[i];
      if (a.delayMs != 0) run.out << " " << a.delayMs;
      run.out << " " << (a.direction == kDirectionRelease ? "-" : "+") << KeyCodeName(a.code, run.texts);
    }
    run.out << "\n";
  }
}

}  // namespace

int CmdBackup(Run& run, const Args& args) {
  if (args.size() != 1) return UsageError(run, "backup", "one file name expected");
  if (const int code = run.Connect(); code != kExitDone) return code;
  if (run.Session().Profiles().Backup(args[0]) != KeyboardCopy::kWritten) {
    return run.Fail(kExitRefused, "could not read the keyboard into " + args[0]);
  }
  return run.Done("keyboard saved to " + args[0]);
}

int CmdRestore(Run& run, const Args& args) {
  if (args.size() != 1) return UsageError(run, "restore", "one file name expected");
  // Read and checked before the keyboard is touched: an invalid file changes nothing anywhere, and
  // the arrival, which rewrites the working file from the keyboard, cannot change what is restored
  // when the file is the working file itself.
  std::string bytes;
  auto set = std::make_unique<ProfileSet>();
  if (const int code = ReadChecked(run, args[0], bytes, *set); code != kExitDone) return code;
  if (const int code = run.Connect(); code != kExitDone) return code;
  // The core's own messages are for a window; this command tells the outcome in one message.
  const size_t before = run.Messages().size();
  run.ShowMessages(false);
  const ImportOutcome imported = run.Session().Profiles().ImportBytes(bytes, args[0]);
  run.ShowMessages(true);
  if (!imported.valid) {
    return run.Fail(kExitInvalid, args[0] + ": its macros or texts are damaged; nothing was changed");
  }
  if (!imported.downloaded) {
    const size_t needed = MacroAreaSizes(set->macros).withoutNames;
    const uint32_t capacity = run.Session().Connection().MacroCapacity();
    if (needed > capacity) {
      return run.Fail(kExitRefused, args[0] + ": its macros take " + std::to_string(needed) +
                                        " bytes, the keyboard has room for " + std::to_string(capacity) +
                                        "; nothing was written to the keyboard (the working file holds the file). "
                                        "Remove some macros or actions and restore it again");
    }
    return run.Fail(kExitRefused, "the keyboard did not take the whole file");
  }
  // What the download had to tell (macro names left out for lack of room) still goes to the user.
  for (size_t i = before; i < run.Messages().size(); ++i) run.err << "keyvanectl: " << run.Messages()[i] << '\n';
  return run.Done(args[0] + " written to the keyboard");
}

int CmdValidate(Run& run, const Args& args) {
  if (args.size() != 1) return UsageError(run, "validate", "one file name expected");
  // The very checks restore makes: a file validates exactly when restore would take it.
  std::string bytes;
  auto set = std::make_unique<ProfileSet>();
  const int code = ReadChecked(run, args[0], bytes, *set);
  if (run.options.json && code == kExitDone) {
    JsonWriter json;
    json.BeginObject();
    json.Member("valid", true);
    json.EndObject();
    run.out << json.Text();
  } else if (code == kExitDone) {
    run.out << args[0] << ": valid\n";
  }
  return code;
}

int CmdShow(Run& run, const Args& args) {
  if (args.size() != 1) return UsageError(run, "show", "one file name expected");
  std::string bytes;
  auto set = std::make_unique<ProfileSet>();
  if (const int code = ReadChecked(run, args[0], bytes, *set); code != kExitDone) return code;
  if (run.options.json) {
    std::string json, error;
    if (const ReadOutcome read = ReadOutsideFile(args[0], kProfileJsonMaxFileSize, bytes); read != ReadOutcome::kRead) {
      return run.Fail(kExitInvalid, args[0] + ": " + DescribeReadOutcome(read, kProfileJsonMaxFileSize));
    }
    if (!ProfileFileToJson(bytes, run.texts, json, &error)) return run.Fail(kExitInvalid, args[0] + ": " + error);
    run.out << json;
    return kExitDone;
  }
  ShowSet(run, *set);
  return kExitDone;
}

int CmdToJson(Run& run, const Args& args) {
  if (args.empty() || args.size() > 2) return UsageError(run, "to-json", "a profile file and an optional output file expected");
  std::string bytes, json, error;
  if (const ReadOutcome read = ReadOutsideFile(args[0], kProfileJsonMaxFileSize, bytes); read != ReadOutcome::kRead) {
    if (read == ReadOutcome::kMissing || read == ReadOutcome::kUnreadable) {
      return run.Fail(kExitInvalid, args[0] + ": " + DescribeReadOutcome(read, kProfileJsonMaxFileSize));
    }
    return run.Fail(kExitInvalid, args[0] + ": not a profile file (not a regular file of at most 16 MiB)");
  }
  if (!ProfileFileToJson(bytes, run.texts, json, &error)) return run.Fail(kExitInvalid, args[0] + ": " + error);
  return WriteOutput(run, args.size() == 2 ? args[1] : "-", json);
}

int CmdFromJson(Run& run, const Args& args) {
  if (args.size() != 2) return UsageError(run, "from-json", "a JSON file and an output file expected");
  std::string json;
  // Standard input is read only up to the limit: an endless stream is refused, not swallowed.
  const ReadOutcome read = args[0] == "-" ? ReadStreamUpTo(STDIN_FILENO, kMaxJsonSize, json)
                                          : ReadOutsideFile(args[0], kMaxJsonSize, json);
  if (read != ReadOutcome::kRead) return run.Fail(kExitInvalid, args[0] + ": " + DescribeReadOutcome(read, kMaxJsonSize));
  std::string file, error;
  if (!ProfileFileFromJson(json, file, &error)) return run.Fail(kExitInvalid, args[0] + ": " + error);
  return WriteOutput(run, args[1], file);
}

}  // namespace keyvane::cli
