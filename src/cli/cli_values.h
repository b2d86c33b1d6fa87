#pragma once

// Reading the values users type on the command line: key names, numbers, colours, media and
// function names. Every reader says, on failure, what was wrong and what is accepted.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lighting/colour.h"
#include "lighting/lighting_keys.h"

namespace keyvane {
class LanguageTexts;
}

namespace keyvane::cli {

// Lower-case ASCII copy (other bytes unchanged), for comparing names without regard to case.
std::string Lower(std::string_view text);

// `text` with its control characters (C0, DEL and the C1 range U+0080–U+009F) written as escapes
// ("\x1b", "\u009b"): a macro name or text from a file or the keyboard cannot move the cursor,
// clear the screen or start a line of its own in human output.
std::string Printable(std::string_view text);

// A whole number in [min, max] (decimal, or hexadecimal after "0x").
std::optional<long long> ParseNumber(std::string_view text, long long min, long long max);

// A key code among `allowed`, named as the key table names it (any letter case, "Up", "Left Ctrl"
// and the like also accepted) or given as a code ("0x11D"). On failure `error` names the problem
// and the closest names.
std::optional<int> ParseKey(std::string_view text, const std::vector<int>& allowed, const LanguageTexts& texts,
                            std::string* error);

// "RRGGBB" or "#RRGGBB".
std::optional<Colour> ParseColour(std::string_view text);
std::string ColourText(Colour colour);

// A media index (0–17) or keyboard function index (0–10) from its name in any of `languages`, or
// its list position.
std::optional<int> ParseMedia(std::string_view text, const std::vector<const LanguageTexts*>& languages,
                              std::string* error);
std::optional<int> ParseFunction(std::string_view text, const std::vector<const LanguageTexts*>& languages,
                                 std::string* error);

// Names among `names` close to `text` (same start, one containing the other, or a few letters
// apart), at most `limit`.
std::vector<std::string> CloseNames(std::string_view text, const std::vector<std::string>& names, size_t limit = 8);
std::string JoinNames(const std::vector<std::string>& names);

// The key button the lighting colours for a key code (G1–G9 and Fn have names of their own);
// KeyId::None for a key without one.
KeyId LightingKeyOfCode(int code);
// The lighting key of "G1"…"G9" or "Fn", else KeyId::None.
KeyId LightingKeyOfName(std::string_view name);

}  // namespace keyvane::cli
