#pragma once

// The keyboard picture while the lighting shows on it, drawn by one widget over the key buttons.
// The preview recolours up to 105 keys 20 times a second for as long as the window is shown, so a
// tick is kept to what changed: the layer keeps each key's colour itself and draws only the frames
// of the keys whose colour moved on, since their looks beneath are still in the window's picture.
// On X11 with shared memory the X server draws those frames on the window and the picture takes
// them later; elsewhere they are written into the picture and shown at once. Anything else that
// needs a key repainted (its hover or pressed look, the layer appearing, an expose) draws it whole:
// exactly as the key button draws itself, the gaps between keys from the window's background. Qt
// paints nothing of a widget under an opaque one, so the layer also redraws a key whose button
// asks for a repaint. The layer takes no mouse input, so clicks, hover and tooltips reach the key
// buttons beneath. It is shown only while some key shows a colour.
#include <QBackingStore>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWindow>
#include <QWidget>
#include <unordered_map>
#include <vector>

#include "ui/lighting/server_frame_painter.h"

namespace keyvane {

class CBaseDialog;
class CPngButton;

class LitKeyboardLayer : public QWidget {
 public:
  // The layer is a child of the window that holds the keys, stacked just above them.
  explicit LitKeyboardLayer(CBaseDialog& window);

  // Where a key is kept in the layer (it joins on first use). The place stays the key's for the
  // layer's life; once the key is destroyed, Generation() changes.
  size_t KeyIndex(CPngButton* key);
  unsigned Generation() const { return generation_; }
  // A key whose button changed (its colour mode, say): it is repainted whole on the next commit.
  void KeyChanged(CPngButton* key);
  void KeyChangedAt(size_t index);
  // A key that keeps showing a colour and only changes it: the layer keeps the colour and draws
  // just the frame on the next commit. The button is handed the colour only when it is next drawn
  // or its look is set (SyncButton): a preview tick then touches no button at all.
  void KeyRecoloured(size_t index, QRgb colour);
  void SyncButton(size_t index);
  // Repaints the keys changed since the last commit (one update of a few rectangles), and shows
  // or hides the layer as keys start or stop showing colours.
  void Commit();

  // What the last commit repainted, in the window's coordinates; for the tests.
  QRegion LastRepainted() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A key that moves, resizes, hides or shows reshapes the rows; the window's exposure shows the
  // picture again.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Key {
    CPngButton* button = nullptr;  // null once destroyed
    QRect rect;  // in the window
    bool hidden = false;        // as of the last reshape
    bool coloured = false;      // shows a colour frame, as of the last commit
    bool changed = false;       // since the last commit
    bool drawnLast = false;     // repainted by the last commit
    bool frameOnly = false;     // a commit since the last paint asked for its frame
    bool overlapped = false;    // another widget of the window lies over part of it
    bool pictureStale = false;  // its frame was drawn by the X server only, not yet in the picture
    bool needsWhole = true;     // its button changed since the key was last drawn whole
    bool buttonBehind = false;  // the button does not hold `colour` yet
    bool paintedCaption = false;  // a caption was drawn over its look
    QRgb colour = 0;            // the colour its frame shows
    // The look the key was last drawn whole with.
    const QPixmap* paintedImage = nullptr;
  };
  // Keys of the same top and height side by side, left to right, and the gaps between them: the
  // band they span holds nothing else, so a run of neighbouring keys repaints as one rectangle.
  struct Row {
    QRect band;
    std::vector<size_t> keys;
    std::vector<QRect> gaps;
  };

  bool IsKey(QObject* object) const;
  void KeyDestroyed(size_t index);
  // Places the layer over the rows; its mask leaves out every other widget of the window.
  void Reshape();
  void StackAboveKeys();
  // The runs of neighbouring keys that carry `flag`, in the window.
  QRegion RunsOf(bool Key::*flag) const;
  void MarkChanged(Key& key, size_t index);
  // The key's button changed its look: the key is drawn whole again.
  void LookChanged(size_t index);
  // Whether the key's look in the backing store is still the one it shows: then a new colour
  // needs only its frame filled. A button whose look changes (hover, pressed, a new skin) asks
  // for its repaint, and the paint that follows draws the key whole.
  bool LookUnchanged(const Key& key) const;
  // The same for a key a paint event was asked to repaint for its frame.
  bool FrameIsEnough(const Key& key) const;
  // Draws the changed keys straight onto the window and shows them at once: a paint event would
  // first walk every widget of the window and clip each fill to a region of dozens of rectangles,
  // several times the cost of the drawing itself. A preview tick mostly changes just the frames of
  // keys whose looks are already there. Says whether it could: keys partly under other widgets,
  // and a paint still pending, take the paint event.
  bool DrawChangedKeysNow();
  // Whether the X server reads the window's picture straight from shared memory. Drawing into it
  // then needs no announcing: all announcing adds is a round trip that waits for the server to
  // finish reading the last picture shown, and waking for that answer cost as much as the rest of
  // a tick. Where the picture is copied to the server (no shared memory, or another display
  // server) what is drawn must be announced, or it is never sent.
  bool ServerReadsThePicture(QBackingStore& store);
  // Writes the frames the X server drew into the backing store picture as well. The picture is
  // shown again without being painted first only when the window is exposed: that, and every
  // second, brings it up to date.
  void SyncPicture();
  void WatchExposures(QWindow& window);
  // Draws the key as the key button draws itself and notes the look it was drawn with.
  // `origin` is where the window's corner lies for the painter.
  void PaintWhole(QPainter& painter, Key& key, QPoint origin);

  QPointer<CBaseDialog> window_;
  std::vector<Key> keys_;
  std::unordered_map<const CPngButton*, size_t> index_;  // where each key is in keys_
  std::vector<Row> rows_;
  std::vector<size_t> changed_;    // the keys changed since the last commit
  std::vector<size_t> drawnLast_;  // the keys the last commit repainted
  QRegion lastWhole_;              // what the last commit repainted when it showed the layer
  size_t colouredCount_ = 0;
  unsigned generation_ = 0;
  bool shaped_ = false;
  QRegion pendingFrames_;  // what the commits since the last paint asked for, in the layer
  ServerFramePainter serverFrames_;
  QPointer<QWindow> exposeWatched_;  // the window whose exposures sync the picture
  int ticksSinceSync_ = 0;
  // The backing store picture last looked at, and whether the display server reads it in place.
  const uchar* checkedPicture_ = nullptr;
  bool serverReadsPicture_ = false;
};

}  // namespace keyvane
