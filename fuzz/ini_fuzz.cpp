// Ini files as read from disk: UTF-8 with or without a byte-order mark and UTF-16LE (the seeds hold
// both). Whatever the bytes, every name read back must find its value again, a document must read
// the same after being written out, a value set must read back as set, and a key removed is gone.
// The document is parsed once and then queried; it is read again only where writing it out may
// change it.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/ini_document.h"

using keyvane::IniDocument;
using keyvane::fuzz::Require;

namespace {

// The section names of the document without repeats (names match without regard to case, and a
// name's keys are those of every section of that name).
std::vector<std::string> DistinctSectionNames(const IniDocument& document) {
  std::vector<std::string> names;
  for (const std::string& name : document.SectionNames()) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (std::find(names.begin(), names.end(), lower) == names.end()) names.push_back(lower);
  }
  return names;
}

// Every key name of the document, section name by section name, in file order: where each key
// line stands decides the names read back.
std::vector<std::string> Names(const IniDocument& document) {
  std::vector<std::string> names;
  for (const std::string& section : DistinctSectionNames(document)) {
    names.push_back("[" + section + "]");
    for (std::string& key : document.KeyNames(section)) names.push_back(std::move(key));
  }
  return names;
}

// Every value of the document, section name by section name, in file order. Every name read back
// must find its value again.
std::vector<std::string> Contents(const IniDocument& document) {
  std::vector<std::string> contents;
  for (const std::string& section : DistinctSectionNames(document)) {
    contents.push_back("[" + section + "]");
    for (const std::string& key : document.KeyNames(section)) {
      std::optional<std::string> value = document.Get(section, key);
      Require(value.has_value());
      contents.push_back(key);
      contents.push_back(std::move(*value));
    }
  }
  return contents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  IniDocument document = IniDocument::FromBytes(bytes);
  const std::vector<std::string> contents = Contents(document);

  // Small capacities cut values inside characters of every length: the values that hold more than
  // ASCII are the ones with such characters, and a few keys more are enough for the rest. Cutting
  // only some keys keeps large inputs fast.
  size_t plainCutsLeft = 4;
  size_t wideCutsLeft = 16;
  size_t at = 0;
  for (const std::string& section : DistinctSectionNames(document)) {
    ++at;  // past the section's own entry in `contents`
    for (const std::string& key : document.KeyNames(section)) {
      const std::string& value = contents[at + 1];
      at += 2;
      const bool wide = std::any_of(value.begin(), value.end(), [](char c) { return (c & 0x80) != 0; });
      size_t& cutsLeft = wide ? wideCutsLeft : plainCutsLeft;
      if (cutsLeft == 0) continue;
      --cutsLeft;
      for (size_t capacity : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{260}}) {
        (void)document.GetString(section, key, "default", capacity);
      }
    }
  }

  // UTF-8 text comes back byte for byte, which a second read would only repeat. UTF-16 text may
  // lose broken code units on the way in, so it must read the same after being written out.
  const std::string written = document.ToBytes();
  if (document.encoding() == keyvane::IniEncoding::kUtf16LeBom) {
    Require(Contents(IniDocument::FromBytes(written)) == contents);
  } else {
    Require(written == bytes);
  }

  // A change to the first section and to a new one, a key removed, then the same document read
  // back: the document's own index follows its changes, and finds what the written file holds.
  const std::vector<std::string> sections = document.SectionNames();
  const std::string section = sections.empty() ? std::string("Fuzz") : sections.front();
  const std::vector<std::string> keys = document.KeyNames(section);
  const std::string key = keys.empty() ? std::string("key") : keys.back();
  const std::string value = "  \"quoted value\"  ";
  if (document.Set(section, key, value) && document.Set("Added", "mode", "3")) {
    Require(document.Get(section, key) == value && document.Get("ADDED", "Mode") == std::string("3"));
  }
  if (!keys.empty()) {
    document.Remove(section, keys.front());
    Require(!document.Get(section, keys.front()).has_value());
  }
  const IniDocument reread = IniDocument::FromBytes(document.ToBytes());
  Require(Names(document) == Names(reread));
  Require(reread.Get(section, key) == document.Get(section, key));
  Require(reread.Get("added", "MODE") == document.Get("Added", "mode"));
  if (!keys.empty()) Require(!reread.Get(section, keys.front()).has_value());
  return 0;
}
