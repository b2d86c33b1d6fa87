/*
 * Builds, at compile time, the two lookup tables behind the key code operations from one list of
 * named keys. Each row of kKeyRows is copied into a 256-record table at its key index, with E0
 * codes shifted down by 0x80. Keys with no place in the selection list get 0x8000 plus their
 * index. A second 256-entry table maps Windows virtual keys back to key codes: it takes the rows'
 * own virtual keys, applies a precedence rule where keys share one, overrides Print Screen and
 * adds entries for the generic modifiers and the numeric pad. Static assertions pin the precedence
 * results, and the accessors at the end expose both tables.
 */
#include "keyboard_data/key_table.h"

#include <cstddef>

namespace keyvane {
namespace {

constexpr uint16_t kOutsideList = 0x8000;  // completed with the key index when the table is built

// One source row: the key code, either a fixed name or a language text key (media rows carry only
// the latter), the Windows virtual key (0 where none), the usage byte in the classes
// KeyRecord::usage documents, and the list position or X.
struct KeyRow {
  uint16_t code;
  const char* name;
  const char* nameKey;
  uint8_t virtualKey;
  uint8_t usage;
  uint16_t listPosition;
};

// Short alias so rows outside the key selection list stay readable; BuildKeyTable replaces it per
// row with a value built from the row's index.
constexpr uint16_t X = kOutsideList;

// Every named key. Usage 0 stands for none; media keys take their names from the language file.
constexpr KeyRow kKeyRows[] = {
    // code   name            language key              vk    usage list
    {0x001, "Esc",           nullptr,                  0x1B, 0x29, 37},
    {0x002, "1",             nullptr,                  0x31, 0x1E, 26},
    {0x003, "2",             nullptr,                  0x32, 0x1F, 27},
    {0x004, "3",             nullptr,                  0x33, 0x20, 28},
    {0x005, "4",             nullptr,                  0x34, 0x21, 29},
    {0x006, "5",             nullptr,                  0x35, 0x22, 30},
    {0x007, "6",             nullptr,                  0x36, 0x23, 31},
    {0x008, "7",             nullptr,                  0x37, 0x24, 32},
    {0x009, "8",             nullptr,                  0x38, 0x25, 33},
    {0x00A, "9",             nullptr,                  0x39, 0x26, 34},
    {0x00B, "0",             nullptr,                  0x30, 0x27, 35},
    {0x00C, "-",             nullptr,                  0xBD, 0x2D, 41},
    {0x00D, "=",             nullptr,                  0xBB, 0x2E, 42},
    {0x00E, "Backspace",     nullptr,                  0x08, 0x2A, 38},
    {0x00F, "Tab",           nullptr,                  0x09, 0x2B, 39},
    {0x010, "Q",             nullptr,                  0x51, 0x14, 16},
    {0x011, "W",             nullptr,                  0x57, 0x1A, 22},
    {0x012, "E",             nullptr,                  0x45, 0x08, 4},
    {0x013, "R",             nullptr,                  0x52, 0x15, 17},
    {0x014, "T",             nullptr,                  0x54, 0x17, 19},
    {0x015, "Y",             nullptr,                  0x59, 0x1C, 24},
    {0x016, "U",             nullptr,                  0x55, 0x18, 20},
    {0x017, "I",             nullptr,                  0x49, 0x0C, 8},
    {0x018, "O",             nullptr,                  0x4F, 0x12, 14},
    {0x019, "P",             nullptr,                  0x50, 0x13, 15},
    {0x01A, "[",             nullptr,                  0xDB, 0x2F, 43},
    {0x01B, "]",             nullptr,                  0xDD, 0x30, 44},
    {0x01C, "Enter",         nullptr,                  0x0D, 0x28, 36},
    {0x01D, "Ctrl",          nullptr,                  0xA2, 0xE0, 98},
    {0x01E, "A",             nullptr,                  0x41, 0x04, 0},
    {0x01F, "S",             nullptr,                  0x53, 0x16, 18},
    {0x020, "D",             nullptr,                  0x44, 0x07, 3},
    {0x021, "F",             nullptr,                  0x46, 0x09, 5},
    {0x022, "G",             nullptr,                  0x47, 0x0A, 6},
    {0x023, "H",             nullptr,                  0x48, 0x0B, 7},
    {0x024, "J",             nullptr,                  0x4A, 0x0D, 9},
    {0x025, "K",             nullptr,                  0x4B, 0x0E, 10},
    {0x026, "L",             nullptr,                  0x4C, 0x0F, 11},
    {0x027, ";",             nullptr,                  0xBA, 0x33, 46},
    {0x028, "'",             nullptr,                  0xDE, 0x34, 47},
    {0x029, "`",             nullptr,                  0xC0, 0x35, 48},
    {0x02A, "Shift",         nullptr,                  0xA0, 0xE1, 99},
    {0x02B, "\\",            nullptr,                  0xDC, 0x31, 45},
    {0x02C, "Z",             nullptr,                  0x5A, 0x1D, 25},
    {0x02D, "X",             nullptr,                  0x58, 0x1B, 23},
    {0x02E, "C",             nullptr,                  0x43, 0x06, 2},
    {0x02F, "V",             nullptr,                  0x56, 0x19, 21},
    {0x030, "B",             nullptr,                  0x42, 0x05, 1},
    {0x031, "N",             nullptr,                  0x4E, 0x11, 13},
    {0x032, "M",             nullptr,                  0x4D, 0x10, 12},
    {0x033, ",",             nullptr,                  0xBC, 0x36, 49},
    {0x034, ".",             nullptr,                  0xBE, 0x37, 50},
    {0x035, "/",             nullptr,                  0xBF, 0x38, 51},
    {0x036, "Right Shift",   nullptr,                  0xA1, 0xE5, 103},
    {0x037, "Num *",         nullptr,                  0x6A, 0x55, 81},
    {0x038, "Alt",           nullptr,                  0xA4, 0xE2, 100},
    {0x039, "Space",         nullptr,                  0x20, 0x2C, 40},
    {0x03A, "Caps Lock",     nullptr,                  0x14, 0x39, 78},
    {0x03B, "F1",            nullptr,                  0x70, 0x3A, 52},
    {0x03C, "F2",            nullptr,                  0x71, 0x3B, 53},
    {0x03D, "F3",            nullptr,                  0x72, 0x3C, 54},
    {0x03E, "F4",            nullptr,                  0x73, 0x3D, 55},
    {0x03F, "F5",            nullptr,                  0x74, 0x3E, 56},
    {0x040, "F6",            nullptr,                  0x75, 0x3F, 57},
    {0x041, "F7",            nullptr,                  0x76, 0x40, 58},
    {0x042, "F8",            nullptr,                  0x77, 0x41, 59},
    {0x043, "F9",            nullptr,                  0x78, 0x42, 60},
    {0x044, "F10",           nullptr,                  0x79, 0x43, 61},
    {0x045, "Pause",         nullptr,                  0x13, 0x48, 65},
    {0x046, "Scroll Lock",   nullptr,                  0x91, 0x47, 77},
    {0x047, "Num 7",         nullptr,                  0x24, 0x5F, 91},
    {0x048, "Num 8",         nullptr,                  0x26, 0x60, 92},
    {0x049, "Num 9",         nullptr,                  0x21, 0x61, 93},
    {0x04A, "Num -",         nullptr,                  0x6D, 0x56, 82},
    {0x04B, "Num 4",         nullptr,                  0x25, 0x5C, 88},
    {0x04C, "Num 5",         nullptr,                  0x0C, 0x5D, 89},
    {0x04D, "Num 6",         nullptr,                  0x27, 0x5E, 90},
    {0x04E, "Num +",         nullptr,                  0x6B, 0x57, 83},
    {0x04F, "Num 1",         nullptr,                  0x23, 0x59, 85},
    {0x050, "Num 2",         nullptr,                  0x28, 0x5A, 86},
    {0x051, "Num 3",         nullptr,                  0x22, 0x5B, 87},
    {0x052, "Num 0",         nullptr,                  0x2D, 0x62, 94},
    {0x053, "Num .",         nullptr,                  0x2E, 0x63, 95},
    {0x054, "Sys Req",       nullptr,                  0x2C, 0x00, X},
    {0x056, "K45",           nullptr,                  0xE2, 0x64, 96},
    {0x057, "F11",           nullptr,                  0x7A, 0x44, 62},
    {0x058, "F12",           nullptr,                  0x7B, 0x45, 63},
    {0x064, "F13",           nullptr,                  0x7C, 0x00, X},
    {0x070, "ROMA (133)",    nullptr,                  0x00, 0x88, X},
    {0x071, "KL",            nullptr,                  0xE9, 0x91, X},
    {0x072, "KR",            nullptr,                  0x00, 0x90, X},
    {0x073, "K56",           nullptr,                  0xC1, 0x87, X},
    {0x079, "CHG (132)",     nullptr,                  0x00, 0x8A, X},
    {0x07B, "N-CHG (131)",   nullptr,                  0xEB, 0x8B, X},
    {0x07D, "K14",           nullptr,                  0x00, 0x89, X},
    {0x07E, "K107",          nullptr,                  0xC2, 0x85, X},
    {0x110, nullptr,         "MEDIA_PREV_TRACK_4",     0xB1, 0xD0, X},
    {0x119, nullptr,         "MEDIA_Next_TRACK_5",     0xB0, 0xD1, X},
    {0x11C, "Num Enter",     nullptr,                  0x0D, 0x58, 84},
    {0x11D, "Right Ctrl",    nullptr,                  0xA3, 0xE4, 102},
    {0x120, nullptr,         "MEDIA_MUTE_8",           0xAD, 0xCD, X},
    {0x121, nullptr,         "MEDIA_CALC_17",          0xB7, 0xC4, X},
    {0x122, nullptr,         "MEDIA_PALY_PAUSE_2",     0xB3, 0xCE, X},
    {0x124, nullptr,         "MEDIA_STOP_PALY_3",      0xB2, 0xCF, X},
    {0x12E, nullptr,         "MEDIA_V_LOW_6",          0xAE, 0xC1, X},
    {0x130, nullptr,         "MEDIA_V_ADD_7",          0xAF, 0xC0, X},
    {0x132, nullptr,         "MEDIA_WWW_HOME_9",       0xAC, 0xC7, X},
    {0x135, "Num /",         nullptr,                  0x6F, 0x54, 80},
    {0x136, "Right Shift",   nullptr,                  0xA1, 0xE5, 103},
    {0x137, "Print Screen",  nullptr,                  0x2C, 0x46, 64},
    {0x138, "Right Alt",     nullptr,                  0xA5, 0xE6, 104},
    {0x145, "Num Lock",      nullptr,                  0x90, 0x53, 79},
    {0x146, "Break",         nullptr,                  0x03, 0x48, 66},
    {0x147, "Home",          nullptr,                  0x24, 0x4A, 69},
    {0x148, "\u2191",        nullptr,                  0x26, 0x52, 73},
    {0x149, "Page Up",       nullptr,                  0x21, 0x4B, 71},
    {0x14B, "\u2190",        nullptr,                  0x25, 0x50, 75},
    {0x14D, "\u2192",        nullptr,                  0x27, 0x4F, 76},
    {0x14F, "End",           nullptr,                  0x23, 0x4D, 70},
    {0x150, "\u2193",        nullptr,                  0x28, 0x51, 74},
    {0x151, "Page Down",     nullptr,                  0x22, 0x4E, 72},
    {0x152, "Insert",        nullptr,                  0x2D, 0x49, 67},
    {0x153, "Delete",        nullptr,                  0x2E, 0x4C, 68},
    {0x15B, "Win",           nullptr,                  0x5B, 0xE3, 101},
    {0x15C, "Right Win",     nullptr,                  0x5C, 0xE7, 105},
    {0x15D, "App",           nullptr,                  0x5D, 0x65, 97},
    {0x15E, "Power",         nullptr,                  0x00, 0x81, X},
    {0x15F, "Sleep",         nullptr,                  0x5F, 0x82, X},
    {0x163, "Wake",          nullptr,                  0x00, 0x83, X},
    {0x165, nullptr,         "MEDIA_WWW_SEARCH_15",    0xAA, 0xC6, X},
    {0x166, nullptr,         "MEDIA_WWW_FAVORITE_14",  0xAB, 0xCC, X},
    {0x167, nullptr,         "MEDIA_WWW_REFRESH_10",   0xA8, 0xCB, X},
    {0x168, nullptr,         "MEDIA_WWW_STOP_11",      0xA9, 0xCA, X},
    {0x169, nullptr,         "MEDIA_WWW_FORWARD_13",   0xA7, 0xC9, X},
    {0x16A, nullptr,         "MEDIA_WWW_BACK_12",      0xA6, 0xC8, X},
    {0x16B, nullptr,         "MEDIA_MY_PC_16",         0xB6, 0xC5, X},
    {0x16C, nullptr,         "MEDIA_MAIL_18",          0xB4, 0xC3, X},
    {0x16D, nullptr,         "MEDIA_PALYER_1",         0xB5, 0xC2, X},
    {0x16E, "Pan Left",      nullptr,                  0x88, 0x00, X},
    {0x16F, "Pan Right",     nullptr,                  0x89, 0x00, X},
    {0x170, "Double Click",  nullptr,                  0x8A, 0x00, X},
    {0x171, "Left Button",   nullptr,                  0x01, 0x00, X},
    {0x172, "Right Button",  nullptr,                  0x02, 0x00, X},
    {0x173, "Middle Button", nullptr,                  0x04, 0x00, X},
    {0x174, "Zoom-",         nullptr,                  0x8B, 0xD2, X},
    {0x175, "Zoom+",         nullptr,                  0x8C, 0xD3, X},
    {0x176, "Copy",          nullptr,                  0x97, 0x00, X},
    {0x177, "Cut",           nullptr,                  0x98, 0x00, X},
    {0x178, "Paste",         nullptr,                  0x99, 0x00, X},
    {0x179, "Minimize",      nullptr,                  0x9A, 0x00, X},
    {0x17A, "Maximize",      nullptr,                  0x9B, 0x00, X},
    {0x17B, "Word",          nullptr,                  0x9C, 0xD4, X},
    {0x17C, "Excel",         nullptr,                  0x9D, 0xD5, X},
    {0x17D, "PowerPoint",    nullptr,                  0x9E, 0x00, X},
    {0x17E, "Calendar",      nullptr,                  0x9F, 0x00, X},
};

// Plain codes keep their value and E0 codes drop by 0x80, so 0x11C (Num Enter) lands at 0x9C = 156
// and the last code, 0x17E, lands at 254. The two ranges stay apart only while plain codes stay
// below 0x80 and E0 codes below 0x180; the highest plain row here is 0x07E.
constexpr int IndexOf(int code) { return code < 0x100 ? code : code - 0x80; }

// Starts from default records, whose listPosition 0xFFFF marks an index no row fills, and copies
// each row into its index. Rows marked X become 0x8000 plus the index: Sys Req (0x054) gets 0x8054
// and Power (0x15E, index 0xDE) gets 0x80DE. These values stay distinct from each other, from
// 0–105 and from 0xFFFF.
constexpr std::array<KeyRecord, 256> BuildKeyTable() {
  std::array<KeyRecord, 256> table{};
  for (const KeyRow& row : kKeyRows) {
    const int index = IndexOf(row.code);
    // A later row with the same index would overwrite an earlier one; the rows' codes give each
    // row its own index, and the two Right Shift rows land at 0x36 and 0xB6.
    KeyRecord& record = table[static_cast<size_t>(index)];
    record.listPosition =
        row.listPosition == kOutsideList ? static_cast<uint16_t>(kOutsideList + index) : row.listPosition;
    record.name = row.name;
    record.nameKey = row.nameKey;
    record.virtualKey = row.virtualKey;
    record.usage = row.usage;
  }
  return table;
}

// Constant-initialized, so code running during static initialization elsewhere already sees the
// filled table through KeyTable().
constexpr std::array<KeyRecord, 256> kKeyTable = BuildKeyTable();

// Virtual keys the recorder sees that are no key of the keyboard: Num 5 without Num Lock, the mouse
// buttons and the utility's own mouse and application functions.
constexpr bool HasNoKeyCode(int virtualKey) {
  // 0x88–0x8C are the virtual keys the rows give Pan Left, Pan Right, Double Click and the two
  // zooms, and 0x97–0x9F those of Copy through Calendar. None of these rows, nor Num 5 with 0x0C,
  // gets a slot in the virtual key table; Num 5 is reached through 0x65 in kVirtualKeyExtras
  // instead.
  return virtualKey == 0x0C || virtualKey == 0x01 || virtualKey == 0x02 || virtualKey == 0x04 ||
         (virtualKey >= 0x88 && virtualKey <= 0x8C) || (virtualKey >= 0x97 && virtualKey <= 0x9F);
}

constexpr bool IsNumericPad(int code) {
  // Covers Num 7 through Num . (0x047–0x053, which includes Num − and Num +), Num *, Num Enter and
  // Num /; it is used only to rank keys that share a virtual key.
  return (code >= 0x047 && code <= 0x053) || code == 0x037 || code == 0x11C || code == 0x135;
}

// One virtual key forced to a key code after all rows have been processed.
struct VirtualKeyExtra {
  uint8_t virtualKey;
  uint16_t code;
};

// Virtual keys the key table does not name: the generic modifiers and the numeric pad with Num Lock.
constexpr VirtualKeyExtra kVirtualKeyExtras[] = {
    {0x10, 0x02A}, {0x11, 0x01D}, {0x12, 0x038},
    {0x60, 0x052}, {0x61, 0x04F}, {0x62, 0x050}, {0x63, 0x051}, {0x64, 0x04B},
    {0x65, 0x04C}, {0x66, 0x04D}, {0x67, 0x047}, {0x68, 0x048}, {0x69, 0x049},
    {0x6E, 0x053},
};

// Skips rows with no virtual key or one HasNoKeyCode rejects, then fills slots in row order. For
// 0x24, Num 7 (0x047) comes first, and Home (0x147) later replaces it because the slot holds a pad
// key and Home is not one. For 0xA1, 0x036 takes the slot and 0x136 finds it held by a non-pad
// key, so the slot stays 0x036. Slots no row or extra fills stay 0, the value for none.
constexpr std::array<uint16_t, 256> BuildVirtualKeyTable() {
  std::array<uint16_t, 256> table{};
  for (const KeyRow& row : kKeyRows) {
    if (row.virtualKey == 0 || HasNoKeyCode(row.virtualKey)) continue;
    uint16_t& slot = table[row.virtualKey];
    // Where two keys share a virtual key the one outside the numeric pad wins; between two keys
    // outside it the first one listed stays (Enter before Num Enter's twin, left before right
    // Shift's twin, Sys Req gives way to Print Screen below).
    if (slot == 0 || (IsNumericPad(slot) && !IsNumericPad(row.code))) slot = row.code;
  }
  // Needed after the loop: Sys Req (0x054) and Print Screen both carry 0x2C, neither is a pad key,
  // so the loop keeps the earlier-listed Sys Req.
  table[0x2C] = 0x137;  // VK_SNAPSHOT is Print Screen; Sys Req is its Alt combination
  // Extras are applied last so they override whatever the rows left. The generic Shift, Ctrl and
  // Alt virtual keys resolve to the left-hand keys, and the Num Lock-on pad keys 0x60–0x69 and
  // 0x6E resolve to pad codes, for example 0x67 to Num 7 (0x047).
  for (const VirtualKeyExtra& extra : kVirtualKeyExtras) table[extra.virtualKey] = extra.code;
  return table;
}

constexpr std::array<uint16_t, 256> kVirtualKeyTable = BuildVirtualKeyTable();

// Checked at compile time, so reordering kKeyRows or changing the precedence rule in a way that
// alters these four slots stops the build.
static_assert(kVirtualKeyTable[0x0D] == 0x01C, "Enter wins over Num Enter");
static_assert(kVirtualKeyTable[0x24] == 0x147, "Home wins over Num 7");
static_assert(kVirtualKeyTable[0x2D] == 0x152, "Insert wins over Num 0");
static_assert(kVirtualKeyTable[0xA1] == 0x036, "right Shift is 0x036");

}  // namespace

// Indexed by consumer slot minus 0xC0: the 0x130 row carries slot 0xC0 and maps to entry 0, 0x0E9,
// while the 0x120 row's slot 0xCD maps to entry 13, 0x0E2. The order of these entries therefore
// has to follow the slot bytes in kKeyRows.
const uint16_t kConsumerUsages[18] = {
    0x0E9, 0x0EA, 0x183, 0x18A, 0x192, 0x194, 0x221, 0x223, 0x224,
    0x225, 0x226, 0x227, 0x22A, 0x0E2, 0x0CD, 0x0B7, 0x0B6, 0x0B5,
};

// Both accessors return const references to the constant tables, so callers share them without
// copies and cannot modify them.
const std::array<KeyRecord, 256>& KeyTable() { return kKeyTable; }
const std::array<uint16_t, 256>& VirtualKeyTable() { return kVirtualKeyTable; }

}  // namespace keyvane
