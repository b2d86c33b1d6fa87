// skin_generator <folder>: draws every image of the default skin and writes its ini files into
// <folder> (the "Skins" folder beside the executables). Run with QT_QPA_PLATFORM=offscreen.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "draw_windows.h"
#include "icons.h"
#include "image_files.h"
#include "lighting_bitmaps.h"
#include "skin_files.h"
#include "skin_style.h"
#include "window_layouts.h"

using namespace skin_gen;

namespace {

// Each window's background and extra images are drawn at both densities, but its mask is written
// once at 1x. The arrow sheet follows, four cells wide and one cell tall.
bool WriteWindows(const QString& folder) {
  bool ok = true;
  for (const WindowLayout& window : WindowLayouts()) {
    ok = WriteBothDensities(folder, window.background, window.size,
                            [&](QPainter& p) { DrawBackground(p, window); }) && ok;
    // The mask's own file name picks the encoder, and a mono mask keeps one bit per pixel as BMP.
    ok = WriteImage(DrawMask(window), folder + "/" + window.mask) && ok;
    for (const WindowImage& image : window.images) {
      // Extra images share their window's size, so they line up with the background.
      ok = WriteBothDensities(folder, image.file, window.size,
                              [&](QPainter& p) { DrawWindowImage(p, window, image); }) && ok;
    }
  }
  ok = WriteBothDensities(folder, "Arrow.jpg", QSize(4 * kArrowCell, kArrowCell),
                          [](QPainter& p) { DrawArrowSheet(p); }) && ok;
  return ok;
}

bool WritePanelBitmaps(const QString& folder) {
  bool ok = true;
  for (const PanelBitmap& bitmap : LightingBitmaps()) {
    ok = WriteBothDensities(folder, bitmap.file, bitmap.size, bitmap.draw) && ok;
  }
  return ok;
}

// Small marks the style sheet of the standard controls uses: a drop-down arrow and a check mark.
bool WriteControlMarks(const QString& folder) {
  // The 1.6 pen width is in logical units, so the 2x copy gets a pen twice as thick in pixels.
  const auto mark = [](QPainter& p, const QPolygonF& line, const QColor& colour) {
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolyline(line);
  };
  // Because of the short-circuit "&&", the check mark is only written if the drop-down arrow
  // succeeded.
  return WriteBothDensities(folder, "combo_arrow.png", QSize(12, 8),
                            [&](QPainter& p) {
                              mark(p, QPolygonF({QPointF(2, 2), QPointF(6, 6), QPointF(10, 2)}),
                                   QColor(0x9a, 0xa0, 0xab));
                            }) &&
         WriteBothDensities(folder, "check_mark.png", QSize(14, 14), [&](QPainter& p) {
           mark(p, QPolygonF({QPointF(3.5, 7.2), QPointF(6, 9.8), QPointF(10.8, 4.5)}),
                QColor(0x0b, 0x10, 0x16));
         });
}

bool WriteIcons(const QString& folder) {
  bool ok = true;
  // Four stems × eight sizes give 32 PNGs named like "icon141_16.png". They are drawn directly at
  // each size rather than scaled, with no @2x copies.
  for (const char* stem : {"icon128", "icon141", "icon142", "keyvane"}) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      ok = WriteImage(DrawIcon(stem, size), QString("%1/%2_%3.png").arg(folder, stem).arg(size)) && ok;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Created before any drawing, since Qt's font and text rendering needs a GUI application.
  QGuiApplication app(argc, argv);
  // Exit code 2 means wrong usage, and 1 means the folder or a file could not be written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: skin_generator <skin folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "skin_generator: cannot create %s\n", argv[1]);
    return 1;
  }
  // Each stage runs only if every earlier one succeeded, so a failure stops the remaining stages.
  const bool ok = WriteSkinFiles(folder) && WriteWindows(folder) && WritePanelBitmaps(folder) &&
                  WriteControlMarks(folder) && WriteIcons(folder);
  if (!ok) {
    std::fprintf(stderr, "skin_generator: cannot write the skin into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
