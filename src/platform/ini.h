#pragma once

// The private-profile functions: one call reads or writes one key of an ini file on disk. Each
// call reads the whole file; to read many keys of one file, load an IniDocument once instead.
#include <cstddef>
#include <string>
#include <string_view>

namespace keyvane {

// The value of key in section of the file at path (trimmed, one pair of enclosing quotes
// removed), or defaultValue when the file, the section or the key is missing; cut so that it
// fits capacity UTF-16 code units including the terminator.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t capacity,
                                    const std::string& path);

// The value read as a number (see ParseLeadingInt), or defaultValue when the key is missing.
long long GetPrivateProfileInt(std::string_view section, std::string_view key,
                               long long defaultValue, const std::string& path);

// Sets key in section of the file at path, creating the file or the section when missing. Only
// that key's line changes; every other line and the file's encoding stay as they were. The file
// is replaced through a temporary file, so a failure (reported as false) leaves it intact. A file
// that exists but cannot be read is not written.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path,
                               std::string* error = nullptr);

// The number at the start of text the way the profile functions read numbers: optional blanks, an
// optional sign, then the leading decimal digits ("1abc" is 1); 0 when there are no digits.
// Values beyond the range of long long are held at its limits.
long long ParseLeadingInt(std::string_view text);

}  // namespace keyvane
