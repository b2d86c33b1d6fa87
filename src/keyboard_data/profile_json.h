#pragma once

// A lossless JSON form of profile files, for reading them, editing them by hand and keeping them
// in version control, and the small JSON reader and writer it is built on.
//
// The form describes the bytes of the file as they are, not as the header claims they should be:
//
//   {
//     "format": "keyvane-profile", "formatVersion": 1,
//     "header": {"magic": 17478, "headerSize": 32, "three": 3, "version": 1, "totalSize": 32832,
//                "recordCount": 2048, "macroCount": 0, "stringBytes": 0, "reserved1": 0,
//                "reserved2": 0, "reserved3": 0, "flag": 0, "checksum": 197},
//     "deviceBlock": "<64 hex digits>",
//     "banks": [{"bank": 0, "records": [
//         {"record": 30, "key": "A", "kindName": "key", "meaning": "key:B",
//          "kind": 2, "extra": 0, "value": 48, "colourFlag": 0, "reserved": 0}, …]}, … 4 banks],
//     "macros": [{"name": "Macro1", "cycles": 1, "reserved1": 0, "newFlag": 0, "playMode": 0,
//                 "number": 1, "actionCount": 2, "reserved2": 0, "steps": "+A 10 -A",
//                 "actions": [[0, 30, 0], [10, 30, 1]], "unlistedActions": []}, …],
//     "strings": [{"offset": 0, "text": "notepad"}, …], "stringTail": "<hex>",
//     "trailing": "<hex>"
//   }
//
// - Header fields are the raw values, the checksum included (it is not recomputed).
// - Banks list only the records that are not all zero; "key", "kindName" and "meaning" are for
//   the reader and are ignored when the file is rebuilt. "extra", "colourFlag" and "reserved" may
//   be left out (0).
// - A macro's name is "name" when the 500-byte field holds a clean text (valid UTF-16, zeros after
//   the terminator); otherwise the whole field is "nameHex" (1000 hex digits). Actions are
//   [delay ms, key code, direction (0 press, 1 release)], the first min(action count, 4000) of the
//   record; "steps" repeats them readably and is ignored. Action slots past those that are not
//   all zero are kept in "unlistedActions" as [slot, delay, code, direction]. "actionCount" may be
//   left out: the number of listed actions.
// - The string area is cut at every zero UTF-16 unit into texts, each stored with its offset;
//   what follows the last terminator (a text cut short, an odd byte) is "stringTail". A text that
//   is not valid UTF-16 is given as "hex" (its units, little-endian, without the terminator).
// - The macro area holds the complete records the file has (at most the header's count); the
//   string area follows only when all of them are there. Anything after both is "trailing", so a
//   truncated or over-long file comes back exactly as it was.
//
// Rebuilding from JSON checks every number against the width of its field and every offset against
// the running position, and refuses anything that would make a file above kProfileJsonMaxFileSize.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace keyvane {

class LanguageTexts;
struct KeyAssignment;
struct ProfileSet;

// ---- writer ----

// Writes JSON text with two-space indentation. Members and items are separated automatically;
// `Inline` containers stay on one line.
class JsonWriter {
 public:
  void BeginObject(bool inlineContainer = false);
  void EndObject();
  void BeginArray(bool inlineContainer = false);
  void EndArray();
  // The name of the next member of the current object.
  void Key(std::string_view key);
  void String(std::string_view text);
  void Integer(long long value);
  void Bool(bool value);
  void Null();

  // Key and value in one call.
  void Member(std::string_view key, std::string_view text) { Key(key), String(text); }
  void Member(std::string_view key, const char* text) { Key(key), String(text); }
  void Member(std::string_view key, long long value) { Key(key), Integer(value); }
  void Member(std::string_view key, int value) { Key(key), Integer(value); }
  void Member(std::string_view key, unsigned value) { Key(key), Integer(value); }
  void Member(std::string_view key, bool value) { Key(key), Bool(value); }

  // The text written so far, with a final newline once the outermost container is closed.
  const std::string& Text() const { return text_; }

 private:
  void BeforeValue();
  void NewLine();
  void Quoted(std::string_view text);

  struct Level {
    bool inlineContainer;
    bool empty;
  };
  std::string text_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

// ---- reader ----

// A parsed JSON text. Values live in one table and are named by index; containers link their
// children, so a large document costs a few dozen bytes per value. Only integers are accepted as
// numbers (no fractions or exponents); strings are kept as UTF-8. Objects have at most 64 members.
class JsonDocument {
 public:
  using Id = uint32_t;
  static constexpr Id kNone = 0xFFFFFFFFu;
  enum class Type : uint8_t { Null, Bool, Integer, String, Array, Object };

  static constexpr int kMaxDepth = 32;
  // Room for the largest profile file (100 macros of 4000 actions) with some to spare.
  static constexpr size_t kMaxValues = 2u * 1024 * 1024;

  // False (with the line and what was wrong in `error`) for anything that is not one complete JSON
  // value of at most kMaxDepth levels and kMaxValues values, with no duplicate member names.
  bool Parse(std::string_view text, std::string* error);

  Id Root() const { return values_.empty() ? kNone : 0; }
  Type TypeOf(Id id) const { return values_[id].type; }
  bool BoolOf(Id id) const { return values_[id].integer != 0; }
  long long IntegerOf(Id id) const { return values_[id].integer; }
  std::string_view StringOf(Id id) const;
  // Children of an array or object in order; kNone after the last.
  Id FirstChild(Id id) const { return values_[id].firstChild; }
  Id Next(Id id) const { return values_[id].next; }
  size_t CountOf(Id id) const { return values_[id].count; }
  // The member name of a child of an object.
  std::string_view KeyOf(Id id) const;
  // The member `key` of an object, or kNone.
  Id Find(Id object, std::string_view key) const;

 private:
  struct Value {
    Type type = Type::Null;
    long long integer = 0;
    uint32_t stringAt = 0, stringLength = 0;
    uint32_t keyAt = 0, keyLength = 0;
    Id firstChild = kNone, lastChild = kNone, next = kNone;
    uint32_t count = 0;
  };
  friend class JsonParser;
  std::vector<Value> values_;
  std::string strings_;
};

// ---- profile files ----

constexpr size_t kProfileJsonMaxFileSize = 16u * 1024 * 1024;
constexpr char kProfileJsonFormat[] = "keyvane-profile";
constexpr int kProfileJsonFormatVersion = 1;

// The JSON form of a profile file's bytes. False (and `error` says why) for a file shorter than a
// profile image or longer than kProfileJsonMaxFileSize. `texts` name media keys and functions.
bool ProfileFileToJson(std::string_view file, const LanguageTexts& texts, std::string& json,
                       std::string* error);
// The file bytes back from the JSON form; false (and `error` says what and where) for anything
// that does not describe a file, `file` then unchanged.
bool ProfileFileFromJson(std::string_view json, std::string& file, std::string* error);

// ---- readable assignments ----

// Bytes as lower-case hex digits, two per byte.
std::string HexOf(const uint8_t* bytes, size_t size);
// The value of one hex digit (either case), or -1.
int HexDigitValue(char c);

// Short names of the assignment kinds ("default", "disabled", "key", "program", "macro",
// "macro-stop", "text", "media", "function"); "kind N" for an unknown one.
std::string AssignmentKindName(uint16_t kind);
// What a record does, in the form the command line accepts back: "default", "disabled", "key:A",
// "macro:NAME" (or "macro:#N" when no macro of the area has that number), "macro-stop",
// "media:Play/Pause", "function:Copy", "program:TEXT", "text:TEXT". `macroName` is the name of the
// macro the record refers to (empty when none), `text` the record's text.
std::string AssignmentMeaning(const KeyAssignment& record, const LanguageTexts& texts,
                              std::string_view macroName, std::string_view text);
// A key code's name, or "0xNNN" when the key table has none.
std::string KeyCodeName(int code, const LanguageTexts& texts);
// A media index's or keyboard function's name from the language texts; empty when out of range.
std::string MediaName(uint32_t index, const LanguageTexts& texts);
std::string FunctionName(uint32_t index, const LanguageTexts& texts);

}  // namespace keyvane
