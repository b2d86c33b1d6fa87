#pragma once

// The buttons of the keyboard picture: the 104 keys of a full-size layout in their fixed order (the
// order of the colour-keys flags), each with its control id and set-1 scan code (plus 0x100 for
// E0-prefixed keys), and the nine G keys with the assignment record each one edits. The skin names
// a key's rectangle "KEY_%03X" after the key index of its scan code, a G key's "FUNC_G%d".
#include <array>

namespace keyvane {

struct KeyButtonEntry {
  int controlId;
  int scanCode;
};

inline constexpr std::array<KeyButtonEntry, 104> kKeyButtonTable{{
    // control, scan code   // position, key
    {1058, 0x01E},  // 0 A
    {1075, 0x030},  // 1 B
    {1073, 0x02E},  // 2 C
    {1060, 0x020},  // 3 D
    {1046, 0x012},  // 4 E
    {1061, 0x021},  // 5 F
    {1062, 0x022},  // 6 G
    {1063, 0x023},  // 7 H
    {1051, 0x017},  // 8 I
    {1064, 0x024},  // 9 J
    {1065, 0x025},  // 10 K
    {1066, 0x026},  // 11 L
    {1077, 0x032},  // 12 M
    {1076, 0x031},  // 13 N
    {1052, 0x018},  // 14 O
    {1053, 0x019},  // 15 P
    {1044, 0x010},  // 16 Q
    {1047, 0x013},  // 17 R
    {1059, 0x01F},  // 18 S
    {1048, 0x014},  // 19 T
    {1050, 0x016},  // 20 U
    {1074, 0x02F},  // 21 V
    {1045, 0x011},  // 22 W
    {1072, 0x02D},  // 23 X
    {1049, 0x015},  // 24 Y
    {1071, 0x02C},  // 25 Z
    {1030, 0x002},  // 26 1
    {1031, 0x003},  // 27 2
    {1032, 0x004},  // 28 3
    {1033, 0x005},  // 29 4
    {1034, 0x006},  // 30 5
    {1035, 0x007},  // 31 6
    {1036, 0x008},  // 32 7
    {1037, 0x009},  // 33 8
    {1038, 0x00A},  // 34 9
    {1039, 0x00B},  // 35 0
    {1070, 0x01C},  // 36 Enter
    {1022, 0x001},  // 37 Esc
    {1043, 0x00E},  // 38 Backspace
    {1056, 0x00F},  // 39 Tab
    {1090, 0x039},  // 40 Space
    {1040, 0x00C},  // 41 minus
    {1041, 0x00D},  // 42 equals
    {1054, 0x01A},  // 43 left bracket
    {1055, 0x01B},  // 44 right bracket
    {1042, 0x02B},  // 45 backslash
    {1067, 0x027},  // 46 semicolon
    {1068, 0x028},  // 47 apostrophe
    {1029, 0x029},  // 48 grave accent
    {1078, 0x033},  // 49 comma
    {1079, 0x034},  // 50 full stop
    {1080, 0x035},  // 51 slash
    {1010, 0x03B},  // 52 F1
    {1011, 0x03C},  // 53 F2
    {1012, 0x03D},  // 54 F3
    {1013, 0x03E},  // 55 F4
    {1014, 0x03F},  // 56 F5
    {1015, 0x040},  // 57 F6
    {1023, 0x041},  // 58 F7
    {1024, 0x042},  // 59 F8
    {1025, 0x043},  // 60 F9
    {1026, 0x044},  // 61 F10
    {1027, 0x057},  // 62 F11
    {1028, 0x058},  // 63 F12
    {1091, 0x137},  // 64 Print Screen
    {1093, 0x045},  // 65 Pause
    {1094, 0x152},  // 66 Insert
    {1097, 0x153},  // 67 Delete
    {1095, 0x147},  // 68 Home
    {1098, 0x14F},  // 69 End
    {1096, 0x149},  // 70 Page Up
    {1099, 0x151},  // 71 Page Down
    {1103, 0x148},  // 72 Up
    {1101, 0x150},  // 73 Down
    {1100, 0x14B},  // 74 Left
    {1102, 0x14D},  // 75 Right
    {1092, 0x046},  // 76 Scroll Lock
    {1069, 0x03A},  // 77 Caps Lock
    {1088, 0x15D},  // 78 Application
    {1083, 0x01D},  // 79 left Ctrl
    {1089, 0x11D},  // 80 right Ctrl
    {1082, 0x02A},  // 81 left Shift
    {1081, 0x036},  // 82 right Shift
    {1085, 0x038},  // 83 left Alt
    {1086, 0x138},  // 84 right Alt
    {1084, 0x15B},  // 85 left Windows
    {1087, 0x15C},  // 86 right Windows
    {1115, 0x04F},  // 87 keypad 1
    {1116, 0x050},  // 88 keypad 2
    {1117, 0x051},  // 89 keypad 3
    {1112, 0x04B},  // 90 keypad 4
    {1113, 0x04C},  // 91 keypad 5
    {1114, 0x04D},  // 92 keypad 6
    {1108, 0x047},  // 93 keypad 7
    {1109, 0x048},  // 94 keypad 8
    {1110, 0x049},  // 95 keypad 9
    {1120, 0x052},  // 96 keypad 0
    {1104, 0x145},  // 97 Num Lock
    {1118, 0x11C},  // 98 keypad Enter
    {1119, 0x053},  // 99 keypad point
    {1105, 0x135},  // 100 keypad slash
    {1106, 0x037},  // 101 keypad star
    {1107, 0x04A},  // 102 keypad minus
    {1111, 0x04E},  // 103 keypad plus
}};

struct GKeyEntry {
  int controlId;
  int record;
};

inline constexpr std::array<GKeyEntry, 9> kGKeyTable{{
    {1000, 256}, {1001, 257}, {1002, 258}, {1003, 259}, {1004, 260},  // G1-G5
    {1140, 261}, {1141, 262}, {1142, 263}, {1143, 264},               // G6-G9
}};

// The Fn key has no assignment record; it takes part only in painting the custom lighting.
inline constexpr int kFnControlId = 1174;

}  // namespace keyvane
