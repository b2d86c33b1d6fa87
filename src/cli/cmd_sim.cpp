// The simulated keyboard from outside: its memory as hex, and its events.
#include <ostream>

#include "cli/cli.h"
#include "device/keyboard_events.h"
#include "keyboard_data/macro_area.h"

namespace keyvane::cli {
namespace {

// Pairs an event name typed on the command line with the usage value sent for it.
struct SimEvent {
  const char* name;
  uint16_t usage;
};
constexpr SimEvent kEvents[] = {
    {"lighting", kEventLightingChanged},
    {"reset", kEventFactoryReset},
    {"idle", kEventIdle},
    {"busy", kEventBusy},
};

// Part names "dump" accepts; an empty part dumps all of them.
constexpr const char* kParts[] = {"info", "keytables", "macros", "lighting", "colours"};

// The used part of a macro area: its own size when it carries the magic, else all of it.
size_t UsedMacroBytes(const std::vector<uint8_t>& area) {
  // The magic is read little-endian from bytes 0-1 and the size from bytes 2-3, capped at the
  // area's length. Bytes 2-3 of 0x10, 0x01 mean 272 bytes.
  if (area.size() < 4 || (area[0] | (area[1] << 8)) != kMacroAreaMagic) return area.size();
  return std::min<size_t>(area.size(), area[2] | (area[3] << 8));
}

// Lines are gathered in a fixed order: info, key tables, macros, lighting, colours. Each key table
// is cut to the model's key-table size. Text output prints "name hex" per line, and JSON output
// makes each name a member.
int Dump(Run& run, const std::string& part) {
  SimulatedKeyboard& sim = *run.Simulator();
  const size_t tableSize = static_cast<size_t>(sim.Model().keyTableSize);
  // One line per piece of memory: its name and its bytes in hex.
  std::vector<std::pair<std::string, std::string>> lines;
  if (part.empty() || part == "info") {
    const auto info = sim.DeviceInfo();
    lines.emplace_back("info", HexOf(info.data(), info.size()));
  }
  if (part.empty() || part == "keytables") {
    for (int p = 0; p < kSimProfileCount; ++p) {
      const auto table = sim.KeyTable(p);
      lines.emplace_back("keytable" + std::to_string(p), HexOf(table.data(), std::min(tableSize, table.size())));
    }
  }
  if (part.empty() || part == "macros") {
    const auto area = sim.MacroArea();
    lines.emplace_back("macros", HexOf(area.data(), UsedMacroBytes(area)));
  }
  if (part.empty() || part == "lighting") {
    for (int p = 0; p < kSimProfileCount; ++p) {
      const auto record = sim.LightingRecord(p);
      lines.emplace_back("lighting" + std::to_string(p), HexOf(record.data(), record.size()));
    }
  }
  if (part.empty() || part == "colours") {
    for (int p = 0; p < kSimProfileCount; ++p) {
      const auto colours = sim.KeyColours(p);
      lines.emplace_back("colours" + std::to_string(p), HexOf(colours.data(), colours.size()));
    }
  }
  if (run.options.json) {
    JsonWriter json;
    json.BeginObject();
    for (const auto& [name, hex] : lines) json.Member(name, hex);
    json.EndObject();
    run.out << json.Text();
  } else {
    for (const auto& [name, hex] : lines) run.out << name << " " << hex << "\n";
  }
  return kExitDone;
}

int Event(Run& run, const std::string& name) {
  const SimEvent* event = nullptr;
  // Event names are distinct, so at most one entry matches.
  for (const SimEvent& e : kEvents) {
    if (name == e.name) event = &e;
  }
  if (!event) return UsageError(run, "sim", "unknown event \"" + name + "\"; events: lighting, reset, busy, idle");
  if (const int code = run.Connect(); code != kExitDone) return code;
  // A false result is reported as the keyboard being unplugged, and the session is left alone.
  if (!run.Simulator()->SendConsumerEvent(event->usage, true)) {
    return run.Fail(kExitNoKeyboard, "the simulated keyboard is unplugged");
  }
  // What the main window's timers do for these events; the tray states have nothing to show here.
  KeyvaneSession& session = run.Session();
  // Only the lighting and reset events need a session-side follow-up.
  if (event->usage == kEventLightingChanged) session.ReloadLighting();
  if (event->usage == kEventFactoryReset) session.HandleFactoryReset();
  return run.Done("event " + name + " sent");
}

}  // namespace

// Requires --simulate. "dump" only opens the backend, while "event" connects a session, since it
// updates session state afterwards.
int CmdSim(Run& run, const Args& args) {
  if (!run.options.simulate) return run.Fail(kExitUsage, "sim works on the simulated keyboard: add --simulate");
  if (args.empty()) return UsageError(run, "sim", "dump or event expected");
  if (args[0] == "dump") {
    if (args.size() > 2) return UsageError(run, "sim", "dump takes at most one part");
    const std::string part = args.size() == 2 ? args[1] : "";
    if (!part.empty() && std::find(std::begin(kParts), std::end(kParts), part) == std::end(kParts)) {
      return UsageError(run, "sim", "unknown part \"" + part + "\"; parts: info, keytables, macros, lighting, colours");
    }
    // Returns kExitInvalid without printing anything itself.
    if (!run.OpenBackend()) return kExitInvalid;
    return Dump(run, part);
  }
  if (args[0] == "event") {
    if (args.size() != 2) return UsageError(run, "sim", "event takes one event name");
    return Event(run, args[1]);
  }
  return UsageError(run, "sim", "unknown sim command \"" + args[0] + "\"");
}

}  // namespace keyvane::cli
