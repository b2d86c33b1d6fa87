/*
 * Holds the keyboard picture's key definitions in key units, turns them once into a cached list of
 * KeyCap values, and converts unit positions to window pixel rectangles. Table rows hold a row
 * index that is resolved through kRow. The Fn key and nine G keys are appended after the table.
 * CapRect and LockIndicatorRect both go through Edge, so any boundary two rectangles share rounds
 * to the same pixel. Every rectangle depends on the unit, gap and origin constants.
 */
#include "keyboard_layout.h"

#include <cmath>

#include "keyboard_data/key_codes.h"
#include "skin_style.h"

namespace skin_gen {

namespace {

// Column origins in units: the G keys, the main block, the navigation block, the keypad.
constexpr double kMain = 1.5;
// The main block ends at 1.5 + 15 = 16.5, which leaves a quarter-unit gap before navigation.
constexpr double kNav = 16.75;
// Navigation is three units wide and ends at 19.75, which leaves a quarter unit before the keypad.
// The keypad is four units wide, ending at 24 = kKeyboardWidthUnits.
constexpr double kPad = 20.0;
// Row tops in units: the function row, then the five rows after half a unit of space.
constexpr double kRow[6] = {0.0, 1.5, 2.5, 3.5, 4.5, 5.5};

QString KeyName(int scanCode) {
  // The index returned by IndexOfCode is printed as three zero-padded hex digits, and the result
  // is upper-cased. An index of 0x1c gives "KEY_01C".
  return QString("KEY_%1").arg(keyvane::IndexOfCode(scanCode), 3, 16, QChar('0')).toUpper();
}

// x already includes its block's origin, and row indexes kRow rather than being a position in
// units.
struct Def {
  int code;
  double x;
  int row;
  double width;
  double height;
  const char* legend;
  const char* shifted;
};

// One row per key: scan code, column (units from the block's origin), row, size, legends.
const Def kDefs[] = {
    // Function row.
    {0x001, kMain + 0, 0, 1, 1, "Esc", ""},
    {0x03B, kMain + 2, 0, 1, 1, "F1", ""},      {0x03C, kMain + 3, 0, 1, 1, "F2", ""},
    {0x03D, kMain + 4, 0, 1, 1, "F3", ""},      {0x03E, kMain + 5, 0, 1, 1, "F4", ""},
    {0x03F, kMain + 6.5, 0, 1, 1, "F5", ""},    {0x040, kMain + 7.5, 0, 1, 1, "F6", ""},
    {0x041, kMain + 8.5, 0, 1, 1, "F7", ""},    {0x042, kMain + 9.5, 0, 1, 1, "F8", ""},
    {0x043, kMain + 11, 0, 1, 1, "F9", ""},     {0x044, kMain + 12, 0, 1, 1, "F10", ""},
    {0x057, kMain + 13, 0, 1, 1, "F11", ""},    {0x058, kMain + 14, 0, 1, 1, "F12", ""},
    {0x137, kNav + 0, 0, 1, 1, "PrtSc", ""},    {0x046, kNav + 1, 0, 1, 1, "ScrLk", ""},
    {0x045, kNav + 2, 0, 1, 1, "Pause", ""},
    // Number row.
    {0x029, kMain + 0, 1, 1, 1, "`", "~"},      {0x002, kMain + 1, 1, 1, 1, "1", "!"},
    {0x003, kMain + 2, 1, 1, 1, "2", "@"},      {0x004, kMain + 3, 1, 1, 1, "3", "#"},
    {0x005, kMain + 4, 1, 1, 1, "4", "$"},      {0x006, kMain + 5, 1, 1, 1, "5", "%"},
    {0x007, kMain + 6, 1, 1, 1, "6", "^"},      {0x008, kMain + 7, 1, 1, 1, "7", "&"},
    {0x009, kMain + 8, 1, 1, 1, "8", "*"},      {0x00A, kMain + 9, 1, 1, 1, "9", "("},
    {0x00B, kMain + 10, 1, 1, 1, "0", ")"},     {0x00C, kMain + 11, 1, 1, 1, "-", "_"},
    {0x00D, kMain + 12, 1, 1, 1, "=", "+"},     {0x00E, kMain + 13, 1, 2, 1, "Backspace", ""},
    {0x152, kNav + 0, 1, 1, 1, "Ins", ""},      {0x147, kNav + 1, 1, 1, 1, "Home", ""},
    {0x149, kNav + 2, 1, 1, 1, "PgUp", ""},
    {0x145, kPad + 0, 1, 1, 1, "Num", ""},      {0x135, kPad + 1, 1, 1, 1, "/", ""},
    {0x037, kPad + 2, 1, 1, 1, "*", ""},        {0x04A, kPad + 3, 1, 1, 1, "-", ""},
    // Top letter row.
    {0x00F, kMain + 0, 2, 1.5, 1, "Tab", ""},
    {0x010, kMain + 1.5, 2, 1, 1, "Q", ""},     {0x011, kMain + 2.5, 2, 1, 1, "W", ""},
    {0x012, kMain + 3.5, 2, 1, 1, "E", ""},     {0x013, kMain + 4.5, 2, 1, 1, "R", ""},
    {0x014, kMain + 5.5, 2, 1, 1, "T", ""},     {0x015, kMain + 6.5, 2, 1, 1, "Y", ""},
    {0x016, kMain + 7.5, 2, 1, 1, "U", ""},     {0x017, kMain + 8.5, 2, 1, 1, "I", ""},
    {0x018, kMain + 9.5, 2, 1, 1, "O", ""},     {0x019, kMain + 10.5, 2, 1, 1, "P", ""},
    {0x01A, kMain + 11.5, 2, 1, 1, "[", "{"},   {0x01B, kMain + 12.5, 2, 1, 1, "]", "}"},
    {0x02B, kMain + 13.5, 2, 1.5, 1, "\\", "|"},
    {0x153, kNav + 0, 2, 1, 1, "Del", ""},      {0x14F, kNav + 1, 2, 1, 1, "End", ""},
    {0x151, kNav + 2, 2, 1, 1, "PgDn", ""},
    {0x047, kPad + 0, 2, 1, 1, "7", ""},        {0x048, kPad + 1, 2, 1, 1, "8", ""},
    {0x049, kPad + 2, 2, 1, 1, "9", ""},        {0x04E, kPad + 3, 2, 1, 2, "+", ""},
    // Home row.
    {0x03A, kMain + 0, 3, 1.75, 1, "Caps Lock", ""},
    {0x01E, kMain + 1.75, 3, 1, 1, "A", ""},    {0x01F, kMain + 2.75, 3, 1, 1, "S", ""},
    {0x020, kMain + 3.75, 3, 1, 1, "D", ""},    {0x021, kMain + 4.75, 3, 1, 1, "F", ""},
    {0x022, kMain + 5.75, 3, 1, 1, "G", ""},    {0x023, kMain + 6.75, 3, 1, 1, "H", ""},
    {0x024, kMain + 7.75, 3, 1, 1, "J", ""},    {0x025, kMain + 8.75, 3, 1, 1, "K", ""},
    {0x026, kMain + 9.75, 3, 1, 1, "L", ""},    {0x027, kMain + 10.75, 3, 1, 1, ";", ":"},
    {0x028, kMain + 11.75, 3, 1, 1, "'", "\""}, {0x01C, kMain + 12.75, 3, 2.25, 1, "Enter", ""},
    {0x04B, kPad + 0, 3, 1, 1, "4", ""},        {0x04C, kPad + 1, 3, 1, 1, "5", ""},
    {0x04D, kPad + 2, 3, 1, 1, "6", ""},
    // Bottom letter row.
    {0x02A, kMain + 0, 4, 2.25, 1, "Shift", ""},
    {0x02C, kMain + 2.25, 4, 1, 1, "Z", ""},    {0x02D, kMain + 3.25, 4, 1, 1, "X", ""},
    {0x02E, kMain + 4.25, 4, 1, 1, "C", ""},    {0x02F, kMain + 5.25, 4, 1, 1, "V", ""},
    {0x030, kMain + 6.25, 4, 1, 1, "B", ""},    {0x031, kMain + 7.25, 4, 1, 1, "N", ""},
    {0x032, kMain + 8.25, 4, 1, 1, "M", ""},    {0x033, kMain + 9.25, 4, 1, 1, ",", "<"},
    {0x034, kMain + 10.25, 4, 1, 1, ".", ">"},  {0x035, kMain + 11.25, 4, 1, 1, "/", "?"},
    {0x036, kMain + 12.25, 4, 2.75, 1, "Shift", ""},
    {0x148, kNav + 1, 4, 1, 1, "\u2191", ""},
    {0x04F, kPad + 0, 4, 1, 1, "1", ""},        {0x050, kPad + 1, 4, 1, 1, "2", ""},
    {0x051, kPad + 2, 4, 1, 1, "3", ""},        {0x11C, kPad + 3, 4, 1, 2, "Enter", ""},
    // Space row.
    {0x01D, kMain + 0, 5, 1.25, 1, "Ctrl", ""}, {0x15B, kMain + 1.25, 5, 1.25, 1, "Win", ""},
    {0x038, kMain + 2.5, 5, 1.25, 1, "Alt", ""}, {0x039, kMain + 3.75, 5, 6, 1, "", ""},
    {0x138, kMain + 9.75, 5, 1, 1, "Alt", ""},  {0x15C, kMain + 10.75, 5, 1, 1, "Win", ""},
    {0x15D, kMain + 12.75, 5, 1, 1, "Menu", ""}, {0x11D, kMain + 13.75, 5, 1.25, 1, "Ctrl", ""},
    {0x14B, kNav + 0, 5, 1, 1, "\u2190", ""},   {0x150, kNav + 1, 5, 1, 1, "\u2193", ""},
    {0x14D, kNav + 2, 5, 1, 1, "\u2192", ""},
    {0x052, kPad + 0, 5, 2, 1, "0", ""},        {0x053, kPad + 2, 5, 1, 1, ".", ""},
};

// Caps keep table order, followed by Fn and then G1 to G9.
std::vector<KeyCap> BuildCaps() {
  std::vector<KeyCap> caps;
  for (const Def& def : kDefs) {
    caps.push_back(KeyCap{KeyName(def.code), def.code, def.x, kRow[def.row], def.width,
                          def.height, QString::fromUtf8(def.legend),
                          QString::fromUtf8(def.shifted)});
  }
  // Fn sits between the right Windows key and Menu, as on the keyboard.
  caps.push_back(KeyCap{"KEY_FN", 0, kMain + 11.75, kRow[5], 1, 1, "Fn", ""});
  // The G keys share the picture's full height in one column at the left.
  const double pitch = kKeyboardHeightUnits / 9.0;
  for (int g = 0; g < 9; ++g) {
    caps.push_back(KeyCap{QString("FUNC_G%1").arg(g + 1), 0, 0, g * pitch, 1, pitch,
                          QString("G%1").arg(g + 1), ""});
  }
  return caps;
}

// Rounds half up with floor(v + 0.5). Neighbouring caps pass the same unit value for their shared
// boundary, so both get the same pixel. For example, 37.5 pixels becomes 38 on both sides.
int Edge(int origin, double units) {
  return origin + static_cast<int>(std::floor(units * kUnit + 0.5));
}

}  // namespace

const std::vector<KeyCap>& KeyboardCaps() {
  // The list is built on the first call only; C++11 static initialisation runs BuildCaps once even
  // with concurrent callers.
  static const std::vector<KeyCap> caps = BuildCaps();
  return caps;
}

QRect CapRect(const KeyCap& cap) {
  // Integer division: an odd gap loses one pixel, since neighbours are separated by 2 × half.
  const int half = kKeyGap / 2;
  const int left = Edge(kKeyboardLeft, cap.x) + half;
  const int top = Edge(kKeyboardTop, cap.y) + half;
  const int right = Edge(kKeyboardLeft, cap.x + cap.width) - half;
  const int bottom = Edge(kKeyboardTop, cap.y + cap.height) - half;
  // Width and height come from the rounded edges rather than from width × unit, so every cap's
  // size follows the same rounding as its neighbours.
  return QRect(left, top, right - left, bottom - top);
}

QRect LockIndicatorRect(int index) {
  // Index 0 to 3 selects one keypad column. The indicator spans the full column width with no gap
  // inset, and its height is the function row's unit less 4 pixels at the top and bottom.
  const int left = Edge(kKeyboardLeft, kPad + index);
  const int right = Edge(kKeyboardLeft, kPad + index + 1);
  return QRect(left, kKeyboardTop + 4, right - left, kUnit - 8);
}

}  // namespace skin_gen
