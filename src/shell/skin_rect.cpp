/*
 * Turns a skin value such as "10,20,80,24" into a SkinRect by scanning up to four numbers
 * separated by commas. Fields that are never reached keep 1. ReadSkinRect feeds it a value from
 * the skin file.
 */
#include "shell/skin_rect.h"

#include <climits>

#include "platform/ini_document.h"
#include "shell/ini_file.h"

namespace keyvane {
namespace {

// One "%d" conversion at pos: blanks, an optional sign, at least one digit.
bool ScanNumber(std::string_view text, std::size_t& pos, int& number) {
  std::size_t p = pos;
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  if (p >= text.size() || text[p] < '0' || text[p] > '9') return false;
  long long value = 0;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
    // Adding digits stops once value passes INT_MAX, so a long run of digits cannot overflow and
    // still clamps.
    if (value <= INT_MAX) value = value * 10 + (text[p] - '0');
  }
  value = negative ? -value : value;
  number = static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
  pos = p;
  return true;
}

}  // namespace

SkinRect ParseSkinRect(std::string_view value) {
  SkinRect rect;
  int* const fields[] = {&rect.x, &rect.y, &rect.width, &rect.height};
  std::size_t pos = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    if (i > 0) {
      // A missing comma ends the scan: "5 ,6" gives x = 5 and leaves y at 1.
      if (pos >= value.size() || value[pos] != ',') break;
      ++pos;
    }
    if (!ScanNumber(value, pos, *fields[i])) break;
  }
  return rect;
}

SkinRect ReadSkinRect(const CIniFile& skinFile, std::string_view section, std::string_view key) {
  // The default parses to (1, 1), which marks the control as outside the skin.
  return ParseSkinRect(
      skinFile.Document().GetString(section, key, kSkinRectDefault, kSkinValueCapacity));
}

}  // namespace keyvane
