#include "keyboard_data/linux_key_events.h"

#include "keyboard_data/key_codes.h"
#include "keyboard_data/key_table.h"

namespace keyvane {

namespace {

// evdev codes 1–88 are the set-1 scan codes themselves, except Num Lock (its code is Pause's, and
// Windows tells them apart by the extended flag).
constexpr int kLastDirectEvdev = 88;
constexpr int kEvdevNumLock = 69;

struct EvdevKey {
  int evdev;
  int code;
};

// clang-format off
constexpr EvdevKey kEvdevKeys[] = {
    {89, 0x073},  {92, 0x079},  {93, 0x070},  {94, 0x07B},  {95, 0x07E},  // Japanese keys
    {96, 0x11C},  {97, 0x11D},  {98, 0x135},  {99, 0x137},  {100, 0x138},  // keypad Enter, right Ctrl, keypad /, Print Screen, right Alt
    {102, 0x147}, {103, 0x148}, {104, 0x149}, {105, 0x14B}, {106, 0x14D},  // Home, ↑, Page Up, ←, →
    {107, 0x14F}, {108, 0x150}, {109, 0x151}, {110, 0x152}, {111, 0x153},  // End, ↓, Page Down, Insert, Delete
    {113, 0x120}, {114, 0x12E}, {115, 0x130}, {116, 0x15E}, {119, 0x045},  // mute, volume −, volume +, power, Pause
    {122, 0x072}, {123, 0x071}, {124, 0x07D}, {125, 0x15B}, {126, 0x15C},  // Korean keys, Yen, left and right Windows
    {127, 0x15D}, {128, 0x168}, {140, 0x121}, {142, 0x15F}, {143, 0x163},  // Applications, browser stop, calculator, sleep, wake
    {150, 0x132}, {155, 0x16C}, {156, 0x166}, {157, 0x16B}, {158, 0x16A},  // WWW, mail, favourites, my computer, back
    {159, 0x169}, {163, 0x119}, {164, 0x122}, {165, 0x110}, {166, 0x124},  // forward, next, play/pause, previous, stop
    {172, 0x132}, {173, 0x167}, {183, 0x064}, {217, 0x165}, {226, 0x16D},  // home page, refresh, F13, search, media player
};
// clang-format on

}  // namespace

int CodeOfEvdevKey(int evdevCode) {
  if (evdevCode == kEvdevNumLock) return 0x145;
  if (evdevCode >= 1 && evdevCode <= kLastDirectEvdev) {
    const int index = IndexOfCode(evdevCode);
    return index > 0 && KeyTable()[static_cast<size_t>(index)].listPosition != kNoListPosition ? evdevCode : 0;
  }
  for (const EvdevKey& key : kEvdevKeys) {
    if (key.evdev == evdevCode) return key.code;
  }
  return 0;
}

KeyMessage KeyMessageOfEvdev(int evdevCode, bool release, bool autoRepeat) {
  KeyMessage message;
  const int code = CodeOfEvdevKey(evdevCode);
  if (code == 0) return message;
  message.virtualKey = KeyTable()[static_cast<size_t>(IndexOfCode(code))].virtualKey;
  message.flags = 1u | (static_cast<uint32_t>(code & 0xFF) << 16);
  if (code & 0x100) message.flags |= kKeyFlagExtended;
  if (release || autoRepeat) message.flags |= kKeyFlagWasDown;
  if (release) message.flags |= kKeyFlagRelease;
  // Keys without a virtual key of their own are named by their scan code alone.
  if (message.virtualKey == 0) message.virtualKey = 0xFF;
  return message;
}

}  // namespace keyvane
