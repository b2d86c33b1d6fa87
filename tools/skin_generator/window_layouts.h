#pragma once

// The layout description of every skinned window: its size, its controls with their skin keys,
// rectangles and styles, and the whole-window images drawn for it. Everything the generator writes
// comes from here and from the keyboard picture (keyboard_layout.h).
#include <QRect>
#include <QSize>
#include <QString>
#include <utility>
#include <vector>

namespace skin_gen {

// How a control is drawn in the whole-window images.
enum class Style {
  KeyCap,        // a key of the keyboard picture
  Segment,       // one of a row of choices (profiles, report rates): checked is accent-filled
  Push,          // a captioned button (the caption is drawn by the program)
  Primary,       // the one filled accent button of a window
  IconButton,    // a small icon button of a title strip
  CloseButton,   // the close icon, red under the mouse
  LinkIcon,      // a link icon, whose pressed look comes from the disabled image
  Led,           // a lock indicator: lit in the over image
  Tab,           // a page tab: the pressed image is the selected tab
  PagePanel,     // the page picture of the key dialog
  TitlePicture,  // the key dialog's title icon
  ToolIcon,      // an icon button inside a page
  Field,         // a text field or list drawn into the background
  Placed,        // a control the program draws itself: only its rectangle is written
  Outside,       // not part of this skin: written as "1,1,1,1" and disabled
};

enum class Glyph {
  None, Help, Menu, Minimize, Close, Globe, Gamepad, Chat, Camera, Reset, Keyboard, Plus, Minus,
  Record, Profiles, Update, KeyTitle
};

struct Control {
  Control(QString skinKey, QRect place, Style look, Glyph icon = Glyph::None, QString text = {})
      : key(std::move(skinKey)), rect(place), style(look), glyph(icon), label(std::move(text)) {}
  QString key;
  QRect rect;
  Style style;
  Glyph glyph;
  QString label;  // text drawn into the image (report rates), usually empty
};

// Which image of a set is drawn.
enum class ImageState { Normal, Over, Down, Disabled, ColourOff, ColourOn };
// Which page of the key dialog the page picture shows.
enum class Page { None, Key, Macro, Media, Function };

struct WindowImage {
  WindowImage(QString name, ImageState look, Page shownPage = Page::None)
      : file(std::move(name)), state(look), page(shownPage) {}
  QString file;
  ImageState state;
  Page page;
};

enum class Decor { Main, Composite, Profile, Update };

struct WindowLayout {
  QString iniName;
  QString background;  // "Main" of section SCREEN
  QString mask;        // "Mask" of section SCREEN
  QSize size;
  Decor decor;
  std::vector<Control> controls;
  std::vector<WindowImage> images;
};

const std::vector<WindowLayout>& WindowLayouts();

// The main window's lighting panel and actions are cards on the window's background.
struct Card {
  QRect rect;
};
std::vector<Card> MainCards();

}  // namespace skin_gen
