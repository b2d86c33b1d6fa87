// The lighting of the active profile: shown, and changed one field at a time through the same
// operations as the lighting panel. Those operations do not report their writes' results, so each
// change is checked by reading the lighting record back.
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_values.h"
#include "lighting/custom_colours.h"
#include "lighting/lighting_controls.h"
#include "lighting/lighting_device.h"

namespace keyvane::cli {
namespace {

std::vector<int> ColouredKeys() {
  std::vector<int> codes;
  for (int code = 1; code < 0x180; ++code) {
    if (LightingKeyOfCode(code) != KeyId::None) codes.push_back(code);
  }
  return codes;
}

// Builds its output only from the cached lighting state and the active profile's record, without
// reloading. The preset is the record byte at the position the connected keyboard's geometry
// gives. Custom mode is shown, in JSON or text, only when the effect list supports the custom
// effect.
int Show(Run& run) {
  KeyvaneSession& session = run.Session();
  const LightingState& s = session.Lighting().State();
  const LightingRecord& r = s.recordCache[s.activeProfile];
  const int preset = r[session.Connection().Geometry().lightingParamPosition];
  const bool custom = SupportsCustomEffect(s.effectList);
  if (run.options.json) {
    JsonWriter json;
    json.BeginObject();
    json.Member("profile", s.activeProfile);
    json.Member("effect", s.effect);
    json.Member("effectName", EffectName(run, s.effect));
    json.Member("brightness", s.brightness);
    json.Member("speed", s.speed);
    json.Member("direction", s.direction);
    json.Member("colour", ColourText(s.effectColour));
    json.Member("multicolour", s.multicolour);
    json.Member("preset", preset);
    json.Member("reportRate", s.reportRateIndex);
    json.Member("baseColour", ColourText(RecordColour(r, record::kBaseColour)));
    if (custom) json.Member("customMode", s.customMode);
    json.Key("record");
    json.BeginArray(true);
    // Only the JSON form carries the raw record, one integer per byte.
    for (const uint8_t byte : r) json.Integer(byte);
    json.EndArray();
    json.EndObject();
    run.out << json.Text();
    return kExitDone;
  }
  run.out << "profile      " << s.activeProfile << "\n"
          << "effect       " << s.effect << " (" << EffectName(run, s.effect) << ")\n"
          << "brightness   " << s.brightness << "\n"
          << "speed        " << s.speed << "\n"
          << "direction    " << s.direction << "\n"
          << "colour       " << ColourText(s.effectColour) << (s.multicolour ? " (multicolour on)" : "") << "\n"
          << "preset       " << preset << "\n"
          << "report rate  " << s.reportRateIndex << "\n"
          << "base colour  " << ColourText(RecordColour(r, record::kBaseColour)) << "\n";
  if (custom) run.out << "custom mode  " << s.customMode << "\n";
  return kExitDone;
}

// Reads the record back and checks `offset`…`offset + size` against `expected`.
int Verify(Run& run, int offset, std::initializer_list<int> expected) {
  // The state reference is taken before Reload and read after it, so the check relies on Reload
  // refreshing that same state's record cache. A failed read gives kExitNoKeyboard and any
  // mismatching byte gives kExitRefused. An empty `expected` only checks that the reload worked.
  LightingOperations& lighting = run.Session().Lighting();
  const LightingState& state = lighting.State();
  if (lighting.Reload() != LightingRead::kRead) return run.Fail(kExitNoKeyboard, "the keyboard does not answer");
  int at = offset;
  for (const int value : expected) {
    // `at` moves one byte per expected value: with offset record::kEffectColour and three values,
    // that byte and the next two are compared with red, green and blue.
    if (state.recordCache[state.activeProfile][at++] != value) {
      return run.Fail(kExitRefused, "the keyboard did not take the change");
    }
  }
  return kExitDone;
}

// On a bad colour, stores the failure code in `exitCode` and returns the empty optional, so
// callers just return `exitCode`. On success `exitCode` is left as it was.
std::optional<Colour> ColourArg(Run& run, const std::string& text, int& exitCode) {
  const auto colour = ParseColour(text);
  if (!colour) exitCode = run.Fail(kExitInvalid, "colour \"" + text + "\" is not RRGGBB (six hex digits)");
  return colour;
}

// Both the keyboard's support for the custom effect and the current effect being kCustomEffect are
// required. The second message names the command that selects it.
int RequireCustomEffect(Run& run) {
  const LightingState& state = run.Session().Lighting().State();
  if (!SupportsCustomEffect(state.effectList)) return run.Fail(kExitInvalid, "the keyboard has no custom per-key effect");
  if (state.effect != kCustomEffect) {
    return run.Fail(kExitInvalid, "per-key colours need the custom effect: first \"lighting effect 20\"");
  }
  return kExitDone;
}

// Dispatches on the setting name. Each branch validates its values before touching the keyboard.
// Most branches then confirm the write through Verify, but "key" and "mode" return without a
// read-back.
int Change(Run& run, const std::string& what, const Args& values) {
  KeyvaneSession& session = run.Session();
  LightingOperations& lighting = session.Lighting();
  const LightingState& state = lighting.State();
  int exitCode = kExitDone;
  // Accepts exactly one value within [min, max]. Anything else records the failure in `exitCode`
  // and yields nullopt. For example, "brightness 5" fails with "brightness takes one number from 0
  // to 4".
  auto number = [&](long long min, long long max) -> std::optional<int> {
    const auto value = values.size() == 1 ? ParseNumber(values[0], min, max) : std::nullopt;
    if (!value) {
      exitCode = run.Fail(kExitInvalid, what + " takes one number from " + std::to_string(min) + " to " + std::to_string(max));
      return std::nullopt;
    }
    return static_cast<int>(*value);
  };

  if (what == "effect") {
    const auto code = number(0, 255);
    if (!code) return exitCode;
    // A negative entry means the code is not in the keyboard's entry map. The message then lists
    // every non-zero code of the effect list, comma-separated.
    const int entry = EntryOfEffectCode(state.entryMap, *code);
    if (entry < 0) {
      std::string offered;
      for (const uint8_t c : state.effectList) {
        if (c != 0) offered += (offered.empty() ? "" : ", ") + std::to_string(c);
      }
      return run.Fail(kExitInvalid, "the keyboard does not offer effect " + std::to_string(*code) + "; it offers " + offered);
    }
    const EffectChoice choice = lighting.SelectEffect(entry);
    // A choice with no row is reported before any read-back is attempted.
    if (!choice.row) return run.Fail(kExitInvalid, "effect " + std::to_string(*code) + " cannot be chosen: nothing is known of it");
    return Verify(run, record::kEffect, {*code});
  }
  if (what == "brightness") {
    const auto value = number(0, 4);
    if (!value) return exitCode;
    // Even when the call is skipped because the value already matches, Verify still confirms the
    // byte on the keyboard.
    if (state.brightness != *value) lighting.SetBrightness(*value);  // false only when unchanged
    return Verify(run, record::kBrightness, {*value});
  }
  if (what == "speed") {
    // Worked example: speed 1 is sent as slider position 3, and speed 4 as position 0.
    const auto value = number(1, 4);
    if (!value) return exitCode;
    // The slider's position p writes speed 4 − p; a speed equal to the stored one is not written.
    if (state.speed != *value) lighting.SetSpeedPosition(4 - *value);
    return Verify(run, record::kSpeed, {*value});
  }
  if (what == "direction") {
    const auto value = number(0, 255);
    if (!value) return exitCode;
    // The number is parsed over the full byte range, and then only its two ends are accepted.
    if (*value != 0 && *value != 255) return run.Fail(kExitInvalid, "direction is 0 or 255");
    // Written every time, unlike brightness and speed.
    lighting.SetDirection(*value);
    return Verify(run, record::kDirection, {*value});
  }
  if (what == "colour" || what == "color") {
    if (values.size() != 1) return run.Fail(kExitInvalid, "colour takes one RRGGBB value");
    const auto colour = ColourArg(run, values[0], exitCode);
    if (!colour) return exitCode;
    lighting.SetEffectColour(*colour);
    // The three colour bytes are expected consecutively from record::kEffectColour, in red, green,
    // blue order.
    return Verify(run, record::kEffectColour, {RedOf(*colour), GreenOf(*colour), BlueOf(*colour)});
  }
  if (what == "multicolour" || what == "multicolor") {
    if (values.size() != 1 || (values[0] != "on" && values[0] != "off")) {
      return run.Fail(kExitInvalid, "multicolour takes on or off");
    }
    const bool on = values[0] == "on";
    // The operation flips the setting rather than setting it, so it is called only when the
    // current state differs from the requested one.
    if (state.multicolour != on) lighting.ToggleMulticolour();
    // The empty list only reloads the record. The next test reads the byte as a boolean, so any
    // non-zero value counts as on.
    if (const int code = Verify(run, record::kMulticolour, {}); code != kExitDone) return code;
    if ((state.recordCache[state.activeProfile][record::kMulticolour] != 0) != on) {
      return run.Fail(kExitRefused, "the keyboard did not take the change");
    }
    return kExitDone;
  }
  if (what == "preset") {
    const auto value = number(0, 3);
    if (!value) return exitCode;
    lighting.SetPresetColour(*value);
    // Checked at the same geometry-given byte that Show reports as the preset.
    return Verify(run, session.Connection().Geometry().lightingParamPosition, {*value});
  }
  if (what == "key") {
    if (values.size() != 2) return run.Fail(kExitInvalid, "key takes a key and an RRGGBB colour");
    // A lighting key name is tried first. Otherwise the argument is parsed as a key limited to
    // ColouredKeys, and the code is mapped back to a lighting key.
    KeyId key = LightingKeyOfName(values[0]);
    if (key == KeyId::None) {
      std::string error;
      const auto code = ParseKey(values[0], ColouredKeys(), run.texts, &error);
      if (!code) return run.Fail(kExitInvalid, error);
      key = LightingKeyOfCode(*code);
    }
    const auto colour = ColourArg(run, values[1], exitCode);
    if (!colour) return exitCode;
    // The arguments are checked before the effect requirement, so a bad key or colour is reported
    // first.
    if (const int code = RequireCustomEffect(run); code != kExitDone) return code;
    // The paint colour and tool 0 are set before PaintKey, which uses them. Only PaintKey's false
    // result is reported; nothing is read back.
    lighting.SetPaintColour(*colour);
    lighting.SelectTool(0);
    if (!lighting.PaintKey(key)) return run.Fail(kExitInvalid, "that key has no colour of its own");
    return kExitDone;
  }
  if (what == "base") {
    if (values.size() != 1) return run.Fail(kExitInvalid, "base takes one RRGGBB value");
    const auto colour = ColourArg(run, values[0], exitCode);
    if (!colour) return exitCode;
    if (const int code = RequireCustomEffect(run); code != kExitDone) return code;
    lighting.SetBaseColour(*colour);
    return Verify(run, record::kBaseColour, {RedOf(*colour), GreenOf(*colour), BlueOf(*colour)});
  }
  if (what == "mode") {
    const auto value = number(0, 9);
    if (!value) return exitCode;
    if (const int code = RequireCustomEffect(run); code != kExitDone) return code;
    // No record read-back follows the mode choice.
    lighting.ChooseCustomMode(*value);
    return kExitDone;
  }
  if (what == "default") {
    if (!values.empty()) return run.Fail(kExitInvalid, "default takes no value");
    // Declining returns kExitDeclined before anything is written.
    if (!run.UserPrompt().AskYesNo(session.Texts().Get("MAIN_PROMPT_DEFAULT"))) {
      return run.Fail(kExitDeclined, "the default lighting was not restored");
    }
    lighting.RestoreDefault();
    // Only the brightness byte is compared with kDefaultLightingRecord, as the sign that the
    // restore took effect.
    return Verify(run, record::kBrightness, {kDefaultLightingRecord[record::kBrightness]});
  }
  return UsageError(run, "lighting", "unknown lighting setting \"" + what + "\"");
}

}  // namespace

// With no arguments the setting is "show". Unknown names are rejected before connecting, so a typo
// needs no keyboard. On success, Done reports "default lighting restored" or "lighting <setting>
// set".
int CmdLighting(Run& run, const Args& args) {
  static const char* const kSettings[] = {"show",  "effect",     "brightness",  "speed", "direction", "colour", "color",
                                          "multicolour", "multicolor", "preset", "key", "base", "mode", "default"};
  const std::string what = args.empty() ? "show" : args[0];
  if (std::find(std::begin(kSettings), std::end(kSettings), what) == std::end(kSettings)) {
    return UsageError(run, "lighting", "unknown lighting setting \"" + what + "\"");
  }
  if (const int code = run.Connect(); code != kExitDone) return code;
  if (what == "show") {
    if (args.size() > 1) return UsageError(run, "lighting", "show takes no value");
    return Show(run);
  }
  // Change receives only the values that follow the setting name.
  const int code = Change(run, what, Args(args.begin() + 1, args.end()));
  if (code != kExitDone) return code;
  return run.Done(what == "default" ? "default lighting restored" : "lighting " + what + " set");
}

}  // namespace keyvane::cli
