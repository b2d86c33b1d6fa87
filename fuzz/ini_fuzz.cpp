// Ini files as read from disk: UTF-8 with or without a byte-order mark and UTF-16LE (the seeds hold
// both). Whatever the bytes, every name read back must find its value again, a document must read
// the same after being written out, a value set must read back as set, and a key removed is gone.
// The document is parsed once and then queried, each query once; it is read again only where
// writing it out may change it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/ini_document.h"

using keyvane::IniDocument;
using keyvane::fuzz::Require;

namespace {

// The section names of the document without repeats, in lower case, in the order they first occur
// (names match without regard to case, and a name's keys are those of every section of that name).
std::vector<std::string> DistinctSectionNames(const IniDocument& document) {
  const std::vector<std::string_view> spelled = document.SectionNames();
  std::vector<std::string> names;
  names.reserve(spelled.size());
  for (const std::string_view name : spelled) {
    for (char& c : names.emplace_back(name)) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  // Sorted by name then by place, the first of each run of equal names is the one kept.
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int compared = names[a].compare(names[b]);
    return compared != 0 ? compared < 0 : a < b;
  });
  std::vector<bool> kept(names.size(), false);
  for (std::size_t i = 0; i < order.size(); ++i) {
    kept[order[i]] = i == 0 || names[order[i]] != names[order[i - 1]];
  }
  std::vector<std::string> distinct;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (kept[i]) distinct.push_back(std::move(names[i]));
  }
  return distinct;
}

// What a document reads as, as one string of pieces each led by its length: two readings are equal
// exactly when they hold the same pieces in the same order.
class Reading {
 public:
  // Room for a document of `size` bytes read back: its texts and a length for each.
  explicit Reading(std::size_t size) { text_.reserve(2 * size + 64); }
  void Add(std::string_view piece) {
    const std::size_t size = piece.size();
    text_.append(reinterpret_cast<const char*>(&size), sizeof size);
    text_.append(piece);
  }
  void AddSection(std::string_view name) {
    Add("[");
    Add(name);
  }
  bool operator==(const Reading& other) const { return text_ == other.text_; }

 private:
  std::string text_;
};

// Every key name of the document, section name by section name, in file order: where each key
// line stands decides the names read back.
Reading Names(const IniDocument& document, std::size_t size) {
  Reading names(size);
  for (const std::string& section : DistinctSectionNames(document)) {
    names.AddSection(section);
    for (const std::string_view key : document.KeyNames(section)) names.Add(key);
  }
  return names;
}

// Every key and value of the document, section name by section name, in file order; each key is
// also handed to `visit` with its value. Every name read back must find its value again.
template <typename Visit>
Reading Contents(const IniDocument& document, std::size_t size, Visit visit) {
  Reading contents(size);
  for (const std::string& section : DistinctSectionNames(document)) {
    contents.AddSection(section);
    for (const std::string_view key : document.KeyNames(section)) {
      const std::optional<std::string> value = document.Get(section, key);
      Require(value.has_value());
      contents.Add(key);
      contents.Add(*value);
      visit(section, key, *value);
    }
  }
  return contents;
}

Reading Contents(const IniDocument& document, std::size_t size) {
  return Contents(document, size, [](std::string_view, std::string_view, const std::string&) {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  IniDocument document = IniDocument::FromBytes(bytes);

  // Small capacities cut values inside characters of every length: the values that hold more than
  // ASCII are the ones with such characters, and a few keys more are enough for the rest. Cutting
  // only some keys keeps large inputs fast.
  size_t plainCutsLeft = 4;
  size_t wideCutsLeft = 16;
  const Reading contents =
      Contents(document, size, [&](std::string_view section, std::string_view key, const std::string& value) {
        const bool wide = std::any_of(value.begin(), value.end(), [](char c) { return (c & 0x80) != 0; });
        size_t& cutsLeft = wide ? wideCutsLeft : plainCutsLeft;
        if (cutsLeft == 0) return;
        --cutsLeft;
        for (size_t capacity : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{260}}) {
          (void)document.GetString(section, key, "default", capacity);
        }
      });

  // UTF-8 text comes back byte for byte, which a second read would only repeat. UTF-16 text may
  // lose broken code units on the way in, so it must read the same after being written out.
  const std::string written = document.ToBytes();
  if (document.encoding() == keyvane::IniEncoding::kUtf16LeBom) {
    Require(Contents(IniDocument::FromBytes(written), size) == contents);
  } else {
    Require(written == bytes);
  }

  // A change to the first section and to a new one, a key removed, then the same document read
  // back: the document's own index follows its changes, and finds what the written file holds.
  const std::vector<std::string_view> sections = document.SectionNames();
  const std::string section(sections.empty() ? std::string_view("Fuzz") : sections.front());
  const std::vector<std::string_view> keys = document.KeyNames(section);
  // Names the changes below would leave dangling are kept as copies.
  const std::optional<std::string> firstKey = keys.empty() ? std::nullopt : std::optional<std::string>(keys.front());
  const std::string key(keys.empty() ? std::string_view("key") : keys.back());
  const std::string value = "  \"quoted value\"  ";
  if (document.Set(section, key, value) && document.Set("Added", "mode", "3")) {
    Require(document.Get(section, key) == value && document.Get("ADDED", "Mode") == std::string("3"));
  }
  if (firstKey) {
    document.Remove(section, *firstKey);
    Require(!document.Get(section, *firstKey).has_value());
  }
  const std::string rewritten = document.ToBytes();
  const IniDocument reread = IniDocument::FromBytes(rewritten);
  Require(Names(document, rewritten.size()) == Names(reread, rewritten.size()));
  Require(reread.Get(section, key) == document.Get(section, key));
  Require(reread.Get("added", "MODE") == document.Get("Added", "mode"));
  if (firstKey) Require(!reread.Get(section, *firstKey).has_value());
  return 0;
}
