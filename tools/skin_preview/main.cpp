// skin_preview [--lang en|zh] [--skins FOLDER] OUTDIR: shows every skinned window, page and state
// built so far and saves each as OUTDIR/<name>.png. The scale comes from the environment
// (QT_SCALE_FACTOR); scripts/screenshots runs it under Xvfb.
#include <QApplication>
#include <QDir>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <memory>

#include "composite_shots.h"
#include "editor_shots.h"
#include "main_preview.h"
#include "real_main_window.h"
#include "sheets.h"
#include "ui/skin/skin_style_sheet.h"
#include "ui/widgets/skin_color_btn.h"

using namespace preview;

namespace {

// Five event-loop passes so that show, layout and paint requests are handled before a grab; every
// grab in this file goes through it.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
  }
}

// Shows the widget, lets it settle and writes it as folder/name.png, printing wrote or FAILED; the
// result is whether the file was written.
bool Save(QWidget& widget, const QString& folder, const QString& name) {
  widget.show();
  Settle();
  const QPixmap shot = widget.grab();
  const bool ok = shot.save(folder + "/" + name + ".png", "PNG");
  std::printf("%s %s.png\n", ok ? "wrote" : "FAILED", qPrintable(name));
  return ok;
}

// The main window with the colour palette of a colour button open over it.
bool SavePalette(MainPreview& window, const QString& folder) {
  window.ShowEffect(1);
  window.show();
  Settle();
  // The popup is a separate top-level window, so grabbing the main window alone would leave it
  // out.
  keyvane::ColorPalettePopup* popup = window.colourButtonB()->ShowPopup();
  Settle();
  // The palette hangs below the window: the picture takes in both.
  const QPixmap face = window.grab();
  // The union of both rectangles in screen coordinates: a window at (0,0) sized 800x600 with a
  // popup at (600,500) sized 200x300 gives (0,0) sized 800x800.
  const QRect area = window.geometry().united(popup->geometry());
  // Sized in device pixels and tagged with the same ratio, so at a ratio of 2 the 800x800 area
  // becomes a 1600x1600 pixmap that is still painted in logical coordinates.
  QPixmap shot(area.size() * face.devicePixelRatio());
  shot.setDevicePixelRatio(face.devicePixelRatio());
  // Dark fill for the parts of the union covered by neither window.
  shot.fill(QColor(0x0d, 0x0e, 0x11));
  {
    // The painter is scoped so that it ends before the pixmap is saved.
    QPainter painter(&shot);
    painter.drawPixmap(window.geometry().topLeft() - area.topLeft(), face);
    painter.drawPixmap(popup->geometry().topLeft() - area.topLeft(), popup->grab());
  }
  // Closed here, before the caller's block destroys the window the popup belongs to.
  popup->close();
  const bool ok = shot.save(folder + "/main_palette.png", "PNG");
  std::printf("%s main_palette.png\n", ok ? "wrote" : "FAILED");
  return ok;
}

}  // namespace

// Renders every shot in turn and keeps going after a failure; exits with 0 when all were written,
// 1 when any failed and 2 on bad arguments.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QString language = "en";
  QString skins = QCoreApplication::applicationDirPath() + "/Skins/";
  QString out;
  const QStringList args = app.arguments();
  // Any argument that is not a recognised option becomes the output folder, so the last one wins;
  // an option given last without a value is taken as the output folder too.
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--lang" && i + 1 < args.size()) {
      language = args[++i];
    } else if (args[i] == "--skins" && i + 1 < args.size()) {
      skins = args[++i];
      // Later paths are built by appending file names, so the folder must end in a slash.
      if (!skins.endsWith('/')) skins += '/';
    } else {
      out = args[i];
    }
  }
  if (out.isEmpty() || (language != "en" && language != "zh")) {
    std::fprintf(stderr, "usage: skin_preview [--lang en|zh] [--skins FOLDER] OUTDIR\n");
    return 2;
  }
  QDir().mkpath(out);
  keyvane::ApplySkinStyle(app, skins.toStdString());
  PreviewContext context(skins.toStdString(), language == "en");
  bool ok = true;

  // The real main window builds its own sandbox and language files, so it takes the skin folder
  // and language rather than the shared context.
  ok = SaveMainWindowShots(skins.toStdString(), language == "en",
                           [&out](QWidget& widget, const QString& name) { return Save(widget, out, name); }) &&
       ok;
  const std::vector<std::pair<QString, std::function<void(MainPreview&)>>> mainShots{
      {"main_effect_wave", [](MainPreview& w) { w.ShowEffect(1); }},
      {"main_states", [](MainPreview& w) { w.ShowEffect(12); w.ShowDemoStates(); }},
      {"main_effect_static", [](MainPreview& w) { w.ShowEffect(6); }},
      {"main_effect_presets", [](MainPreview& w) { w.ShowEffect(17); }},
      {"main_effect_custom", [](MainPreview& w) { w.ShowEffect(20); w.ShowKeyColours(); }},
      {"main_panel_off", [](MainPreview& w) { w.ShowEffect(0); w.ShowBusy(); }},
      {"main_colour_keys", [](MainPreview& w) { w.ShowEffect(0); w.ShowColourKeys(); }},
      {"lighting_preview_wave", [](MainPreview& w) { w.ShowEffect(1); w.AdvancePreview(12); }},
      {"lighting_preview_ripple", [](MainPreview& w) { w.ShowEffect(16); w.AdvancePreview(9); }},
      {"lighting_preview_rings", [](MainPreview& w) { w.ShowEffect(18); w.AdvancePreview(20); }},
      {"lighting_custom_painted", [](MainPreview& w) { w.ShowKeyColours(); }},
  };
  // A fresh window for each shot, so the state left by one preparation never reaches the next
  // picture.
  for (const auto& [name, prepare] : mainShots) {
    MainPreview window(context);
    prepare(window);
    ok = Save(window, out, name) && ok;
  }
  {
    MainPreview window(context);
    ok = SavePalette(window, out) && ok;
  }
  // The panel of every effect the keyboard offers, each just after it was chosen.
  for (int effect : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20}) {
    MainPreview window(context);
    window.ShowEffect(effect);
    window.AdvancePreview(6);
    // The code is padded to two digits, so effect 7 is saved as lighting_effect_07.png.
    ok = Save(window, out, QString("lighting_effect_%1").arg(effect, 2, 10, QChar('0'))) && ok;
  }
  {
    // The composite dialogs write into a scratch folder under the output folder, which is removed
    // once all seven pictures are saved.
    const QString work = out + "/.composite-work";
    QDir().mkpath(work);
    CompositeShots shots(skins.toStdString(), work.toStdString(), language == "en");
    const std::pair<const char*, CompositeShots::Shot> composite[] = {
        {"composite_key", CompositeShots::Shot::Key},
        {"composite_macro", CompositeShots::Shot::Macro},
        {"composite_media", CompositeShots::Shot::Media},
        {"composite_function", CompositeShots::Shot::Function},
        {"composite_macro_only", CompositeShots::Shot::MacroOnly},
        {"composite_recording", CompositeShots::Shot::Recording},
        {"composite_memory_near_full", CompositeShots::Shot::MemoryNearFull}};
    for (const auto& [name, shot] : composite) {
      ok = Save(shots.Open(shot), out, name) && ok;
      // Closed before the next Open, since every shot goes through the same CompositeShots object.
      shots.Close();
    }
    QDir(work).removeRecursively();
  }
  ok = SaveProfileAndUpdateShots(context, out) && ok;
  {
    // Held in a unique_ptr so the sheet is deleted at the end of the block.
    std::unique_ptr<QWidget> sheet(PanelBitmapSheet(context));
    ok = Save(*sheet, out, "lighting_bitmaps") && ok;
  }
  {
    std::unique_ptr<QWidget> sheet(IconSheet(context));
    ok = Save(*sheet, out, "tray_icons") && ok;
  }
  return ok ? 0 : 1;
}
