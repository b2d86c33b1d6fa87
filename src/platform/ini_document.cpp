#include "platform/ini_document.h"

#include <algorithm>

#include "platform/file_replace.h"
#include "platform/utf16.h"

namespace keyvane {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool IsQuoted(std::string_view text) {
  return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
         text.back() == text.front();
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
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
  bool missing = false;
  if (!ReadWholeFile(path, bytes, &missing)) {
    if (state) *state = missing ? IniFileState::kMissing : IniFileState::kUnreadable;
    return IniDocument();
  }
  if (state) *state = IniFileState::kRead;
  return FromBytes(bytes);
}

void IniDocument::Reindex() {
  sections_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = Trim(lines_[i].text);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (!sections_.empty()) sections_.back().endLine = i;
      const auto close = line.find(']');
      const std::string_view name = Trim(
          line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
      sections_.push_back({std::string(name), Lower(name), i, lines_.size(), {}, {}});
      continue;
    }
    const auto equals = line.find('=');
    // Lines before the first section header and lines without '=' hold no key.
    if (sections_.empty() || equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty()) continue;
    std::string_view value = Trim(line.substr(equals + 1));
    if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
    Section& section = sections_.back();
    if (section.entries.emplace(Lower(key), Entry{i, std::string(value)}).second) {
      section.keyOrder.emplace_back(key);
    }
  }
}

// A name can occur in several sections of a hand-edited file: the first one holding the key wins.
const IniDocument::Entry* IniDocument::Find(std::string_view section, std::string_view key) const {
  const std::string lowerSection = Lower(Trim(section));
  const std::string lowerKey = Lower(Trim(key));
  for (const Section& s : sections_) {
    if (s.lowerName != lowerSection) continue;
    const auto found = s.entries.find(lowerKey);
    if (found != s.entries.end()) return &found->second;
  }
  return nullptr;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const Entry* entry = Find(section, key);
  if (!entry) return std::nullopt;
  return ValidUtf8(entry->value);
}

std::string IniDocument::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue, std::size_t capacity) const {
  if (capacity == 0) return {};
  const Entry* entry = Find(section, key);
  const std::string value = entry ? ValidUtf8(entry->value) : ValidUtf8(defaultValue);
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
  const std::string lowerSection = Lower(section);
  const auto found = std::find_if(sections_.begin(), sections_.end(),
                                  [&](const Section& s) { return s.lowerName == lowerSection; });
  if (found == sections_.end()) {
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
  const std::string lowerSection = Lower(Trim(section));
  std::vector<std::string> names;
  for (const Section& s : sections_) {
    if (s.lowerName == lowerSection)
      names.insert(names.end(), s.keyOrder.begin(), s.keyOrder.end());
  }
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
