#pragma once

// Language texts come from a file the user can edit, so they are never handed to printf. These
// substitute the first conversion of the kind the text is meant to carry (%d, %03x / %x, %s) and
// leave every other '%' as literal text.
#include <string>
#include <string_view>

namespace keyvane {

std::string FormatWithNumber(std::string_view templ, long long value);  // %d, %x, %03x …
std::string FormatWithText(std::string_view templ, std::string_view text);  // %s

}  // namespace keyvane
