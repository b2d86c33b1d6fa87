/*
 * Writes a QImage to disk, picking the encoder from the file's extension: libjpeg for ".jpg", Qt's
 * BMP writer for ".bmp" and PNG for anything else. WriteBothDensities runs one drawing callback
 * twice, into a 1x and a 2x image. Each image has its device pixel ratio set, so the callback's
 * logical coordinates fill both. Each result goes through WriteImage, and false comes back if
 * either write failed.
 */
#include "image_files.h"

#include <QFile>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace skin_gen {

namespace {

constexpr int kJpegQuality = 95;

bool WriteJpeg(const QImage& source, const QString& path) {
  // RGB888 packs three bytes per pixel, which matches input_components = 3 and JCS_RGB. That lets
  // each Qt scanline be handed straight to libjpeg.
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (file == nullptr) {
    return false;
  }
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(image.width());
  info.image_height = static_cast<JDIMENSION>(image.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so it must come after that field is set. Quality and
  // sampling factors must be set after it, or it overwrites them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kJpegQuality, TRUE);
  // The integer DCT keeps the output independent of the machine's floating point.
  info.dct_method = JDCT_ISLOW;
  // Full-resolution colour: no chroma subsampling.
  for (int i = 0; i < info.num_components; ++i) {
    info.comp_info[i].h_samp_factor = 1;
    info.comp_info[i].v_samp_factor = 1;
  }
  // Sampling factors must be fixed before compression starts; this call locks in the settings
  // above.
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // The const_cast only satisfies libjpeg's non-const row type; jpeg_write_scanlines reads the
    // row.
    JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Closing the file flushes it, so a failed fclose counts as a failed write.
  return std::fclose(file) == 0;
}

}  // namespace

bool WriteImage(const QImage& image, const QString& path) {
  if (path.endsWith(".jpg", Qt::CaseInsensitive)) {
    return WriteJpeg(image, path);
  }
  if (path.endsWith(".bmp", Qt::CaseInsensitive)) {
    // A two-colour picture (a window's mask) stays one bit per pixel; the others are 24-bit.
    const bool twoColour = image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
    // Mono images are saved in their own format; every other format is converted first.
    return (twoColour ? image : image.convertToFormat(QImage::Format_RGB888)).save(path, "BMP");
  }
  return image.save(path, "PNG");
}

bool WriteBothDensities(const QString& folder, const QString& name, QSize size,
                        const std::function<void(QPainter&)>& draw) {
  const int dot = name.lastIndexOf('.');
  const QString twin = name.left(dot) + "@2x" + name.mid(dot);
  bool ok = true;
  for (int scale : {1, 2}) {
    // Only PNG keeps transparency; the other formats are drawn over black.
    const bool alpha = name.endsWith(".png", Qt::CaseInsensitive);
    // Multiplying the size by the scale doubles the physical pixels at 2x, and the device pixel
    // ratio keeps the painter in logical units.
    QImage image(size * scale, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(alpha ? Qt::transparent : Qt::black);
    {
      // The painter lives in its own scope so it finishes with the image before the image is
      // saved.
      QPainter painter(&image);
      draw(painter);
    }
    // Putting "&& ok" last means the 2x write still runs after a failed 1x write.
    ok = WriteImage(image, folder + "/" + (scale == 1 ? name : twin)) && ok;
  }
  return ok;
}

}  // namespace skin_gen
