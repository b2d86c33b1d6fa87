// Profile files: the keyboard into a file and a file into the keyboard, checking and showing a
// file, and its lossless JSON form both ways.
#include <unistd.h>

#include <cstring>
#include <memory>
#include <ostream>

#include "cli/cli.h"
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

// 0 when valid; else the exit code with the reason printed.
int CheckFile(Run& run, const std::string& path) {
  SilentPrompt silent;
  const FileCheck verdict = ValidateFile(path, silent, run.texts);
  if (verdict == FileCheck::kValid) return kExitDone;
  std::string problem = ProblemOf(path);
  if (verdict == FileCheck::kUnreadable) problem = "cannot be opened";
  if (problem.empty()) problem = "not a valid profile file";
  return run.Fail(kExitInvalid, path + ": " + problem);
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
              << AssignmentMeaning(record, run.texts, macroName, SlotText(set, RecordIndex(bank, index))) << "\n";
      ++shown;
    }
    if (shown == 0) run.out << "  every key does what it does by default\n";
  }
  for (const MacroRecord& macro : set.macros) {
    run.out << "macro " << macro.number << " \"" << MacroName(macro) << "\", " << static_cast<int>(macro.cycles)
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
  // Checked before the keyboard is touched: an invalid file changes nothing anywhere.
  if (const int code = CheckFile(run, args[0]); code != kExitDone) return code;
  if (const int code = run.Connect(); code != kExitDone) return code;
  const ImportOutcome imported = run.Session().Profiles().Import(args[0]);
  if (!imported.valid) {
    return run.Fail(kExitInvalid, args[0] + ": its macros or texts are damaged; nothing was changed");
  }
  if (!imported.downloaded) return run.Fail(kExitRefused, "the keyboard did not take the whole file");
  return run.Done(args[0] + " written to the keyboard");
}

int CmdValidate(Run& run, const Args& args) {
  if (args.size() != 1) return UsageError(run, "validate", "one file name expected");
  const int code = CheckFile(run, args[0]);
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
  if (const int code = CheckFile(run, args[0]); code != kExitDone) return code;
  if (run.options.json) {
    std::string bytes, json, error;
    if (const ReadOutcome read = ReadOutsideFile(args[0], kProfileJsonMaxFileSize, bytes); read != ReadOutcome::kRead) {
      return run.Fail(kExitInvalid, args[0] + ": " + DescribeReadOutcome(read, kProfileJsonMaxFileSize));
    }
    if (!ProfileFileToJson(bytes, run.texts, json, &error)) return run.Fail(kExitInvalid, args[0] + ": " + error);
    run.out << json;
    return kExitDone;
  }
  auto set = std::make_unique<ProfileSet>();
  if (!LoadFile(args[0], *set)) return run.Fail(kExitInvalid, args[0] + ": its macros or texts are damaged");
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
