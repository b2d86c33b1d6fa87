#include "ui/lighting/lit_keyboard_layer.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <map>
#include <utility>

#include "platform/shared_mapping.h"
#include "ui/skin/base_dialog.h"
#include "ui/widgets/png_button.h"

namespace keyvane {

namespace {

// The window's background under a rectangle of the window, as the window paints it, for a
// painter whose origin is at `origin` in the window.
void DrawBackground(QPainter& painter, const QPixmap& background, const QRect& area, QPoint origin) {
  const qreal ratio = background.devicePixelRatio();
  painter.drawPixmap(QRectF(area.translated(-origin)), background,
                     QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
}

// The whole number of picture pixels to a window pixel, or 0 where frames cannot be written into
// the picture directly: only 32-bit pictures take an opaque colour as one word per pixel.
int WholePixelScale(const QImage& image) {
  const QImage::Format format = image.format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied) {
    return 0;
  }
  const qreal ratio = image.devicePixelRatio();
  const int scale = qRound(ratio);
  return scale >= 1 && qFuzzyCompare(ratio, qreal(scale)) ? scale : 0;
}

// A key's colour frame (the bands ColourFrameBands names) in an opaque colour, straight into such a
// picture. A QPainter sets up more for each 2-pixel band than it spends filling it.
void FillFrame(QImage& image, const QRect& key, int scale, QRgb pixel) {
  const QRect outer(key.topLeft() * scale, key.size() * scale);
  const int band = 2 * scale;
  if (outer.width() < 2 * band || outer.height() < 2 * band || !image.rect().contains(outer)) {
    for (const QRect& part : ColourFrameBands(key)) {
      const QRect pixels = QRect(part.topLeft() * scale, part.size() * scale) & image.rect();
      for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + pixels.left(), line + pixels.right() + 1, pixel);
      }
    }
    return;
  }
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  const int left = outer.left();
  const int right = outer.right() + 1;
  for (int y = outer.top(); y <= outer.bottom(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride);
    if (y < outer.top() + band || y > outer.bottom() - band) {
      std::fill(line + left, line + right, pixel);
    } else {
      std::fill(line + left, line + left + band, pixel);
      std::fill(line + right - band, line + right, pixel);
    }
  }
}

}  // namespace

LitKeyboardLayer::LitKeyboardLayer(CBaseDialog& window) : QWidget(&window), window_(&window) {
  setObjectName(QStringLiteral("litKeyboardLayer"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Every pixel of the mask is a key or a gap between keys, all drawn here: nothing beneath the
  // layer is painted for them.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
}

LitKeyboardLayer::Key& LitKeyboardLayer::KeyFor(CPngButton* button) {
  const auto found = index_.find(button);
  if (found != index_.end()) return keys_[found->second];
  index_[button] = keys_.size();
  shaped_ = false;  // a new key joins the rows
  Key key;
  key.button = button;
  keys_.push_back(key);
  button->installEventFilter(this);
  return keys_.back();
}

bool LitKeyboardLayer::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide) {
    shaped_ = false;
    const auto found = index_.find(static_cast<CPngButton*>(watched));
    if (found != index_.end()) keys_[found->second].changed = true;
  }
  return false;
}

void LitKeyboardLayer::KeyChanged(CPngButton* key) {
  if (key != nullptr) KeyFor(key).changed = true;
}

void LitKeyboardLayer::Commit() {
  lastRepainted_ = QRegion();
  if (!shaped_) Reshape();
  for (Key& key : keys_) {
    if (!key.changed || key.button.isNull()) continue;
    key.coloured = !key.button->isHidden() && key.button->ColourMode();
    // The part under another widget is left to the key itself.
    if (key.overlapped) key.button->update();
  }
  const bool coloured = std::any_of(keys_.begin(), keys_.end(), [](const Key& key) { return key.coloured; });
  if (coloured && !isHidden()) {
    lastRepainted_ = ChangedRuns();
    const QRegion request = DrawChangedKeysNow(lastRepainted_) ? QRegion() : lastRepainted_.translated(-pos()) & mask();
    if (!request.isEmpty()) {
      pendingFrames_ += request;
      for (Key& key : keys_) key.frameOnly = key.frameOnly || key.changed;
      update(request);
    }
  } else if (coloured) {
    StackAboveKeys();
    show();  // paints the whole picture
    lastRepainted_ = mask().translated(pos());
  } else {
    hide();  // the key buttons beneath paint themselves again
    for (Key& key : keys_) key.paintedImage = nullptr;
  }
  for (Key& key : keys_) key.changed = false;
}

QRegion LitKeyboardLayer::ChangedRuns() const {
  QRegion runs;
  for (const Row& row : rows_) {
    QRect run;
    for (size_t index : row.keys) {
      const Key& key = keys_[index];
      if (key.changed) {
        run |= key.rect;
      } else if (!run.isNull()) {
        runs += run;
        run = QRect();
      }
    }
    if (!run.isNull()) runs += run;
  }
  return runs;
}

void LitKeyboardLayer::Reshape() {
  shaped_ = true;
  std::map<std::pair<int, int>, std::vector<size_t>> byBand;  // (top, height) → keys
  for (size_t index = 0; index < keys_.size(); ++index) {
    Key& key = keys_[index];
    if (key.button.isNull()) continue;
    key.rect = key.button->geometry();
    if (!key.button->isHidden() && !key.rect.isEmpty()) byBand[{key.rect.top(), key.rect.height()}].push_back(index);
  }
  rows_.clear();
  QRegion covered;
  for (auto& [band, members] : byBand) {
    std::sort(members.begin(), members.end(),
              [this](size_t a, size_t b) { return keys_[a].rect.left() < keys_[b].rect.left(); });
    Row row;
    row.keys = members;
    for (size_t i = 0; i < members.size(); ++i) {
      const QRect& rect = keys_[members[i]].rect;
      row.band |= rect;
      if (i == 0) continue;
      const QRect& previous = keys_[members[i - 1]].rect;
      if (rect.left() > previous.right() + 1) {
        row.gaps.emplace_back(previous.right() + 1, rect.top(), rect.left() - previous.right() - 1, rect.height());
      }
    }
    covered += row.band;
    rows_.push_back(std::move(row));
  }
  // Whatever else the window shows within the rows stays its own.
  for (Key& key : keys_) key.overlapped = false;
  for (QObject* child : parentWidget()->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || widget == this || widget->isWindow()) continue;
    if (index_.count(qobject_cast<CPngButton*>(widget)) != 0) continue;
    covered -= widget->geometry();
    for (Key& key : keys_) key.overlapped = key.overlapped || key.rect.intersects(widget->geometry());
  }
  covered &= parentWidget()->rect();
  const QRect area = covered.boundingRect();
  setGeometry(area);
  setMask(covered.translated(-area.topLeft()));
}

// Directly above the highest key, so that whatever the window stacks above its keys stays above
// the layer too.
void LitKeyboardLayer::StackAboveKeys() {
  const QObjectList& siblings = parentWidget()->children();
  qsizetype highestKey = -1;
  for (qsizetype i = 0; i < siblings.size(); ++i) {
    if (index_.count(qobject_cast<CPngButton*>(siblings[i])) != 0) highestKey = i;
  }
  for (qsizetype i = highestKey + 1; i < siblings.size(); ++i) {
    auto* above = qobject_cast<QWidget*>(siblings[i]);
    if (above != nullptr && above != this && !above->isWindow()) {
      stackUnder(above);
      return;
    }
  }
  raise();
}

bool LitKeyboardLayer::LookUnchanged(const Key& key) const {
  const CPngButton& button = *key.button;
  return !key.overlapped && button.ColourMode() && !button.CaptionShown() && key.paintedImage != nullptr &&
         button.ShownImage() == key.paintedImage && QPoint(button.SourceX(), button.SourceY()) == key.paintedSource;
}

bool LitKeyboardLayer::FrameIsEnough(const Key& key) const { return key.frameOnly && LookUnchanged(key); }

bool LitKeyboardLayer::ServerReadsThePicture(QBackingStore& store) {
  QPaintDevice* device = store.paintDevice();
  const auto* picture = device != nullptr && device->devType() == QInternal::Image ? static_cast<const QImage*>(device)
                                                                                     : nullptr;
  // A window resized since it was last painted gets a new picture at its next paint: until then
  // the one at hand is not the window's.
  if (picture == nullptr || picture->deviceIndependentSize().toSize() != window()->size()) return false;
  if (picture->constBits() != checkedPicture_) {
    checkedPicture_ = picture->constBits();
    serverReadsPicture_ = QGuiApplication::platformName() == QLatin1String("xcb") && IsSharedMapping(checkedPicture_);
  }
  return serverReadsPicture_;
}

bool LitKeyboardLayer::DrawChangedKeysNow(const QRegion& runs) {
  QWidget* top = window();
  QWindow* handle = top->windowHandle();
  QBackingStore* store = backingStore();
  // What a paint event of the layer still has to draw goes first, and only a window shown on a
  // raster surface keeps its picture in a backing store that can be drawn into directly.
  if (runs.isEmpty() || !pendingFrames_.isEmpty() || handle == nullptr || !handle->isExposed() ||
      handle->surfaceType() != QSurface::RasterSurface || store == nullptr) {
    return false;
  }
  for (const Key& key : keys_) {
    if (key.changed && (key.button.isNull() || key.overlapped || key.paintedImage == nullptr)) return false;
  }
  const QPoint offset = parentWidget()->mapTo(top, QPoint());
  const QRegion area = runs.translated(offset);
  const bool declare = !ServerReadsThePicture(*store);
  if (declare) store->beginPaint(area);
  if (QPaintDevice* device = store->paintDevice()) {
    auto* image = device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const int scale = image != nullptr ? WholePixelScale(*image) : 0;
    QPainter painter;
    for (Key& key : keys_) {
      if (!key.changed) continue;
      const QRect rect = key.rect.translated(offset);
      if (scale != 0 && LookUnchanged(key)) {
        FillFrame(*image, rect, scale, key.button->Colour().rgb());
        continue;
      }
      if (!painter.isActive()) painter.begin(device);
      painter.setClipRect(rect);
      if (LookUnchanged(key)) {
        for (const QRect& band : ColourFrameBands(rect)) painter.fillRect(band, key.button->Colour());
      } else {
        PaintWhole(painter, key, offset);
      }
    }
  }
  if (declare) store->endPaint();
  store->flush(area, handle);
  return true;
}

void LitKeyboardLayer::PaintWhole(QPainter& painter, Key& key, QPoint origin) {
  const QPoint at = key.rect.topLeft() + origin;
  painter.translate(at);
  key.button->Paint(painter);
  painter.translate(-at);
  key.paintedImage = key.button->ShownImage();
  key.paintedSource = QPoint(key.button->SourceX(), key.button->SourceY());
}

void LitKeyboardLayer::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Only what the commits asked for: every look beneath is as it was drawn, so a key whose look
  // did not change needs just its frame, and the gaps need nothing.
  // (A grab renders into a fresh picture: that is always drawn whole.)
  // Only an exposed window has a backing store picture to ask for: at a high-DPI scale Qt reads
  // the picture of one that was never shown without checking it exists.
  const QWindow* handle = window()->windowHandle();
  const bool intoBackingStore = handle != nullptr && handle->isExposed() && backingStore() != nullptr &&
                                painter.paintEngine() != nullptr &&
                                painter.paintEngine()->paintDevice() == backingStore()->paintDevice();
  if (intoBackingStore && !pendingFrames_.isEmpty() && event->region() == pendingFrames_) {
    pendingFrames_ = QRegion();
    const QPoint origin = pos();
    for (Key& key : keys_) {
      if (!key.frameOnly || key.button.isNull()) continue;
      if (FrameIsEnough(key)) {
        const QColor colour = key.button->Colour();
        for (const QRect& band : ColourFrameBands(key.rect.translated(-origin))) painter.fillRect(band, colour);
      } else {
        PaintWhole(painter, key, -pos());
      }
      key.frameOnly = false;
    }
    return;
  }
  pendingFrames_ = QRegion();
  const QRect area = event->rect().translated(pos());  // in the window, as the keys are placed
  const QPixmap* background = window_.isNull() ? nullptr : &window_->background();
  for (const Row& row : rows_) {
    if (!row.band.intersects(area)) continue;
    if (background != nullptr && !background->isNull()) {
      for (const QRect& gap : row.gaps) {
        if (gap.intersects(area)) DrawBackground(painter, *background, gap, pos());
      }
    }
    for (size_t index : row.keys) {
      Key& key = keys_[index];
      if (!key.button.isNull() && key.rect.intersects(area)) PaintWhole(painter, key, -pos());
    }
  }
  for (Key& key : keys_) key.frameOnly = false;
}

}  // namespace keyvane
