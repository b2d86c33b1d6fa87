#pragma once

// One ini file held in memory, read and changed with the rules of the Windows private-profile
// functions: section and key names match without regard to case, values are trimmed of blanks and
// lose one pair of enclosing quotes, and a change rewrites only the line it concerns. Callers that
// read many keys of one file (language texts, colour files, skin files) parse it once here.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keyvane {

// The largest ini file read (the language file, the largest shipped, is a few kilobytes): anything
// larger, like anything that is not a regular file, reads as unreadable.
constexpr std::size_t kIniFileLimit = 4u * 1024 * 1024;

// How the file's text was stored; a saved document keeps the encoding it was read with.
enum class IniEncoding {
  kUtf8,         // no byte-order mark (plain ASCII files land here too)
  kUtf8Bom,      // EF BB BF
  kUtf16LeBom,   // FF FE, what Windows tools write as "Unicode"
};

enum class IniFileState {
  kRead,        // the file was read
  kMissing,     // no such file: the document is empty
  kUnreadable,  // exists but is no regular file, too large or unreadable: the document is empty
};

class IniDocument {
 public:
  IniDocument() = default;  // empty, saved as UTF-8 without a byte-order mark

  static IniDocument FromBytes(std::string_view fileBytes);
  static IniDocument Load(const std::string& path, IniFileState* state = nullptr);

  // The value of key in section, trimmed and unquoted; nothing when section or key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // The private-profile read: the value, or defaultValue when missing, cut so that it fits
  // capacity UTF-16 code units including a terminator (never splitting a character).
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view defaultValue, std::size_t capacity) const;

  // Sets key in section: rewrites the key's line when it exists, otherwise adds the line at the
  // end of the section, adding the section at the end of the document when it is missing. Values
  // that would not read back unchanged (leading or trailing blanks, enclosing quotes) are written
  // in quotes. Returns false, changing nothing, for names or values an ini line cannot hold.
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  // Removes every line of key in section (nothing when it is missing).
  void Remove(std::string_view section, std::string_view key);

  // The names of the sections and of the keys of one section, in file order, as spelled there.
  // They stand in the document, uncopied: valid until it is next changed.
  std::vector<std::string_view> SectionNames() const;
  std::vector<std::string_view> KeyNames(std::string_view section) const;

  IniEncoding encoding() const { return encoding_; }
  void set_encoding(IniEncoding encoding) { encoding_ = encoding; }

  // The file's bytes in its encoding: unchanged lines come back exactly as read.
  std::string ToBytes() const;

  // Writes the document over path through a temporary file; false (old file intact) on failure.
  bool Save(const std::string& path, std::string* error = nullptr) const;

 private:
  enum class LineEnding : std::uint8_t { kNone, kLf, kCrLf, kCr };  // kNone: a last line without one
  // A line's text (UTF-8, without its ending) stands in text_: reading a file copies it once, and a
  // changed or added line's text is appended there.
  struct Line {
    std::size_t at, length;
    LineEnding ending;
  };
  // A key line, by where its key and value stand in the line's text: the index copies no text.
  struct Entry {
    std::size_t line;
    std::uint32_t keyAt, keyLength;
    std::uint32_t valueAt, valueLength;  // trimmed and unquoted
    std::uint64_t keyHash;               // of the key without regard to case
  };
  struct Section {
    std::string name;       // as spelled in the file
    std::uint64_t nameHash;  // without regard to case
    std::size_t headerLine;  // index of the "[...]" line
    std::size_t endLine;     // one past its last line
    std::vector<Entry> entries;  // the first line of each key, file order
  };
  // One key of one section, for lookups by name; a slot of the key table.
  struct KeyRef {
    std::uint64_t hash;  // of the section's name and the key, without regard to case
    std::uint32_t section, entry;
  };
  static constexpr std::uint32_t kNoKey = 0xFFFFFFFFu;  // the section of an empty slot

  void Reindex();
  std::size_t SlotOf(std::uint64_t hash) const;
  void ResizeKeyTable(std::size_t keys);
  bool IndexKey(std::size_t sectionIndex, const Entry& entry);
  void ShiftLinesFrom(std::size_t line);
  void AddSectionToIndex(std::string_view name, std::size_t headerLine);
  void AddKeyToIndex(std::size_t sectionIndex, std::size_t line);
  bool ReadKeyLine(std::size_t index, Entry& entry) const;
  bool ReadKeyLine(std::size_t index, std::string_view line, Entry& entry) const;
  std::string_view KeyOf(const Entry& entry) const;
  std::string_view ValueOf(const Entry& entry) const;
  const Entry* Find(std::string_view section, std::string_view key) const;
  Entry* Find(std::string_view section, std::string_view key);
  template <typename Visit>
  const Section* FindSectionNamed(std::string_view name, Visit visit) const;
  void AppendLineText(Line& line, std::string_view text);
  void InsertLine(std::size_t before, const std::string& text);
  LineEnding NewLineEnding() const;
  std::string_view TextOf(std::size_t line) const;

  std::string text_;
  std::size_t liveText_ = 0;  // bytes of text_ that lines still use
  std::vector<Line> lines_;
  std::vector<Section> sections_;
  std::vector<std::uint32_t> sectionsByName_;  // indexes into sections_, ordered by name hash
  std::vector<KeyRef> keysByName_;             // the key table: a power of two of slots, at most half used
  std::size_t indexedKeys_ = 0;
  IniEncoding encoding_ = IniEncoding::kUtf8;
};

}  // namespace keyvane
