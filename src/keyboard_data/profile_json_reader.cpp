// A profile file rebuilt from its JSON form, byte for byte. The JSON may come from anywhere: every
// number is checked against its field's width, every offset against the running position, and the
// file never grows past kProfileJsonMaxFileSize.
#include <bitset>
#include <cstring>
#include <limits>
#include <memory>

#include "keyboard_data/macro_record.h"
#include "keyboard_data/profile_image.h"
#include "keyboard_data/profile_json.h"
#include "platform/utf16.h"

namespace keyvane {

namespace {

// Byte size of a macro's name field; a "nameHex" value must decode to exactly this many bytes.
constexpr size_t kNameFieldSize = sizeof(MacroRecord::name);

using Id = JsonDocument::Id;
using Type = JsonDocument::Type;

// Reads the parts of the JSON form; every failure names where it happened.
class FileBuilder {
 public:
  // `error` may be null, in which case failures only return false. The document is held by
  // reference, so it must outlive the builder.
  FileBuilder(const JsonDocument& doc, std::string* error) : doc_(doc), error_(error) {}

  // Writes `file` only after every part has been read and checked, so a failure leaves it as it
  // was.
  bool Build(std::string& file);

 private:
  // Always returns false, so callers can write `return Fail(...)`. The message is the path and the
  // problem, e.g. "macros[3]: \"cycles\" missing".
  bool Fail(const std::string& where, const std::string& what) {
    if (error_) *error_ = where + ": " + what;
    return false;
  }

  // A whole number in 0…max at member `key`; `fallback` when it is absent and not required.
  bool Number(Id object, const char* key, const std::string& where, uint64_t max, uint64_t& value,
              bool required = true, uint64_t fallback = 0) {
    // When the member is present, Element checks its type and range, and the path grows by the
    // key, e.g. "header.checksum".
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
    // The field's current value is passed as the fallback, so an optional member left out keeps
    // what the field held. Records and macros are cleared before this runs, so that value is 0.
    uint64_t value = 0;
    // The field type's maximum is the limit, e.g. 0–65535 for a uint16_t field, so the cast on the
    // next line cannot cut the number.
    if (!Number(object, key, where, std::numeric_limits<T>::max(), value, required, field)) return false;
    field = static_cast<T>(value);
    return true;
  }

  bool Element(Id id, const std::string& where, uint64_t max, uint64_t& value) {
    // Fractions never reach this point, because the parser accepts only integers. Strings,
    // booleans and null are rejected here.
    if (doc_.TypeOf(id) != Type::Integer) return Fail(where, "a whole number expected");
    const long long v = doc_.IntegerOf(id);
    // The sign is checked before the cast, so -1 fails as out of range rather than becoming a huge
    // unsigned value. 70000 against max 0xFFFF fails too.
    if (v < 0 || static_cast<uint64_t>(v) > max) return Fail(where, "outside 0–" + std::to_string(max));
    value = static_cast<uint64_t>(v);
    return true;
  }

  // Returns kNone both for an absent member and for one of the wrong type. Only the wrong type, or
  // an absent required member, sets the error, so callers of optional members tell the two apart
  // with a second Find.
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

  // Two digits per byte, high digit first, so "0aFF" gives the bytes 0x0A and 0xFF. The length is
  // checked before reserving, so an oversized string is refused without a large allocation.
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
    // Compares with the room left instead of adding `file.size() + size`, which could overflow.
    // This relies on `file` never being above the limit, which holds because every append to the
    // output goes through here.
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
  // The `&&` chain stops at the first bad member, so the error names the first failing field in
  // this order. Every header field is required.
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
  // Indexed by the bank number, which Number caps at kBankCount - 1. A bank may appear at most
  // once; banks left out keep the zeros Build wrote.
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
      // A record given twice is refused; records not listed stay all zero.
      if (seen[r]) return Fail(at, "record " + std::to_string(r) + " given twice");
      seen[r] = true;
      KeyAssignment& target = image.records[RecordIndex(static_cast<int>(bank), static_cast<int>(r))];
      // Cleared so that the optional members left out fall back to 0 through Field's current-value
      // fallback.
      target = KeyAssignment{};
      // "kind" is required; "extra", "value", "colourFlag" and "reserved" may be left out.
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
  // Build reuses one MacroRecord for every macro. Clearing first keeps the previous macro's
  // actions and name out of this one, and leaves zeros after the name and in every slot not given.
  std::memset(&macro, 0, sizeof macro);
  if (doc_.TypeOf(id) != Type::Object) return Fail(where, "an object expected");
  const Id name = doc_.Find(id, "name");
  const Id nameHex = doc_.Find(id, "nameHex");
  // When both members are present, "nameHex" wins and "name" is ignored.
  if (nameHex != JsonDocument::kNone) {
    std::string bytes;
    if (!Hex(nameHex, where + ".nameHex", bytes)) return false;
    if (bytes.size() != kNameFieldSize) return Fail(where + ".nameHex", "must be " + std::to_string(kNameFieldSize) + " bytes");
    std::memcpy(macro.name, bytes.data(), kNameFieldSize);
  } else if (name != JsonDocument::kNone) {
    if (doc_.TypeOf(name) != Type::String) return Fail(where + ".name", "a string expected");
    const std::u16string units = Utf8ToUtf16(doc_.StringOf(name));
    // Staying below kMacroNameUnits leaves at least one zero unit from the memset after the text,
    // to act as its terminator.
    if (units.size() >= kMacroNameUnits) return Fail(where + ".name", "longer than 249 UTF-16 units");
    // An embedded zero would end the name early in the file, so the file would not read back as
    // this text.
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
  // The stored count may exceed the 4000 slots, up to 0xFFFF. Left out, it defaults to the number
  // of listed actions, e.g. 3 actions give a count of 3.
  if (!Number(id, "actionCount", where, 0xFFFF, actionCount, false, listed)) return false;
  // With actionCount 5000, exactly 4000 actions must be listed; with actionCount 2, exactly 2.
  if (std::min<uint64_t>(actionCount, kMaxMacroActions) != listed) {
    return Fail(where + ".actions", "the list does not hold the first min(actionCount, 4000) actions");
  }
  macro.actionCount = static_cast<uint16_t>(actionCount);

  // [delay, code, direction] into slot `slot`.
  auto readAction = [&](Id action, const std::string& at, size_t firstField, size_t slot) {
    // `firstField` is 0 for "actions" and 1 for "unlistedActions", where the slot comes first.
    // Because the element count is checked, the Next calls below always land on existing elements.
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
    // The direction is only width-checked, not limited to 0 or 1, so any raw value in the file
    // comes back unchanged.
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
  // Present but not an array: Member has already set the error.
  if (unlisted == JsonDocument::kNone && doc_.Find(id, "unlistedActions") != JsonDocument::kNone) return false;
  if (unlisted != JsonDocument::kNone) {
    i = 0;
    std::bitset<kMaxMacroActions> seen;
    for (Id action = doc_.FirstChild(unlisted); action != JsonDocument::kNone; action = doc_.Next(action), ++i) {
      const std::string at = where + ".unlistedActions[" + std::to_string(i) + "]";
      if (doc_.TypeOf(action) != Type::Array || doc_.CountOf(action) != 4) return Fail(at, "[slot, delay, code, direction] expected");
      uint64_t slot = 0;
      // The range check keeps the slot inside both the bitset and the action table.
      if (!Element(doc_.FirstChild(action), at + "[slot]", kMaxMacroActions - 1, slot)) return false;
      // Slots below `listed` are filled from "actions", so they cannot also be given here.
      if (slot < listed) return Fail(at, "the slot of a listed action");
      if (seen[slot]) return Fail(at, "slot " + std::to_string(slot) + " given twice");
      seen[slot] = true;
      if (!readAction(action, at, 1, static_cast<size_t>(slot))) return false;
    }
  }
  return true;
}

// Offsets count from the start of the string area. Each must equal the bytes already written
// there, so texts must come in order with no gaps. For example, "ab" takes 4 bytes plus a 2-byte
// terminator, so the next text's offset must be 6.
bool FileBuilder::Strings(Id root, std::string& file) {
  const Id strings = Member(root, "strings", Type::Array, "file", false);
  // Present but not an array: the error is already set.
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
          // Units are checked at even positions only, so a zero byte that is half of a unit is
          // allowed.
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
      // The terminator is not part of the JSON text, so it is added here. This is what moves the
      // running offset on by two.
      bytes.append(2, '\0');
      if (!Append(file, bytes.data(), bytes.size(), where)) return false;
    }
  }
  const Id tail = doc_.Find(root, "stringTail");
  if (tail != JsonDocument::kNone) {
    std::string bytes;
    // The tail is appended raw, after the last terminator, and may be of odd length.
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

  // Zeroed first, so every record not listed in "banks" is all zero in the file.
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
  // The fixed image, made of header, device block and records, comes first; macros, strings and
  // trailing bytes follow in that order.
  if (!Append(out, image.get(), sizeof *image, "file")) return false;
  const Id macros = Member(root, "macros", Type::Array, "file", false);
  // Present but not an array: the error is already set.
  if (macros == JsonDocument::kNone && doc_.Find(root, "macros") != JsonDocument::kNone) return false;
  if (macros != JsonDocument::kNone) {
    auto macro = std::make_unique<MacroRecord>();
    size_t m = 0;
    for (Id id = doc_.FirstChild(macros); id != JsonDocument::kNone; id = doc_.Next(id), ++m) {
      const std::string where = "macros[" + std::to_string(m) + "]";
      // When one more macro would pass the size limit, Append is called only for its refusal and
      // its message, before the macro is read.
      if (out.size() + sizeof *macro > kProfileJsonMaxFileSize) return Append(out, macro.get(), sizeof *macro, where);
      if (!Macro(id, where, *macro) || !Append(out, macro.get(), sizeof *macro, where)) return false;
    }
  }
  // The string area starts right after the last macro record.
  if (!Strings(root, out)) return false;
  const Id trailing = doc_.Find(root, "trailing");
  if (trailing != JsonDocument::kNone) {
    std::string bytes;
    if (!Hex(trailing, "trailing", bytes) || !Append(out, bytes.data(), bytes.size(), "trailing")) return false;
  }
  // Swapped in only now, so on any earlier failure the caller's `file` is untouched.
  file.swap(out);
  return true;
}

}  // namespace

bool ProfileFileFromJson(std::string_view json, std::string& file, std::string* error) {
  JsonDocument doc;
  // Syntax errors and rebuild errors are reported through the same `error`.
  if (!doc.Parse(json, error)) return false;
  return FileBuilder(doc, error).Build(file);
}

}  // namespace keyvane
