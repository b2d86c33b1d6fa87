#include "platform/ini_document.h"

#include <algorithm>
#include <cstring>

#include "platform/file_replace.h"
#include "platform/outside_file.h"
#include "platform/utf16.h"

namespace keyvane {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
// As IniDocument::LineEnding numbers them.
constexpr std::string_view kLineEndings[] = {"", "\n", "\r\n", "\r"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && IsBlank(text[first])) ++first;
  while (end > first && IsBlank(text[end - 1])) --end;
  return std::string_view(text.data() + first, end - first);  // an empty result stays inside `text`
}

bool IsQuoted(std::string_view text) {
  return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
         text.back() == text.front();
}

// Names are hashed and compared eight bytes at a time, ASCII capitals folded to small letters in a
// whole word at once (bytes above 0x7F stay as they are): no lower-case copies are made, and a long
// name costs one step a word, not one a byte.
constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t LowerWord(std::uint64_t word) {
  const std::uint64_t low7 = word & ~kHighBits;  // no byte can carry into the next below
  const std::uint64_t fromA = low7 + kEveryByte * (0x80 - 'A');      // high bit set where >= 'A'
  const std::uint64_t pastZ = low7 + kEveryByte * (0x80 - 'Z' - 1);  // high bit set where > 'Z'
  const std::uint64_t capitals = fromA & ~pastZ & ~word & kHighBits;
  return word | (capitals >> 2);  // 0x80 >> 2 is the case bit 0x20
}

// The word of name at pos, bytes past its end read as zero.
std::uint64_t WordAt(std::string_view name, std::size_t pos) {
  std::uint64_t word = 0;
  std::memcpy(&word, name.data() + pos, std::min(sizeof word, name.size() - pos));
  return word;
}

// Names match without regard to ASCII case, byte by byte otherwise. Most names are looked up as
// spelled in the file, so equal bytes answer at once.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;
  for (std::size_t pos = 0; pos < a.size(); pos += sizeof(std::uint64_t)) {
    if (LowerWord(WordAt(a, pos)) != LowerWord(WordAt(b, pos))) return false;
  }
  return true;
}

// A hash of a name as it compares: lookups compare numbers and look at the text only on a match.
std::uint64_t NameHash(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ull ^ name.size();
  for (std::size_t pos = 0; pos < name.size(); pos += sizeof(std::uint64_t)) {
    hash = (hash ^ LowerWord(WordAt(name, pos))) * 0x100000001b3ull;
    hash ^= hash >> 29;
  }
  return hash;
}

// One number for a key of a section: the index is ordered by it alone.
std::uint64_t KeyHash(std::uint64_t sectionHash, std::uint64_t keyHash) {
  return (sectionHash ^ (sectionHash >> 29)) * 0x9e3779b97f4a7c15ull ^ keyHash;
}

// Where `part` (a view into `whole`) starts in it.
std::uint32_t OffsetIn(std::string_view whole, std::string_view part) {
  return static_cast<std::uint32_t>(part.data() - whole.data());
}

bool HoldsLineBreak(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

IniDocument IniDocument::FromBytes(std::string_view fileBytes) {
  IniDocument doc;
  if (fileBytes.substr(0, 2) == kUtf16LeBom) {
    doc.encoding_ = IniEncoding::kUtf16LeBom;
    doc.text_ = Utf16ToUtf8(Utf16LeBytesToUnits(fileBytes.substr(2)));
  } else if (fileBytes.substr(0, 3) == kUtf8Bom) {
    doc.encoding_ = IniEncoding::kUtf8Bom;
    doc.text_ = std::string(fileBytes.substr(3));
  } else {
    doc.text_ = std::string(fileBytes);
  }
  const std::string_view text = doc.text_;

  // Room for a line every 32 bytes, about what ini lines take, so the list seldom grows as it is read.
  doc.lines_.reserve(text.size() / 32 + 1);
  // The next CR and the next LF are each looked for once, not again at every line.
  std::size_t nextCr = text.find('\r');
  std::size_t nextLf = text.find('\n');
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (nextCr < pos) nextCr = text.find('\r', pos);
    if (nextLf < pos) nextLf = text.find('\n', pos);
    const std::size_t end = std::min(nextCr, nextLf);
    if (end == std::string_view::npos) {
      doc.lines_.push_back({pos, text.size() - pos, LineEnding::kNone});
      break;
    }
    const std::size_t endingSize = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    const LineEnding ending = endingSize == 2 ? LineEnding::kCrLf : text[end] == '\n' ? LineEnding::kLf : LineEnding::kCr;
    doc.lines_.push_back({pos, end - pos, ending});
    pos = end + endingSize;
  }
  for (const Line& line : doc.lines_) doc.liveText_ += line.length;
  doc.Reindex();
  return doc;
}

IniDocument IniDocument::Load(const std::string& path, IniFileState* state) {
  std::string bytes;
  const ReadOutcome outcome = ReadOutsideFile(path, kIniFileLimit, bytes);
  if (outcome != ReadOutcome::kRead) {
    if (state) *state = outcome == ReadOutcome::kMissing ? IniFileState::kMissing : IniFileState::kUnreadable;
    return IniDocument();
  }
  if (state) *state = IniFileState::kRead;
  return FromBytes(bytes);
}

// Reads a key line: where its key and value stand in it (the value trimmed and unquoted). False
// for a line without '=' or with an empty name; the caller has ruled out blanks, comments and
// section headers.
bool IniDocument::ReadKeyLine(std::size_t index, Entry& entry) const {
  return ReadKeyLine(index, Trim(TextOf(index)), entry);
}

// The same, for a line whose text the caller has trimmed already (`line` stands inside it).
bool IniDocument::ReadKeyLine(std::size_t index, std::string_view line, Entry& entry) const {
  const std::string_view text = TextOf(index);
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view key = Trim(line.substr(0, equals));
  if (key.empty()) return false;
  std::string_view value = Trim(line.substr(equals + 1));
  if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
  entry = {index, OffsetIn(text, key), static_cast<std::uint32_t>(key.size()), OffsetIn(text, value),
           static_cast<std::uint32_t>(value.size()), NameHash(key)};
  return true;
}

void IniDocument::Reindex() {
  sections_.clear();
  // The key lines are found first and indexed once every section's count is known, so each
  // section's list of keys is made once, at its size.
  struct KeyLine {
    std::uint32_t section;
    Entry entry;
  };
  std::vector<KeyLine> keyLines;
  // Room for the lines at hand (most are key lines), within bounds: a file of a million blank
  // lines does not make room for a million keys.
  keyLines.reserve(std::min<std::size_t>(lines_.size(), 4096));
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = Trim(TextOf(i));
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (!sections_.empty()) sections_.back().endLine = i;
      const auto close = line.find(']');
      const std::string_view name = Trim(
          line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
      sections_.push_back({std::string(name), NameHash(name), i, lines_.size(), {}});
      continue;
    }
    // Lines before the first section header hold no key.
    Entry entry;
    if (sections_.empty() || !ReadKeyLine(i, line, entry)) continue;
    keyLines.push_back({static_cast<std::uint32_t>(sections_.size() - 1), entry});
  }

  ResizeKeyTable(keyLines.size());
  // Key lines stand in file order, so each section's are one run.
  for (auto run = keyLines.begin(); run != keyLines.end();) {
    const auto end = std::find_if(run, keyLines.end(), [&](const KeyLine& k) { return k.section != run->section; });
    sections_[run->section].entries.reserve(static_cast<std::size_t>(end - run));
    for (; run != end; ++run) (void)IndexKey(run->section, run->entry);
  }

  sectionsByName_.resize(sections_.size());
  for (std::uint32_t i = 0; i < sections_.size(); ++i) sectionsByName_[i] = i;
  std::sort(sectionsByName_.begin(), sectionsByName_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return sections_[a].nameHash != sections_[b].nameHash ? sections_[a].nameHash < sections_[b].nameHash : a < b;
  });
}

// The key index is a hash table with linear probing. Keys enter it in file order (a rebuild takes
// them section by section, each section's keys in order), so along a probe the keys of one hash
// stand in file order: a lookup meets a name's first section first.
std::size_t IniDocument::SlotOf(std::uint64_t hash) const {
  return static_cast<std::size_t>((hash ^ (hash >> 32)) & (keysByName_.size() - 1));
}

void IniDocument::ResizeKeyTable(std::size_t keys) {
  std::size_t slots = 16;
  while (slots < 2 * keys) slots *= 2;
  keysByName_.assign(slots, KeyRef{0, kNoKey, 0});
  indexedKeys_ = 0;
  for (std::uint32_t s = 0; s < sections_.size(); ++s) {
    const std::vector<Entry>& entries = sections_[s].entries;
    for (std::uint32_t e = 0; e < entries.size(); ++e) {
      const std::uint64_t hash = KeyHash(sections_[s].nameHash, entries[e].keyHash);
      std::size_t slot = SlotOf(hash);
      while (keysByName_[slot].section != kNoKey) slot = (slot + 1) & (keysByName_.size() - 1);
      keysByName_[slot] = {hash, s, e};
      ++indexedKeys_;
    }
  }
}

// Adds a key line as the last key of a section, unless the section has a line of that key already
// (a key's first line is the one read). True when it was added.
bool IniDocument::IndexKey(std::size_t sectionIndex, const Entry& entry) {
  if (2 * (indexedKeys_ + 1) > keysByName_.size()) ResizeKeyTable(indexedKeys_ + 1);
  Section& section = sections_[sectionIndex];
  const std::uint64_t hash = KeyHash(section.nameHash, entry.keyHash);
  const std::string_view key = KeyOf(entry);
  std::size_t slot = SlotOf(hash);
  for (; keysByName_[slot].section != kNoKey; slot = (slot + 1) & (keysByName_.size() - 1)) {
    const KeyRef& ref = keysByName_[slot];
    if (ref.hash == hash && ref.section == sectionIndex && EqualIgnoringCase(KeyOf(section.entries[ref.entry]), key)) {
      return false;
    }
  }
  keysByName_[slot] = {hash, static_cast<std::uint32_t>(sectionIndex), static_cast<std::uint32_t>(section.entries.size())};
  ++indexedKeys_;
  section.entries.push_back(entry);
  return true;
}

// Calls `visit` with each section of that name, in file order, until it returns true; the one it
// stopped at, or null.
template <typename Visit>
const IniDocument::Section* IniDocument::FindSectionNamed(std::string_view name, Visit visit) const {
  name = Trim(name);
  const std::uint64_t hash = NameHash(name);
  auto at = std::lower_bound(sectionsByName_.begin(), sectionsByName_.end(), hash,
                             [&](std::uint32_t i, std::uint64_t h) { return sections_[i].nameHash < h; });
  for (; at != sectionsByName_.end() && sections_[*at].nameHash == hash; ++at) {
    const Section& section = sections_[*at];
    if (EqualIgnoringCase(section.name, name) && visit(section)) return &section;
  }
  return nullptr;
}

std::string_view IniDocument::TextOf(std::size_t line) const {
  return std::string_view(text_.data() + lines_[line].at, lines_[line].length);
}

std::string_view IniDocument::KeyOf(const Entry& entry) const {
  return std::string_view(TextOf(entry.line).data() + entry.keyAt, entry.keyLength);
}

std::string_view IniDocument::ValueOf(const Entry& entry) const {
  return std::string_view(TextOf(entry.line).data() + entry.valueAt, entry.valueLength);
}

// A name can occur in several sections of a hand-edited file: the first one holding the key wins.
IniDocument::Entry* IniDocument::Find(std::string_view section, std::string_view key) {
  return const_cast<Entry*>(static_cast<const IniDocument&>(*this).Find(section, key));
}

const IniDocument::Entry* IniDocument::Find(std::string_view section, std::string_view key) const {
  if (keysByName_.empty()) return nullptr;
  section = Trim(section);
  key = Trim(key);
  const std::uint64_t hash = KeyHash(NameHash(section), NameHash(key));
  for (std::size_t slot = SlotOf(hash); keysByName_[slot].section != kNoKey;
       slot = (slot + 1) & (keysByName_.size() - 1)) {
    const KeyRef& ref = keysByName_[slot];
    if (ref.hash != hash) continue;
    const Section& s = sections_[ref.section];
    const Entry& entry = s.entries[ref.entry];
    if (EqualIgnoringCase(s.name, section) && EqualIgnoringCase(KeyOf(entry), key)) return &entry;
  }
  return nullptr;
}

// Values from a hand-edited file may hold bytes that are not UTF-8 (an ANSI file saved by an old
// editor); they are handed on with each broken byte replaced, never as invalid text.
std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const Entry* entry = Find(section, key);
  if (!entry) return std::nullopt;
  return RepairedUtf8(ValueOf(*entry));
}

std::string IniDocument::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue, std::size_t capacity) const {
  if (capacity == 0) return {};
  const Entry* entry = Find(section, key);
  const std::string_view value = entry ? ValueOf(*entry) : defaultValue;
  // A broken byte is one character before its repair as after it (one U+FFFD, one unit), so the
  // value is cut first and only what is kept is checked and repaired.
  return RepairedUtf8(CutToUtf16Units(value, capacity - 1));
}

IniDocument::LineEnding IniDocument::NewLineEnding() const {
  for (const Line& line : lines_) {
    if (line.ending != LineEnding::kNone) return line.ending;
  }
  return LineEnding::kLf;
}

// Changed lines leave their old text behind in text_; once that is most of it, the lines are
// copied together again, so a document kept and changed for long does not grow without end.
void IniDocument::AppendLineText(Line& line, std::string_view text) {
  line.at = text_.size();
  line.length = text.size();
  text_ += text;
  liveText_ += text.size();
  if (text_.size() <= 2 * liveText_ + 4096) return;
  std::string compact;
  compact.reserve(liveText_);
  for (Line& kept : lines_) {
    const std::string_view keptText(text_.data() + kept.at, kept.length);
    kept.at = compact.size();
    compact += keptText;
  }
  text_ = std::move(compact);
  liveText_ = text_.size();
}

void IniDocument::InsertLine(std::size_t before, const std::string& text) {
  const LineEnding ending = NewLineEnding();
  if (before > 0 && lines_[before - 1].ending == LineEnding::kNone) lines_[before - 1].ending = ending;
  Line& line = *lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(before), Line{0, 0, ending});
  AppendLineText(line, text);
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  if (section.empty() || key.empty() || HoldsLineBreak(section) || HoldsLineBreak(key) ||
      HoldsLineBreak(value) || section.find(']') != std::string_view::npos ||
      key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';' ||
      key.front() == '#') {
    return false;
  }
  std::string stored(value);
  if (Trim(value).size() != value.size() || IsQuoted(value)) stored = '"' + stored + '"';

  if (Entry* entry = Find(section, key)) {
    // Keep everything up to the '=' (indentation, the key's spelling) and replace the value. The
    // line stays the same key's line, so only where its value stands changes.
    const std::string_view text = TextOf(entry->line);
    const std::string changed = std::string(text.substr(0, text.find('=') + 1)) + stored;
    liveText_ -= text.size();
    AppendLineText(lines_[entry->line], changed);
    (void)ReadKeyLine(entry->line, *entry);
    return true;
  }
  const Section* found = FindSectionNamed(section, [](const Section&) { return true; });
  if (found == nullptr) {
    const std::size_t header = lines_.size();
    InsertLine(header, "[" + std::string(section) + "]");
    InsertLine(header + 1, std::string(key) + "=" + stored);
    AddSectionToIndex(section, header);
    AddKeyToIndex(sections_.size() - 1, header + 1);
  } else {
    // After the section's last non-blank line, so blank lines that separate it from the next
    // section stay where they are.
    std::size_t after = found->endLine;
    while (after > found->headerLine + 1 && Trim(TextOf(after - 1)).empty()) --after;
    const auto sectionIndex = static_cast<std::size_t>(found - sections_.data());
    InsertLine(after, std::string(key) + "=" + stored);
    ShiftLinesFrom(after);
    AddKeyToIndex(sectionIndex, after);
  }
  return true;
}

// A line was inserted at `line`: every line from there on, and the end of the section it went
// into, moved down by one.
void IniDocument::ShiftLinesFrom(std::size_t line) {
  for (Section& section : sections_) {
    if (section.headerLine >= line) ++section.headerLine;
    if (section.endLine >= line) ++section.endLine;
    for (Entry& entry : section.entries) {
      if (entry.line >= line) ++entry.line;
    }
  }
}

// A section header added as the last lines of the document: it goes after every section of the
// same name, as the last in the file.
void IniDocument::AddSectionToIndex(std::string_view name, std::size_t headerLine) {
  const std::uint64_t hash = NameHash(name);
  sections_.push_back({std::string(name), hash, headerLine, lines_.size(), {}});
  const auto at = std::upper_bound(sectionsByName_.begin(), sectionsByName_.end(), hash,
                                   [&](std::uint64_t h, std::uint32_t i) { return h < sections_[i].nameHash; });
  sectionsByName_.insert(at, static_cast<std::uint32_t>(sections_.size() - 1));
}

// A key no section of that name held, added as the section's last key line: the index takes it
// without being rebuilt.
void IniDocument::AddKeyToIndex(std::size_t sectionIndex, std::size_t line) {
  Entry entry{};
  (void)ReadKeyLine(line, entry);
  (void)IndexKey(sectionIndex, entry);
}

void IniDocument::Remove(std::string_view section, std::string_view key) {
  key = Trim(key);
  // Every line of the key goes, in every section of that name: the line read and the repeats
  // behind it, which would otherwise be read in its place.
  std::vector<std::size_t> gone;  // in file order: sections of one name are visited in file order
  FindSectionNamed(section, [&](const Section& found) {
    auto& s = sections_[static_cast<std::size_t>(&found - sections_.data())];
    for (std::size_t line = s.headerLine + 1; line < s.endLine; ++line) {
      const std::string_view text = Trim(TextOf(line));
      Entry entry;
      if (text.empty() || text.front() == ';' || text.front() == '#' || !ReadKeyLine(line, text, entry) ||
          !EqualIgnoringCase(KeyOf(entry), key)) {
        continue;
      }
      gone.push_back(line);
    }
    s.entries.erase(std::remove_if(s.entries.begin(), s.entries.end(),
                                   [&](const Entry& entry) { return EqualIgnoringCase(KeyOf(entry), key); }),
                    s.entries.end());
    return false;
  });
  if (gone.empty()) return;
  for (auto line = gone.rbegin(); line != gone.rend(); ++line) {
    liveText_ -= lines_[*line].length;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
  }
  // What stood after a removed line moved up by one for each removed before it.
  const auto movedUp = [&](std::size_t line) {
    return line - static_cast<std::size_t>(std::lower_bound(gone.begin(), gone.end(), line) - gone.begin());
  };
  for (Section& s : sections_) {
    s.headerLine = movedUp(s.headerLine);
    s.endLine = movedUp(s.endLine);
    for (Entry& entry : s.entries) entry.line = movedUp(entry.line);
  }
  ResizeKeyTable(indexedKeys_);
}

std::vector<std::string_view> IniDocument::SectionNames() const {
  std::vector<std::string_view> names;
  names.reserve(sections_.size());
  for (const Section& s : sections_) names.emplace_back(s.name);
  return names;
}

std::vector<std::string_view> IniDocument::KeyNames(std::string_view section) const {
  std::size_t count = 0;
  FindSectionNamed(section, [&](const Section& s) {
    count += s.entries.size();
    return false;
  });
  std::vector<std::string_view> names;
  names.reserve(count);
  FindSectionNamed(section, [&](const Section& s) {
    for (const Entry& entry : s.entries) names.push_back(KeyOf(entry));
    return false;
  });
  return names;
}

std::string IniDocument::ToBytes() const {
  std::string text;
  text.reserve(liveText_ + 2 * lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    text += TextOf(i);
    text += kLineEndings[static_cast<int>(lines_[i].ending)];
  }
  switch (encoding_) {
    case IniEncoding::kUtf8:
      return text;
    case IniEncoding::kUtf8Bom:
      return std::string(kUtf8Bom) + text;
    case IniEncoding::kUtf16LeBom:
      return std::string(kUtf16LeBom) + Utf16UnitsToLeBytes(Utf8ToUtf16(text));
  }
  return text;
}

bool IniDocument::Save(const std::string& path, std::string* error) const {
  return ReplaceFileContents(path, ToBytes(), error);
}

}  // namespace keyvane
