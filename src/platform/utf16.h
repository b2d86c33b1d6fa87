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

// Number of UTF-16 code units the UTF-8 text takes (characters above U+FFFF count two).
std::size_t Utf16Length(std::string_view utf8);

// The longest prefix of the UTF-8 text that fits in maxUnits UTF-16 code units, cut only between
// whole characters.
std::string_view CutToUtf16Units(std::string_view utf8, std::size_t maxUnits);

}  // namespace keyvane
