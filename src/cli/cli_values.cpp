/*
 * Turns what a user types into key codes, colours, numbers and list positions, and turns values
 * back into text for output. The parsers share ParseNumber for digits and ranges and Lower for
 * ASCII case folding. On failure they fill an optional error string whose suggestions come from
 * CloseNames, which ranks names by EditDistance. Key names are looked up first in the key table's
 * names for the given language, then in a fixed alias list. Lighting keys map key codes, or the
 * names Fn and G1-G9, to the buttons the lighting colours.
 */
#include "cli/cli_values.h"

#include <algorithm>
#include <cstdio>

#include "keyboard_data/key_codes.h"
#include "keyboard_data/key_table.h"
#include "keyboard_data/profile_json.h"
#include "shell/language_texts.h"

namespace keyvane::cli {
namespace {

// Names people type for keys the key table names otherwise (arrows are drawn as arrows there; the
// left modifiers are plain "Ctrl", "Shift", "Alt", "Win").
struct KeyAlias {
  const char* name;
  int code;
};
// Aliases are matched after the table names and only against the lower-cased input, so they must
// be written in lower case here. An alias counts only when its code is among the allowed keys.
constexpr KeyAlias kKeyAliases[] = {
    {"up", 0x148},        {"down", 0x150},       {"left", 0x14B},      {"right", 0x14D},
    {"left ctrl", 0x01D}, {"left shift", 0x02A}, {"left alt", 0x038},  {"left win", 0x15B},
    {"lctrl", 0x01D},     {"lshift", 0x02A},     {"lalt", 0x038},      {"lwin", 0x15B},
    {"rctrl", 0x11D},     {"rshift", 0x036},     {"ralt", 0x138},      {"rwin", 0x15C},
    {"escape", 0x001},    {"return", 0x01C},     {"del", 0x153},       {"ins", 0x152},
    {"pgup", 0x149},      {"pgdn", 0x151},       {"page down", 0x151}, {"caps", 0x03A},
};

// The key buttons the lighting colours, by key code.
struct LightingKeyRow {
  int code;
  KeyId key;
};
// Read by LightingKeyOfCode with a linear search; a key code missing here has no lighting button
// and yields KeyId::None.
constexpr LightingKeyRow kLightingKeys[] = {
    {0x001, KeyId::Esc},       {0x03B, KeyId::F1},        {0x03C, KeyId::F2},       {0x03D, KeyId::F3},
    {0x03E, KeyId::F4},        {0x03F, KeyId::F5},        {0x040, KeyId::F6},       {0x041, KeyId::F7},
    {0x042, KeyId::F8},        {0x043, KeyId::F9},        {0x044, KeyId::F10},      {0x057, KeyId::F11},
    {0x058, KeyId::F12},       {0x029, KeyId::Grave},     {0x002, KeyId::D1},       {0x003, KeyId::D2},
    {0x004, KeyId::D3},        {0x005, KeyId::D4},        {0x006, KeyId::D5},       {0x007, KeyId::D6},
    {0x008, KeyId::D7},        {0x009, KeyId::D8},        {0x00A, KeyId::D9},       {0x00B, KeyId::D0},
    {0x00C, KeyId::Minus},     {0x00D, KeyId::Equals},    {0x02B, KeyId::Backslash}, {0x00E, KeyId::Backspace},
    {0x010, KeyId::Q},         {0x011, KeyId::W},         {0x012, KeyId::E},        {0x013, KeyId::R},
    {0x014, KeyId::T},         {0x015, KeyId::Y},         {0x016, KeyId::U},        {0x017, KeyId::I},
    {0x018, KeyId::O},         {0x019, KeyId::P},         {0x01A, KeyId::LBracket}, {0x01B, KeyId::RBracket},
    {0x00F, KeyId::Tab},       {0x01E, KeyId::A},         {0x01F, KeyId::S},        {0x020, KeyId::D},
    {0x021, KeyId::F},         {0x022, KeyId::G},         {0x023, KeyId::H},        {0x024, KeyId::J},
    {0x025, KeyId::K},         {0x026, KeyId::L},         {0x027, KeyId::Semicolon}, {0x028, KeyId::Quote},
    {0x03A, KeyId::CapsLock},  {0x01C, KeyId::Enter},     {0x02C, KeyId::Z},        {0x02D, KeyId::X},
    {0x02E, KeyId::C},         {0x02F, KeyId::V},         {0x030, KeyId::B},        {0x031, KeyId::N},
    {0x032, KeyId::M},         {0x033, KeyId::Comma},     {0x034, KeyId::Period},   {0x035, KeyId::Slash},
    {0x036, KeyId::RShift},    {0x02A, KeyId::LShift},    {0x01D, KeyId::LCtrl},    {0x15B, KeyId::LWin},
    {0x038, KeyId::LAlt},      {0x138, KeyId::RAlt},      {0x15C, KeyId::RWin},     {0x15D, KeyId::App},
    {0x11D, KeyId::RCtrl},     {0x039, KeyId::Space},     {0x137, KeyId::Print},    {0x046, KeyId::Scroll},
    {0x045, KeyId::Pause},     {0x152, KeyId::Insert},    {0x147, KeyId::Home},     {0x149, KeyId::PageUp},
    {0x153, KeyId::Delete},    {0x14F, KeyId::End},       {0x151, KeyId::PageDown}, {0x14B, KeyId::Left},
    {0x150, KeyId::Down},      {0x14D, KeyId::Right},     {0x148, KeyId::Up},       {0x145, KeyId::NumLock},
    {0x135, KeyId::KpSlash},   {0x037, KeyId::KpStar},    {0x04A, KeyId::KpMinus},  {0x047, KeyId::Kp7},
    {0x048, KeyId::Kp8},       {0x049, KeyId::Kp9},       {0x04E, KeyId::KpPlus},   {0x04B, KeyId::Kp4},
    {0x04C, KeyId::Kp5},       {0x04D, KeyId::Kp6},       {0x04F, KeyId::Kp1},      {0x050, KeyId::Kp2},
    {0x051, KeyId::Kp3},       {0x11C, KeyId::KpEnter},   {0x053, KeyId::KpDot},    {0x052, KeyId::Kp0},
};

// Indexed by the digit minus one, so G1 is at index 0.
constexpr KeyId kMacroKeyIds[] = {KeyId::G1, KeyId::G2, KeyId::G3, KeyId::G4, KeyId::G5,
                                  KeyId::G6, KeyId::G7, KeyId::G8, KeyId::G9};

// Levenshtein distance kept in one row: row[j] is the cost of a's first i characters against b's
// first j, and diagonal holds the previous row's row[j-1]. For example, "kye" to "key" is 2, and
// "dvices" to "devices" is 1.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A name from a list of names in several languages, or a list position.
std::optional<int> ParseListEntry(std::string_view text, int count, const char* what,
                                  const std::vector<const LanguageTexts*>& languages,
                                  std::string (*nameOf)(uint32_t, const LanguageTexts&), std::string* error) {
  // A number within 0..count-1 is taken as a position first, so "3" means entry 3 even if some
  // name reads "3".
  if (const auto number = ParseNumber(text, 0, count - 1)) return static_cast<int>(*number);
  const std::string wanted = Lower(text);
  std::vector<std::string> names;
  for (const LanguageTexts* texts : languages) {
    for (int i = 0; i < count; ++i) {
      const std::string name = nameOf(static_cast<uint32_t>(i), *texts);
      // Names are compared case-insensitively in every given language in turn; empty names never
      // match.
      if (!name.empty() && Lower(name) == wanted) return i;
    }
  }
  // The error lists the names of the first language only.
  for (int i = 0; i < count; ++i) names.push_back(nameOf(static_cast<uint32_t>(i), *languages.front()));
  if (error) {
    *error = "unknown " + std::string(what) + " \"" + std::string(text) + "\"; accepted: " + JoinNames(names) +
             " (or their positions 0-" + std::to_string(count - 1) + ")";
  }
  return std::nullopt;
}

}  // namespace

// Only ASCII A-Z are folded; all other bytes, UTF-8 included, pass unchanged.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80) {
      // U+0080–U+009F in UTF-8: C2 80 – C2 9F.
      const auto code = static_cast<unsigned char>(text[++i]);
      shown += "\\u00";
      shown += kHex[code >> 4];
      shown += kHex[code & 15];
    } else {
      shown += static_cast<char>(byte);
    }
  }
  return shown;
}

std::optional<long long> ParseNumber(std::string_view text, long long min, long long max) {
  int base = 10;
  // Only a 0x or 0X prefix with digits after it selects hex; "0x" alone stays base 10 and fails on
  // the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // At most 12 digits are allowed after the prefix, so the value stays well within long long
  // before the range check. No sign, space or separator is accepted.
  if (text.empty() || text.size() > 12) return std::nullopt;
  long long value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
  }
  // Both bounds are inclusive: ParseNumber("0x1F", 0, 31) gives 31, while ParseNumber("32", 0, 31)
  // gives none.
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::vector<std::string> CloseNames(std::string_view text, const std::vector<std::string>& names, size_t limit) {
  const std::string wanted = Lower(text);
  std::vector<std::pair<size_t, std::string>> scored;
  for (const std::string& name : names) {
    const std::string lower = Lower(name);
    // Scores are taken against the lower-cased names. A name containing the input, or contained in
    // an input of two or more characters, counts as distance 1 at most.
    size_t score = EditDistance(wanted, lower);
    const bool related = !wanted.empty() && (lower.find(wanted) != std::string::npos ||
                                             (wanted.size() >= 2 && wanted.find(lower) != std::string::npos));
    if (related) score = std::min<size_t>(score, 1);
    // The cut-off grows with the input: 2 for short inputs, and a third of the length beyond that,
    // e.g. 3 for a 9-character input.
    if (score <= std::max<size_t>(2, wanted.size() / 3)) scored.emplace_back(score, name);
  }
  // The sort is stable, so names with the same score keep the order of the list given.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> close;
  for (const auto& entry : scored) {
    if (close.size() == limit) break;
    // A name occurring twice in the list is returned once, and at most limit names are returned.
    if (std::find(close.begin(), close.end(), entry.second) == close.end()) close.push_back(entry.second);
  }
  return close;
}

// Quotes each name and separates them with a comma and a space, so a and b give "a", "b"; an empty
// list gives an empty string.
std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += ", ";
    joined += "\"" + name + "\"";
  }
  return joined;
}

std::optional<int> ParseKey(std::string_view text, const std::vector<int>& allowed, const LanguageTexts& texts,
                            std::string* error) {
  auto isAllowed = [&](int code) { return std::find(allowed.begin(), allowed.end(), code) != allowed.end(); };
  // A 0x code must be at most 0x17F and among the allowed codes; it never falls back to name
  // lookup.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const auto code = ParseNumber(text, 0, 0x17F);
    if (code && isAllowed(static_cast<int>(*code))) return static_cast<int>(*code);
    if (error) *error = "\"" + std::string(text) + "\" is not the code of a key accepted here";
    return std::nullopt;
  }
  const std::string wanted = Lower(text);
  std::vector<std::string> names;
  // Names come from KeyCodeName in the given language and are compared in any letter case; the
  // first allowed code whose name matches wins.
  for (const int code : allowed) {
    const std::string name = KeyCodeName(code, texts);
    if (Lower(name) == wanted) return code;
    names.push_back(name);
  }
  for (const KeyAlias& alias : kKeyAliases) {
    if (wanted == alias.name && isAllowed(alias.code)) return alias.code;
  }
  if (error) {
    // Suggestions are drawn only from the names of the allowed keys.
    const std::vector<std::string> close = CloseNames(text, names);
    *error = "unknown key \"" + std::string(text) + "\"";
    *error += close.empty() ? "; see the command \"keys\" for the key names, or give a code like 0x11D"
                            : "; did you mean " + JoinNames(close) + "?";
  }
  return std::nullopt;
}

std::optional<Colour> ParseColour(std::string_view text) {
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  // Takes exactly six hex digits, with or without a leading '#'. The 0x prefix makes ParseNumber
  // read them as hex, so "ff8000" gives 0xFF8000, with red 0xFF.
  if (text.size() != 6) return std::nullopt;
  const std::string hex = "0x" + std::string(text);
  const auto value = ParseNumber(hex, 0, 0xFFFFFF);
  if (!value) return std::nullopt;
  return MakeColour(static_cast<int>(*value >> 16), static_cast<int>(*value >> 8), static_cast<int>(*value));
}

std::string ColourText(Colour colour) {
  char text[8];
  // Writes six upper-case hex digits without '#', e.g. FF8000; the buffer holds those and the
  // terminator.
  std::snprintf(text, sizeof text, "%02X%02X%02X", RedOf(colour), GreenOf(colour), BlueOf(colour));
  return text;
}

std::optional<int> ParseMedia(std::string_view text, const std::vector<const LanguageTexts*>& languages,
                              std::string* error) {
  return ParseListEntry(text, kMediaCount, "media function", languages, MediaName, error);
}

std::optional<int> ParseFunction(std::string_view text, const std::vector<const LanguageTexts*>& languages,
                                 std::string* error) {
  return ParseListEntry(text, kKeyboardFunctionCount, "keyboard function", languages, FunctionName, error);
}

KeyId LightingKeyOfCode(int code) {
  for (const LightingKeyRow& row : kLightingKeys) {
    if (row.code == code) return row.key;
  }
  return KeyId::None;
}

KeyId LightingKeyOfName(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower == "fn") return KeyId::Fn;
  // Accepts "g1" to "g9" in any case, so "G3" gives index 2, which is KeyId::G3. Everything else,
  // G0 and G10 included, is None.
  if (lower.size() == 2 && lower[0] == 'g' && lower[1] >= '1' && lower[1] <= '9') return kMacroKeyIds[lower[1] - '1'];
  return KeyId::None;
}

}  // namespace keyvane::cli
