/*
 * Puts one number or text into a template the user can edit, without printf. FindConversion scans
 * for '%' and ParseConversion reads the flags, width, precision and length letters. The first
 * conversion with a wanted letter is rendered, Pad widens it and Replace splices it in. Everything
 * else stays literal text.
 */
#include "shell/safe_format.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/utf16.h"

namespace keyvane {
namespace {

// Caps width and precision while their digits are read, so even "%999999999d" pads to at most 256
// units.
constexpr int kMaxWidth = 256;

struct Conversion {
  std::size_t begin = 0;  // position of '%'
  std::size_t end = 0;    // one past the conversion letter
  bool leftAlign = false;
  bool zeroPad = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  int width = 0;
  std::optional<int> precision;
  char letter = 0;
};

int ReadNumber(std::string_view templ, std::size_t& pos) {
  int value = 0;
  while (pos < templ.size() && templ[pos] >= '0' && templ[pos] <= '9') {
    // Clamping at each digit keeps value from overflowing int: "%99999d" reads 9, then 99, then
    // 256, and stays at 256.
    value = std::min(kMaxWidth, value * 10 + (templ[pos] - '0'));
    ++pos;
  }
  return value;
}

// Parses the conversion that starts at pos ('%'); nothing when the text there is not one.
std::optional<Conversion> ParseConversion(std::string_view templ, std::size_t pos) {
  Conversion c;
  c.begin = pos++;
  for (bool flags = true; flags && pos < templ.size();) {
    switch (templ[pos]) {
      case '-': c.leftAlign = true; break;
      case '0': c.zeroPad = true; break;
      case '+': c.plus = true; break;
      case ' ': c.space = true; break;
      case '#': c.alternate = true; break;
      // continue skips the ++pos, so the first character that is not a flag is left for the width.
      default: flags = false; continue;
    }
    ++pos;
  }
  c.width = ReadNumber(templ, pos);
  if (pos < templ.size() && templ[pos] == '.') {
    ++pos;
    c.precision = ReadNumber(templ, pos);
  }
  // Length letters are skipped and have no effect, because the caller fixes the value's type.
  while (pos < templ.size() &&
         std::string_view("hlLqjzt").find(templ[pos]) != std::string_view::npos) {
    ++pos;
  }
  // A '%' that ends the text, or is followed only by flags, digits or length letters, is not a
  // conversion.
  if (pos >= templ.size()) return std::nullopt;
  c.letter = templ[pos];
  c.end = pos + 1;
  return c;
}

// The first conversion whose letter is one of letters. "%%" is skipped as a pair, so "%%d" holds
// no conversion.
std::optional<Conversion> FindConversion(std::string_view templ, std::string_view letters) {
  std::size_t pos = 0;
  while ((pos = templ.find('%', pos)) != std::string_view::npos) {
    if (pos + 1 < templ.size() && templ[pos + 1] == '%') {
      pos += 2;
      continue;
    }
    const auto c = ParseConversion(templ, pos);
    if (c && letters.find(c->letter) != std::string_view::npos) return c;
    // A conversion with another letter, or one that cannot be parsed, stays as text. The search
    // goes on after its '%', so a number still reaches the %d in "%s %d".
    ++pos;
  }
  return std::nullopt;
}

std::string Pad(std::string body, const Conversion& c, std::size_t length, std::size_t signLength) {
  // length is bytes for numbers and UTF-16 units for text.
  if (static_cast<int>(length) >= c.width) return body;
  const std::size_t fill = static_cast<std::size_t>(c.width) - length;
  if (c.leftAlign) return body + std::string(fill, ' ');
  // The zeros go after the sign or prefix: "%+05d" with 42 gives "+0042". A precision, or %s,
  // makes the padding spaces instead.
  if (c.zeroPad && !c.precision && c.letter != 's') return body.insert(signLength, fill, '0');
  return std::string(fill, ' ') + body;
}

std::string Replace(std::string_view templ, const Conversion& c, const std::string& with) {
  return std::string(templ.substr(0, c.begin)) + with + std::string(templ.substr(c.end));
}

}  // namespace

std::string FormatWithNumber(std::string_view templ, long long value) {
  const auto c = FindConversion(templ, "diuxX");
  if (!c) return std::string(templ);

  std::string sign;
  unsigned long long magnitude = 0;
  if (c->letter == 'd' || c->letter == 'i') {
    // Negating through unsigned keeps LLONG_MIN from overflowing.
    magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                          : static_cast<unsigned long long>(value);
    sign = value < 0 ? "-" : c->plus ? "+" : c->space ? " " : "";
  } else if (value < 0 && value >= INT32_MIN) {
    magnitude = static_cast<std::uint32_t>(value);
  } else {
    magnitude = static_cast<unsigned long long>(value);
  }

  const bool hex = c->letter == 'x' || c->letter == 'X';
  const char* digitSet = c->letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), digitSet[magnitude % (hex ? 16 : 10)]);
    magnitude /= hex ? 16 : 10;
  } while (magnitude != 0);
  if (c->precision && digits.size() < static_cast<std::size_t>(*c->precision)) {
    digits.insert(0, static_cast<std::size_t>(*c->precision) - digits.size(), '0');
  }
  // As with printf, "%.0d" with 0 prints no digits.
  if (c->precision && *c->precision == 0 && value == 0) digits.clear();
  if (hex && c->alternate && value != 0) sign = c->letter == 'X' ? "0X" : "0x";

  const std::string body = sign + digits;
  return Replace(templ, *c, Pad(body, *c, body.size(), sign.size()));
}

std::string FormatWithText(std::string_view templ, std::string_view text) {
  const auto c = FindConversion(templ, "s");
  if (!c) return std::string(templ);
  std::string body(c->precision ? CutToUtf16Units(text, static_cast<std::size_t>(*c->precision))
                                : text);
  // Text width counts UTF-16 units, the same units the precision cut uses.
  return Replace(templ, *c, Pad(body, *c, Utf16Length(body), 0));
}

}  // namespace keyvane
