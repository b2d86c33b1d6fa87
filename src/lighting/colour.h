#pragma once

// Colours are kept as red + 256 × green + 65536 × blue, the form the colour buttons use; every file
// and device format carries them as red, green, blue bytes.
#include <array>
#include <cstdint>

namespace keyvane {

using Colour = uint32_t;

constexpr Colour MakeColour(int red, int green, int blue) {
  return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

// The red, green, blue bytes the files and the keyboard carry.
constexpr std::array<uint8_t, 3> RgbBytes(Colour c) {
  return {static_cast<uint8_t>(RedOf(c)), static_cast<uint8_t>(GreenOf(c)), static_cast<uint8_t>(BlueOf(c))};
}

// A colour at intensity i of 255, each component scaled on its own.
constexpr Colour ScaleColour(Colour c, int intensity) {
  return MakeColour(RedOf(c) * intensity / 255, GreenOf(c) * intensity / 255, BlueOf(c) * intensity / 255);
}

}  // namespace keyvane
