#pragma once

// Control rectangles of the skin files: "x,y,width,height" in client coordinates, read with the
// default "1,1,1,1,x". A rectangle at (1, 1) marks a control that is not part of the skin.
#include <cstddef>
#include <string_view>

namespace keyvane {

class CIniFile;

inline constexpr std::string_view kSkinRectDefault = "1,1,1,1,x";
inline constexpr std::size_t kSkinValueCapacity = 260;

struct SkinRect {
  int x = 1;
  int y = 1;
  int width = 1;
  int height = 1;
  bool operator==(const SkinRect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// Reads up to four decimal numbers separated by commas, the way "%d,%d,%d,%d" scans them: blanks
// may precede a number, a comma must follow it directly, and scanning stops at the first thing
// that does not fit. Every number that is not there keeps the default's 1, so a value with only
// "x,y" (as image offsets are written) places at (x, y) with size 1 x 1, and text without numbers
// gives the default rectangle, leaving its control out of the skin. Numbers beyond the range of
// int are held at its limits.
SkinRect ParseSkinRect(std::string_view value);

// Whether a control placed from this rectangle is left out of the skin (buttons are disabled).
inline bool IsOutsideSkin(const SkinRect& rect) { return rect.x == 1 && rect.y == 1; }

// The rectangle of key in section of a skin file.
SkinRect ReadSkinRect(const CIniFile& skinFile, std::string_view section, std::string_view key);

}  // namespace keyvane
