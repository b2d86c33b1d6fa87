/*
 * Builds, at compile time, the fixed data of the lighting preview: the 104 drawn key buttons in
 * drawing order, a 192-colour rainbow palette assembled from two ramps, three intensity curves,
 * the 23 × 6 key matrix that column, row and ripple effects run over, and the key scripts of
 * effects 10, 14 and 18. A slot is a position in kPreviewKeyOrder, which PreviewSlotOf finds by
 * linear search. K::None marks empty cells and unlit steps and gives slot -1. Every table is
 * constexpr, so nothing here changes at run time.
 */
#pragma once

// The fixed tables the lighting preview draws from: the key buttons in drawing order, the rainbow
// palette, the intensity curves, the key matrix the waves and ripples run over, and the scripts of the
// twinkle, sweep and ring effects.
#include <array>
#include <cstdint>

#include "lighting/colour.h"
#include "lighting/lighting_keys.h"

namespace keyvane::preview {

using K = KeyId;
// K::None is not in kPreviewKeyOrder, so PreviewSlotOf returns -1 for it, and Paint and Light skip
// that slot.
constexpr K __ = K::None;  // an empty cell or an unlit step

// The palette size is 6 runs × 32 colours. PaletteAt and Advance wrap at this length, so index 192
// shows the same colour as 0.
constexpr int kPreviewKeyCount = 104;
constexpr int kPaletteSize = 192;
constexpr int kMatrixColumns = 23;
constexpr int kMatrixRows = 6;       // rows 1–6 hold keys
constexpr int kRippleRows = 8;       // rows 7 and 8 lie below the keyboard and light nothing

// The key buttons the preview draws, in drawing order (right Win is not drawn; Fn is).
constexpr std::array<K, kPreviewKeyCount> kPreviewKeyOrder{
    K::Pause,  K::Scroll,   K::Print,    K::F12,      K::F11,    K::F10,     K::F9,      K::F8,
    K::F7,     K::F6,       K::F5,       K::F4,       K::F3,     K::F2,      K::F1,      K::Esc,
    K::Grave,  K::Tab,      K::CapsLock, K::LShift,   K::LCtrl,  K::LWin,    K::LAlt,    K::Space,
    K::RAlt,   K::Fn,       K::App,      K::RCtrl,    K::Left,   K::Down,    K::Right,   K::Kp0,
    K::KpDot,  K::KpEnter,  K::KpPlus,   K::KpMinus,  K::KpStar, K::KpSlash, K::NumLock, K::PageUp,
    K::Home,   K::Insert,   K::Backspace,K::Equals,   K::Minus,  K::D0,      K::D9,      K::D8,
    K::D7,     K::D6,       K::D5,       K::D4,       K::D3,     K::D2,      K::D1,      K::Q,
    K::A,      K::Z,        K::X,        K::C,        K::V,      K::B,       K::N,       K::M,
    K::Comma,  K::Period,   K::Slash,    K::RShift,   K::Up,     K::Kp1,     K::Kp2,     K::Kp3,
    K::Kp6,    K::Kp9,      K::Kp8,      K::Kp7,      K::PageDown,K::End,    K::Delete,  K::Backslash,
    K::RBracket,K::LBracket,K::P,        K::O,        K::I,      K::U,       K::Y,       K::T,
    K::R,      K::E,        K::W,        K::S,        K::D,      K::F,       K::G,       K::H,
    K::J,      K::K,        K::L,        K::Semicolon,K::Quote,  K::Enter,   K::Kp4,     K::Kp5,
};

// Rainbow palette: six runs of 32 colours built from a rising and a falling ramp.
constexpr std::array<uint8_t, 32> kRampUp{
    1,   3,   5,   7,   10,  14,  18,  22,  26,  32,  38,  44,  50,  57,  65,  73,
    81,  89,  99,  109, 119, 129, 140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
// RampValue reads the entry with the same position i as the rising ramp, so both ramps are stepped
// together within one run.
constexpr std::array<uint8_t, 32> kRampDown{
    248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124, 114, 104, 94,  85,  77,
    69,  61,  53,  47,  41,  35,  29,  24,  20,  16,  12,  8,   6,   4,   2,   0};

// One run per row: where each of red, green and blue comes from.
enum class Ramp : uint8_t { Zero, Full, Up, Down };
// Each channel takes its value from the named ramp at the current position within the run.
struct PaletteRun {
  Ramp red, green, blue;
};
// Each run holds one channel at full, one at zero and one on a ramp. For example, palette index 40
// falls in run 1 at i = 8: red comes from kRampDown[8], green is 255 and blue is 0.
constexpr std::array<PaletteRun, 6> kPaletteRuns{{
    //  red          green        blue
    {Ramp::Full, Ramp::Up,   Ramp::Zero},
    {Ramp::Down, Ramp::Full, Ramp::Zero},
    {Ramp::Zero, Ramp::Full, Ramp::Up  },
    {Ramp::Zero, Ramp::Down, Ramp::Full},
    {Ramp::Up,   Ramp::Zero, Ramp::Full},
    {Ramp::Full, Ramp::Zero, Ramp::Down},
}};

// The final return is reached only for a value outside the four enumerators.
constexpr int RampValue(Ramp ramp, int i) {
  switch (ramp) {
    case Ramp::Zero: return 0;
    case Ramp::Full: return 255;
    case Ramp::Up: return kRampUp[i];
    case Ramp::Down: return kRampDown[i];
  }
  return 0;
}

constexpr std::array<Colour, kPaletteSize> MakePalette() {
  std::array<Colour, kPaletteSize> palette{};
  for (int run = 0; run < 6; ++run) {
    for (int i = 0; i < 32; ++i) {
      const PaletteRun& r = kPaletteRuns[run];
      // Entry run × 32 + i, so the six runs follow one another in table order.
      palette[run * 32 + i] = MakeColour(RampValue(r.red, i), RampValue(r.green, i), RampValue(r.blue, i));
    }
  }
  return palette;
}
constexpr std::array<Colour, kPaletteSize> kRainbowPalette = MakePalette();

// Intensity table A: a rise of 48 values, then the same values falling.
constexpr std::array<uint8_t, 48> kIntensityRiseA{
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};
// Table B: a fast rise, the fall of table A (its first 47 values reversed), a slow tail, then dark.
constexpr std::array<uint8_t, 17> kIntensityRiseB{
    0, 4, 8, 14, 22, 33, 45, 61, 77, 94, 114, 134, 158, 182, 206, 234, 255};
constexpr std::array<uint8_t, 17> kIntensityTailB{
    20, 18, 16, 14, 12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 2, 1, 0};
// Table C: a slow start, then table A's rise from 27 to 255; then the same 64 values falling.
constexpr std::array<uint8_t, 18> kIntensityStartC{
    3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24};

constexpr std::array<uint8_t, 96> MakeIntensityA() {
  std::array<uint8_t, 96> t{};
  // Filled from both ends at once, so the table is symmetric: t[0] and t[95] are both the first
  // rise value, and 255 sits at 47 and 48.
  for (int i = 0; i < 48; ++i) {
    t[i] = kIntensityRiseA[i];
    t[95 - i] = kIntensityRiseA[i];
  }
  return t;
}
constexpr std::array<uint8_t, 128> MakeIntensityB() {
  std::array<uint8_t, 128> t{};
  int n = 0;
  for (uint8_t v : kIntensityRiseB) t[n++] = v;
  // 17 rise values, plus 47 falling values, plus 17 tail values fill 81 entries; indices 81–127
  // stay 0, a dark stretch in effect 2's single-colour wave.
  for (int i = 46; i >= 0; --i) t[n++] = kIntensityRiseA[i];
  for (uint8_t v : kIntensityTailB) t[n++] = v;
  return t;  // the rest stays 0
}
constexpr std::array<uint8_t, 128> MakeIntensityC() {
  std::array<uint8_t, 128> t{};
  int n = 0;
  for (uint8_t v : kIntensityStartC) t[n++] = v;
  // Starting the rise at its third value, 18 start values plus 46 rise values fill exactly indices
  // 0–63.
  for (int i = 2; i < 48; ++i) t[n++] = kIntensityRiseA[i];
  // Mirrors the first half into the second, so t[127] equals t[0] and the peak of 255 sits at 63
  // and 64.
  for (int i = 0; i < 64; ++i) t[127 - i] = t[i];
  return t;
}
constexpr std::array<uint8_t, 96> kIntensityA = MakeIntensityA();
constexpr std::array<uint8_t, 128> kIntensityB = MakeIntensityB();
constexpr std::array<uint8_t, 128> kIntensityC = MakeIntensityC();

// The key matrix: one row per column 0–22, rows 1–6 top to bottom. A key standing in two cells is
// lit when either is.
constexpr std::array<std::array<K, kMatrixRows>, kMatrixColumns> kKeyMatrix{{
    /*  0 */ {__,         __,          __,          __,           __,          K::LCtrl  },
    /*  1 */ {__,         K::Grave,    K::Tab,      K::CapsLock,  K::LShift,   K::LWin   },
    /*  2 */ {K::Esc,     K::D1,       K::Q,        K::A,         K::Z,        K::LAlt   },
    /*  3 */ {K::F1,      K::D2,       K::W,        K::S,         K::X,        __        },
    /*  4 */ {K::F2,      K::D3,       K::E,        K::D,         K::C,        __        },
    /*  5 */ {K::F3,      K::D4,       K::R,        K::F,         K::V,        __        },
    /*  6 */ {K::F4,      K::D5,       K::T,        K::G,         K::B,        K::Space  },
    /*  7 */ {__,         K::D6,       K::Y,        K::H,         K::N,        __        },
    /*  8 */ {K::F5,      K::D7,       K::U,        K::J,         K::M,        __        },
    /*  9 */ {K::F6,      K::D8,       K::I,        K::K,         K::Comma,    K::RAlt   },
    /* 10 */ {K::F7,      K::D9,       K::O,        K::L,         K::Period,   K::RAlt   },
    /* 11 */ {K::F8,      K::D0,       K::P,        K::Semicolon, K::Slash,    K::Fn     },
    /* 12 */ {K::F9,      K::Minus,    K::LBracket, K::Quote,     __,          K::App    },
    /* 13 */ {K::F10,     K::Equals,   K::RBracket, K::Enter,     __,          __        },
    /* 14 */ {K::F11,     K::Backspace,K::Backslash,__,           K::RShift,   K::RCtrl  },
    /* 15 */ {K::F12,     K::Backspace,K::Backslash,__,           K::RShift,   K::RCtrl  },
    /* 16 */ {K::Print,   K::Insert,   K::Delete,   __,           __,          K::Left   },
    /* 17 */ {K::Scroll,  K::Home,     K::End,      __,           K::Up,       K::Down   },
    /* 18 */ {K::Pause,   K::PageUp,   K::PageDown, __,           __,          K::Right  },
    /* 19 */ {__,         K::NumLock,  K::Kp7,      K::Kp4,       K::Kp1,      K::Kp0    },
    /* 20 */ {__,         K::KpSlash,  K::Kp8,      K::Kp5,       K::Kp2,      K::Kp0    },
    /* 21 */ {__,         K::KpStar,   K::Kp9,      K::Kp6,       K::Kp3,      K::KpDot  },
    /* 22 */ {__,         K::KpMinus,  __,          K::KpPlus,    K::KpEnter,  __        },
}};

// Rings of effect 18 around the O key, from the centre outward.
constexpr int kRingGroupCount = 12;
// Rows are padded with __ to 12 entries. The row number is the ring number that MakeRingOfSlot
// stores, and Rings18 uses it to offset each ring's colour.
constexpr std::array<std::array<K, 12>, kRingGroupCount> kRingGroups{{
    /*  0 */ {K::O,       __,        __,        __,        __,        __,        __,        __,        __,        __,        __,        __       },
    /*  1 */ {K::D9,      K::I,      K::K,      K::L,      K::P,      K::D0,     __,        __,        __,        __,        __,        __       },
    /*  2 */ {K::F8,      K::D8,     K::U,      K::J,      K::M,      K::Comma,  K::Period, K::Semicolon,K::LBracket,K::Minus,__,       __       },
    /*  3 */ {K::F7,      K::D7,     K::Y,      K::H,      K::N,      K::RAlt,   K::Slash,  K::Quote,  K::RBracket,K::Equals,K::F9,     __       },
    /*  4 */ {K::F6,      K::D6,     K::T,      K::G,      K::B,      K::Fn,     K::RShift, K::Enter,  K::Backslash,K::Backspace,K::F10, K::F11   },
    /*  5 */ {K::F5,      K::D5,     K::R,      K::F,      K::V,      K::Space,  K::App,    K::RCtrl,  K::Delete, K::Insert, K::F12,    __       },
    /*  6 */ {K::F4,      K::D4,     K::E,      K::D,      K::C,      K::Left,   K::Up,     K::End,    K::Home,   K::Print,  __,        __       },
    /*  7 */ {K::F3,      K::D3,     K::W,      K::S,      K::X,      K::Down,   K::Right,  K::PageDown,K::PageUp,K::Pause,  K::Scroll, __       },
    /*  8 */ {K::F2,      K::D2,     K::Q,      K::A,      K::Z,      K::LAlt,   K::Kp1,    K::Kp4,    K::Kp7,    K::NumLock,__,        __       },
    /*  9 */ {K::F1,      K::D1,     K::Tab,    K::CapsLock,K::LShift,K::LWin,   K::Kp0,    K::Kp2,    K::Kp5,    K::Kp8,    K::KpSlash,__       },
    /* 10 */ {K::Esc,     K::Grave,  K::LCtrl,  K::KpDot,  K::Kp3,    K::Kp6,    K::Kp9,    K::KpStar, __,        __,        __,        __       },
    /* 11 */ {K::KpEnter, K::KpPlus, K::KpMinus,__,        __,        __,        __,        __,        __,        __,        __,        __       },
}};

// The order in which effect 10 lights its keys, three per tick.
constexpr std::array<K, kPreviewKeyCount> kTwinkleOrder{
    K::R,      K::RAlt,    K::Enter,   K::Z,       K::Grave,   K::Kp1,     K::KpMinus, K::KpPlus,
    K::KpStar, K::D4,      K::Delete,  K::CapsLock,K::F3,      K::Slash,   K::K,       K::F6,
    K::KpEnter,K::Insert,  K::Q,       K::D3,      K::D7,      K::H,       K::End,     K::Kp2,
    K::F5,     K::Space,   K::PageUp,  K::F12,     K::Kp4,     K::Tab,     K::Period,  K::LAlt,
    K::Kp0,    K::F11,     K::U,       K::PageDown,K::Esc,     K::V,       K::D1,      K::LWin,
    K::O,      K::G,       K::F9,      K::B,       K::D6,      K::LCtrl,   K::F10,     K::F1,
    K::Up,     K::L,       K::Kp3,     K::RCtrl,   K::LBracket,K::Scroll,  K::Pause,   K::T,
    K::D9,     K::Kp7,     K::KpSlash, K::Kp9,     K::KpDot,   K::Backslash,K::F7,     K::Down,
    K::Kp6,    K::A,       K::Minus,   K::Semicolon,K::F2,     K::D8,      K::Backspace,K::F,
    K::S,      K::RBracket,K::Y,       K::E,       K::Equals,  K::Left,    K::X,       K::C,
    K::NumLock,K::D2,      K::Print,   K::N,       K::Comma,   K::W,       K::J,       K::Kp8,
    K::D,      K::Home,    K::Fn,      K::App,     K::F8,      K::Right,   K::D5,      K::I,
    K::D0,     K::RShift,  K::LShift,  K::Kp5,     K::Quote,   K::P,       K::F4,      K::M,
};

// The six sweep paths of effect 14, each by its key at steps 0–19.
constexpr int kSweepSteps = 20;
// Indexed by sharedStep_, covering steps 0–19. A __ at a step means that path lights nothing
// during that tick.
constexpr std::array<std::array<K, kSweepSteps>, 6> kSweepPaths{{
    /* 1 */ {K::Esc,    K::F1,     K::F2,   K::F3,   K::F4,     K::F5,    K::F6,     K::F7,    K::F8,     K::D0,    K::P,     K::L,      K::Comma,  K::M,  K::N,  K::H,  K::Y,  K::D7, K::D8, __      },
    /* 2 */ {K::KpEnter,K::KpDot,  K::Kp0,  K::Right,K::Down,   K::Left,  K::RCtrl,  K::App,   K::Fn,     K::RAlt,  K::N,     K::H,      K::Y,      K::D7, K::D8, K::D9, K::D0, K::P,  K::L,  K::Comma},
    /* 3 */ {__,        __,        __,      __,      __,        K::Grave, K::D1,     K::D2,    K::D3,     K::D4,    K::D5,    K::D6,     K::D7,     K::D8, K::I,  K::J,  K::H,  K::Y,  __,    __      },
    /* 4 */ {__,        K::KpEnter,K::Kp3,  K::Kp2,  K::Kp1,    K::Up,    K::RShift, K::Slash, K::Period, K::Comma, K::M,     K::N,      K::H,      K::Y,  K::D7, K::D8, K::I,  K::J,  __,    __      },
    /* 5 */ {__,        __,        __,      __,      __,        __,       K::Tab,    K::Q,     K::W,      K::E,     K::R,     K::T,      K::Y,      K::U,  K::I,  K::O,  __,    __,    __,    __      },
    /* 6 */ {__,        __,        __,      __,      K::KpPlus, K::Kp6,   K::Kp5,    K::Kp4,   __,        __,       K::Enter, K::Quote,  K::Semicolon,K::L, K::K,  K::J,  K::H,  __,    __,    __      },
}};

// The pairs effect 14 lights after its sweep, numbers 0–15.
struct KeyPair {
  // Both keys of a pair are lit in the same tick.
  K first, second;
};
// Script14 reads entry sharedStep_ % 16 for steps 0–30, so the list is walked from the top about
// twice.
constexpr std::array<KeyPair, 16> kPairList{{
    {K::D7,    K::Comma},
    {K::D8,    K::M    },
    {K::D9,    K::N    },
    {K::D0,    K::H    },
    {K::P,     K::Y    },
    {K::L,     K::D7   },
    {K::Comma, K::D8   },
    {K::M,     K::D9   },
    {K::N,     K::D0   },
    {K::H,     K::P    },
    {K::Y,     K::L    },
    {K::U,     K::K    },
    {K::I,     K::J    },
    {K::O,     K::U    },
    {K::K,     K::I    },
    {K::J,     K::O    },
}};

// Position of a key in the drawing order, -1 when the preview does not draw it.
constexpr int PreviewSlotOf(K key) {
  // A linear search, usable in constant expressions, so the engine's tables are resolved at
  // compile time. A key that the order does not hold returns -1.
  for (int i = 0; i < kPreviewKeyCount; ++i) {
    if (kPreviewKeyOrder[i] == key) return i;
  }
  return -1;
}

}  // namespace keyvane::preview
