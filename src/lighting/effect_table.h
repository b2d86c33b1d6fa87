#pragma once

// The lighting effects the utility knows: which of the panel's parameters each one offers and what
// choosing it writes into the profile's lighting record.
#include <array>
#include <cstdint>

namespace keyvane {

enum class ColourGroup : uint8_t { None, A, B };

// Which pictures and layout the direction control uses.
enum class DirectionPictures : uint8_t { None, LeftRight, UpDown, SpreadConverge };

enum class EffectWrite : uint8_t {
  Effect,                  // the effect code alone
  EffectAndMulticolour,    // the effect code and the panel's multicolour flag
  EffectAndMulticolourOn,  // the effect code and multicolour 1
  EffectThenKeyColours,    // the effect code, then the whole key colour block of the custom mode
};

struct EffectRow {
  int code;
  bool brightness;
  bool speed;
  DirectionPictures direction;
  ColourGroup colour;
  bool presetColour;
  bool customColours;
  EffectWrite write;
};

constexpr std::array<EffectRow, 19> kEffectTable{{
    // code bright speed  direction                          colour              preset custom write
    {1,    true,  true,  DirectionPictures::LeftRight,      ColourGroup::B,    false, false, EffectWrite::EffectAndMulticolour  },
    {2,    true,  true,  DirectionPictures::LeftRight,      ColourGroup::B,    false, false, EffectWrite::EffectAndMulticolour  },
    {3,    true,  true,  DirectionPictures::LeftRight,      ColourGroup::B,    false, false, EffectWrite::EffectAndMulticolour  },
    {4,    true,  true,  DirectionPictures::None,           ColourGroup::None, false, false, EffectWrite::Effect                },
    {5,    true,  true,  DirectionPictures::None,           ColourGroup::B,    false, false, EffectWrite::EffectAndMulticolour  },
    {6,    true,  false, DirectionPictures::None,           ColourGroup::A,    false, false, EffectWrite::Effect                },
    {7,    true,  true,  DirectionPictures::None,           ColourGroup::B,    false, false, EffectWrite::EffectAndMulticolour  },
    {8,    true,  true,  DirectionPictures::None,           ColourGroup::B,    false, false, EffectWrite::EffectAndMulticolour  },
    {9,    true,  true,  DirectionPictures::None,           ColourGroup::B,    false, false, EffectWrite::EffectAndMulticolour  },
    {10,   true,  true,  DirectionPictures::None,           ColourGroup::B,    false, false, EffectWrite::Effect                },
    {11,   true,  true,  DirectionPictures::None,           ColourGroup::B,    false, false, EffectWrite::EffectAndMulticolour  },
    {12,   true,  true,  DirectionPictures::UpDown,         ColourGroup::None, false, false, EffectWrite::EffectAndMulticolourOn},
    {13,   true,  true,  DirectionPictures::None,           ColourGroup::B,    false, false, EffectWrite::EffectAndMulticolour  },
    {14,   true,  true,  DirectionPictures::None,           ColourGroup::B,    false, false, EffectWrite::EffectAndMulticolour  },
    {15,   true,  true,  DirectionPictures::None,           ColourGroup::B,    false, false, EffectWrite::EffectAndMulticolour  },
    {16,   true,  false, DirectionPictures::None,           ColourGroup::A,    false, false, EffectWrite::Effect                },
    {17,   true,  false, DirectionPictures::None,           ColourGroup::None, true,  false, EffectWrite::Effect                },
    {18,   true,  false, DirectionPictures::SpreadConverge, ColourGroup::None, false, false, EffectWrite::EffectAndMulticolourOn},
    {20,   true,  false, DirectionPictures::None,           ColourGroup::None, false, true,  EffectWrite::EffectThenKeyColours  },
}};
// 0, 19 and every code from 21 up are offered by name when the keyboard lists them, but choosing one
// writes nothing and shows no control.

// The row of an effect code; null for a code the utility does not know (0, 19, 21–255).
constexpr const EffectRow* FindEffect(int code) {
  for (const EffectRow& row : kEffectTable) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

}  // namespace keyvane
