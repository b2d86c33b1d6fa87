// The JSON text itself: the writer and the reader behind the profile file's JSON form and the
// command line's machine-readable output. The reader takes text from anywhere, so it bounds its
// nesting, its number of values and every number, and never trusts a length it has not checked.
#include <cstdio>
#include <limits>

#include "keyboard_data/profile_json.h"
#include "platform/utf16.h"

namespace keyvane {

// Maps one hex digit of either case to 0 to 15, for example 'B' to 11, and gives -1 for any other
// character; ReadHex4 treats -1 as a failure.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ---- writer ----

void JsonWriter::NewLine() {
  // Indents two spaces for each open container, so a member of an object inside an array starts
  // four spaces in.
  text_ += '\n';
  text_.append(levels_.size() * 2, ' ');
}

// Decides what separates the coming value from the one before it: nothing right after a key,
// nothing at the top level, otherwise a comma. Inline containers add a space after the comma;
// block containers put each element on its own line.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (!level.empty) text_ += level.inlineContainer ? ", " : ",";
  if (!level.inlineContainer) NewLine();
  level.empty = false;
}

void JsonWriter::BeginObject(bool inlineContainer) {
  BeforeValue();
  text_ += '{';
  // A container opened inside an inline one is inline as well, so an inline container never holds
  // a line break; every new level starts empty.
  levels_.push_back({inlineContainer || (!levels_.empty() && levels_.back().inlineContainer), true});
}

void JsonWriter::EndObject() {
  // The level is copied before the pop, because a reference to levels_.back() would dangle. This
  // needs a matching BeginObject.
  const Level level = levels_.back();
  levels_.pop_back();
  // The level is already popped, so the closing brace of a block container lands at its parent's
  // indentation; an empty container closes on the same line as "{}".
  if (!level.empty && !level.inlineContainer) NewLine();
  text_ += '}';
  // Only the outermost container ends the text with a newline.
  if (levels_.empty()) text_ += '\n';
}

void JsonWriter::BeginArray(bool inlineContainer) {
  BeforeValue();
  text_ += '[';
  levels_.push_back({inlineContainer || (!levels_.empty() && levels_.back().inlineContainer), true});
}

void JsonWriter::EndArray() {
  const Level level = levels_.back();
  levels_.pop_back();
  if (!level.empty && !level.inlineContainer) NewLine();
  text_ += ']';
  if (levels_.empty()) text_ += '\n';
}

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  Quoted(key);
  text_ += ": ";
  // The next value's BeforeValue sees this flag and adds no separator, so each Key must be
  // followed by exactly one value or container.
  afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  Quoted(text);
}

void JsonWriter::Quoted(std::string_view text) {
  text_ += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': text_ += "\\\""; break;
      case '\\': text_ += "\\\\"; break;
      case '\n': text_ += "\\n"; break;
      case '\r': text_ += "\\r"; break;
      case '\t': text_ += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          text_ += escaped;
        } else {
          text_ += c;
        }
    }
  }
  text_ += '"';
}

void JsonWriter::Integer(long long value) {
  BeforeValue();
  text_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  text_ += "null";
}

// ---- reader ----

std::string_view JsonDocument::StringOf(Id id) const {
  return std::string_view(strings_).substr(values_[id].stringAt, values_[id].stringLength);
}

std::string_view JsonDocument::KeyOf(Id id) const {
  return std::string_view(strings_).substr(values_[id].keyAt, values_[id].keyLength);
}

JsonDocument::Id JsonDocument::Find(Id object, std::string_view key) const {
  // Walks the object's members in the order they were parsed and returns the first one whose key
  // matches. It returns kNone for kNone, for a non-object or when no member matches.
  if (object == kNone || values_[object].type != Type::Object) return kNone;
  for (Id child = values_[object].firstChild; child != kNone; child = values_[child].next) {
    if (KeyOf(child) == key) return child;
  }
  return kNone;
}

class JsonParser {
 public:
  JsonParser(std::string_view text, JsonDocument& document) : text_(text), doc_(document) {}

  // The document is cleared both before and after a failed parse, so a failure leaves it empty
  // rather than holding part of a tree.
  bool Run(std::string* error) {
    doc_.values_.clear();
    doc_.strings_.clear();
    SkipBlanks();
    // After the single top-level value only blanks may follow; "1 2" fails with "text after the
    // value".
    const bool ok = ParseValue(0) && (SkipBlanks(), at_ == text_.size() || Fail("text after the value"));
    if (!ok) {
      // The message puts the line of the cursor where parsing stopped before the first problem
      // recorded.
      if (error) *error = "line " + std::to_string(Line()) + ": " + problem_;
      doc_.values_.clear();
      doc_.strings_.clear();
    }
    return ok;
  }

 private:
  using Id = JsonDocument::Id;
  using Type = JsonDocument::Type;
  // The duplicate check compares each new key with every earlier member, so 64 members cost at
  // most 2016 comparisons.
  static constexpr uint32_t kMaxMembers = 64;

  bool Fail(const char* what) {
    // Keeps only the first problem, so a later Fail does not overwrite the cause that was actually
    // found.
    if (problem_.empty()) problem_ = what;
    return false;
  }

  size_t Line() const {
    size_t line = 1;
    // Counts the newlines before the cursor; this runs only when building an error message.
    for (size_t i = 0; i < at_ && i < text_.size(); ++i) line += text_[i] == '\n';
    return line;
  }

  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
  }

  bool Peek(char c) const { return at_ < text_.size() && text_[at_] == c; }

  bool Literal(std::string_view word) {
    // substr clamps at the end of the text, so a cut-off word such as "tru" compares unequal and
    // fails instead of reading past the end.
    if (text_.substr(at_, word.size()) != word) return Fail("unknown word");
    at_ += word.size();
    return true;
  }

  // Appends a value to the table (and to its parent's children); its index, or kNone when the
  // document is full.
  Id NewValue(Type type, Id parent) {
    if (doc_.values_.size() >= JsonDocument::kMaxValues) {
      Fail("too many values");
      return JsonDocument::kNone;
    }
    const Id id = static_cast<Id>(doc_.values_.size());
    doc_.values_.emplace_back();
    doc_.values_[id].type = type;
    if (parent != JsonDocument::kNone) {
      JsonDocument::Value& p = doc_.values_[parent];
      // Children form a singly linked list appended through lastChild, which keeps them in text
      // order; count feeds the kMaxMembers limit.
      if (p.lastChild == JsonDocument::kNone) {
        p.firstChild = id;
      } else {
        doc_.values_[p.lastChild].next = id;
      }
      p.lastChild = id;
      ++p.count;
    }
    return id;
  }

  // The top-level value has depth 0 and each container adds one. keyAt and keyLength point at a
  // member name that ParseObject has already stored.
  bool ParseValue(int depth, Id parent = JsonDocument::kNone, uint32_t keyAt = 0, uint32_t keyLength = 0) {
    if (depth > JsonDocument::kMaxDepth) return Fail("nested too deeply");
    if (at_ >= text_.size()) return Fail("value missing");
    const char c = text_[at_];
    Type type = Type::Null;
    if (c == '{') type = Type::Object;
    else if (c == '[') type = Type::Array;
    else if (c == '"') type = Type::String;
    else if (c == 't' || c == 'f') type = Type::Bool;
    else if (c == '-' || (c >= '0' && c <= '9')) type = Type::Integer;
    else if (c != 'n') return Fail("not a JSON value");

    // The value gets its slot before its contents are parsed, so a parent always comes before its
    // children in values_.
    const Id id = NewValue(type, parent);
    if (id == JsonDocument::kNone) return false;
    doc_.values_[id].keyAt = keyAt;
    doc_.values_[id].keyLength = keyLength;
    switch (type) {
      case Type::Null: return Literal("null");
      case Type::Bool:
        // A boolean is stored in the integer field as 1 or 0.
        doc_.values_[id].integer = c == 't';
        return Literal(c == 't' ? "true" : "false");
      case Type::Integer: return ParseInteger(id);
      case Type::String: {
        uint32_t stringAt = 0, length = 0;
        if (!ParseString(stringAt, length)) return false;
        doc_.values_[id].stringAt = stringAt;
        doc_.values_[id].stringLength = length;
        return true;
      }
      case Type::Array: return ParseArray(id, depth);
      case Type::Object: return ParseObject(id, depth);
    }
    return false;
  }

  bool ParseInteger(Id id) {
    const bool negative = Peek('-');
    if (negative) ++at_;
    if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') return Fail("digits expected");
    // "0" and "-0" are accepted, but "01" is refused.
    if (text_[at_] == '0' && at_ + 1 < text_.size() && text_[at_ + 1] >= '0' && text_[at_ + 1] <= '9') {
      return Fail("number with a leading zero");
    }
    // Accumulated as a negative number, which has room for the smallest value.
    long long value = 0;
    constexpr long long kMin = std::numeric_limits<long long>::min();
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      const int digit = text_[at_] - '0';
      // The guard checks value*10 - digit >= kMin without overflowing. For the last digit of
      // -9223372036854775808, digit 8 gives a bound of -922337203685477580, which passes. Digit 9
      // gives a bound of -922337203685477579, and the value lies below it, so it fails.
      if (value < (kMin + digit) / 10) return Fail("number too large");
      value = value * 10 - digit;
      ++at_;
    }
    if (Peek('.') || Peek('e') || Peek('E')) return Fail("only whole numbers are accepted");
    if (!negative) {
      // 9223372036854775808 fits while negative but has no positive form.
      if (value == kMin) return Fail("number too large");
      value = -value;
    }
    doc_.values_[id].integer = value;
    return true;
  }

  bool ReadHex4(uint32_t& unit) {
    // at_ never passes text_.size(), so this subtraction cannot wrap.
    if (text_.size() - at_ < 4) return Fail("short \\u escape");
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = HexDigitValue(text_[at_++]);
      if (d < 0) return Fail("bad \\u escape");
      unit = unit * 16 + static_cast<uint32_t>(d);
    }
    return true;
  }

  // The string at the cursor, unescaped, appended to the document's string store.
  bool ParseString(uint32_t& stringAt, uint32_t& length) {
    ++at_;  // the opening quote
    const size_t start = doc_.strings_.size();
    // No escape yields more UTF-8 bytes than it takes in the text, so the string store grows by at
    // most the text's size. This check keeps every later offset and length within uint32_t.
    if (start > std::numeric_limits<uint32_t>::max() - text_.size()) return Fail("text too large");
    for (;;) {
      if (at_ >= text_.size()) return Fail("unterminated string");
      const char c = text_[at_++];
      if (c == '"') break;
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      if (static_cast<unsigned char>(c) >= 0x80) {
        // Refused rather than repaired: a text that silently changed on the way would be saved
        // into the profile as something the user never wrote.
        const size_t width = Utf8CharLength(text_, at_ - 1);
        // Steps back onto the lead byte so that the error line is the line of the bad character.
        if (width == 0) return --at_, Fail("invalid UTF-8 in a string");
        doc_.strings_.append(text_.substr(at_ - 1, width));
        at_ += width - 1;
        continue;
      }
      if (c != '\\') {
        doc_.strings_ += c;
        continue;
      }
      if (at_ >= text_.size()) return Fail("unterminated string");
      const char e = text_[at_++];
      switch (e) {
        case '"': doc_.strings_ += '"'; break;
        case '\\': doc_.strings_ += '\\'; break;
        case '/': doc_.strings_ += '/'; break;
        case 'b': doc_.strings_ += '\b'; break;
        case 'f': doc_.strings_ += '\f'; break;
        case 'n': doc_.strings_ += '\n'; break;
        case 'r': doc_.strings_ += '\r'; break;
        case 't': doc_.strings_ += '\t'; break;
        case 'u': {
          uint32_t unit = 0;
          if (!ReadHex4(unit)) return false;
          if (unit >= 0xDC00 && unit <= 0xDFFF) return Fail("unpaired surrogate");
          std::u16string units(1, static_cast<char16_t>(unit));
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            uint32_t low = 0;
            if (text_.substr(at_, 2) != "\\u") return Fail("unpaired surrogate");
            at_ += 2;
            if (!ReadHex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("unpaired surrogate");
            units += static_cast<char16_t>(low);
          }
          doc_.strings_ += Utf16ToUtf8(units);
          break;
        }
        default: return Fail("unknown escape");
      }
    }
    // Keys and string values share the one store and are told apart only by their offset and
    // length.
    stringAt = static_cast<uint32_t>(start);
    length = static_cast<uint32_t>(doc_.strings_.size() - start);
    return true;
  }

  bool ParseArray(Id id, int depth) {
    ++at_;
    SkipBlanks();
    // Handles only "[]". A trailing comma, as in "[1,]", reaches ParseValue at ']' and fails with
    // "not a JSON value".
    if (Peek(']')) return ++at_, true;
    for (;;) {
      SkipBlanks();
      if (!ParseValue(depth + 1, id)) return false;
      SkipBlanks();
      if (Peek(',')) {
        ++at_;
        continue;
      }
      if (Peek(']')) return ++at_, true;
      return Fail("',' or ']' expected");
    }
  }

  bool ParseObject(Id id, int depth) {
    ++at_;
    SkipBlanks();
    if (Peek('}')) return ++at_, true;
    for (;;) {
      SkipBlanks();
      // A trailing comma in an object, as in {"a":1,}, fails here.
      if (!Peek('"')) return Fail("member name expected");
      uint32_t keyAt = 0, keyLength = 0;
      if (!ParseString(keyAt, keyLength)) return false;
      // Objects of any use here are small; the limit keeps the duplicate check cheap.
      if (doc_.values_[id].count >= kMaxMembers) return Fail("object with too many members");
      // The view is used before anything more is appended to strings_, because an append may
      // reallocate it.
      const std::string_view key = std::string_view(doc_.strings_).substr(keyAt, keyLength);
      // Find sees only the members already added, since this member's value is created later, in
      // ParseValue.
      if (doc_.Find(id, key) != JsonDocument::kNone) return Fail("duplicate member name");
      SkipBlanks();
      if (!Peek(':')) return Fail("':' expected");
      ++at_;
      SkipBlanks();
      if (!ParseValue(depth + 1, id, keyAt, keyLength)) return false;
      SkipBlanks();
      if (Peek(',')) {
        ++at_;
        continue;
      }
      if (Peek('}')) return ++at_, true;
      return Fail("',' or '}' expected");
    }
  }

  // A view of the caller's text; Parse uses the parser only within its own call.
  std::string_view text_;
  JsonDocument& doc_;
  // The cursor; every step checks it against text_.size() before reading.
  size_t at_ = 0;
  std::string problem_;
};

bool JsonDocument::Parse(std::string_view text, std::string* error) {
  return JsonParser(text, *this).Run(error);
}

}  // namespace keyvane
