#pragma once

// What the windows read from the skin: the rectangle keys of every skin file (section
// "BUTTONINFO"), the other keys of the main skin file, and the image files. The key buttons'
// "KEY_%03X" and "FUNC_G%d" keys follow from the keyboard picture's tables (main/key_button_table.h).
// The skin of a window must hold every one of them; the windows use these names.
#include <string_view>

namespace keyvane::skin_keys {

// Main.ini, section BUTTONINFO: the window's own buttons.
inline constexpr std::string_view kMainButtons[] = {
    "PALVEN_LINK",   "FUNC_PROFILES", "FUNC_MACRO",    "CONTROL_OK",     "CONTROL_CANCEL",
    "CONTROL_HELP",  "CONTROL_CLOSE", "CONTROL_MINIMIZE", "CONTROL_MENU", "CONTROL2_APPLY",
    "LOCK_CAPS",     "LOCK_NUM",      "LOCK_SCROLL",   "LOCK_AB",        "FLIP_0",
    "FLIP_1",        "FLIP_2",        "PALVEN_VER",    "FUNC_PROFILE1",  "FUNC_PROFILE2",
    "FUNC_PROFILE3", "FUNC_DEFAULT",  "FUNC_SWITCH",   "FUNC_REPORT1",   "FUNC_REPORT2",
    "FUNC_REPORT3",  "FUNC_REPORT4",  "KEY_PCGAME",    "KEY_FACEBOOK",   "KEY_INSTARGRAM",
    "LEFT_ARROW",    "RIGHT_ARROW",   "KEY_FN"};

// Main.ini, section BUTTONINFO: the lighting panel and the status controls.
inline constexpr std::string_view kMainLightingControls[] = {
    "CONTROL_UsbStatic",    "CONTROL_DengStatic",   "CONTROL_DengStaPic",   "CONTROL_XGcombox",
    "CONTROL_DengDisable",  "CONTROL_JDTStatic",    "CONTROL_LightStatic",  "CONTROL_LightSlider",
    "CONTROL_SpeedStatic",  "CONTROL_SpeedSlider",  "CONTROL_BLFXStatic",   "CONTROL_BLFXLStaPic",
    "CONTROL_BLFXRStaPic",  "CONTROL_BLFXStatic2",  "CONTROL_BLFXLStaPic2", "CONTROL_BLFXRStaPic2",
    "CONTROL_BLFXStatic3",  "CONTROL_BLFXLStaPic3", "CONTROL_BLFXRStaPic3", "CONTROL_FYYSStatic",
    "CONTROL_FYYSButton",   "CONTROL_FYSJSStaPic",  "CONTROL_FYSJSStatic",  "CONTROL_FYCFStatic",
    "CONTROL_FYdjcfStatic", "CONTROL_FYggcfStatc",  "CONTROL_FYdjcfStaPic", "CONTROL_FYggcfStaPic",
    "CONTROL_HONGPIC",      "CONTROL_HUANGPIC",     "CONTROL_LVPIC",        "CONTROL_LANPIC",
    "CONTROL_HXysStatic",   "CONTROL_HXysButton",   "CONTROL_HXsjsStatic",  "CONTROL_HXsjsStaPic",
    "CONTROL_JTysStatic",   "CONTROL_JTysButton",   "CONTROL_USERysStatic", "CONTROL_USERysButton",
    "CONTROL_USERjsStatic", "CONTROL_USERjsButton", "CONTROL_USERgjStatic", "CONTROL_USERgjStaPic1",
    "CONTROL_USERgjStaPic2", "CONTROL_TSysStatic",  "CONTROL_TSysButton",   "CONTROL_TSsjsStatic",
    "CONTROL_TSsjsStaPic",  "CONTROL_CDysStatic",   "CONTROL_CDysButton",   "CONTROL_CDsjsStatic",
    "CONTROL_CDsjsStaPic",  "CONTROL_umCombo"};

// Main.ini, section BUTTONINFO2: image offsets of the arrow pictures (frame 1).
inline constexpr std::string_view kMainArrowOffsets[] = {
    "UP_ARROW_LEFT1", "DOWN_ARROW_LEFT1", "UP_ARROW_RIGHT1", "DOWN_ARROW_RIGHT1"};

// Main.ini: the link addresses (section SCREEN) and the captions of both languages.
inline constexpr std::string_view kMainLinks[] = {"Link", "Link1", "Link2"};
inline constexpr std::string_view kCaptionSections[] = {"Control_Name", "Control_Name1"};
inline constexpr std::string_view kCaptionKeys[] = {"Usb", "Color", "JColor", "DC", "Tool"};
// Effect names: one key per effect code (decimal) in each section.
inline constexpr std::string_view kEffectNameSections[] = {"Mode", "Mode1"};

// Composite.ini, section BUTTONINFO (key page, tabs and the macro page).
inline constexpr std::string_view kCompositeControls[] = {
    "CONTROL_KEY",           "CONTROL_MACRO",            "CONTROL_MEDIA",
    "CONTROL_FUNCTION",      "CONTROL_CLEAR",            "CONTROL_OSK",
    "CONTROL_MASK",          "CONTROL_TITLE",            "FUNC_KEY_INPUT",
    "FUNC_MEDIA_SELECT",     "FUNC_FUNCTION_SELECT",     "KEY_SETTING",
    "TISHI_SINGLE_STATIC",   "MEDIA_SETTING_TISHI",      "FUNCTION_KEY_SETTING_TISHI",
    "CONTROL_OK",            "CONTROL_CANCEL",           "FUNC_MACRO_LIST",
    "MARCO_NAME_SETTING",    "FUNC_MACRO_ADD",           "FUNC_MACRO_DELETE",
    "FUNC_MACRO_LIST2",      "FUNC_MACRO_RECORD",        "FUNC_MACRO_DELETE2",
    "FUNC_MACRO_CLEAR",      "FUNC_MACRO_UP_TOP",        "FUNC_MACRO_UP",
    "FUNC_MACRO_DOWN",       "FUNC_MACRO_DOWN_BOTTOM",   "FUNC_MACRO_RECORD_DELAY",
    "FUNC_MACRO_RECORD_DELAY2", "FUNC_MACRO_CYCLES"};
// The cycle label sits beside the cycle field.
inline constexpr std::string_view kCompositeCyclesPrompt = "FUNC_MACRO_CYCLES_PROMPT";
// The macro memory meter; a skin without it shows none.
inline constexpr std::string_view kCompositeMemoryMeter = "FUNC_MACRO_MEMORY";

// Profile.ini and UpdateDlg.ini, section BUTTONINFO.
inline constexpr std::string_view kProfileControls[] = {
    "PROGRAM_LIST", "FUNC_ADD", "FUNC_LOAD", "FUNC_DELETE", "CONTROL_OK", "CONTROL_CANCEL",
    "CONTROL2_APPLY"};
inline constexpr std::string_view kUpdateControls[] = {
    "CONTROL_UPStatic", "CONTROL_UPCombox", "CONTROL_OPENButton", "CONTROL_UPButton",
    "CONTROL_CUPButton", "CONTROL_BACKUPButton"};

// The skin files, each with "Main" (and "Mask") in section SCREEN.
inline constexpr std::string_view kSkinFiles[] = {"Main.ini", "Composite.ini",
                                                            "Profile.ini", "UpdateDlg.ini"};

// Image sets of the windows (each also drawn at double density as "name@2x.ext").
inline constexpr std::string_view kMainImages[] = {
    "main_normal.jpg", "main_over.jpg",   "main_down.jpg", "main_disable.jpg",
    "Arrow.jpg",       "main_color0.jpg", "main_color1.jpg"};
inline constexpr std::string_view kCompositeImages[] = {
    "key_normal.jpg",    "key_over.jpg",      "key_down.jpg",       "macro_normal.jpg",
    "macro_over.jpg",    "macro_down.jpg",    "macro_disable.jpg",  "macro2_normal.jpg",
    "macro2_over.jpg",   "macro2_down.jpg",   "macro2_disable.jpg", "media_normal.jpg",
    "media_over.jpg",    "media_down.jpg",    "function_normal.jpg", "function_over.jpg",
    "function_down.jpg"};
inline constexpr std::string_view kProfileUpdateImages[] = {
    "Profile_normal.jpg", "Profile_over.jpg", "Profile_down.jpg", "update_normal.jpg",
    "update_over.jpg"};

// The lighting panel's bitmaps besides the numbered slider pictures "0.bmp" … "25.bmp" and the
// busy-indicator frames "jdt1.bmp" … "jdt10.bmp".
inline constexpr std::string_view kLightingBitmaps[] = {
    "LED_enabled_on.bmp", "LED_enabled_off.bmp", "LED_disabled_on.bmp", "LED_disabled_off.bmp",
    "led.bmp",            "brightness.bmp",      "speed.bmp",           "color.bmp",
    "direction.bmp",      "leftup.bmp",          "leftdown.bmp",        "rightup.bmp",
    "rightdown.bmp",      "upup.bmp",            "updown.bmp",          "downup.bmp",
    "downdown.bmp",       "kuosan.bmp",          "kuosandown.bmp",      "julong.bmp",
    "julongdown.bmp",     "sjsup.bmp",           "sjsdown.bmp",         "hong.bmp",
    "hongok.bmp",         "huang.bmp",           "huangok.bmp",         "lv.bmp",
    "lvok.bmp",           "lan.bmp",             "lanok.bmp",           "user1up.bmp",
    "user1down.bmp",      "user2up.bmp",         "user2down.bmp"};
inline constexpr int kSliderPictureCount = 26;
inline constexpr int kBusyFrameCount = 10;

// Icons: tray states (keyboard absent 128, present 141, special state 142) and the window icon.
inline constexpr std::string_view kIconStems[] = {"icon128", "icon141", "icon142",
                                                            "keyvane"};
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace keyvane::skin_keys
