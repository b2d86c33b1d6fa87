#pragma once

// The key buttons of the keyboard picture that the lighting colours, named by their control ids, and
// the colour key index that places each one's colour in the keyboard's key colour space.
#include <array>
#include <cstdint>

namespace keyvane {

enum class KeyId : uint16_t {
  None = 0,
  G1 = 1000, G2 = 1001, G3 = 1002, G4 = 1003, G5 = 1004,
  F1 = 1010, F2 = 1011, F3 = 1012, F4 = 1013, F5 = 1014, F6 = 1015,
  Esc = 1022, F7 = 1023, F8 = 1024, F9 = 1025, F10 = 1026, F11 = 1027, F12 = 1028,
  Grave = 1029, D1 = 1030, D2 = 1031, D3 = 1032, D4 = 1033, D5 = 1034, D6 = 1035, D7 = 1036,
  D8 = 1037, D9 = 1038, D0 = 1039, Minus = 1040, Equals = 1041, Backslash = 1042, Backspace = 1043,
  Q = 1044, W = 1045, E = 1046, R = 1047, T = 1048, Y = 1049, U = 1050, I = 1051, O = 1052, P = 1053,
  LBracket = 1054, RBracket = 1055, Tab = 1056,
  A = 1058, S = 1059, D = 1060, F = 1061, G = 1062, H = 1063, J = 1064, K = 1065, L = 1066,
  Semicolon = 1067, Quote = 1068, CapsLock = 1069, Enter = 1070,
  Z = 1071, X = 1072, C = 1073, V = 1074, B = 1075, N = 1076, M = 1077, Comma = 1078, Period = 1079,
  Slash = 1080, RShift = 1081, LShift = 1082, LCtrl = 1083, LWin = 1084, LAlt = 1085, RAlt = 1086,
  RWin = 1087, App = 1088, RCtrl = 1089, Space = 1090, Print = 1091, Scroll = 1092, Pause = 1093,
  Insert = 1094, Home = 1095, PageUp = 1096, Delete = 1097, End = 1098, PageDown = 1099,
  Left = 1100, Down = 1101, Right = 1102, Up = 1103,
  NumLock = 1104, KpSlash = 1105, KpStar = 1106, KpMinus = 1107, Kp7 = 1108, Kp8 = 1109, Kp9 = 1110,
  KpPlus = 1111, Kp4 = 1112, Kp5 = 1113, Kp6 = 1114, Kp1 = 1115, Kp2 = 1116, Kp3 = 1117,
  KpEnter = 1118, KpDot = 1119, Kp0 = 1120,
  G6 = 1140, G7 = 1141, G8 = 1142, G9 = 1143,
  Fn = 1174,
};

constexpr int kFnColourIndex = 91;
constexpr int kMacroKeyColourIndex = 125;

struct ColourKeyIndexRow {
  int index;
  KeyId key;
};

// Where each key button's colour lives in the key colour space (3 bytes per index). Right Win and
// Page Up share slot 112: the keyboard lights both from the same three bytes.
constexpr std::array<ColourKeyIndexRow, 104> kColourKeyIndexTable{{
    {  1, KeyId::Esc       }, {  2, KeyId::F1        }, {  3, KeyId::F2        }, {  4, KeyId::F3        },
    {  5, KeyId::F4        }, {  6, KeyId::F5        }, {  7, KeyId::F6        }, {  8, KeyId::F7        },
    {  9, KeyId::F8        }, { 10, KeyId::F9        }, { 11, KeyId::F10       }, { 12, KeyId::F11       },
    { 13, KeyId::F12       }, { 18, KeyId::Grave     }, { 19, KeyId::D1        }, { 20, KeyId::D2        },
    { 21, KeyId::D3        }, { 22, KeyId::D4        }, { 23, KeyId::D5        }, { 24, KeyId::D6        },
    { 25, KeyId::D7        }, { 26, KeyId::D8        }, { 27, KeyId::D9        }, { 28, KeyId::D0        },
    { 29, KeyId::Minus     }, { 30, KeyId::Equals    }, { 31, KeyId::NumLock   }, { 32, KeyId::KpSlash   },
    { 33, KeyId::KpStar    }, { 35, KeyId::Tab       }, { 36, KeyId::Q         }, { 37, KeyId::W         },
    { 38, KeyId::E         }, { 39, KeyId::R         }, { 40, KeyId::T         }, { 41, KeyId::Y         },
    { 42, KeyId::U         }, { 43, KeyId::I         }, { 44, KeyId::O         }, { 45, KeyId::P         },
    { 46, KeyId::LBracket  }, { 47, KeyId::RBracket  }, { 48, KeyId::Kp7       }, { 49, KeyId::Kp8       },
    { 50, KeyId::Kp9       }, { 52, KeyId::CapsLock  }, { 53, KeyId::A         }, { 54, KeyId::S         },
    { 55, KeyId::D         }, { 56, KeyId::F         }, { 57, KeyId::G         }, { 58, KeyId::H         },
    { 59, KeyId::J         }, { 60, KeyId::K         }, { 61, KeyId::L         }, { 62, KeyId::Semicolon },
    { 63, KeyId::Quote     }, { 64, KeyId::Backslash }, { 65, KeyId::Kp4       }, { 66, KeyId::Kp5       },
    { 67, KeyId::Kp6       }, { 69, KeyId::LShift    }, { 70, KeyId::Z         }, { 71, KeyId::X         },
    { 72, KeyId::C         }, { 73, KeyId::V         }, { 74, KeyId::B         }, { 75, KeyId::N         },
    { 76, KeyId::M         }, { 77, KeyId::Comma     }, { 78, KeyId::Period    }, { 79, KeyId::Slash     },
    { 80, KeyId::RShift    }, { 81, KeyId::Enter     }, { 82, KeyId::Kp1       }, { 83, KeyId::Kp2       },
    { 84, KeyId::Kp3       }, { 86, KeyId::LCtrl     }, { 87, KeyId::LWin      }, { 88, KeyId::LAlt      },
    { 89, KeyId::Space     }, { 90, KeyId::RAlt      }, { 92, KeyId::App       }, { 93, KeyId::RCtrl     },
    { 94, KeyId::Left      }, { 95, KeyId::Down      }, { 96, KeyId::Up        }, { 97, KeyId::Right     },
    { 98, KeyId::Backspace }, { 99, KeyId::Kp0       }, {100, KeyId::KpDot     }, {101, KeyId::KpEnter   },
    {106, KeyId::Print     }, {107, KeyId::Scroll    }, {108, KeyId::Pause     }, {110, KeyId::Insert    },
    {111, KeyId::Home      }, {112, KeyId::RWin      }, {112, KeyId::PageUp    }, {113, KeyId::Delete    },
    {114, KeyId::End       }, {115, KeyId::PageDown  }, {116, KeyId::KpMinus   }, {117, KeyId::KpPlus    },
}};

// The nine macro keys all light from one slot.
constexpr std::array<KeyId, 9> kMacroKeys{
    KeyId::G1, KeyId::G2, KeyId::G3, KeyId::G4, KeyId::G5, KeyId::G6, KeyId::G7, KeyId::G8, KeyId::G9};

// Every key button the custom lighting colours, in the order a base-colour change walks them: the 104
// keys of the index table, the nine macro keys, then Fn.
constexpr int kCustomKeyCount = 104 + 9 + 1;

KeyId CustomKeyAt(int slot);             // slot 0 … kCustomKeyCount-1
int CustomKeySlot(KeyId key);            // -1 for a button the custom lighting does not colour

// Colour key index of a key button: the table above, 125 for the macro keys, 91 for Fn, 0 for any
// other control id.
int ColourKeyIndex(KeyId key);

}  // namespace keyvane
