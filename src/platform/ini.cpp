/*
 * Profile-file calls built on IniDocument. Each call loads the file anew, so nothing is kept
 * between calls. A write loads, changes and saves the whole document. Integers are read from the
 * start of the value and clamped on overflow.
 */
#include "platform/ini.h"

#include <limits>

#include "platform/ini_document.h"

namespace keyvane {

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t capacity,
                                    const std::string& path) {
  return IniDocument::Load(path).GetString(section, key, defaultValue, capacity);
}

long long GetPrivateProfileInt(std::string_view section, std::string_view key,
                               long long defaultValue, const std::string& path) {
  const auto value = IniDocument::Load(path).Get(section, key);
  // Only a missing key gives the default; a value with no leading digits gives 0.
  return value ? ParseLeadingInt(*value) : defaultValue;
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path,
                               std::string* error) {
  IniFileState state = IniFileState::kMissing;
  IniDocument doc = IniDocument::Load(path, &state);
  // Only an unreadable file stops the write; a missing one goes on to Set and Save.
  if (state == IniFileState::kUnreadable) {
    if (error) *error = "cannot read '" + path + "'";
    return false;
  }
  if (!doc.Set(section, key, value)) {
    if (error) *error = "a line break, '=' or ']' cannot be stored in an ini name or value";
    return false;
  }
  return doc.Save(path, error);
}

// Skips spaces and tabs, takes an optional sign, then reads digits up to the first non-digit.
long long ParseLeadingInt(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  constexpr long long kMax = std::numeric_limits<long long>::max();
  long long value = 0;
  bool saturated = false;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    const int digit = text[pos] - '0';
    // Checks that value * 10 + digit would not pass the maximum. The remaining digits are still
    // consumed after saturation.
    if (value > (kMax - digit) / 10) {
      saturated = true;
    } else if (!saturated) {
      value = value * 10 + digit;
    }
  }
  // "-9223372036854775808" saturates on its last digit and comes back as the minimum.
  if (saturated) return negative ? std::numeric_limits<long long>::min() : kMax;
  return negative ? -value : value;
}

}  // namespace keyvane
