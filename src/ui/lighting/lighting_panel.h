#pragma once

// LightingPanel: the lighting controls of the main window. It shows the keyboard's lighting as the
// core holds it, writes every change at once through LightingOperations, shows only the controls
// the chosen effect uses, lets the user paint the keys of the keyboard picture for the custom
// effect, and, while it is switched on, animates the chosen effect on the key buttons.
//
// The main window creates its key buttons first, then the panel, hands it every key click while the
// panel is on (HandleKeyClick), and calls Rebuild() whenever the core has read the lighting again
// (start-up, arrival, profile change, the keyboard's own lighting events, a language change).
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "lighting/effect_table.h"
#include "lighting/lighting_keys.h"
#include "platform/user_lock.h"
#include "ui/lighting/panel_bitmaps.h"
#include "ui/lighting/preview_painter.h"

class QComboBox;
class QLabel;
class QWidget;

namespace keyvane {

class CBaseDialog;
class CBitmapSlider;
class CPngButton;
class CSkinColorBtn;
class ColorStatic;
class EditorRegistry;
class LanguageTexts;
class LightingOperations;
struct AppPaths;

class LightingPanel : public QObject {
  Q_OBJECT

 public:
  LightingPanel(CBaseDialog& window, std::function<CPngButton*(int controlId)> keyButton,
                LightingOperations& lighting, const AppPaths& paths, const LanguageTexts& texts,
                EditorRegistry& registry);
  ~LightingPanel() override;

  // Turning the panel on first makes the keyboard's active profile the shown one; this does it
  // and says whether it could happen now. Without one, the panel refuses only while the key
  // editor is open.
  void SetProfileSwitcher(std::function<bool()> switchToKeyboardProfile);
  // Every change the user makes here is written under the keyboard lock that all programs of the
  // keyboard share, taken once per action (a click, a drag of a slider, a paint stroke): `hold`
  // takes it and tells the user when another program keeps it, and the action then writes
  // nothing. Without one, every action writes.
  void SetKeyboardHolder(std::function<UserLockHold()> hold) { holdKeyboard_ = std::move(hold); }

  // Shows the whole lighting state anew: the effect list, every control, the switch and preview.
  void Rebuild();
  // The lighting switch; turning on can be refused (see SetProfileSwitcher).
  void SetPanelEnabled(bool on);
  bool PanelEnabled() const;
  // The default lighting of the active profile, written and shown. (After
  // KeyvaneSession::RestoreDefaults, which writes it itself, call Rebuild() instead.)
  void RestoreDefaultLighting();
  // A click on a key button while the panel is on paints it with the custom effect's tool.
  void PaintKey(int controlId);
  // The main window's key-click interceptor: true (the click is the panel's) while the panel is on.
  bool HandleKeyClick(int controlId);
  // The captions in the language chosen now (the effect names follow at the next Rebuild).
  void ApplyLanguage();

  // The busy indicator the main window animates while Apply runs.
  QLabel* BusyIndicator() const { return busy_; }
  const QPixmap& BusyFrame(int frame) const { return bitmaps_.Get(PanelBitmaps::BusyFrame(frame)); }
  bool PreviewRunning() const { return previewTimer_.isActive(); }
  // Stops the preview's animation until the panel is next switched on or the window next shown;
  // the keys keep the frame they show.
  void StopPreview() { previewTimer_.stop(); }
  PreviewPainter& Painter() { return painter_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The keyboard for one action of the user; nothing (and the controls show the keyboard's state
  // again) when another program keeps it.
  std::optional<UserLockHold> TakeKeyboard();
  // A slider's drag holds the keyboard from the press to the release's own change.
  void WatchSliderDrag(QEvent::Type type, const QEvent* event);

  // Building (panel_controls.cpp).
  void BuildControls();
  PanelPicture* Picture(const char* skinKey, const QString& bitmap = {});
  ColorStatic* Caption(const char* skinKey);
  CSkinColorBtn* ColourButton(const char* skinKey);
  CBitmapSlider* Slider(const char* skinKey, int controlId, const QString& picture, int maximum);
  void WatchKeyButtons();
  QString EffectName(int code) const;
  void FillEffectList();

  // Which controls show (lighting_panel.cpp).
  void ApplyVisibility();
  void ShowSwitch();
  void ShowAllControls();
  void StartPreview();
  void PreviewStep();
  void PreviewTick();

  // Direction (direction_layout.cpp).
  void ApplyDirectionLayout(int effect);
  void ShowDirection();
  void OnDirectionClicked(int direction);

  // Colours, brightness and speed (colour_controls.cpp).
  void ConnectColourControls();
  void ShowSliders();
  void ShowColours();
  void ShowMulticolour();
  void ShowPresets();
  void OnSlider(int controlId, int position);
  void OnEffectColourChosen(CSkinColorBtn* button);
  void OnPresetClicked(int value);
  void OnEffectChosen(int entry);

  // The custom effect (custom_effect_controls.cpp).
  void ConnectCustomControls();
  void FillModeList();
  void ShowCustomControls();
  void OnModeChosen(int position);
  void OnModeTextEdited(const QString& text);
  void OnPaintColourChosen();
  void OnBaseColourChosen();
  void OnToolClicked(int tool);
  bool CustomPainting() const;
  void BeginStroke(int controlId);
  void ContinueStroke(const QPoint& globalPosition);
  void EndStroke();
  void PickColour(int controlId);
  void ShowPaintedKeys(const std::vector<KeyId>& keys, Colour colour);

  CBaseDialog& window_;
  std::function<CPngButton*(int)> keyButton_;
  LightingOperations& lighting_;
  const AppPaths& paths_;
  const LanguageTexts& texts_;
  EditorRegistry& registry_;
  std::function<bool()> switchToKeyboardProfile_;
  std::function<UserLockHold()> holdKeyboard_;

  PanelBitmaps bitmaps_;
  PreviewPainter painter_;
  QTimer previewTimer_;
  PreviewFrame frame_{};

  // Controls, by the role the panel gives them.
  QComboBox* effects_ = nullptr;
  PanelPicture* switchOn_ = nullptr;
  PanelPicture* switchOff_ = nullptr;
  CBitmapSlider* brightness_ = nullptr;
  CBitmapSlider* speed_ = nullptr;
  PanelPicture* directionFirst_ = nullptr;
  PanelPicture* directionSecond_ = nullptr;
  CSkinColorBtn* colourA_ = nullptr;
  CSkinColorBtn* colourB_ = nullptr;
  PanelPicture* multicolourA_ = nullptr;
  PanelPicture* multicolourB_ = nullptr;
  ColorStatic* multicolourCaptionA_ = nullptr;
  ColorStatic* multicolourCaptionB_ = nullptr;
  std::array<PanelPicture*, 4> presets_{};
  QLabel* busy_ = nullptr;
  ColorStatic* rateCaption_ = nullptr;
  ColorStatic* paintCaption_ = nullptr;
  ColorStatic* baseCaption_ = nullptr;
  ColorStatic* toolCaption_ = nullptr;
  CSkinColorBtn* paintColour_ = nullptr;
  CSkinColorBtn* baseColour_ = nullptr;
  PanelPicture* paintTool_ = nullptr;
  PanelPicture* baseTool_ = nullptr;
  QComboBox* modes_ = nullptr;

  // Every control of the visibility rule, each with the test of the effects that show it.
  struct Shown {
    QWidget* control;
    bool (*forEffect)(const EffectRow& row);
  };
  std::vector<Shown> ruled_;
  // Placed but never shown: the static colour, trigger and second and third colour controls.
  std::vector<QWidget*> neverShown_;
  std::map<const QObject*, int> keyIds_;

  // A drag of the paint tool over the keys: each key once, written when the button is released.
  bool stroking_ = false;
  std::vector<KeyId> stroke_;

  // A slider drag: the hold taken at the press (empty when it was refused), until the release.
  std::optional<UserLockHold> dragHold_;
  bool dragging_ = false;
};

}  // namespace keyvane
