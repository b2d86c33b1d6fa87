#pragma once

// The texts a skin file carries: the main window's link addresses, its language-dependent
// captions and the names of the lighting effects, in Chinese ("Control_Name", "Mode": language
// value 0) and English ("Control_Name1", "Mode1": language value 1).
#include <QString>
#include <utility>
#include <vector>

namespace skin_gen {

struct TextPair {
  const char* key;
  const char* chinese;
  const char* english;
};

const std::vector<TextPair>& CaptionTexts();
// One entry per effect code 1–20 (19 is not a known effect; a keyboard that lists it still gets
// a name).
const std::vector<TextPair>& EffectNames();
const std::vector<std::pair<const char*, const char*>>& LinkAddresses();

}  // namespace skin_gen
