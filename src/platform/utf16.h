#pragma once

// Conversions between the UTF-8 text used inside the core and the UTF-16LE text of stored formats
// (profile files, macro names, ini files saved by Windows tools). Malformed input never stops a
// conversion: each broken sequence becomes U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

namespace keyvane {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Bytes <-> code units in little-endian order; an odd trailing byte is dropped.
std::u16string Utf16LeBytesToUnits(std::string_view bytes);
std::string Utf16UnitsToLeBytes(std::u16string_view units);

// The length in bytes (1–4) of the well-formed UTF-8 character at pos (pos < text.size()), or 0
// when the bytes there are malformed, overlong, an encoded surrogate or above U+10FFFF. For
// readers that must refuse such text rather than repair it.
std::size_t Utf8CharLength(std::string_view text, std::size_t pos);

// The text with each byte that starts no well-formed character replaced by U+FFFD, as a trip
// through UTF-16 and back would give, in one pass: text read from outside handed on as valid UTF-8.
std::string RepairedUtf8(std::string_view text);

// How many bytes from pos on are plain ASCII, counted in whole eight-byte words and at most limit:
// the quick way past the ASCII that makes up most text, one test a word instead of one a byte.
std::size_t AsciiWordsAt(std::string_view text, std::size_t pos, std::size_t limit = std::string_view::npos);

// Number of UTF-16 code units the UTF-8 text takes (characters above U+FFFF count two).
std::size_t Utf16Length(std::string_view utf8);

// The longest prefix of the UTF-8 text that fits in maxUnits UTF-16 code units, cut only between
// whole characters.
std::string_view CutToUtf16Units(std::string_view utf8, std::size_t maxUnits);

}  // namespace keyvane
