#pragma once

// Every key of the language file "Skins/language.ini" that the program reads. Each key has an
// English text in section "ENGINSH" and a Chinese one in section "CHINESE" of the shipped file.
#include <string_view>

namespace keyvane {

// Keys loaded once into LanguageTexts, in load order, with the text each slot holds before the
// first load. The built-in texts are kept exactly as the program has always shown them, trailing
// blanks and the full-width comma U+FF0C included; empty where there is none.
struct LoadedLanguageKey {
  std::string_view key;
  std::string_view builtIn;
};

inline constexpr LoadedLanguageKey kLoadedLanguageKeys[] = {
    // Macro editing and macro storage.
    {"MACRO_ACTION_RECORD_DELAY",     "RecordDelay"},  // the settings value name, never shown
    {"MACRO_NEW_PREFIX",              "Macro"},
    {"MACRO_ERR_MAX",                 "The maximum number of macro: %d   "},
    {"MACRO_ACTION_CLEAR_CONFIRM",    "Really need to clear the macro action? "},
    {"MACRO_ACTION_ERR_MODIFY",       "You can not edit, use the macro record button. "},
    {"MACRO_ACTION_ERR_DELAY_MAX",    "Maximum delay time is: %d(ms) "},
    {"MACRO_ACTION_RECORD",           "Record"},
    {"MACRO_ACTION_STOP_RECORD",      "Stop Record"},
    {"MACRO_DELETE_CONFIRM_OF_KEYS",  "Detect some key points to set this macro, \n  really need to remove this macro?  "},
    {"EXTRA_MACRO_TOO_LONG",          "Macro space exceeds the hardware space.\r\n Please reduce the number of macros or macro action number\uFF0Cand then download."},
    {"EXTRA_PROFILE_SPACE_TIGHT",     "shortage of hardware space, cancelled the macro name of storage."},
    // Key assignment texts.
    {"KEY_PROMPT_SET",                "Keys, Set: "},
    {"KEY_PROMPT_SINGLE",             "Key("},
    {"KEY_PROMPT_MACRO",              "Macro("},
    {"KEY_PROMPT_MEDIA",              "Media("},
    {"KEY_PROMPT_FUNCTION",           "Function("},
    {"FUNC_KEY_DESC1",                "Open"},
    {"FUNC_KEY_DESC2",                "New"},
    {"FUNC_KEY_DESC3",                "Undo"},
    {"FUNC_KEY_DESC4",                "Save"},
    {"FUNC_KEY_DESC5",                "Copy"},
    {"FUNC_KEY_DESC6",                "Cut"},
    {"FUNC_KEY_DESC7",                "Paste"},
    {"FUNC_KEY_DESC8",                "Find"},
    {"FUNC_KEY_DESC9",                "Select All"},
    {"FUNC_KEY_DESC10",               "Zoom-"},
    {"FUNC_KEY_DESC11",               "Zoom+"},
    {"UNKNOWN_KEY",                   "Unknown Key: %03x"},
    {"MEDIA_PALYER_1",                ""},
    {"MEDIA_PALY_PAUSE_2",            ""},
    {"MEDIA_STOP_PALY_3",             ""},
    {"MEDIA_PREV_TRACK_4",            ""},
    {"MEDIA_Next_TRACK_5",            ""},
    {"MEDIA_V_LOW_6",                 ""},
    {"MEDIA_V_ADD_7",                 ""},
    {"MEDIA_MUTE_8",                  ""},
    {"MEDIA_WWW_HOME_9",              ""},
    {"MEDIA_WWW_REFRESH_10",          ""},
    {"MEDIA_WWW_STOP_11",             ""},
    {"MEDIA_WWW_BACK_12",             ""},
    {"MEDIA_WWW_FORWARD_13",          ""},
    {"MEDIA_WWW_FAVORITE_14",         ""},
    {"MEDIA_WWW_SEARCH_15",           ""},
    {"MEDIA_MY_PC_16",                ""},
    {"MEDIA_CALC_17",                 ""},
    {"MEDIA_MAIL_18",                 ""},
    // Profiles. PROFILE_NEW is appended to the profile folder to suggest a new file name.
    {"DEFAULT_PROFILE_NAME",          "<Default Profile>"},
    {"PROFILE_SELECT_PROMPT",         "Whether to save the profile settings made?"},
    {"PROFILE_SEELCT_PROMPT2",        "When fast switch scene mode, you must first close the editor dialog box."},
    {"PROFILE_LOAD_PROMPT",           "Switch scene mode will automatically stop the macro play!"},
    {"PROFILE_FORMAT_ERROR",          "wrong file format, revert to the default values: \n  %s"},
    {"PROFILE_NEW",                   "/The new contextual  mode"},
    {"PROFILE_TIP",                   "The current contextual  mode: "},
    // Firmware update (the built-in texts of these are Chinese).
    {"MAIN_UPDATE_ERROR_TEXT",        "请选择正确的更新文件! "},
    {"MAIN_BOOT_ERROR_TEXT",          "无法进入Boot模式! "},
    {"MAIN_SHELL_ERROR_TEXT",         "无法执行更新文件! "},
    {"MAIN_UPDATE_BACKUP_OK",         "备份成功!"},
    {"MAIN_UPDATE_BACKUP_NG",         "备份失败,请重新备份!"},
    // Main window, notification area and device.
    {"KEYBOARD_TRAY_DESC",            "Talmo Mech RX40"},
    {"MAIN_CAPTION",                  "Gaming Keyboard Settings"},
    {"MAIN_HELP_PROMPT",              "Help"},
    {"MAIN_MINIMIZE_PROMPT",          "Minimize"},
    {"MAIN_MENU_PROMPT",              "Menu"},
    {"MAIN_CLOSE_PROMPT",             "Close"},
    {"MAIN_BUTTON_PALVEN_VER",        ""},
    {"MAIN_PROMPT_DEFAULT",           "Do you want to restore the default settings?"},
    {"MAIN_PROMPT_INPORT",            "File format error, import failed! "},
    // Ours: the working file could not be written (%s = the file); Apply stays enabled.
    {"PROFILE_SAVE_ERROR",            "The settings could not be saved to %s. Check that the folder can be written and the disk is not full, then apply again."},
    {"MAIN_SWITCH_FUNCTION_TEXT",     "Switch to the color keys mode"},
    {"MAIN_SWITCH_COLOR_TEXT",        "Switch to the function keys mode"},
    {"MAIN_DEFAULT_MATRIX_PROMPT",    "Reads the default keyboard layout failure"},
    {"MAIN_NO_DEVICE_PROMPT",         "Device is not detected\uFF0Cthe key settings can not be displayed! "},
    // Ours: a listed profile file is no longer there (%s = the file); it is never loaded.
    {"PROFILE_FILE_MISSING",          "The profile file %s is no longer there. Load it again or delete it from the list."},
    // Ours: hints of the key-assignment dialog and the macro editor.
    {"KEY_CAPTURE_FOCUS",             "Keys are captured only while this window has the focus (Wayland)."},
    {"MACRO_RECORD_FOCUS",            "On Wayland keys are recorded only while this window has the focus."},
    {"COMPOSITE_OSK_MISSING",         "No on-screen keyboard was found. Install onboard, florence or matchbox-keyboard."},
    {"MACRO_MEMORY_USE",              "Memory of the keyboard the macros will take."},
    {"MACRO_MEMORY_NO_NAMES",         "The macros fit only without their names: the keyboard will not keep the names."},
    {"MACRO_MEMORY_FULL",             "The macros do not fit the keyboard's memory: remove macros or actions before Apply."},
    // Ours: the undo and redo entries, and the words that name the step they undo ("A → key B").
    {"EDIT_UNDO",                     "Undo"},
    {"EDIT_REDO",                     "Redo"},
    {"STEP_DEFAULT",                  "default"},
    {"STEP_DISABLED",                 "disabled"},
    {"STEP_KEY",                      "key"},
    {"STEP_KEYS",                     "keys"},
    {"STEP_PROGRAM",                  "program"},
    {"STEP_MACRO",                    "macro"},
    {"STEP_MACRO_STOP",               "macro stop"},
    {"STEP_TEXT",                     "text"},
    {"STEP_MEDIA",                    "media"},
    {"STEP_FUNCTION",                 "function"},
    {"STEP_KIND",                     "kind"},
    {"STEP_RECORD",                   "record"},
    {"STEP_SECOND_SET",               "second set"},
    {"STEP_MACRO_CYCLES",             "macro cycles"},
    {"STEP_ADD_MACRO",                "add macro"},
    {"STEP_DELETE_MACRO",             "delete macro"},
    {"STEP_MACROS",                   "macros"},
    // Ours: another program (%s = which, e.g. "keyvanectl (pid 1234)") keeps the keyboard; nothing was written.
    {"MAIN_KEYBOARD_BUSY",            "%s is changing the keyboard, so nothing was changed. Wait until it has finished, then try again."},
    // Ours: the arrival gave factory settings because the keyboard could not be read, or because
    // its settings could not be saved (%s = the working file); the question before an Apply of them.
    {"MAIN_DEFAULT_IMAGE_UNREADABLE", "The keyboard's key settings could not be read, so the window shows the factory settings. Unplug the keyboard, plug it in again and reopen this window."},
    {"MAIN_DEFAULT_IMAGE_UNSAVED",    "The keyboard was read, but its settings could not be saved to %s, so the window shows the factory settings. Check that your documents folder is writable, then unplug and plug in the keyboard again."},
    {"MAIN_APPLY_OVER_DEFAULT",       "The window shows factory settings, not the keyboard's own. Applying will also put every other key of the keyboard back to its factory function. Apply anyway?"},
    // Ours: the title strip's keyboard state.
    {"MAIN_STATE_NO_KEYBOARD",        "no keyboard"},
    {"MAIN_STATE_SIMULATED",          "simulated"},
    {"MAIN_STATE_CONNECTED",          "connected"},
    // Ours: an export could not write its file (%s = the file).
    {"MAIN_PROMPT_EXPORT",            "Could not write %s. Choose another folder or file name."},
    {"MAIN_PROMPT_EXPORT_REPLACE",    "%s already exists. Replace it?"},
};

// Keys that windows read straight from the file (ReadLanguageKey) each time they fill their texts,
// with the text a window shows before its first read (empty where the window has none). The
// tooltips MAIN_MINIMIZE_PROMPT, MAIN_MENU_PROMPT and MAIN_CLOSE_PROMPT are also re-read this way;
// they are listed with the loaded keys.
struct DirectLanguageKey {
  std::string_view key;
  std::string_view initialText;
};

inline constexpr DirectLanguageKey kDirectLanguageKeys[] = {
    // About box lines.
    {"GUANYU_JIESHAO",           ""},
    {"GUANYU_BANQUAN",           ""},
    // Button menu: Import, Export, About, Close.
    {"MENU_1",                   "Import"},
    {"MENU_2",                   "Export"},
    {"MENU_3",                   "About"},
    {"MENU_4",                   "Close"},
    // Notification-area menu: Open, About, Exit.
    {"MENU_11",                  "Open(&O)"},
    {"MENU_22",                  "About(&A)"},
    {"MENU_33",                  "Exit(&X)"},
    // Main window buttons: profiles 1-3, macro, restore default, OK, Cancel, Apply.
    {"PROFILE_1",                ""},
    {"PROFILE_2",                ""},
    {"PROFILE_3",                ""},
    {"PROFILE_MACRO",            ""},
    {"PROFILE_DEFAULT",          ""},
    {"PROFILE_OK",               ""},
    {"PROFILE_CANCLE",           ""},
    {"PROFILE_APPLY",            ""},
    // Composite key-assignment dialog.
    {"COMPOSITE_PROMPT_CLEAR",   "Restore the default functiong of buttons"},
    {"COMPOSITE_PROMPT_OSK",     "Open the on-screen keyboard"},
    {"COMPOSITE_MACRO_OVER",     "Macro space beyond hardware store size"},
    {"MACRO_CYCLES",             "Cycles"},
    {"RECORD_DELAY",             "Record Delay"},
    {"SINGLE_KEY",               ""},
    {"MACRO_SETTING",            ""},
    {"MULTI_MEDIA",              ""},
    {"FUNCTION_KEY",             ""},
    {"A_TOP",                    ""},
    {"A_UP",                     ""},
    {"A_DOWN",                   ""},
    {"A_BOTTOM",                 ""},
    {"A_RECORD",                 ""},
    {"A_DELETE",                 ""},
    {"A_CLEAR",                  ""},
    {"MACRO_OK",                 ""},
    {"MACRO_CANCLE",             ""},
    {"SINGLE_STATIC",            ""},
    {"MACRO_NAME_SETTING",       ""},
    {"KEY_SETTING_TISHI",        ""},
    {"MACRO_EDIT_TISHI",         ""},
    {"MEDIA_EDIT_TISHI",         ""},
    {"FUNCTION_TISHI",           ""},
    {"APPLY_PROMPT",             "No Use!"},  // shown when the active profile is unknown
    // Column headings of the macro action list: key, press or release, delay.
    {"MACRO_KEYS_TISHI",         ""},
    {"MACRO_ACTION_TISHI",       ""},
    {"MACRO_DELAY_MS",           ""},
    // Profile list: title, buttons, column headings, and the mark of a listed file that is gone.
    {"PROFILE_LIST_TITLE",       ""},
    {"PROFILE_LIST_ADD",         "添加"},
    {"PROFILE_LIST_LOAD",        "载入"},
    {"PROFILE_LIST_DELETE",      "删除"},
    {"PROFILE_LIST_ACTIVE",      "激活"},
    {"PROFILE_LIST_NAME",        "名称"},
    {"PROFILE_LIST_PATH",        "路径"},
    {"PROFILE_LIST_MISSING",     ""},
    // Firmware update: title, the hint of an empty updater path, choose the updater, start it,
    // cancel, back up the profiles.
    {"UPDATE_TITLE",             ""},
    {"UPDATE_NO_FILE",           ""},
    {"UPDATE_NOTE",              ""},
    {"UPDATE_OPEN",              "Open"},
    {"UPDATE_START",             "更新"},
    {"UPDATE_CANCEL",            "取消更新"},
    {"UPDATE_BACKUP",            "备份"},
};

// The language file's own layout.
inline constexpr std::string_view kLanguageChoiceSection = "LANGUAGE";
inline constexpr std::string_view kLanguageChoiceKey = "language";
inline constexpr std::string_view kEnglishSection = "ENGINSH";
inline constexpr std::string_view kChineseSection = "CHINESE";

}  // namespace keyvane
