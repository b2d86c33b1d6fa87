/*
 * Describes the four skinned windows as data: each one's ini name, background and mask pictures,
 * size, decoration kind, controls with skin key, rectangle and draw style, and the whole-window
 * images to draw. The per-window builder functions return plain vectors, BuildLayouts joins them,
 * and WindowLayouts keeps the result in a function-local static that every caller shares. The main
 * window's controls start with the keyboard caps and then fill three cards whose rectangles
 * MainCards returns, sitting 16 pixels inside them horizontally. Rectangles are x, y, width and
 * height in window pixels.
 */
#include "window_layouts.h"

#include "keyboard_layout.h"

namespace skin_gen {

namespace {

// Builds the main window's controls in the order their BUTTONINFO lines are written: keyboard
// caps, title strip, lock indicators, controls left out of the skin, then the profiles, lighting
// and actions cards.
std::vector<Control> MainControls() {
  std::vector<Control> c;
  for (const KeyCap& cap : KeyboardCaps()) {
    // Each cap's rectangle comes from CapRect, so the keys' positions follow the keyboard picture
    // and are not listed here.
    c.push_back({cap.skinKey, CapRect(cap), Style::KeyCap});
  }
  // Title strip: version, links, window buttons.
  c.push_back({"PALVEN_VER", {176, 19, 128, 20}, Style::Placed});
  // The four link icons are 32 wide on a 36-pixel pitch: 760, 796, 832, 868.
  c.push_back({"PALVEN_LINK", {760, 12, 32, 32}, Style::LinkIcon, Glyph::Globe});
  c.push_back({"KEY_PCGAME", {796, 12, 32, 32}, Style::LinkIcon, Glyph::Gamepad});
  c.push_back({"KEY_FACEBOOK", {832, 12, 32, 32}, Style::LinkIcon, Glyph::Chat});
  c.push_back({"KEY_INSTARGRAM", {868, 12, 32, 32}, Style::LinkIcon, Glyph::Camera});
  // The window buttons use the same 36-pixel pitch; the close button ends at 1072, 16 pixels
  // inside the 1088-wide window.
  c.push_back({"CONTROL_HELP", {932, 12, 32, 32}, Style::IconButton, Glyph::Help});
  c.push_back({"CONTROL_MENU", {968, 12, 32, 32}, Style::IconButton, Glyph::Menu});
  c.push_back({"CONTROL_MINIMIZE", {1004, 12, 32, 32}, Style::IconButton, Glyph::Minimize});
  c.push_back({"CONTROL_CLOSE", {1040, 12, 32, 32}, Style::CloseButton, Glyph::Close});
  // Lock indicators over the keypad.
  c.push_back({"LOCK_NUM", LockIndicatorRect(0), Style::Led, Glyph::None, "NUM"});
  c.push_back({"LOCK_CAPS", LockIndicatorRect(1), Style::Led, Glyph::None, "CAPS"});
  c.push_back({"LOCK_SCROLL", LockIndicatorRect(2), Style::Led, Glyph::None, "SCRL"});
  c.push_back({"LOCK_AB", LockIndicatorRect(3), Style::Led, Glyph::None, "G"});
  // This keyboard has no second group of keys in the function row to flip to: the flip
  // controls and their arrows are not part of the skin (flipping would only disable F1–F4).
  for (const char* key : {"FLIP_0", "FLIP_1", "FLIP_2", "LEFT_ARROW", "RIGHT_ARROW"}) {
    // The rectangle 1,1,1,1 is what SkinText writes for a control that is not part of this skin.
    c.push_back({key, {1, 1, 1, 1}, Style::Outside});
  }
  // Profiles card.
  c.push_back({"FUNC_PROFILE1", {40, 400, 78, 40}, Style::Segment});
  c.push_back({"FUNC_PROFILE2", {121, 400, 78, 40}, Style::Segment});
  c.push_back({"FUNC_PROFILE3", {202, 400, 78, 40}, Style::Segment});
  c.push_back({"FUNC_DEFAULT", {40, 456, 116, 32}, Style::Push});
  c.push_back({"FUNC_PROFILES", {164, 456, 116, 32}, Style::Push});
  c.push_back({"FUNC_MACRO", {40, 500, 240, 32}, Style::Push});
  c.push_back({"FUNC_SWITCH", {40, 544, 240, 32}, Style::Push});
  // Lighting card.
  c.push_back({"CONTROL_DengStatic", {336, 404, 24, 24}, Style::Placed});
  c.push_back({"CONTROL_DengStaPic", {368, 400, 56, 32}, Style::Placed});
  c.push_back({"CONTROL_DengDisable", {424, 400, 56, 32}, Style::Placed});
  c.push_back({"CONTROL_XGcombox", {496, 400, 288, 32}, Style::Placed});
  c.push_back({"CONTROL_LightStatic", {336, 452, 24, 24}, Style::Placed});
  c.push_back({"CONTROL_LightSlider", {368, 448, 176, 32}, Style::Placed});
  c.push_back({"CONTROL_SpeedStatic", {576, 452, 24, 24}, Style::Placed});
  c.push_back({"CONTROL_SpeedSlider", {608, 448, 176, 32}, Style::Placed});
  // Row three holds what the effect offers first: its colour, its preset colours or, for the
  // effects without a colour, the direction. Effects 1–3 have both and take the direction to row
  // four (their own layout set, "2").
  for (const char* suffix : {"", "3"}) {
    // The suffix "" yields the CONTROL_BLFX... keys of the plain set and "3" the keys of set 3;
    // both get the same row-three rectangles because only one set is shown at a time.
    c.push_back({QString("CONTROL_BLFXStatic%1").arg(suffix), {336, 500, 24, 24}, Style::Placed});
    c.push_back({QString("CONTROL_BLFXLStaPic%1").arg(suffix), {368, 496, 48, 32}, Style::Placed});
    c.push_back({QString("CONTROL_BLFXRStaPic%1").arg(suffix), {416, 496, 48, 32}, Style::Placed});
  }
  // Set 2 repeats the same shapes one row lower, at y 544, which is row four.
  c.push_back({"CONTROL_BLFXStatic2", {336, 548, 24, 24}, Style::Placed});
  c.push_back({"CONTROL_BLFXLStaPic2", {368, 544, 48, 32}, Style::Placed});
  c.push_back({"CONTROL_BLFXRStaPic2", {416, 544, 48, 32}, Style::Placed});
  // Colour groups A and B are never shown together; they share one place.
  for (const char* group : {"FYYS", "HXys"}) {
    // The group name is spliced into the key, giving CONTROL_FYYSStatic, CONTROL_FYYSButton,
    // CONTROL_HXysStatic and CONTROL_HXysButton, all on row three.
    c.push_back({QString("CONTROL_%1Static").arg(group), {336, 500, 24, 24}, Style::Placed});
    c.push_back({QString("CONTROL_%1Button").arg(group), {368, 496, 80, 32}, Style::Placed});
  }
  c.push_back({"CONTROL_FYSJSStaPic", {464, 500, 24, 24}, Style::Placed});
  c.push_back({"CONTROL_FYSJSStatic", {496, 496, 160, 32}, Style::Placed});
  c.push_back({"CONTROL_HXsjsStaPic", {464, 500, 24, 24}, Style::Placed});
  c.push_back({"CONTROL_HXsjsStatic", {496, 496, 160, 32}, Style::Placed});
  // The four 32-pixel colour pictures sit on a 40-pixel pitch from x 336 on row three.
  c.push_back({"CONTROL_HONGPIC", {336, 496, 32, 32}, Style::Placed});
  c.push_back({"CONTROL_HUANGPIC", {376, 496, 32, 32}, Style::Placed});
  c.push_back({"CONTROL_LVPIC", {416, 496, 32, 32}, Style::Placed});
  c.push_back({"CONTROL_LANPIC", {456, 496, 32, 32}, Style::Placed});
  // The custom effect has no direction or colour group: its controls take rows three and four.
  c.push_back({"CONTROL_USERysStatic", {336, 496, 72, 32}, Style::Placed});
  c.push_back({"CONTROL_USERysButton", {408, 496, 80, 32}, Style::Placed});
  c.push_back({"CONTROL_USERjsStatic", {504, 496, 88, 32}, Style::Placed});
  c.push_back({"CONTROL_USERjsButton", {592, 496, 80, 32}, Style::Placed});
  c.push_back({"CONTROL_USERgjStatic", {336, 544, 72, 32}, Style::Placed});
  c.push_back({"CONTROL_USERgjStaPic1", {408, 544, 40, 32}, Style::Placed});
  c.push_back({"CONTROL_USERgjStaPic2", {456, 544, 40, 32}, Style::Placed});
  c.push_back({"CONTROL_umCombo", {512, 544, 272, 32}, Style::Placed});
  // Controls the panel places but never shows (static colour, trigger, second and third colour).
  c.push_back({"CONTROL_JTysStatic", {336, 548, 24, 24}, Style::Placed});
  c.push_back({"CONTROL_JTysButton", {368, 544, 80, 32}, Style::Placed});
  c.push_back({"CONTROL_FYCFStatic", {336, 548, 24, 24}, Style::Placed});
  c.push_back({"CONTROL_FYdjcfStatic", {368, 544, 96, 32}, Style::Placed});
  c.push_back({"CONTROL_FYggcfStatc", {504, 544, 96, 32}, Style::Placed});
  c.push_back({"CONTROL_FYdjcfStaPic", {472, 548, 24, 24}, Style::Placed});
  c.push_back({"CONTROL_FYggcfStaPic", {608, 548, 24, 24}, Style::Placed});
  // The same four rectangles are written for the TS and CD groups, with only the group name
  // differing in the keys.
  for (const char* group : {"TS", "CD"}) {
    c.push_back({QString("CONTROL_%1ysStatic").arg(group), {496, 548, 24, 24}, Style::Placed});
    c.push_back({QString("CONTROL_%1ysButton").arg(group), {528, 544, 80, 32}, Style::Placed});
    c.push_back({QString("CONTROL_%1sjsStaPic").arg(group), {624, 548, 24, 24}, Style::Placed});
    c.push_back({QString("CONTROL_%1sjsStatic").arg(group), {656, 544, 128, 32}, Style::Placed});
  }
  // Actions card: report rate, Apply with its busy indicator, OK and Cancel.
  c.push_back({"CONTROL_UsbStatic", {832, 398, 216, 20}, Style::Placed});
  // Labels drawn into the segment images, in the order of FUNC_REPORT1 to FUNC_REPORT4.
  const char* rates[] = {"1000", "500", "250", "125"};
  for (int i = 0; i < 4; ++i) {
    // Segment i starts at 832 + 55 * i and is 51 wide, so the gaps are 4 pixels; the fourth ends
    // at 997 + 51 = 1048, the card's right edge.
    c.push_back({QString("FUNC_REPORT%1").arg(i + 1), {832 + i * 55, 424, 51, 32}, Style::Segment,
                 Glyph::None, rates[i]});
  }
  // Apply spans 832 to 1008; the busy indicator beside it starts at 1020, and OK and Cancel split
  // the same span below.
  c.push_back({"CONTROL2_APPLY", {832, 480, 176, 40}, Style::Primary});
  c.push_back({"CONTROL_JDTStatic", {1020, 488, 24, 24}, Style::Placed});
  c.push_back({"CONTROL_OK", {832, 536, 104, 40}, Style::Push});
  c.push_back({"CONTROL_CANCEL", {944, 536, 104, 40}, Style::Push});
  return c;
}

// The main window has six whole-window images, one per ImageState, including the two colour
// states.
std::vector<WindowImage> MainImages() {
  return {{"main_normal.jpg", ImageState::Normal},   {"main_over.jpg", ImageState::Over},
          {"main_down.jpg", ImageState::Down},       {"main_disable.jpg", ImageState::Disabled},
          {"main_color0.jpg", ImageState::ColourOff}, {"main_color1.jpg", ImageState::ColourOn}};
}

// The key dialog's controls; the four pages' controls overlap inside the page panel because only
// one page is shown at a time.
std::vector<Control> CompositeControls() {
  return {
      {"CONTROL_TITLE", {16, 8, 32, 32}, Style::TitlePicture, Glyph::KeyTitle},
      {"KEY_SETTING", {56, 12, 440, 24}, Style::Placed},
      {"CONTROL_OSK", {512, 8, 32, 32}, Style::ToolIcon, Glyph::Keyboard},
      {"CONTROL_CLEAR", {552, 8, 32, 32}, Style::ToolIcon, Glyph::Reset},
      {"CONTROL_KEY", {16, 56, 142, 36}, Style::Tab},
      {"CONTROL_MACRO", {158, 56, 142, 36}, Style::Tab},
      {"CONTROL_MEDIA", {300, 56, 142, 36}, Style::Tab},
      {"CONTROL_FUNCTION", {442, 56, 142, 36}, Style::Tab},
      {"CONTROL_MASK", {16, 100, 568, 236}, Style::PagePanel},
      {"TISHI_SINGLE_STATIC", {32, 116, 536, 24}, Style::Placed},
      {"FUNC_KEY_INPUT", {32, 152, 536, 56}, Style::Placed},
      {"MEDIA_SETTING_TISHI", {32, 116, 536, 24}, Style::Placed},
      {"FUNC_MEDIA_SELECT", {32, 152, 320, 32}, Style::Placed},
      {"FUNCTION_KEY_SETTING_TISHI", {32, 116, 536, 24}, Style::Placed},
      {"FUNC_FUNCTION_SELECT", {32, 152, 320, 32}, Style::Placed},
      {"MARCO_NAME_SETTING", {32, 114, 104, 28}, Style::Placed},
      {"FUNC_MACRO_LIST", {140, 114, 268, 28}, Style::Placed},
      {"FUNC_MACRO_ADD", {416, 114, 28, 28}, Style::ToolIcon, Glyph::Plus},
      {"FUNC_MACRO_DELETE", {448, 114, 28, 28}, Style::ToolIcon, Glyph::Minus},
      {"FUNC_MACRO_LIST2", {32, 150, 304, 174}, Style::Placed},
      {"FUNC_MACRO_RECORD", {344, 150, 224, 32}, Style::Push, Glyph::Record},
      {"FUNC_MACRO_DELETE2", {344, 190, 108, 30}, Style::Push},
      {"FUNC_MACRO_CLEAR", {460, 190, 108, 30}, Style::Push},
      {"FUNC_MACRO_UP_TOP", {344, 226, 108, 30}, Style::Push},
      {"FUNC_MACRO_UP", {460, 226, 108, 30}, Style::Push},
      {"FUNC_MACRO_DOWN", {344, 262, 108, 30}, Style::Push},
      {"FUNC_MACRO_DOWN_BOTTOM", {460, 262, 108, 30}, Style::Push},
      {"FUNC_MACRO_RECORD_DELAY", {344, 300, 20, 24}, Style::Placed},
      {"FUNC_MACRO_RECORD_DELAY2", {366, 300, 100, 24}, Style::Placed},
      {"FUNC_MACRO_CYCLES_PROMPT", {470, 300, 58, 24}, Style::Placed},
      {"FUNC_MACRO_CYCLES", {532, 300, 36, 24}, Style::Placed},
      // The macro memory meter, left of Apply below the page.
      {"FUNC_MACRO_MEMORY", {16, 356, 236, 28}, Style::Placed},
      {"CONTROL_OK", {376, 352, 100, 36}, Style::Push},
      {"CONTROL_CANCEL", {484, 352, 100, 36}, Style::Push},
  };
}

// Builds three images (normal, over, down) per page stem, plus a disabled image for the two macro
// stems, giving 5 * 3 + 2 = 17 entries.
std::vector<WindowImage> CompositeImages() {
  std::vector<WindowImage> images;
  // One row per image set: the file-name stem, the page its page picture shows, and whether a
  // disabled image exists.
  struct Set {
    const char* stem;
    Page page;
    bool withDisabled;
  };
  // "macro2" serves the macro-only dialog: its disabled image dims the other pages' tabs.
  const Set sets[] = {{"key", Page::Key, false},     {"macro", Page::Macro, true},
                      {"macro2", Page::Macro, true}, {"media", Page::Media, false},
                      {"function", Page::Function, false}};
  for (const Set& set : sets) {
    // The stem is spliced into the file name, for example "media" gives media_normal.jpg.
    images.emplace_back(QString("%1_normal.jpg").arg(set.stem), ImageState::Normal, set.page);
    images.emplace_back(QString("%1_over.jpg").arg(set.stem), ImageState::Over, set.page);
    images.emplace_back(QString("%1_down.jpg").arg(set.stem), ImageState::Down, set.page);
    if (set.withDisabled) {
      images.emplace_back(QString("%1_disable.jpg").arg(set.stem), ImageState::Disabled, set.page);
    }
  }
  return images;
}

// The profile dialog's six buttons are 76 wide in one row at y 304; the last ends at 504, 16
// pixels inside the 520-wide window.
std::vector<Control> ProfileControls() {
  return {
      {"CONTROL_TITLE", {56, 12, 440, 24}, Style::Placed},
      {"PROGRAM_LIST", {16, 60, 488, 228}, Style::Field},
      {"FUNC_ADD", {16, 304, 76, 36}, Style::Push},
      {"FUNC_LOAD", {98, 304, 76, 36}, Style::Push},
      {"FUNC_DELETE", {180, 304, 76, 36}, Style::Push},
      {"CONTROL_OK", {264, 304, 76, 36}, Style::Push},
      {"CONTROL_CANCEL", {346, 304, 76, 36}, Style::Push},
      {"CONTROL2_APPLY", {428, 304, 76, 36}, Style::Primary},
  };
}

// The update dialog's controls; the combo box and the note share most of their area.
std::vector<Control> UpdateControls() {
  return {
      {"CONTROL_TITLE", {56, 12, 400, 24}, Style::Placed},
      {"CONTROL_UPStatic", {16, 64, 352, 32}, Style::Field},
      {"CONTROL_UPCombox", {16, 104, 352, 32}, Style::Placed},
      {"CONTROL_NOTE", {16, 108, 448, 60}, Style::Placed},
      {"CONTROL_OPENButton", {376, 64, 88, 32}, Style::Push},
      {"CONTROL_BACKUPButton", {16, 184, 120, 40}, Style::Push},
      {"CONTROL_UPButton", {248, 184, 104, 40}, Style::Primary},
      {"CONTROL_CUPButton", {360, 184, 104, 40}, Style::Push},
  };
}

// The order here is the order in which WriteSkinFiles writes the files; the Decor value decides
// whether SkinText adds the main-only sections.
std::vector<WindowLayout> BuildLayouts() {
  return {
      {"Main.ini", "main_back.jpg", "main_mask.bmp", {1088, 616}, Decor::Main, MainControls(),
       MainImages()},
      {"Composite.ini", "composite_back.jpg", "composite_mask.bmp", {600, 404}, Decor::Composite,
       CompositeControls(), CompositeImages()},
      {"Profile.ini", "profile_back.jpg", "profile_mask.bmp", {520, 356}, Decor::Profile,
       ProfileControls(),
       {{"Profile_normal.jpg", ImageState::Normal},
        {"Profile_over.jpg", ImageState::Over},
        {"Profile_down.jpg", ImageState::Down}}},
      {"UpdateDlg.ini", "update_back.jpg", "update_mask.bmp", {480, 240}, Decor::Update,
       UpdateControls(),
       {{"update_normal.jpg", ImageState::Normal}, {"update_over.jpg", ImageState::Over}}},
  };
}

}  // namespace

// Built by BuildLayouts on the first call only; later calls return the same vector.
const std::vector<WindowLayout>& WindowLayouts() {
  static const std::vector<WindowLayout> layouts = BuildLayouts();
  return layouts;
}

std::vector<Card> MainCards() {
  // Three cards at y 384, 208 tall, ending at 592, 24 pixels above the 616-high window's bottom;
  // horizontally 24 to 304, 320 to 800 and 816 to 1064, with 16-pixel gaps.
  return {{{24, 384, 280, 208}}, {{320, 384, 480, 208}}, {{816, 384, 248, 208}}};
}

}  // namespace skin_gen
