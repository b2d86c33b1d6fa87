#include "platform/ini_document.h"

#include <algorithm>

#include "platform/file_replace.h"
#include "platform/outside_file.h"
#include "platform/utf16.h"

namespace keyvane {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return text.substr(text.size());  // empty, still inside `text`
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool IsQuoted(std::string_view text) {
  return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
         text.back() == text.front();
}

char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names compare without regard to ASCII case, byte by byte otherwise; no lower-case copies are made.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(LowerChar(a[i]));
    const auto y = static_cast<unsigned char>(LowerChar(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A hash of a name as it compares: lookups compare numbers and look at the text only on a match.
std::uint64_t NameHash(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(LowerChar(c))) * 0x100000001b3ull;
  return hash;
}

// Where `part` (a view into `whole`) starts in it.
std::uint32_t OffsetIn(std::string_view whole, std::string_view part) {
  return static_cast<std::uint32_t>(part.data() - whole.data());
}

// Values from a hand-edited file may hold bytes that are not UTF-8 (an ANSI file saved by an old
// editor); they are handed on with each broken byte replaced, never as invalid text.
std::string ValidUtf8(std::string_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? std::string(text) : Utf16ToUtf8(Utf8ToUtf16(text));
}

bool HoldsLineBreak(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

IniDocument IniDocument::FromBytes(std::string_view fileBytes) {
  IniDocument doc;
  std::string text;
  if (fileBytes.substr(0, 2) == kUtf16LeBom) {
    doc.encoding_ = IniEncoding::kUtf16LeBom;
    text = Utf16ToUtf8(Utf16LeBytesToUnits(fileBytes.substr(2)));
  } else if (fileBytes.substr(0, 3) == kUtf8Bom) {
    doc.encoding_ = IniEncoding::kUtf8Bom;
    text = std::string(fileBytes.substr(3));
  } else {
    text = std::string(fileBytes);
  }

  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) {
      doc.lines_.push_back({text.substr(pos), ""});
      break;
    }
    const std::size_t endingSize = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    doc.lines_.push_back({text.substr(pos, end - pos), text.substr(end, endingSize)});
    pos = end + endingSize;
  }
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

void IniDocument::Reindex() {
  sections_.clear();
  std::vector<Entry> keyLines;           // every key line in file order, repeats included
  std::vector<std::uint32_t> sectionOf;  // the section of each
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view text = lines_[i].text;
    const std::string_view line = Trim(text);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (!sections_.empty()) sections_.back().endLine = i;
      const auto close = line.find(']');
      const std::string_view name = Trim(
          line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
      sections_.push_back({std::string(name), NameHash(name), i, lines_.size(), {}});
      continue;
    }
    const auto equals = line.find('=');
    // Lines before the first section header and lines without '=' hold no key.
    if (sections_.empty() || equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty()) continue;
    std::string_view value = Trim(line.substr(equals + 1));
    if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
    keyLines.push_back({i, OffsetIn(text, key), static_cast<std::uint32_t>(key.size()), OffsetIn(text, value),
                        static_cast<std::uint32_t>(value.size()), NameHash(key)});
    sectionOf.push_back(static_cast<std::uint32_t>(sections_.size() - 1));
  }

  // Every key line ordered by section name, key, section and file order: among equal names the
  // section first in the file comes first, and in it the key's first line.
  std::vector<KeyRef> refs(keyLines.size());
  for (std::uint32_t n = 0; n < refs.size(); ++n) {
    refs[n] = {sections_[sectionOf[n]].nameHash, keyLines[n].keyHash, sectionOf[n], n};
  }
  std::sort(refs.begin(), refs.end(), [](const KeyRef& a, const KeyRef& b) {
    if (a.sectionHash != b.sectionHash) return a.sectionHash < b.sectionHash;
    if (a.keyHash != b.keyHash) return a.keyHash < b.keyHash;
    return a.section != b.section ? a.section < b.section : a.entry < b.entry;
  });
  // A section keeps the first line of each of its keys.
  std::vector<bool> kept(keyLines.size(), false);
  for (std::size_t r = 0; r < refs.size(); ++r) {
    const KeyRef& ref = refs[r];
    bool first = true;
    for (std::size_t q = r; first && q > 0 && refs[q - 1].keyHash == ref.keyHash && refs[q - 1].section == ref.section;
         --q) {
      first = !kept[refs[q - 1].entry] ||
              CompareIgnoringCase(KeyOf(keyLines[refs[q - 1].entry]), KeyOf(keyLines[ref.entry])) != 0;
    }
    kept[ref.entry] = first;
  }
  std::vector<std::uint32_t> entryOf(keyLines.size(), 0);
  for (std::uint32_t n = 0; n < keyLines.size(); ++n) {
    if (!kept[n]) continue;
    std::vector<Entry>& entries = sections_[sectionOf[n]].entries;
    entryOf[n] = static_cast<std::uint32_t>(entries.size());
    entries.push_back(keyLines[n]);
  }
  keysByName_.clear();
  for (const KeyRef& ref : refs) {
    if (kept[ref.entry]) keysByName_.push_back({ref.sectionHash, ref.keyHash, ref.section, entryOf[ref.entry]});
  }

  sectionsByName_.resize(sections_.size());
  for (std::uint32_t i = 0; i < sections_.size(); ++i) sectionsByName_[i] = i;
  std::sort(sectionsByName_.begin(), sectionsByName_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return sections_[a].nameHash != sections_[b].nameHash ? sections_[a].nameHash < sections_[b].nameHash : a < b;
  });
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
    if (CompareIgnoringCase(section.name, name) == 0 && visit(section)) return &section;
  }
  return nullptr;
}

std::string_view IniDocument::KeyOf(const Entry& entry) const {
  return std::string_view(lines_[entry.line].text).substr(entry.keyAt, entry.keyLength);
}

std::string_view IniDocument::ValueOf(const Entry& entry) const {
  return std::string_view(lines_[entry.line].text).substr(entry.valueAt, entry.valueLength);
}

// A name can occur in several sections of a hand-edited file: the first one holding the key wins.
const IniDocument::Entry* IniDocument::Find(std::string_view section, std::string_view key) const {
  section = Trim(section);
  key = Trim(key);
  const KeyRef wanted{NameHash(section), NameHash(key), 0, 0};
  auto at = std::lower_bound(keysByName_.begin(), keysByName_.end(), wanted, [](const KeyRef& a, const KeyRef& b) {
    return a.sectionHash != b.sectionHash ? a.sectionHash < b.sectionHash : a.keyHash < b.keyHash;
  });
  for (; at != keysByName_.end() && at->sectionHash == wanted.sectionHash && at->keyHash == wanted.keyHash; ++at) {
    const Section& s = sections_[at->section];
    const Entry& entry = s.entries[at->entry];
    if (CompareIgnoringCase(s.name, section) == 0 && CompareIgnoringCase(KeyOf(entry), key) == 0) return &entry;
  }
  return nullptr;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const Entry* entry = Find(section, key);
  if (!entry) return std::nullopt;
  return ValidUtf8(ValueOf(*entry));
}

std::string IniDocument::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue, std::size_t capacity) const {
  if (capacity == 0) return {};
  const Entry* entry = Find(section, key);
  const std::string value = ValidUtf8(entry ? ValueOf(*entry) : defaultValue);
  return std::string(CutToUtf16Units(value, capacity - 1));
}

std::string IniDocument::NewLineEnding() const {
  for (const Line& line : lines_) {
    if (!line.ending.empty()) return line.ending;
  }
  return "\n";
}

void IniDocument::InsertLine(std::size_t before, std::string text) {
  const std::string ending = NewLineEnding();
  if (before > 0 && lines_[before - 1].ending.empty()) lines_[before - 1].ending = ending;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(before),
                Line{std::move(text), ending});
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

  if (const Entry* entry = Find(section, key)) {
    // Keep everything up to the '=' (indentation, the key's spelling) and replace the value.
    std::string& text = lines_[entry->line].text;
    text = text.substr(0, text.find('=') + 1) + stored;
    Reindex();
    return true;
  }
  const Section* found = FindSectionNamed(section, [](const Section&) { return true; });
  if (found == nullptr) {
    InsertLine(lines_.size(), "[" + std::string(section) + "]");
    InsertLine(lines_.size(), std::string(key) + "=" + stored);
  } else {
    // After the section's last non-blank line, so blank lines that separate it from the next
    // section stay where they are.
    std::size_t after = found->endLine;
    while (after > found->headerLine + 1 && Trim(lines_[after - 1].text).empty()) --after;
    InsertLine(after, std::string(key) + "=" + stored);
  }
  Reindex();
  return true;
}

void IniDocument::Remove(std::string_view section, std::string_view key) {
  while (const Entry* entry = Find(section, key)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(entry->line));
    Reindex();
  }
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  FindSectionNamed(section, [&](const Section& s) {
    for (const Entry& entry : s.entries) names.emplace_back(KeyOf(entry));
    return false;
  });
  return names;
}

std::string IniDocument::ToBytes() const {
  std::string text;
  for (const Line& line : lines_) text += line.text + line.ending;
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
