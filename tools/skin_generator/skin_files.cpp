/*
 * Turns each window layout into the text of its skin ini file and writes one file per window into
 * a folder. SkinText builds the file in a string: the SCREEN pictures, one BUTTONINFO line per
 * control, and, only for the main window, link keys, the arrow offsets and the Chinese and English
 * caption and effect sections. WriteSkinFiles walks WindowLayouts() in order and stops at the
 * first file it cannot open or fully write.
 */
#include "skin_files.h"

#include <QFile>
#include <QTextStream>

#include "draw_windows.h"
#include "skin_texts.h"
#include "window_layouts.h"

namespace skin_gen {

namespace {

QString RectValue(const QRect& rect) {
  // Writes x, y, width and height comma-separated; for example QRect(40, 400, 78, 40) becomes
  // "40,400,78,40".
  return QString("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString SkinText(const WindowLayout& window) {
  QString text;
  QTextStream out(&text);
  out << "; Keyvane default skin: generated at build time from the layout description in\n"
         "; tools/skin_generator. Rectangles are x,y,width,height in the window; \"1,1,1,1\"\n"
         "; leaves a control out of the skin.\n\n";
  out << "[SCREEN]\nMain=" << window.background << "\nMask=" << window.mask << "\n";
  const bool main = window.decor == Decor::Main;
  if (main) {
    for (const auto& [key, address] : LinkAddresses()) {
      out << key << "=" << address << "\n";
    }
  }
  out << "\n[BUTTONINFO]\n";
  for (const Control& control : window.controls) {
    out << control.key << "=" << RectValue(control.rect) << "\n";
  }
  // Dialog windows end after BUTTONINFO; the sections below are read only from the main window's
  // file.
  if (!main) {
    return text;
  }
  // Offsets of the arrow pictures in Arrow.jpg (counted from 1, like every skin rectangle).
  out << "\n[BUTTONINFO2]\n";
  const char* arrows[] = {"UP_ARROW_LEFT1", "DOWN_ARROW_LEFT1", "UP_ARROW_RIGHT1",
                          "DOWN_ARROW_RIGHT1"};
  for (int i = 0; i < 4; ++i) {
    // Arrow i sits at x = i * kArrowCell + 1, with y at 1; for example, arrow 2 starts at 2 *
    // kArrowCell + 1.
    out << arrows[i] << "=" << i * kArrowCell + 1 << ",1," << kArrowCell << "," << kArrowCell
        << "\n";
  }
  const auto section = [&out](const char* name, const std::vector<TextPair>& pairs, bool english) {
    out << "\n[" << name << "]\n";
    for (const TextPair& pair : pairs) {
      out << pair.key << "=" << QString::fromUtf8(english ? pair.english : pair.chinese) << "\n";
    }
  };
  // Each text table is written twice, Chinese under the plain name and English under the name
  // ending in 1.
  section("Control_Name", CaptionTexts(), false);
  section("Control_Name1", CaptionTexts(), true);
  section("Mode", EffectNames(), false);
  section("Mode1", EffectNames(), true);
  return text;
}

}  // namespace

bool WriteSkinFiles(const QString& folder) {
  for (const WindowLayout& window : WindowLayouts()) {
    QFile file(folder + "/" + window.iniName);
    // A failure returns at once, so files written before it stay on disk.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      return false;
    }
    // The byte-order mark goes before the UTF-8 text.
    const QByteArray bytes = "\xEF\xBB\xBF" + SkinText(window).toUtf8();
    if (file.write(bytes) != bytes.size()) {
      return false;
    }
  }
  return true;
}

}  // namespace skin_gen
