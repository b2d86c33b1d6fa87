// Ini files as read from disk: UTF-8 with or without a byte-order mark and UTF-16LE (the seeds hold
// both). Whatever the bytes, every name read back must find its value again, a document must read
// the same after being written out, and a value set must read back as set.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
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

// Every value of the document, section name by section name, in file order.
std::vector<std::string> Contents(const IniDocument& document) {
  std::vector<std::string> contents;
  for (const std::string& section : DistinctSectionNames(document)) {
    contents.push_back("[" + section + "]");
    for (const std::string& key : document.KeyNames(section)) {
      contents.push_back(key);
      contents.push_back(document.Get(section, key).value_or("<missing>"));
    }
  }
  return contents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  IniDocument document = IniDocument::FromBytes(bytes);

  const std::vector<std::string> contents = Contents(document);
  // Small capacities cut values inside characters of every length; the first keys are enough, and
  // keep large inputs fast.
  size_t cutsLeft = 32;
  for (const std::string& section : DistinctSectionNames(document)) {
    for (const std::string& key : document.KeyNames(section)) {
      Require(document.Get(section, key).has_value());
      if (cutsLeft == 0) continue;
      --cutsLeft;
      for (size_t capacity : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{260}}) {
        (void)document.GetString(section, key, "default", capacity);
      }
    }
  }

  const IniDocument reread = IniDocument::FromBytes(document.ToBytes());
  Require(Contents(reread) == contents);

  // A change to the first section and to a new one, then the same document read back.
  const std::vector<std::string> sections = document.SectionNames();
  const std::string section = sections.empty() ? std::string("Fuzz") : sections.front();
  const std::vector<std::string> keys = document.KeyNames(section);
  const std::string key = keys.empty() ? std::string("key") : keys.back();
  const std::string value = "  \"quoted value\"  ";
  if (document.Set(section, key, value) && document.Set("Added", "mode", "3")) {
    const IniDocument changed = IniDocument::FromBytes(document.ToBytes());
    Require(changed.Get(section, key) == value);
    Require(changed.Get("added", "MODE") == std::string("3"));
  }
  if (!keys.empty()) {
    document.Remove(section, keys.front());
    (void)document.ToBytes();
  }
  return 0;
}
