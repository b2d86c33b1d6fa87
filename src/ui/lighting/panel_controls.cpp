// Building the lighting panel: every control placed from the main skin file, its pictures, and the
// names of the effects and captions in the language chosen now.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "shell/app_paths.h"
#include "shell/language_file.h"
#include "ui/lighting/lighting_panel.h"
#include "ui/main/key_button_table.h"
#include "ui/skin/base_dialog.h"
#include "ui/skin/skin_placement.h"
#include "ui/widgets/bitmap_slider.h"
#include "ui/widgets/color_static.h"
#include "ui/widgets/png_button.h"
#include "ui/widgets/skin_color_btn.h"

namespace keyvane {

namespace {

// Every control of the panel is placed from this one skin section, keyed by the control's skin
// key.
constexpr const char* kSection = "BUTTONINFO";
constexpr int kBrightnessSliderId = 1178;
constexpr int kSpeedSliderId = 1179;

// Picks the suffixed skin sections (Mode1, Control_Name1) and the first "Other" text only when the
// language section is exactly this string; any other language uses the unsuffixed sections.
bool English(const AppPaths& paths) { return LanguageSection(paths) == "ENGINSH"; }

// Which effects show each group of controls: what the core's effect table offers for each.
bool AnyKnownEffect(const EffectRow&) { return true; }
// Each predicate below is paired with controls in ruled_ and asked per effect row; a label and its
// control share one so they appear and disappear together.
bool WithBrightness(const EffectRow& row) { return row.brightness; }
bool WithSpeed(const EffectRow& row) { return row.speed; }
// Direction controls apply to every row except those whose direction pictures are None.
bool WithDirection(const EffectRow& row) { return row.direction != DirectionPictures::None; }
bool WithColourA(const EffectRow& row) { return row.colour == ColourGroup::A; }
bool WithColourB(const EffectRow& row) { return row.colour == ColourGroup::B; }
bool WithPresets(const EffectRow& row) { return row.presetColour; }
bool WithCustomColours(const EffectRow& row) { return row.customColours; }

}  // namespace

// The control is named by its skin key so it can be found by name. An empty bitmap name leaves it
// blank until Show is called, as for the direction, multicolour and preset pictures.
PanelPicture* LightingPanel::Picture(const char* skinKey, const QString& bitmap) {
  auto* picture = new PanelPicture(&window_);
  picture->setObjectName(skinKey);
  PlaceControl(*picture, window_.skin(), kSection, skinKey);
  if (!bitmap.isEmpty()) picture->Show(bitmaps_, bitmap);
  return picture;
}

// Captions start without text; ApplyLanguage sets it. The grey text colour and the left,
// vertically centred alignment are fixed here.
ColorStatic* LightingPanel::Caption(const char* skinKey) {
  auto* caption = new ColorStatic(&window_);
  caption->setObjectName(skinKey);
  PlaceControl(*caption, window_.skin(), kSection, skinKey);
  caption->SetTextColor(QColor(0x9a, 0xa0, 0xab));
  caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return caption;
}

// The range runs 0..maximum: 0–4 for brightness and 0–3 for speed, the same positions
// BrightnessPicture and SpeedPicture clamp to.
CBitmapSlider* LightingPanel::Slider(const char* skinKey, int controlId, const QString& picture, int maximum) {
  auto* slider = new CBitmapSlider(&window_, controlId);
  slider->setObjectName(skinKey);
  PlaceControl(*slider, window_.skin(), kSection, skinKey);
  slider->Setup(bitmaps_.Get(picture));  // the slider takes the picture's size
  slider->SetRange(0, maximum);
  slider->SetPageSize(10);
  return slider;
}

CSkinColorBtn* LightingPanel::ColourButton(const char* skinKey) {
  auto* button = new CSkinColorBtn(&window_);
  button->setObjectName(skinKey);
  PlaceControl(*button, window_.skin(), kSection, skinKey);
  button->SetColumnsNumber(10);
  return button;
}

// Creates every control in one pass. ApplyLanguage writes into the captions made here, so it needs
// them built first. Controls kept only in locals are reached later through ruled_.
void LightingPanel::BuildControls() {
  Picture("CONTROL_DengStatic", "led.bmp");
  // The two toggle pictures are clicked, so they get a pointing-hand cursor.
  switchOn_ = Picture("CONTROL_DengStaPic", "LED_enabled_on.bmp");
  switchOff_ = Picture("CONTROL_DengDisable", "LED_disabled_off.bmp");
  switchOn_->setCursor(Qt::PointingHandCursor);
  switchOff_->setCursor(Qt::PointingHandCursor);

  effects_ = new QComboBox(&window_);
  effects_->setObjectName("CONTROL_XGcombox");
  PlaceControl(*effects_, window_.skin(), kSection, "CONTROL_XGcombox");
  // Up to 20 effect names show without scrolling.
  effects_->setMaxVisibleItems(20);

  QWidget* brightnessLabel = Picture("CONTROL_LightStatic", "brightness.bmp");
  // Each slider starts with its position-0 picture: "0.bmp" is BrightnessPicture(0) and "5.bmp" is
  // SpeedPicture(0).
  brightness_ = Slider("CONTROL_LightSlider", kBrightnessSliderId, "0.bmp", 4);
  QWidget* speedLabel = Picture("CONTROL_SpeedStatic", "speed.bmp");
  speed_ = Slider("CONTROL_SpeedSlider", kSpeedSliderId, "5.bmp", 3);

  QWidget* directionLabel = Picture("CONTROL_BLFXStatic", "direction.bmp");
  directionFirst_ = Picture("CONTROL_BLFXLStaPic");
  directionSecond_ = Picture("CONTROL_BLFXRStaPic");

  QWidget* colourLabelA = Picture("CONTROL_FYYSStatic", "color.bmp");
  colourA_ = ColourButton("CONTROL_FYYSButton");
  multicolourA_ = Picture("CONTROL_FYSJSStaPic");
  multicolourCaptionA_ = Caption("CONTROL_FYSJSStatic");
  QWidget* colourLabelB = Picture("CONTROL_HXysStatic", "color.bmp");
  colourB_ = ColourButton("CONTROL_HXysButton");
  multicolourB_ = Picture("CONTROL_HXsjsStaPic");
  multicolourCaptionB_ = Caption("CONTROL_HXsjsStatic");

  const char* presetKeys[] = {"CONTROL_HONGPIC", "CONTROL_HUANGPIC", "CONTROL_LVPIC", "CONTROL_LANPIC"};
  // The loop runs presets_.size() times, so presetKeys needs at least that many entries, taken in
  // order.
  for (size_t i = 0; i < presets_.size(); ++i) presets_[i] = Picture(presetKeys[i]);

  // The busy indicator is a plain label holding the first busy frame, hidden from the start.
  busy_ = new QLabel(&window_);
  busy_->setObjectName("CONTROL_JDTStatic");
  PlaceControl(*busy_, window_.skin(), kSection, "CONTROL_JDTStatic");
  busy_->setPixmap(bitmaps_.Get(PanelBitmaps::BusyFrame(1)));
  busy_->hide();

  // The report-rate buttons' caption: not a lighting control, but one of the language captions of
  // the main skin file, which the panel keeps together.
  rateCaption_ = Caption("CONTROL_UsbStatic");

  paintCaption_ = Caption("CONTROL_USERysStatic");
  paintColour_ = ColourButton("CONTROL_USERysButton");
  baseCaption_ = Caption("CONTROL_USERjsStatic");
  baseColour_ = ColourButton("CONTROL_USERjsButton");
  toolCaption_ = Caption("CONTROL_USERgjStatic");
  paintTool_ = Picture("CONTROL_USERgjStaPic1");
  baseTool_ = Picture("CONTROL_USERgjStaPic2");
  modes_ = new QComboBox(&window_);
  modes_->setObjectName("CONTROL_umCombo");
  PlaceControl(*modes_, window_.skin(), kSection, "CONTROL_umCombo");
  // Text can be typed into the box, but NoInsert keeps typed text out of the list; at most 259
  // characters are accepted.
  modes_->setEditable(true);
  modes_->setInsertPolicy(QComboBox::NoInsert);
  modes_->lineEdit()->setMaxLength(259);

  // These controls are placed from the skin like the rest but are collected only in neverShown_,
  // outside ruled_.
  for (const char* key : {"CONTROL_JTysButton", "CONTROL_TSysButton", "CONTROL_CDysButton"}) {
    neverShown_.push_back(ColourButton(key));
  }
  for (const char* key : {"CONTROL_JTysStatic", "CONTROL_FYCFStatic", "CONTROL_FYdjcfStatic", "CONTROL_FYggcfStatc",
                          "CONTROL_FYdjcfStaPic", "CONTROL_FYggcfStaPic", "CONTROL_TSysStatic", "CONTROL_TSsjsStatic",
                          "CONTROL_TSsjsStaPic", "CONTROL_CDysStatic", "CONTROL_CDsjsStatic", "CONTROL_CDsjsStaPic"}) {
    neverShown_.push_back(Picture(key));
  }
  const QString other = English(paths_) ? "Other…" : "其他…";
  // The "Other" entry gets the same language-dependent text on every colour button, visible or
  // not.
  for (CSkinColorBtn* button : {colourA_, colourB_, paintColour_, baseColour_}) button->EnableOtherButton(other);
  for (QWidget* hidden : neverShown_) {
    // qobject_cast picks the colour buttons out of the mixed list; pictures give null and are
    // skipped.
    if (auto* button = qobject_cast<CSkinColorBtn*>(hidden)) button->EnableOtherButton(other);
  }

  // ruled_ pairs each control with the predicate that decides, from an effect row, whether it
  // applies. The effect box matches any row.
  ruled_ = {{effects_, AnyKnownEffect},       {brightnessLabel, WithBrightness}, {brightness_, WithBrightness},
            {speedLabel, WithSpeed},          {speed_, WithSpeed},               {directionLabel, WithDirection},
            {directionFirst_, WithDirection}, {directionSecond_, WithDirection}, {colourLabelA, WithColourA},
            {colourA_, WithColourA},          {multicolourA_, WithColourA},      {multicolourCaptionA_, WithColourA},
            {colourLabelB, WithColourB},      {colourB_, WithColourB},           {multicolourB_, WithColourB},
            {multicolourCaptionB_, WithColourB}};
  // The presets and the custom-colour controls are appended after the fixed entries.
  for (PanelPicture* preset : presets_) ruled_.push_back({preset, WithPresets});
  // The list's type is spelled out because its members are pointers of different widget types,
  // from which a braced list cannot deduce one type.
  for (QWidget* custom : std::initializer_list<QWidget*>{paintCaption_, paintColour_, baseCaption_, baseColour_,
                                                          toolCaption_, paintTool_, baseTool_, modes_}) {
    ruled_.push_back({custom, WithCustomColours});
  }
}

// keyIds_ keeps each watched button's control id and also marks it as watched. A second call skips
// those buttons and picks up any that appeared since. Ids without a button are skipped.
void LightingPanel::WatchKeyButtons() {
  for (int id : PreviewPainter::LitControlIds()) {
    CPngButton* button = keyButton_(id);
    if (button == nullptr || keyIds_.count(button) != 0) continue;
    keyIds_[button] = id;
    button->installEventFilter(this);
    // A key's look is cut from a whole, opaque window image: recolouring it need not repaint the
    // window's background underneath, which keeps the preview cheap.
    button->setAttribute(Qt::WA_OpaquePaintEvent);
  }
}

// The effect's numeric code is the key in the language's Mode section; for code 3 the key is "3".
// An empty optional gives an empty name.
QString LightingPanel::EffectName(int code) const {
  const char* section = English(paths_) ? "Mode1" : "Mode";
  return QString::fromStdString(window_.skin().GetString(section, std::to_string(code), "1").value_or(""));
}

// Refills the captions from the language's Control_Name section, so calling it again after a
// language change updates them. Both multicolour captions use the "DC" entry, and an empty value
// leaves a caption blank.
void LightingPanel::ApplyLanguage() {
  const char* section = English(paths_) ? "Control_Name1" : "Control_Name";
  const auto caption = [&](const char* key) {
    return QString::fromStdString(window_.skin().GetString(section, key, "").value_or(""));
  };
  rateCaption_->setText(caption("Usb"));
  paintCaption_->setText(caption("Color"));
  baseCaption_->setText(caption("JColor"));
  toolCaption_->setText(caption("Tool"));
  multicolourCaptionA_->setText(caption("DC"));
  multicolourCaptionB_->setText(caption("DC"));
}

}  // namespace keyvane
