// The profile file's JSON form: the file's bytes described field by field, and the file rebuilt
// from that description byte for byte.
#include "keyboard_data/profile_json.h"

#include <bitset>
#include <cstring>
#include <limits>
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
constexpr size_t kNameFieldSize = kMacroNameUnits * 2;
constexpr size_t kTextUnitsShown = 259;  // the longest program path or text block the editors make

constexpr const char* kKindNames[] = {"default", "disabled", "key",      "program", "macro",
                                      "macro-stop", "text",   "media",    "function"};

bool AllZero(const uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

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
  for (size_t at = offset & ~1u; at + 1 < area.size() && text.size() < kTextUnitsShown; at += 2) {
    const char16_t c = static_cast<char16_t>(static_cast<uint8_t>(area[at]) | (static_cast<uint8_t>(area[at + 1]) << 8));
    if (c == u'\0') break;
    text.push_back(c);
  }
  return Utf16ToUtf8(text);
}

std::string RecordKeyName(int record, const LanguageTexts& texts) {
  if (record < kKeyIndexCount) return KeyCodeName(CodeOfIndex(record), texts);
  if (record < kExtraButtonRecord + kExtraButtonCount) return "extra button " + std::to_string(record - kExtraButtonRecord + 1);
  return "unused";
}

std::string Steps(const MacroRecord& macro, size_t listed, const LanguageTexts& texts) {
  std::string steps;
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
  const std::u16string nameUnits = UnitsOf(raw, kMacroNameUnits);
  const size_t end = nameUnits.find(u'\0');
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
    const std::u16string units = UnitsOf(bytes, (end - at) / 2);
    out.BeginObject(true);
    out.Member("offset", static_cast<long long>(at));
    if (CleanText(units)) {
      out.Member("text", Utf16ToUtf8(units));
    } else {
      out.Member("hex", HexOf(bytes, end - at));
    }
    out.EndObject();
    at = end + 2;
  }
  out.EndArray();
  if (at < area.size()) {
    out.Member("stringTail", HexOf(reinterpret_cast<const uint8_t*>(area.data()) + at, area.size() - at));
  }
}

}  // namespace

// ---- readable assignments ----

std::string HexOf(const uint8_t* bytes, size_t size) {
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
  if (kind < std::size(kKindNames)) return kKindNames[kind];
  return "kind " + std::to_string(kind);
}

std::string KeyCodeName(int code, const LanguageTexts& texts) {
  const int index = IndexOfCode(code);
  const KeyRecord& record = KeyTable()[static_cast<size_t>(index)];
  const bool named = CodeOfIndex(index) == code && (record.name != nullptr || record.nameKey != nullptr);
  std::string name = named ? KeyName(code, texts, 260) : std::string();
  if (name.empty() || name == " ") {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%03X", static_cast<unsigned>(code) & 0xFFFFu);
    return hex;
  }
  return name;
}

std::string MediaName(uint32_t index, const LanguageTexts& texts) {
  if (index >= static_cast<uint32_t>(kMediaCount)) return {};
  return texts.Get(kMediaList[index].nameKey);
}

std::string FunctionName(uint32_t index, const LanguageTexts& texts) {
  if (index >= static_cast<uint32_t>(kKeyboardFunctionCount)) return {};
  return texts.Get(kKeyboardFunctionNameKeys[index]);
}

std::string AssignmentMeaning(const KeyAssignment& record, const LanguageTexts& texts,
                              std::string_view macroName, std::string_view text) {
  switch (static_cast<AssignmentKind>(record.kind)) {
    case AssignmentKind::kDefault: return "default";
    case AssignmentKind::kDisabled: return "disabled";
    case AssignmentKind::kSingleKey: return "key:" + KeyCodeName(static_cast<int>(record.value & 0xFFFF), texts);
    case AssignmentKind::kProgramLaunch: return "program:" + std::string(text);
    case AssignmentKind::kMacro:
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
  return AssignmentKindName(record.kind);
}

// ---- file to JSON ----

bool ProfileFileToJson(std::string_view file, const LanguageTexts& texts, std::string& json, std::string* error) {
  if (file.size() < kImageSize) {
    if (error) *error = "shorter than a profile image (" + std::to_string(kImageSize) + " bytes)";
    return false;
  }
  if (file.size() > kProfileJsonMaxFileSize) {
    if (error) *error = "larger than any profile file (" + std::to_string(kProfileJsonMaxFileSize) + " bytes at most)";
    return false;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  auto image = std::make_unique<ProfileImage>();
  std::memcpy(image.get(), bytes, kImageSize);

  // The layout the file really has: complete macro records up to the header's count, then the
  // string area when every record is there, then whatever follows.
  size_t at = kImageSize;
  const size_t macroCount = std::min<size_t>(image->header.macroCount, (file.size() - at) / kMacroRecordSize);
  const size_t macrosAt = at;
  at += macroCount * kMacroRecordSize;
  std::string_view area;
  if (macroCount == image->header.macroCount) {
    area = file.substr(at, std::min<size_t>(image->header.stringBytes, file.size() - at));
    at += area.size();
  }

  auto macro = std::make_unique<MacroRecord>();
  std::vector<std::pair<uint16_t, std::string>> macroNames;
  for (size_t m = 0; m < macroCount; ++m) {
    std::memcpy(macro.get(), bytes + macrosAt + m * kMacroRecordSize, kMacroRecordSize);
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
      if (AllZero(reinterpret_cast<const uint8_t*>(&record), sizeof record)) continue;
      std::string macroName;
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
    std::memcpy(macro.get(), raw, kMacroRecordSize);
    WriteMacro(out, *macro, raw, texts);
  }
  out.EndArray();

  WriteStrings(out, area);
  if (at < file.size()) out.Member("trailing", HexOf(bytes + at, file.size() - at));
  out.EndObject();
  json = out.Text();
  return true;
}

// ---- JSON to file ----

namespace {

using Id = JsonDocument::Id;
using Type = JsonDocument::Type;

// Reads the parts of the JSON form; every failure names where it happened.
class FileBuilder {
 public:
  FileBuilder(const JsonDocument& doc, std::string* error) : doc_(doc), error_(error) {}

  bool Build(std::string& file);

 private:
  bool Fail(const std::string& where, const std::string& what) {
    if (error_) *error_ = where + ": " + what;
    return false;
  }

  // A whole number in 0…max at member `key`; `fallback` when it is absent and not required.
  bool Number(Id object, const char* key, const std::string& where, uint64_t max, uint64_t& value,
              bool required = true, uint64_t fallback = 0) {
    const Id id = doc_.Find(object, key);
    if (id == JsonDocument::kNone) {
      if (required) return Fail(where, std::string("\"") + key + "\" missing");
      value = fallback;
      return true;
    }
    return Element(id, where + "." + key, max, value);
  }

  // Member `key` into a record field, checked against the field's width; a field left out keeps
  // its value when it is not required.
  template <typename T>
  bool Field(Id object, const char* key, const std::string& where, T& field, bool required = true) {
    uint64_t value = 0;
    if (!Number(object, key, where, std::numeric_limits<T>::max(), value, required, field)) return false;
    field = static_cast<T>(value);
    return true;
  }

  bool Element(Id id, const std::string& where, uint64_t max, uint64_t& value) {
    if (doc_.TypeOf(id) != Type::Integer) return Fail(where, "a whole number expected");
    const long long v = doc_.IntegerOf(id);
    if (v < 0 || static_cast<uint64_t>(v) > max) return Fail(where, "outside 0–" + std::to_string(max));
    value = static_cast<uint64_t>(v);
    return true;
  }

  Id Member(Id object, const char* key, Type type, const std::string& where, bool required = true) {
    const Id id = doc_.Find(object, key);
    if (id == JsonDocument::kNone) {
      if (required) Fail(where, std::string("\"") + key + "\" missing");
      return JsonDocument::kNone;
    }
    if (doc_.TypeOf(id) != type) {
      Fail(where + "." + key, "wrong type");
      return JsonDocument::kNone;
    }
    return id;
  }

  bool Hex(Id id, const std::string& where, std::string& bytes) {
    if (doc_.TypeOf(id) != Type::String) return Fail(where, "a hex string expected");
    const std::string_view hex = doc_.StringOf(id);
    if (hex.size() % 2 != 0) return Fail(where, "odd number of hex digits");
    if (hex.size() / 2 > kProfileJsonMaxFileSize) return Fail(where, "too long");
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
      const int hi = HexDigitValue(hex[i]), lo = HexDigitValue(hex[i + 1]);
      if (hi < 0 || lo < 0) return Fail(where, "not a hex digit");
      bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
  }

  bool Append(std::string& file, const void* bytes, size_t size, const std::string& where) {
    if (size > kProfileJsonMaxFileSize - file.size()) {
      return Fail(where, "the file would exceed " + std::to_string(kProfileJsonMaxFileSize) + " bytes");
    }
    file.append(static_cast<const char*>(bytes), size);
    return true;
  }

  bool Header(Id root, ProfileImageHeader& h);
  bool Banks(Id root, ProfileImage& image);
  bool Macro(Id id, const std::string& where, MacroRecord& macro);
  bool Strings(Id root, std::string& file);

  const JsonDocument& doc_;
  std::string* error_;
};

bool FileBuilder::Header(Id root, ProfileImageHeader& h) {
  const Id id = Member(root, "header", Type::Object, "file");
  if (id == JsonDocument::kNone) return false;
  const std::string where = "header";
  return Field(id, "magic", where, h.magic) && Field(id, "headerSize", where, h.headerSize) &&
         Field(id, "three", where, h.three) && Field(id, "version", where, h.version) &&
         Field(id, "totalSize", where, h.totalSize) && Field(id, "recordCount", where, h.recordCount) &&
         Field(id, "macroCount", where, h.macroCount) && Field(id, "stringBytes", where, h.stringBytes) &&
         Field(id, "reserved1", where, h.reserved1) && Field(id, "reserved2", where, h.reserved2) &&
         Field(id, "reserved3", where, h.reserved3) && Field(id, "flag", where, h.flag) &&
         Field(id, "checksum", where, h.checksum);
}

bool FileBuilder::Banks(Id root, ProfileImage& image) {
  const Id banks = Member(root, "banks", Type::Array, "file");
  if (banks == JsonDocument::kNone) return false;
  std::bitset<kBankCount> seenBanks;
  size_t b = 0;
  for (Id bankId = doc_.FirstChild(banks); bankId != JsonDocument::kNone; bankId = doc_.Next(bankId), ++b) {
    const std::string where = "banks[" + std::to_string(b) + "]";
    if (doc_.TypeOf(bankId) != Type::Object) return Fail(where, "an object expected");
    uint64_t bank = 0;
    if (!Number(bankId, "bank", where, kBankCount - 1, bank)) return false;
    if (seenBanks[bank]) return Fail(where, "bank " + std::to_string(bank) + " given twice");
    seenBanks[bank] = true;
    const Id records = Member(bankId, "records", Type::Array, where);
    if (records == JsonDocument::kNone) return false;
    std::bitset<kRecordsPerBank> seen;
    size_t i = 0;
    for (Id rec = doc_.FirstChild(records); rec != JsonDocument::kNone; rec = doc_.Next(rec), ++i) {
      const std::string at = where + ".records[" + std::to_string(i) + "]";
      if (doc_.TypeOf(rec) != Type::Object) return Fail(at, "an object expected");
      uint64_t r = 0;
      if (!Number(rec, "record", at, kRecordsPerBank - 1, r)) return false;
      if (seen[r]) return Fail(at, "record " + std::to_string(r) + " given twice");
      seen[r] = true;
      KeyAssignment& target = image.records[RecordIndex(static_cast<int>(bank), static_cast<int>(r))];
      target = KeyAssignment{};
      if (!Field(rec, "kind", at, target.kind) || !Field(rec, "extra", at, target.extra, false) ||
          !Field(rec, "value", at, target.value, false) || !Field(rec, "colourFlag", at, target.colourFlag, false) ||
          !Field(rec, "reserved", at, target.reserved, false)) {
        return false;
      }
    }
  }
  return true;
}

bool FileBuilder::Macro(Id id, const std::string& where, MacroRecord& macro) {
  std::memset(&macro, 0, sizeof macro);
  if (doc_.TypeOf(id) != Type::Object) return Fail(where, "an object expected");
  const Id name = doc_.Find(id, "name");
  const Id nameHex = doc_.Find(id, "nameHex");
  if (nameHex != JsonDocument::kNone) {
    std::string bytes;
    if (!Hex(nameHex, where + ".nameHex", bytes)) return false;
    if (bytes.size() != kNameFieldSize) return Fail(where + ".nameHex", "must be " + std::to_string(kNameFieldSize) + " bytes");
    std::memcpy(macro.name, bytes.data(), kNameFieldSize);
  } else if (name != JsonDocument::kNone) {
    if (doc_.TypeOf(name) != Type::String) return Fail(where + ".name", "a string expected");
    const std::u16string units = Utf8ToUtf16(doc_.StringOf(name));
    if (units.size() >= kMacroNameUnits) return Fail(where + ".name", "longer than 249 UTF-16 units");
    if (units.find(u'\0') != std::u16string::npos) return Fail(where + ".name", "contains a zero character");
    std::copy(units.begin(), units.end(), macro.name);
  } else {
    return Fail(where, "\"name\" or \"nameHex\" missing");
  }

  if (!Field(id, "cycles", where, macro.cycles) || !Field(id, "reserved1", where, macro.reserved1, false) ||
      !Field(id, "newFlag", where, macro.newFlag, false) || !Field(id, "playMode", where, macro.playMode, false) ||
      !Field(id, "number", where, macro.number) || !Field(id, "reserved2", where, macro.reserved2, false)) {
    return false;
  }

  const Id actions = Member(id, "actions", Type::Array, where);
  if (actions == JsonDocument::kNone) return false;
  const size_t listed = doc_.CountOf(actions);
  if (listed > kMaxMacroActions) return Fail(where + ".actions", "more than 4000 actions");
  uint64_t actionCount = 0;
  if (!Number(id, "actionCount", where, 0xFFFF, actionCount, false, listed)) return false;
  if (std::min<uint64_t>(actionCount, kMaxMacroActions) != listed) {
    return Fail(where + ".actions", "the list does not hold the first min(actionCount, 4000) actions");
  }
  macro.actionCount = static_cast<uint16_t>(actionCount);

  // [delay, code, direction] into slot `slot`.
  auto readAction = [&](Id action, const std::string& at, size_t firstField, size_t slot) {
    if (doc_.TypeOf(action) != Type::Array || doc_.CountOf(action) != firstField + 3) {
      return Fail(at, firstField == 0 ? "[delay, code, direction] expected" : "[slot, delay, code, direction] expected");
    }
    Id field = doc_.FirstChild(action);
    for (size_t skip = 0; skip < firstField; ++skip) field = doc_.Next(field);
    uint64_t delay = 0, code = 0, direction = 0;
    if (!Element(field, at + "[delay]", 0xFFFFFFFF, delay)) return false;
    field = doc_.Next(field);
    if (!Element(field, at + "[code]", 0xFFFF, code)) return false;
    field = doc_.Next(field);
    if (!Element(field, at + "[direction]", 0xFFFF, direction)) return false;
    macro.actions[slot] = MacroAction{static_cast<uint32_t>(delay), static_cast<uint16_t>(code),
                                      static_cast<uint16_t>(direction)};
    return true;
  };
  size_t i = 0;
  for (Id action = doc_.FirstChild(actions); action != JsonDocument::kNone; action = doc_.Next(action), ++i) {
    if (!readAction(action, where + ".actions[" + std::to_string(i) + "]", 0, i)) return false;
  }
  const Id unlisted = Member(id, "unlistedActions", Type::Array, where, false);
  if (unlisted == JsonDocument::kNone && doc_.Find(id, "unlistedActions") != JsonDocument::kNone) return false;
  if (unlisted != JsonDocument::kNone) {
    i = 0;
    for (Id action = doc_.FirstChild(unlisted); action != JsonDocument::kNone; action = doc_.Next(action), ++i) {
      const std::string at = where + ".unlistedActions[" + std::to_string(i) + "]";
      if (doc_.TypeOf(action) != Type::Array || doc_.CountOf(action) != 4) return Fail(at, "[slot, delay, code, direction] expected");
      uint64_t slot = 0;
      if (!Element(doc_.FirstChild(action), at + "[slot]", kMaxMacroActions - 1, slot)) return false;
      if (slot < listed) return Fail(at, "the slot of a listed action");
      if (!readAction(action, at, 1, static_cast<size_t>(slot))) return false;
    }
  }
  return true;
}

bool FileBuilder::Strings(Id root, std::string& file) {
  const Id strings = Member(root, "strings", Type::Array, "file", false);
  if (strings == JsonDocument::kNone && doc_.Find(root, "strings") != JsonDocument::kNone) return false;
  const size_t areaStart = file.size();
  size_t i = 0;
  if (strings != JsonDocument::kNone) {
    for (Id s = doc_.FirstChild(strings); s != JsonDocument::kNone; s = doc_.Next(s), ++i) {
      const std::string where = "strings[" + std::to_string(i) + "]";
      if (doc_.TypeOf(s) != Type::Object) return Fail(where, "an object expected");
      uint64_t offset = 0;
      if (!Number(s, "offset", where, 0xFFFFFFFF, offset)) return false;
      if (offset != file.size() - areaStart) {
        return Fail(where, "offset " + std::to_string(offset) + " but the texts before it end at " +
                               std::to_string(file.size() - areaStart));
      }
      std::string bytes;
      const Id text = doc_.Find(s, "text");
      const Id hex = doc_.Find(s, "hex");
      if (hex != JsonDocument::kNone) {
        if (!Hex(hex, where + ".hex", bytes)) return false;
        if (bytes.size() % 2 != 0) return Fail(where + ".hex", "not whole UTF-16 units");
        for (size_t u = 0; u < bytes.size(); u += 2) {
          if (bytes[u] == 0 && bytes[u + 1] == 0) return Fail(where + ".hex", "contains a terminator");
        }
      } else if (text != JsonDocument::kNone) {
        if (doc_.TypeOf(text) != Type::String) return Fail(where + ".text", "a string expected");
        const std::u16string units = Utf8ToUtf16(doc_.StringOf(text));
        if (units.find(u'\0') != std::u16string::npos) return Fail(where + ".text", "contains a zero character");
        bytes = Utf16UnitsToLeBytes(units);
      } else {
        return Fail(where, "\"text\" or \"hex\" missing");
      }
      bytes.append(2, '\0');
      if (!Append(file, bytes.data(), bytes.size(), where)) return false;
    }
  }
  const Id tail = doc_.Find(root, "stringTail");
  if (tail != JsonDocument::kNone) {
    std::string bytes;
    if (!Hex(tail, "stringTail", bytes) || !Append(file, bytes.data(), bytes.size(), "stringTail")) return false;
  }
  return true;
}

bool FileBuilder::Build(std::string& file) {
  const Id root = doc_.Root();
  if (root == JsonDocument::kNone || doc_.TypeOf(root) != Type::Object) return Fail("file", "a JSON object expected");
  const Id format = Member(root, "format", Type::String, "file");
  if (format == JsonDocument::kNone) return false;
  if (doc_.StringOf(format) != kProfileJsonFormat) return Fail("format", std::string("not \"") + kProfileJsonFormat + "\"");
  uint64_t version = 0;
  if (!Number(root, "formatVersion", "file", 0xFFFF, version)) return false;
  if (version != kProfileJsonFormatVersion) return Fail("formatVersion", "only version 1 is known");

  auto image = std::make_unique<ProfileImage>();
  std::memset(image.get(), 0, sizeof *image);
  if (!Header(root, image->header)) return false;
  const Id block = Member(root, "deviceBlock", Type::String, "file");
  if (block == JsonDocument::kNone) return false;
  std::string blockBytes;
  if (!Hex(block, "deviceBlock", blockBytes)) return false;
  if (blockBytes.size() != sizeof image->deviceBlock) return Fail("deviceBlock", "must be 32 bytes");
  std::memcpy(image->deviceBlock, blockBytes.data(), sizeof image->deviceBlock);
  if (!Banks(root, *image)) return false;

  std::string out;
  if (!Append(out, image.get(), sizeof *image, "file")) return false;
  const Id macros = Member(root, "macros", Type::Array, "file", false);
  if (macros == JsonDocument::kNone && doc_.Find(root, "macros") != JsonDocument::kNone) return false;
  if (macros != JsonDocument::kNone) {
    auto macro = std::make_unique<MacroRecord>();
    size_t m = 0;
    for (Id id = doc_.FirstChild(macros); id != JsonDocument::kNone; id = doc_.Next(id), ++m) {
      const std::string where = "macros[" + std::to_string(m) + "]";
      if (out.size() + sizeof *macro > kProfileJsonMaxFileSize) return Append(out, macro.get(), sizeof *macro, where);
      if (!Macro(id, where, *macro) || !Append(out, macro.get(), sizeof *macro, where)) return false;
    }
  }
  if (!Strings(root, out)) return false;
  const Id trailing = doc_.Find(root, "trailing");
  if (trailing != JsonDocument::kNone) {
    std::string bytes;
    if (!Hex(trailing, "trailing", bytes) || !Append(out, bytes.data(), bytes.size(), "trailing")) return false;
  }
  file.swap(out);
  return true;
}

}  // namespace

bool ProfileFileFromJson(std::string_view json, std::string& file, std::string* error) {
  JsonDocument doc;
  if (!doc.Parse(json, error)) return false;
  return FileBuilder(doc, error).Build(file);
}

}  // namespace keyvane
