/*
 * Converts between UTF-8 and UTF-16 code units and between code units and little-endian bytes, and
 * measures, repairs and cuts UTF-8 text. DecodeChecked is the single validator: Utf8CharLength
 * exposes it directly, while DecodeUtf8 wraps it to give U+FFFD and step one byte on failure.
 * Utf8ToUtf16, Utf16Length and CutToUtf16Units all decode through DecodeUtf8, so they agree on how
 * many units a text takes. AsciiWordsAt lets RepairedUtf8 and CutToUtf16Units pass runs of ASCII
 * eight bytes at a time before decoding character by character.
 */
#include "platform/utf16.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace keyvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The well-formed character at pos into value, and its length in bytes; 0 for malformed,
// overlong, surrogate and out-of-range sequences.
std::size_t DecodeChecked(std::string_view text, std::size_t pos, char32_t& value) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  value = lead;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    // Continuation bytes 0x80–0xBF and leads 0xF8–0xFF match no pattern.
    return 0;
  }
  // Written as a subtraction so the test cannot overflow; a sequence cut short by the end of the
  // text is malformed.
  if (length > text.size() - pos) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    // E2 82 AC builds 0x2, then 0x82, then 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80. F4 90 80 80 gives
  // 0x110000, which is out of range, and ED A0 80 gives the surrogate 0xD800.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

// Decodes one character at pos and advances pos past it; malformed, overlong and surrogate
// sequences consume one byte and give U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  char32_t value = 0;
  const std::size_t length = DecodeChecked(text, pos, value);
  // Stepping one byte past a bad byte lets a valid character right after it still decode.
  pos += length == 0 ? 1 : length;
  return length == 0 ? kReplacement : value;
}

// The byte count depends on the range; 0x20AC falls in the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::size_t Utf8CharLength(std::string_view text, std::size_t pos) {
  char32_t value = 0;
  return DecodeChecked(text, pos, value);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Each byte gives at most one unit, since only four-byte sequences give two, so this reserve
  // always suffices.
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t c = DecodeUtf8(utf8, pos);
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // The reverse of the split: D83D DE00 gives 0xF400 + 0x200 + 0x10000 = 0x1F600.
      AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);  // a lone surrogate
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

// On a little-endian machine a unit's bytes in memory are already its bytes on disk.
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

std::u16string Utf16LeBytesToUnits(std::string_view bytes) {
  // Integer division drops an odd trailing byte.
  std::u16string out(bytes.size() / 2, u'\0');
  if (kLittleEndian) {
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(char16_t));
    return out;
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The low byte comes first, the high byte second.
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return out;
}

std::string Utf16UnitsToLeBytes(std::u16string_view units) {
  if (kLittleEndian) return std::string(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t));
  std::string out;
  out.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

std::size_t AsciiWordsAt(std::string_view text, std::size_t pos, std::size_t limit) {
  // pos must not exceed text.size(); bytes after the last whole word are not counted, so 13 ASCII
  // bytes give 8.
  const std::size_t end = pos + std::min(limit, text.size() - pos);
  std::size_t at = pos;
  for (std::uint64_t word = 0; at + sizeof word <= end; at += sizeof word) {
    std::memcpy(&word, text.data() + at, sizeof word);
    // ASCII bytes have their top bit clear, so any set top bit stops the count at the start of
    // that word.
    if ((word & 0x8080808080808080ull) != 0) break;
  }
  return at - pos;
}

std::string RepairedUtf8(std::string_view text) {
  std::string repaired;
  std::size_t copied = 0;  // where the well-formed run not yet copied starts
  std::size_t pos = 0;
  while (pos < text.size()) {
    // The result may be 0, and then the byte at pos is checked as a character.
    pos += AsciiWordsAt(text, pos);
    if (pos == text.size()) break;
    const std::size_t length = Utf8CharLength(text, pos);
    if (length != 0) {
      pos += length;
      continue;
    }
    // Copies the valid run before the bad byte, then the three bytes of U+FFFD.
    repaired.append(text.substr(copied, pos - copied)).append("\xEF\xBF\xBD");
    // Only the bad byte is dropped: "a\xFFb" becomes "a", U+FFFD, "b".
    copied = ++pos;
  }
  if (copied == 0) return std::string(text);  // well-formed throughout: one copy
  return repaired.append(text.substr(copied));
}

std::size_t Utf16Length(std::string_view utf8) {
  // Malformed bytes count one unit each, matching the U+FFFD that Utf8ToUtf16 writes for them.
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) units += DecodeUtf8(utf8, pos) >= 0x10000 ? 2 : 1;
  return units;
}

std::string_view CutToUtf16Units(std::string_view utf8, std::size_t maxUnits) {
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // ASCII takes one unit a byte.
    const std::size_t ascii = AsciiWordsAt(utf8, pos, maxUnits - units);
    // Capping the ASCII skip at maxUnits - units keeps units at or below maxUnits, so the
    // subtraction never wraps.
    pos += ascii;
    units += ascii;
    if (pos == utf8.size()) break;
    std::size_t next = pos;
    // Decoding into a copy of pos means pos advances only when the character fits.
    const std::size_t width = DecodeUtf8(utf8, next) >= 0x10000 ? 2 : 1;
    // A character that needs two units is never split: with one unit left, U+1F600 ends the cut.
    if (units + width > maxUnits) break;
    units += width;
    pos = next;
  }
  // The result points into utf8, so it is valid only while the caller's text lives.
  return utf8.substr(0, pos);
}

}  // namespace keyvane
