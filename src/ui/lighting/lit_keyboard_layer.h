#pragma once

// The keyboard picture while the lighting shows on it, drawn by one widget over the key buttons.
// The preview recolours up to 105 keys 20 times a second; repainting each key button as a widget
// of its own costs a paint event, a clip, a copy of its look and a flush rectangle per key. The
// layer instead repaints the keys whose colour changed in one paint event over a few rectangles (a
// run of neighbouring changed keys in a row is one), and as only their frames changed it fills
// just the frames: the looks beneath are still in the window's backing store. Anything else that
// needs the picture repainted (a key's hover or pressed look, the layer appearing, an expose) is
// drawn whole: each key exactly as the key button draws itself, the gaps between keys from the
// window's background. The layer takes no mouse input, so clicks, hover and tooltips reach the
// key buttons beneath. It is shown only while some key shows a colour.
#include <QBackingStore>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <unordered_map>
#include <vector>

namespace keyvane {

class CBaseDialog;
class CPngButton;

class LitKeyboardLayer : public QWidget {
 public:
  // The layer is a child of the window that holds the keys, stacked just above them.
  explicit LitKeyboardLayer(CBaseDialog& window);

  // A key whose colour or colour mode was set: it is repainted on the next commit.
  void KeyChanged(CPngButton* key);
  // Repaints the keys changed since the last commit (one update of a few rectangles), and shows
  // or hides the layer as keys start or stop showing colours.
  void Commit();

  // What the last commit repainted, in the window's coordinates; for the tests.
  const QRegion& LastRepainted() const { return lastRepainted_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A key that moves, resizes, hides or shows reshapes the rows.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Key {
    QPointer<CPngButton> button;
    QRect rect;  // in the window
    bool coloured = false;    // shows a colour frame, as of the last commit
    bool changed = false;     // since the last commit
    bool frameOnly = false;   // a commit since the last paint asked for its frame
    bool overlapped = false;  // another widget of the window lies over part of it
    // The look the key was last drawn whole with.
    const QPixmap* paintedImage = nullptr;
    QPoint paintedSource;
  };
  // Keys of the same top and height side by side, left to right, and the gaps between them: the
  // band they span holds nothing else, so a run of neighbouring keys repaints as one rectangle.
  struct Row {
    QRect band;
    std::vector<size_t> keys;
    std::vector<QRect> gaps;
  };

  Key& KeyFor(CPngButton* button);
  // Places the layer over the rows; its mask leaves out every other widget of the window.
  void Reshape();
  void StackAboveKeys();
  QRegion ChangedRuns() const;
  // Whether the key's look in the backing store is still the one it shows: then a new colour
  // needs only its frame filled.
  bool LookUnchanged(const Key& key) const;
  // The same for a key a paint event was asked to repaint for its frame.
  bool FrameIsEnough(const Key& key) const;
  // Draws the changed keys straight into the window's backing store and shows them at once: a
  // paint event would first walk every widget of the window and clip each fill to a region of
  // dozens of rectangles, several times the cost of the drawing itself. A preview tick mostly
  // changes just the frames of keys whose looks are already there. Says whether it could: keys
  // partly under other widgets, and a paint still pending, take the paint event.
  bool DrawChangedKeysNow(const QRegion& runs);
  // Whether the X server reads the window's picture straight from shared memory. Drawing into it
  // then needs no announcing: all announcing adds is a round trip that waits for the server to
  // finish reading the last picture shown, and waking for that answer cost as much as the rest of
  // a tick. Where the picture is copied to the server (no shared memory, or another display
  // server) what is drawn must be announced, or it is never sent.
  bool ServerReadsThePicture(QBackingStore& store);
  // Draws the key as the key button draws itself and notes the look it was drawn with.
  // `origin` is where the window's corner lies for the painter.
  void PaintWhole(QPainter& painter, Key& key, QPoint origin);

  QPointer<CBaseDialog> window_;
  std::vector<Key> keys_;
  std::unordered_map<const CPngButton*, size_t> index_;  // where each key is in keys_
  std::vector<Row> rows_;
  bool shaped_ = false;
  QRegion lastRepainted_;
  QRegion pendingFrames_;
  // The backing store picture last looked at, and whether the display server reads it in place.
  const uchar* checkedPicture_ = nullptr;
  bool serverReadsPicture_ = false;  // what the commits since the last paint asked for, in the layer
};

}  // namespace keyvane
