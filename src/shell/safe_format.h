#pragma once

// Language texts come from a file the user can edit, so they are never handed to printf. These
// substitute the first conversion of the kind the text is meant to carry and leave everything
// else — other conversions, "%n", "%%", a lone '%' — as literal text.
//
// A conversion is '%', flags from "-+ #0", a width, a precision ".n", length letters from "hlLqjzt",
// then the conversion letter. Widths and precisions above 256 are held at 256, so a hostile
// "%999999999d" cannot make a huge text.
#include <string>
#include <string_view>

namespace keyvane {

// The first %d / %i / %u / %x / %X with its flags, width and precision ("%03x" gives "01a").
// Negative values under %u, %x and %X show their 32-bit two's complement, as printf does with int.
std::string FormatWithNumber(std::string_view templ, long long value);

// The first %s, with '-' and a width (padding with spaces) and a precision that limits the text
// (widths and precisions count UTF-16 code units, as the wide-character printf counts them).
std::string FormatWithText(std::string_view templ, std::string_view text);

}  // namespace keyvane
