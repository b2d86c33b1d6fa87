// The profile file's JSON form: the file's bytes described field by field, with readable names
// beside the raw numbers.
#include "keyboard_data/profile_json.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "keyboard_data/key_codes.h"
#include "keyboard_data/key_table.h"
#include "keyboard_data/macro_record.h"
#include "keyboard_data/profile_image.h"
#include "platform/utf16.h"
#include "shell/language_texts.h"

namespace keyvane {
namespace {

constexpr size_t kMacroRecordSize = sizeof(MacroRecord);
// 500 bytes: the whole name field, checked and dumped as one block.
constexpr size_t kNameFieldSize = sizeof(MacroRecord::name);
constexpr size_t kTextUnitsShown = 259;  // the longest program path or text block the editors make

// Indexed by AssignmentKind value, 0 to 8.
constexpr const char* kKindNames[] = {"default", "disabled", "key",      "program", "macro",
                                      "macro-stop", "text",   "media",    "function"};

bool AllZero(const uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

// Reads `units` little-endian pairs from `bytes`; the caller must supply 2 × units bytes.
std::u16string UnitsOf(const uint8_t* bytes, size_t units) {
  std::u16string text(units, u'\0');
  for (size_t i = 0; i < units; ++i) text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return text;
}

// True when the units survive the trip through UTF-8 (no unpaired surrogates).
bool CleanText(std::u16string_view units) { return Utf8ToUtf16(Utf16ToUtf8(units)) == units; }

// The zero-terminated text at a string-area offset (rounded down to a whole unit), as the profile
// store reads it.
std::string TextAt(std::string_view area, uint32_t offset) {
  std::u16string text;
  // An odd offset is rounded down (7 reads from 6). Reading stops at a zero unit, at the last
  // whole unit of the area or after 259 units, so an offset past the end gives an empty text.
  for (size_t at = offset & ~1u; at + 1 < area.size() && text.size() < kTextUnitsShown; at += 2) {
    const char16_t c = static_cast<char16_t>(static_cast<uint8_t>(area[at]) | (static_cast<uint8_t>(area[at + 1]) << 8));
    if (c == u'\0') break;
    text.push_back(c);
  }
  return Utf16ToUtf8(text);
}

std::string RecordKeyName(int record, const LanguageTexts& texts) {
  // Records below kKeyIndexCount are keys, the next kExtraButtonCount from 256 are extra buttons
  // counted from 1 (record 256 is "extra button 1"), and the rest are named unused.
  if (record < kKeyIndexCount) return KeyCodeName(CodeOfIndex(record), texts);
  if (record < kExtraButtonRecord + kExtraButtonCount) return "extra button " + std::to_string(record - kExtraButtonRecord + 1);
  return "unused";
}

std::string Steps(const MacroRecord& macro, size_t listed, const LanguageTexts& texts) {
  std::string steps;
  // Each step is an optional delay, then + for press, - for release or ? for any other direction,
  // then the key's name: a press with no delay and a release 50 ms later read "+X, 50, -X" for a
  // key named X.
  for (size_t i = 0; i < listed; ++i) {
    const MacroAction& action = macro.actions[i];
    if (!steps.empty()) steps += ", ";
    if (action.delayMs != 0) steps += std::to_string(action.delayMs) + ", ";
    steps += action.direction == kDirectionPress ? "+" : action.direction == kDirectionRelease ? "-" : "?";
    steps += KeyCodeName(action.code, texts);
  }
  return steps;
}

void WriteHeader(JsonWriter& out, const ProfileImageHeader& h) {
  out.Key("header");
  out.BeginObject();
  // Every field is shown as stored, the checksum included, without being checked.
  out.Member("magic", static_cast<unsigned>(h.magic));
  out.Member("headerSize", static_cast<unsigned>(h.headerSize));
  out.Member("three", static_cast<unsigned>(h.three));
  out.Member("version", static_cast<unsigned>(h.version));
  out.Member("totalSize", static_cast<long long>(h.totalSize));
  out.Member("recordCount", static_cast<unsigned>(h.recordCount));
  out.Member("macroCount", static_cast<unsigned>(h.macroCount));
  out.Member("stringBytes", static_cast<long long>(h.stringBytes));
  out.Member("reserved1", static_cast<long long>(h.reserved1));
  out.Member("reserved2", static_cast<long long>(h.reserved2));
  out.Member("reserved3", static_cast<unsigned>(h.reserved3));
  out.Member("flag", static_cast<unsigned>(h.flag));
  out.Member("checksum", static_cast<unsigned>(h.checksum));
  out.EndObject();
}

void WriteMacro(JsonWriter& out, const MacroRecord& macro, const uint8_t* raw, const LanguageTexts& texts) {
  out.BeginObject();
  // The field is read from the raw bytes rather than through MacroName, so the JSON shows exactly
  // the stored units.
  const std::u16string nameUnits = UnitsOf(raw, kMacroNameUnits);
  const size_t end = nameUnits.find(u'\0');
  // A name is shown as text only when it has a terminator, every byte after it is zero and it
  // round-trips through UTF-8; otherwise the whole 500-byte field goes out as hex, keeping any
  // bytes past the terminator.
  const bool cleanName = end != std::u16string::npos &&
                         AllZero(raw + 2 * end, kNameFieldSize - 2 * end) &&
                         CleanText(std::u16string_view(nameUnits).substr(0, end));
  if (cleanName) {
    out.Member("name", Utf16ToUtf8(std::u16string_view(nameUnits).substr(0, end)));
  } else {
    out.Member("nameHex", HexOf(raw, kNameFieldSize));
  }
  out.Member("cycles", static_cast<unsigned>(macro.cycles));
  out.Member("reserved1", static_cast<unsigned>(macro.reserved1));
  out.Member("newFlag", static_cast<unsigned>(macro.newFlag));
  out.Member("playMode", static_cast<unsigned>(macro.playMode));
  out.Member("number", static_cast<unsigned>(macro.number));
  out.Member("actionCount", static_cast<unsigned>(macro.actionCount));
  out.Member("reserved2", static_cast<unsigned>(macro.reserved2));
  // An actionCount above 4000 is held to the slots the record has.
  const size_t listed = std::min<size_t>(macro.actionCount, kMaxMacroActions);
  out.Member("steps", Steps(macro, listed, texts));
  out.Key("actions");
  out.BeginArray();
  for (size_t i = 0; i < listed; ++i) {
    const MacroAction& a = macro.actions[i];
    out.BeginArray(true);
    out.Integer(a.delayMs), out.Integer(a.code), out.Integer(a.direction);
    out.EndArray();
  }
  out.EndArray();
  out.Key("unlistedActions");
  out.BeginArray();
  // Slots past actionCount that are not all zero are listed with their index, so leftover data in
  // the record stays visible.
  for (size_t i = listed; i < kMaxMacroActions; ++i) {
    const MacroAction& a = macro.actions[i];
    if (a.delayMs == 0 && a.code == 0 && a.direction == 0) continue;
    out.BeginArray(true);
    out.Integer(static_cast<long long>(i)), out.Integer(a.delayMs), out.Integer(a.code), out.Integer(a.direction);
    out.EndArray();
  }
  out.EndArray();
  out.EndObject();
}

void WriteStrings(JsonWriter& out, std::string_view area) {
  out.Key("strings");
  out.BeginArray();
  size_t at = 0;
  for (;;) {
    size_t end = at;
    while (end + 1 < area.size() && (area[end] != 0 || area[end + 1] != 0)) end += 2;
    if (end + 1 >= area.size()) break;  // no terminator left: the rest is the tail
    const auto* bytes = reinterpret_cast<const uint8_t*>(area.data()) + at;
    // The terminator is not part of the text.
    const std::u16string units = UnitsOf(bytes, (end - at) / 2);
    out.BeginObject(true);
    out.Member("offset", static_cast<long long>(at));
    if (CleanText(units)) {
      out.Member("text", Utf16ToUtf8(units));
    } else {
      out.Member("hex", HexOf(bytes, end - at));
    }
    out.EndObject();
    // The next string starts just after the two terminator bytes.
    at = end + 2;
  }
  out.EndArray();
  // An empty area writes no strings and no tail.
  if (at < area.size()) {
    out.Member("stringTail", HexOf(reinterpret_cast<const uint8_t*>(area.data()) + at, area.size() - at));
  }
}

}  // namespace

// ---- readable assignments ----

std::string HexOf(const uint8_t* bytes, size_t size) {
  // Two lowercase digits per byte, high nibble first: 0xA5 gives "a5".
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0x0F];
  }
  return hex;
}

std::string AssignmentKindName(uint16_t kind) {
  // Kinds past the list are shown by number, such as "kind 12".
  if (kind < std::size(kKindNames)) return kKindNames[kind];
  return "kind " + std::to_string(kind);
}

std::string KeyCodeName(int code, const LanguageTexts& texts) {
  const int index = IndexOfCode(code);
  const KeyRecord& record = KeyTable()[static_cast<size_t>(index)];
  // A name is used only when the code maps to an index holding that same code, and the key has a
  // name or a name key.
  const bool named = CodeOfIndex(index) == code && (record.name != nullptr || record.nameKey != nullptr);
  std::string name = named ? KeyName(code, texts, 260) : std::string();
  // Empty or single-space names fall back to hex, with the code masked to 16 bits and at least
  // three digits: 0x1E gives "0x01E".
  if (name.empty() || name == " ") {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%03X", static_cast<unsigned>(code) & 0xFFFFu);
    return hex;
  }
  return name;
}

std::string MediaName(uint32_t index, const LanguageTexts& texts) {
  // An out-of-range index gives an empty string, which AssignmentMeaning replaces by the number;
  // FunctionName does the same.
  if (index >= static_cast<uint32_t>(kMediaCount)) return {};
  return texts.Get(kMediaList[index].nameKey);
}

std::string FunctionName(uint32_t index, const LanguageTexts& texts) {
  if (index >= static_cast<uint32_t>(kKeyboardFunctionCount)) return {};
  return texts.Get(kKeyboardFunctionNameKeys[index]);
}

std::string AssignmentMeaning(const KeyAssignment& record, const LanguageTexts& texts,
                              std::string_view macroName, std::string_view text) {
  // Each kind gets a prefix and its value in readable form; the text of program and text-block
  // records comes from the caller.
  switch (static_cast<AssignmentKind>(record.kind)) {
    case AssignmentKind::kDefault: return "default";
    case AssignmentKind::kDisabled: return "disabled";
    case AssignmentKind::kSingleKey: return "key:" + KeyCodeName(static_cast<int>(record.value & 0xFFFF), texts);
    case AssignmentKind::kProgramLaunch: return "program:" + std::string(text);
    case AssignmentKind::kMacro:
      // Without a matching macro the stored number is shown, as in "macro:#7".
      if (macroName.empty()) return "macro:#" + std::to_string(record.value);
      return "macro:" + std::string(macroName);
    case AssignmentKind::kMacroStop: return "macro-stop";
    case AssignmentKind::kTextBlock: return "text:" + std::string(text);
    case AssignmentKind::kMedia: {
      const std::string name = MediaName(record.value, texts);
      return "media:" + (name.empty() ? std::to_string(record.value) : name);
    }
    case AssignmentKind::kKeyboardFunction: {
      const std::string name = FunctionName(record.value, texts);
      return "function:" + (name.empty() ? std::to_string(record.value) : name);
    }
  }
  // Only kinds outside the enum reach this line.
  return AssignmentKindName(record.kind);
}

// ---- file to JSON ----

bool ProfileFileToJson(std::string_view file, const LanguageTexts& texts, std::string& json, std::string* error) {
  // The file must hold a whole image and stay within the largest profile file size before any byte
  // is read.
  if (file.size() < kImageSize) {
    if (error) *error = "shorter than a profile image (" + std::to_string(kImageSize) + " bytes)";
    return false;
  }
  if (file.size() > kProfileJsonMaxFileSize) {
    if (error) *error = "larger than any profile file (" + std::to_string(kProfileJsonMaxFileSize) + " bytes at most)";
    return false;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  // Copied onto the heap so the fields are read aligned, whatever the alignment of `file`.
  auto image = std::make_unique<ProfileImage>();
  std::memcpy(image.get(), bytes, kImageSize);

  // The layout the file really has: complete macro records up to the header's count, then the
  // string area when every record is there, then whatever follows.
  size_t at = kImageSize;
  // Only complete records are counted: a header claiming 3 macros over a file with room for 2.5
  // records gives 2.
  const size_t macroCount = std::min<size_t>(image->header.macroCount, (file.size() - at) / kMacroRecordSize);
  const size_t macrosAt = at;
  at += macroCount * kMacroRecordSize;
  std::string_view area;
  // The string area is read only when every claimed macro is present. Otherwise it stays empty,
  // texts read as empty, and the rest of the file is shown as trailing.
  if (macroCount == image->header.macroCount) {
    area = file.substr(at, std::min<size_t>(image->header.stringBytes, file.size() - at));
    at += area.size();
  }

  // One record buffer is reused for every copy.
  auto macro = std::make_unique<MacroRecord>();
  std::vector<std::pair<uint16_t, std::string>> macroNames;
  for (size_t m = 0; m < macroCount; ++m) {
    std::memcpy(macro.get(), bytes + macrosAt + m * kMacroRecordSize, kMacroRecordSize);
    // Names are collected first so the key records below can show the name of the macro they point
    // to.
    macroNames.emplace_back(macro->number, MacroName(*macro));
  }

  JsonWriter out;
  out.BeginObject();
  out.Member("format", kProfileJsonFormat);
  out.Member("formatVersion", kProfileJsonFormatVersion);
  WriteHeader(out, image->header);
  out.Member("deviceBlock", HexOf(image->deviceBlock, sizeof image->deviceBlock));

  out.Key("banks");
  out.BeginArray();
  for (int bank = 0; bank < kBankCount; ++bank) {
    out.BeginObject();
    out.Member("bank", bank);
    out.Key("records");
    out.BeginArray();
    for (int r = 0; r < kRecordsPerBank; ++r) {
      const KeyAssignment& record = image->records[RecordIndex(bank, r)];
      // All-zero records are left out, so a bank of untouched keys lists no records.
      if (AllZero(reinterpret_cast<const uint8_t*>(&record), sizeof record)) continue;
      std::string macroName;
      // The first macro with the record's number wins; records of other kinds keep an empty name.
      for (const auto& [number, name] : macroNames) {
        if (record.kind == static_cast<uint16_t>(AssignmentKind::kMacro) && number == record.value) {
          macroName = name;
          break;
        }
      }
      const bool carriesText = record.kind == static_cast<uint16_t>(AssignmentKind::kProgramLaunch) ||
                               record.kind == static_cast<uint16_t>(AssignmentKind::kTextBlock);
      out.BeginObject(true);
      out.Member("record", r);
      out.Member("key", RecordKeyName(r, texts));
      out.Member("kindName", AssignmentKindName(record.kind));
      // Only program and text-block values are string-area offsets; other kinds pass an empty
      // text.
      out.Member("meaning", AssignmentMeaning(record, texts, macroName, carriesText ? TextAt(area, record.value) : ""));
      out.Member("kind", static_cast<unsigned>(record.kind));
      out.Member("extra", static_cast<unsigned>(record.extra));
      out.Member("value", static_cast<long long>(record.value));
      out.Member("colourFlag", static_cast<long long>(record.colourFlag));
      out.Member("reserved", static_cast<long long>(record.reserved));
      out.EndObject();
    }
    out.EndArray();
    out.EndObject();
  }
  out.EndArray();

  out.Key("macros");
  out.BeginArray();
  for (size_t m = 0; m < macroCount; ++m) {
    const uint8_t* raw = bytes + macrosAt + m * kMacroRecordSize;
    // Each record is copied so its fields are read aligned, while WriteMacro also gets the raw
    // bytes to check the name field.
    std::memcpy(macro.get(), raw, kMacroRecordSize);
    WriteMacro(out, *macro, raw, texts);
  }
  out.EndArray();

  WriteStrings(out, area);
  // Bytes after the string area, or after the macros when some are missing, go out as hex.
  if (at < file.size()) out.Member("trailing", HexOf(bytes + at, file.size() - at));
  out.EndObject();
  json = out.Text();
  return true;
}

}  // namespace keyvane
