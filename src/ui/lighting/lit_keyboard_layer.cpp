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

// A second of preview ticks: the longest the backing store picture lags behind the server's.
constexpr int kTicksBetweenSyncs = 20;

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

size_t LitKeyboardLayer::KeyIndex(CPngButton* button) {
  const auto found = index_.find(button);
  if (found != index_.end() && keys_[found->second].button == button) return found->second;
  const size_t index = found != index_.end() ? found->second : keys_.size();
  if (index == keys_.size()) keys_.emplace_back();
  index_[button] = index;
  shaped_ = false;  // a new key joins the rows
  keys_[index] = Key();
  keys_[index].button = button;
  button->installEventFilter(this);
  // The preview keeps the keys by their places: a key that goes must not be drawn again.
  connect(button, &QObject::destroyed, this, [this, index] { KeyDestroyed(index); });
  // A key's own repaint does not reach the picture under the layer: the layer draws it anew.
  connect(button, &CPngButton::lookChanged, this, [this, index] { LookChanged(index); });
  connect(button, &QAbstractButton::pressed, this, [this, index] { LookChanged(index); });
  connect(button, &QAbstractButton::released, this, [this, index] { LookChanged(index); });
  return index;
}

void LitKeyboardLayer::LookChanged(size_t index) {
  Key& key = keys_[index];
  key.needsWhole = true;
  if (key.button != nullptr && isVisible() && !key.rect.isEmpty()) update(key.rect.translated(-pos()));
}

void LitKeyboardLayer::KeyDestroyed(size_t index) {
  Key& key = keys_[index];
  key.button = nullptr;
  if (key.coloured) --colouredCount_;
  key.coloured = false;
  shaped_ = false;
  ++generation_;
}

bool LitKeyboardLayer::IsKey(QObject* object) const {
  const auto found = index_.find(qobject_cast<CPngButton*>(object));
  return found != index_.end() && keys_[found->second].button != nullptr;
}

bool LitKeyboardLayer::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Before the window shows its picture again, the picture takes the frames the server drew.
  if (watched == exposeWatched_.data()) {
    if (type == QEvent::Expose) SyncPicture();
    return false;
  }
  if (type == QEvent::EnabledChange) {
    const auto found = index_.find(static_cast<CPngButton*>(watched));
    if (found != index_.end()) LookChanged(found->second);
  }
  if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide) {
    shaped_ = false;
    const auto found = index_.find(static_cast<CPngButton*>(watched));
    if (found != index_.end()) KeyChangedAt(found->second);
  }
  return false;
}

void LitKeyboardLayer::KeyChanged(CPngButton* key) {
  if (key != nullptr) KeyChangedAt(KeyIndex(key));
}

void LitKeyboardLayer::MarkChanged(Key& key, size_t index) {
  if (key.changed) return;
  key.changed = true;
  changed_.push_back(index);
}

void LitKeyboardLayer::KeyChangedAt(size_t index) {
  Key& key = keys_[index];
  if (key.button == nullptr) return;
  if (key.buttonBehind) SyncButton(index);
  key.colour = key.button->Colour().rgb();
  key.needsWhole = true;
  MarkChanged(key, index);
}

void LitKeyboardLayer::KeyRecoloured(size_t index, QRgb colour) {
  Key& key = keys_[index];
  if (key.button == nullptr) return;
  key.colour = colour;
  key.buttonBehind = true;
  MarkChanged(key, index);
}

void LitKeyboardLayer::SyncButton(size_t index) {
  Key& key = keys_[index];
  if (!key.buttonBehind) return;
  key.buttonBehind = false;
  if (key.button != nullptr) key.button->SetColour(QColor(key.colour), key.button->ColourStep(), true, false);
}

QRegion LitKeyboardLayer::LastRepainted() const {
  return lastWhole_.isEmpty() ? RunsOf(&Key::drawnLast) : lastWhole_;
}

void LitKeyboardLayer::Commit() {
  for (size_t index : drawnLast_) keys_[index].drawnLast = false;
  drawnLast_.clear();
  lastWhole_ = QRegion();
  if (!shaped_) Reshape();
  for (size_t index : changed_) {
    Key& key = keys_[index];
    // A key only recoloured keeps its colour mode: its button is left alone.
    if (!key.needsWhole && !key.overlapped) continue;
    const bool coloured = key.button != nullptr && !key.hidden && key.button->ColourMode();
    if (coloured != key.coloured) {
      key.coloured = coloured;
      colouredCount_ = coloured ? colouredCount_ + 1 : colouredCount_ - 1;
    }
    // The part under another widget is left to the key itself, in the colour the layer kept.
    if (key.overlapped && key.button != nullptr) {
      SyncButton(index);
      key.button->update();
    }
  }
  if (colouredCount_ > 0 && !isHidden()) {
    if (!DrawChangedKeysNow()) {
      const QRegion request = RunsOf(&Key::changed).translated(-pos()) & mask();
      if (!request.isEmpty()) {
        pendingFrames_ += request;
        for (size_t index : changed_) keys_[index].frameOnly = true;
        update(request);
      }
    }
    for (size_t index : changed_) keys_[index].drawnLast = true;
    drawnLast_ = changed_;
  } else if (colouredCount_ > 0) {
    StackAboveKeys();
    show();  // paints the whole picture
    lastWhole_ = mask().translated(pos());
  } else {
    hide();  // the key buttons beneath paint themselves again
    for (Key& key : keys_) key.paintedImage = nullptr;
  }
  for (size_t index : changed_) keys_[index].changed = false;
  changed_.clear();
}

QRegion LitKeyboardLayer::RunsOf(bool Key::*flag) const {
  QRegion runs;
  for (const Row& row : rows_) {
    QRect run;
    for (size_t index : row.keys) {
      const Key& key = keys_[index];
      if (key.*flag) {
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
    if (key.button == nullptr) continue;
    key.rect = key.button->geometry();
    key.hidden = key.button->isHidden();
    if (!key.hidden && !key.rect.isEmpty()) byBand[{key.rect.top(), key.rect.height()}].push_back(index);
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
    if (IsKey(widget)) continue;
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
    if (IsKey(siblings[i])) highestKey = i;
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
  return !key.overlapped && !key.needsWhole && key.coloured && !key.paintedCaption && key.paintedImage != nullptr;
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

void LitKeyboardLayer::SyncPicture() {
  ticksSinceSync_ = 0;
  QBackingStore* store = backingStore();
  QPaintDevice* device = store != nullptr && ServerReadsThePicture(*store) ? store->paintDevice() : nullptr;
  auto* image = device != nullptr && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
  const int scale = image != nullptr ? WholePixelScale(*image) : 0;
  const QPoint offset = parentWidget()->mapTo(window(), QPoint());
  for (Key& key : keys_) {
    if (!key.pictureStale || key.button == nullptr) continue;
    key.pictureStale = false;
    if (scale != 0) FillFrame(*image, key.rect.translated(offset), scale, key.colour);
  }
}

void LitKeyboardLayer::WatchExposures(QWindow& window) {
  if (exposeWatched_ == &window) return;
  if (exposeWatched_) exposeWatched_->removeEventFilter(this);
  exposeWatched_ = &window;
  window.installEventFilter(this);
}

bool LitKeyboardLayer::DrawChangedKeysNow() {
  QWidget* top = window();
  QWindow* handle = top->windowHandle();
  QBackingStore* store = backingStore();
  // What a paint event of the layer still has to draw goes first, and only a window shown on a
  // raster surface keeps its picture in a backing store that can be drawn into directly.
  if (changed_.empty() || !pendingFrames_.isEmpty() || handle == nullptr || !handle->isExposed() ||
      handle->surfaceType() != QSurface::RasterSurface || store == nullptr) {
    return false;
  }
  for (size_t index : changed_) {
    const Key& key = keys_[index];
    if (key.button == nullptr || key.overlapped || key.paintedImage == nullptr) return false;
  }
  const QPoint offset = parentWidget()->mapTo(top, QPoint());
  const bool declare = !ServerReadsThePicture(*store);
  const QRegion runs = declare ? RunsOf(&Key::changed).translated(offset) : QRegion();
  if (declare) store->beginPaint(runs);
  QRegion painted;  // what was drawn into the picture, to be shown from it
  if (QPaintDevice* device = store->paintDevice()) {
    auto* image = device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const int scale = image != nullptr ? WholePixelScale(*image) : 0;
    const bool serverDraws = !declare && scale != 0 && serverFrames_.Attach(*handle, *image);
    if (serverDraws) WatchExposures(*handle);
    QPainter painter;
    for (size_t index : changed_) {
      Key& key = keys_[index];
      const QRect rect = key.rect.translated(offset);
      const bool frameOnly = LookUnchanged(key);
      if (serverDraws && frameOnly) {
        serverFrames_.AddFrame(QRect(rect.topLeft() * scale, rect.size() * scale), 2 * scale, key.colour);
        key.pictureStale = true;
        continue;
      }
      key.pictureStale = false;
      if (!declare) painted += rect;
      if (scale != 0 && frameOnly) {
        FillFrame(*image, rect, scale, key.colour);
        continue;
      }
      if (!painter.isActive()) painter.begin(device);
      painter.setClipRect(rect);
      if (frameOnly) {
        for (const QRect& band : ColourFrameBands(rect)) painter.fillRect(band, QColor(key.colour));
      } else {
        PaintWhole(painter, key, offset);
      }
    }
    serverFrames_.Send();
  }
  if (declare) store->endPaint();
  // Only what went into the picture is shown from it: elsewhere the picture still holds the
  // frames from before the server drew these.
  const QRegion shown = declare ? runs : painted;
  if (!shown.isEmpty()) store->flush(shown, handle);
  if (++ticksSinceSync_ >= kTicksBetweenSyncs) SyncPicture();
  return true;
}

void LitKeyboardLayer::PaintWhole(QPainter& painter, Key& key, QPoint origin) {
  SyncButton(static_cast<size_t>(&key - keys_.data()));
  const QPoint at = key.rect.topLeft() + origin;
  painter.translate(at);
  key.button->Paint(painter);
  painter.translate(-at);
  key.paintedImage = key.button->ShownImage();
  key.paintedCaption = key.button->CaptionShown();
  key.needsWhole = false;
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
      if (!key.frameOnly || key.button == nullptr) continue;
      if (FrameIsEnough(key)) {
        const QColor colour(key.colour);
        for (const QRect& band : ColourFrameBands(key.rect.translated(-origin))) painter.fillRect(band, colour);
        key.pictureStale = false;
      } else {
        PaintWhole(painter, key, -pos());
        key.pictureStale = false;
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
      if (key.button == nullptr || !key.rect.intersects(area)) continue;
      PaintWhole(painter, key, -pos());
      // The picture holds the key's frame again only where the paint reached all of it.
      if (intoBackingStore && (QRegion(key.rect.translated(-pos())) - event->region()).isEmpty()) {
        key.pictureStale = false;
      }
    }
  }
  for (Key& key : keys_) key.frameOnly = false;
}

}  // namespace keyvane
