// The keyboard itself: which keyboards are there, what one reports about itself, its active
// profile and its report rate; and the Apply every key and macro edit ends with.
#include <cstdio>
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_values.h"
#include "device/accepted_keyboards.h"
#include "device/device_commands.h"
#include "keyboard_data/macro_area.h"
#include "platform/ini.h"
#include "shell/language_file.h"

namespace keyvane::cli {
namespace {

// Formats the low 16 bits as four zero-padded lower-case hex digits, e.g. 0x652F gives "652f" and
// 0x1ABCD gives "abcd"; eight bytes leave room for the four digits and the terminator.
std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", value & 0xFFFFu);
  return text;
}

// The --language option decides first, "en" meaning English and "zh" Chinese; any other value
// falls back to the language section found through the run's paths, which counts as English only
// when it equals the section name compared here.
bool EnglishNames(Run& run) {
  if (run.options.language == "en") return true;
  if (run.options.language == "zh") return false;
  return LanguageSection(run.paths) == "ENGINSH";
}

}  // namespace

// The effect code, as decimal text, is the key looked up in the main skin file, read up to 260
// characters; a missing or empty entry gives a generic label instead, e.g. code 7 in English
// becomes "Effect 7".
std::string EffectName(Run& run, int code) {
  // The skin's effect names: section "Mode1" in English, "Mode" in Chinese.
  const bool english = EnglishNames(run);
  std::string name = GetPrivateProfileString(english ? "Mode1" : "Mode", std::to_string(code), "", 260,
                                             run.paths.mainSkinFile);
  if (name.empty()) name = (english ? "Effect " : "灯效 ") + std::to_string(code);
  return name;
}

// The working set is marked modified before Apply runs, so the edit made through it counts as a
// pending change; on failure the refused exit code comes back with the message printed, else
// kExitDone.
int ApplyEdits(Run& run, bool allProfiles) {
  ProfileEditing& profiles = run.Session().Profiles();
  profiles.MarkModified();
  // The window's Apply writes only the active profile; an edit of another profile needs all three
  // written, as an import does.
  if (!profiles.Apply(allProfiles ? ApplyScope::kAllProfiles : ApplyScope::kActiveProfile)) {
    return run.Fail(kExitRefused, "the change could not be saved and written to the keyboard");
  }
  return kExitDone;
}

// Each enumerated path that MatchPath accepts is opened, its attributes and capabilities read, and
// then closed; it is listed only when its capabilities carry the vendor usage page and usage and
// its vendor and product ids are in the accepted table, so a keyboard's other interfaces are
// skipped.
int CmdDevices(Run& run, const Args& args) {
  if (!args.empty()) return UsageError(run, "devices", "takes no arguments");
  HidBackend* backend = run.OpenBackend();
  if (!backend) return kExitInvalid;
  CHidDevice device(*backend);
  JsonWriter json;
  json.BeginObject();
  json.Key("keyboards");
  json.BeginArray();
  int found = 0;
  // A failed enumeration lists nothing, so found stays 0 and the command ends with the no-keyboard
  // failure.
  if (device.Enumerate()) {
    while (const std::string* path = device.NextPath()) {
      if (!MatchPath(*path)) continue;
      if (!device.Open(*path, false, false, false, false)) continue;
      const HidAttributes attributes = device.Attributes();
      const bool vendor = device.Capabilities().usagePage == kVendorUsagePage && device.Capabilities().usage == kVendorUsage;
      const KeyboardModel* model = FindAcceptedKeyboard(attributes.vendorId, attributes.productId);
      device.Close();  // only looked at: nothing to lose on close
      // Checked after Close, so a device that is opened and then skipped is still closed.
      if (!vendor || !model) continue;
      ++found;
      const std::string ids = Hex4(model->vendorId) + ":" + Hex4(model->productId);
      if (run.options.json) {
        json.BeginObject(true);
        json.Member("path", *path);
        json.Member("id", ids);
        json.Member("keyCount", model->keyCount);
        json.Member("keyTableSize", model->keyTableSize);
        json.EndObject();
      } else {
        run.out << *path << "  " << ids << "  " << model->keyCount << " keys  key table " << model->keyTableSize
                << " bytes\n";
      }
    }
    // Reached only when Enumerate succeeded and NextPath has returned null.
    device.FreePathList();
  }
  // The JSON is closed in text mode too but printed only with --json; with no keyboard found it
  // prints {"keyboards":[]} and then still fails.
  json.EndArray();
  json.EndObject();
  if (run.options.json) run.out << json.Text();
  if (found == 0) return run.Fail(kExitNoKeyboard, "no accepted keyboard found (0C45:652F or 320F:5064)");
  return kExitDone;
}

int CmdInfo(Run& run, const Args& args) {
  if (!args.empty()) return UsageError(run, "info", "takes no arguments");
  if (const int code = run.Connect(); code != kExitDone) return code;
  KeyvaneSession& session = run.Session();
  KeyboardConnection& connection = session.Connection();
  uint8_t info[kDeviceInfoSize] = {};
  // The info block is read fresh from the keyboard: firmware, macro capacity and the active
  // profile all come from this one read.
  if (connection.ReadInfo(info) != DeviceResult::kOk) return run.Fail(kExitNoKeyboard, "the keyboard does not answer");
  const unsigned firmware = FirmwareOfInfo(info);
  const uint32_t capacity = MacroCapacityOfInfo(info);
  const HidAttributes attributes = connection.Attributes();
  const KeyboardModel* model = FindAcceptedKeyboard(attributes.vendorId, attributes.productId);
  const KeyboardGeometry geometry = connection.Geometry();
  MacroSizes used;
  // The sizes are copied out inside the callback, since the working set is reached only through
  // it.
  session.Profiles().WithWorkingSet([&](const ProfileSet& working) { used = MacroAreaSizes(working.macros); });
  const LightingState& lighting = session.Lighting().State();
  // Attributes whose ids are not in the accepted table show as "?" rather than failing the
  // command.
  const std::string ids = model ? Hex4(model->vendorId) + ":" + Hex4(model->productId) : "?";

  if (run.options.json) {
    JsonWriter json;
    json.BeginObject();
    json.Member("id", ids);
    json.Member("firmware", "0x" + Hex4(firmware));
    json.Member("activeProfile", static_cast<int>(info[kInfoActiveProfile]));
    json.Member("macroCapacity", static_cast<long long>(capacity));
    json.Member("macroBytesUsed", static_cast<long long>(used.withoutNames));
    json.Member("macroBytesWithNames", static_cast<long long>(used.withNames));
    json.Member("keyCount", geometry.keyCount);
    json.Member("keyTableSize", geometry.keyTableSize);
    json.Key("effects");
    json.BeginArray();
    // Zero entries in the effect list are left out, here and in the text listing below.
    for (const uint8_t code : lighting.effectList) {
      if (code == 0) continue;
      json.BeginObject(true);
      json.Member("code", static_cast<int>(code));
      json.Member("name", EffectName(run, code));
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    run.out << json.Text();
    return kExitDone;
  }
  run.out << "keyboard        " << ids << ", " << geometry.keyCount << " keys, key table "
          << geometry.keyTableSize << " bytes\n"
          << "firmware        0x" << Hex4(firmware) << "\n"
          << "active profile  " << static_cast<int>(info[kInfoActiveProfile]) << "\n"
          << "macro capacity  " << capacity << " bytes (" << used.withoutNames << " used, " << used.withNames
          << " with names)\n"
          << "effects\n";
  for (const uint8_t code : lighting.effectList) {
    // Codes below 10 get one more leading space so that one- and two-digit codes line up, e.g. 7
    // prints as "   7" and 12 as "  12".
    if (code != 0) run.out << (code < 10 ? "   " : "  ") << static_cast<int>(code) << "  " << EffectName(run, code) << "\n";
  }
  return kExitDone;
}

// The number is checked before connecting, so a bad argument never touches the keyboard; without
// an argument the command only reports the active profile.
int CmdProfile(Run& run, const Args& args) {
  if (args.size() > 1) return UsageError(run, "profile", "takes at most one profile number");
  std::optional<long long> wanted;
  if (!args.empty()) {
    wanted = ParseNumber(args[0], 0, 2);
    if (!wanted) return run.Fail(kExitInvalid, "profile \"" + args[0] + "\" is not 0, 1 or 2");
  }
  if (const int code = run.Connect(); code != kExitDone) return code;
  KeyvaneSession& session = run.Session();
  if (wanted) {
    const int profile = static_cast<int>(*wanted);
    (void)session.Profiles().SwitchProfile(profile);  // the keyboard is asked below what it took
    uint8_t info[kDeviceInfoSize] = {};
    if (session.Connection().ReadInfo(info) != DeviceResult::kOk) {
      return run.Fail(kExitNoKeyboard, "the keyboard does not answer");
    }
    // SwitchProfile's own result is ignored; success is judged only by the active profile byte the
    // keyboard reports afterwards.
    if (info[kInfoActiveProfile] != profile) {
      return run.Fail(kExitRefused, "the keyboard did not take profile " + std::to_string(profile));
    }
    // The lighting state is moved to the new profile only once the keyboard has confirmed the
    // switch.
    session.Lighting().FollowProfile(profile);
  }
  const int active = ActiveProfile(run);
  if (run.options.json) {
    JsonWriter json;
    json.BeginObject();
    json.Member("activeProfile", active);
    json.EndObject();
    run.out << json.Text();
  } else {
    run.out << "active profile " << active << "\n";
  }
  return kExitDone;
}

// Takes a rate index from 0 to 3, checked before connecting; without an argument the current index
// is only reported.
int CmdReportRate(Run& run, const Args& args) {
  if (args.size() > 1) return UsageError(run, "report-rate", "takes at most one rate index");
  std::optional<long long> wanted;
  if (!args.empty()) {
    wanted = ParseNumber(args[0], 0, 3);
    if (!wanted) return run.Fail(kExitInvalid, "report rate \"" + args[0] + "\" is not 0, 1, 2 or 3");
  }
  if (const int code = run.Connect(); code != kExitDone) return code;
  LightingOperations& lighting = run.Session().Lighting();
  const LightingState& state = lighting.State();
  if (wanted) {
    lighting.SetReportRate(static_cast<int>(*wanted));
    // The write's own result is not reported by the lighting operations: read the record back.
    if (lighting.Reload() != LightingRead::kRead) return run.Fail(kExitNoKeyboard, "the keyboard does not answer");
    // `state` is read after Reload, so this compares the report-rate record the keyboard sent back
    // for the active profile with the index that was asked for.
    if (state.recordCache[state.activeProfile][record::kReportRate] != *wanted) {
      return run.Fail(kExitRefused, "the keyboard did not take the report rate");
    }
  }
  if (run.options.json) {
    JsonWriter json;
    json.BeginObject();
    json.Member("reportRate", state.reportRateIndex);
    json.EndObject();
    run.out << json.Text();
  } else {
    run.out << "report rate " << state.reportRateIndex << "\n";
  }
  return kExitDone;
}

}  // namespace keyvane::cli
