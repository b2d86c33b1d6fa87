#pragma once

// SkinImageLoader: a window's whole-window skin images, decoded on a worker thread while the window
// builds its controls and waits for the keyboard. Each image goes into a pixmap the window already
// holds (its buttons keep pointers to it), always on the GUI thread: as soon as its decode is done,
// or at once when the window needs it. WaitAll() before the window is first shown makes its first
// frame whole. Images added with AddOnDemand are decoded only when asked for with Need(): a look
// most users never turn on costs no memory.
#include <QImage>
#include <QObject>
#include <QPixmap>

#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace keyvane {

class SkinImageLoader : public QObject {
  Q_OBJECT
 public:
  explicit SkinImageLoader(QObject* parent = nullptr);
  // Waits for the image being decoded; the rest are dropped.
  ~SkinImageLoader() override;
  SkinImageLoader(const SkinImageLoader&) = delete;
  SkinImageLoader& operator=(const SkinImageLoader&) = delete;

  // `slot` receives "folder + fileName" at the skin's pixel ratio (a null pixmap when it cannot be
  // read). Add before Start; the slot must outlive the loader's work (or the loader).
  void Add(const std::string& folder, const std::string& fileName, QPixmap* slot);
  void AddOnDemand(const std::string& folder, const std::string& fileName, QPixmap* slot);
  // Starts the worker on the images added with Add, in the order added.
  void Start();
  // Fills every slot of Add, decoding on this thread what the worker has not begun.
  void WaitAll();
  // Fills `slot` now if it is still empty (either kind of image); nothing for a slot not added.
  void Need(const QPixmap* slot);

 signals:
  // Slots were filled in the background (not by WaitAll or Need): the window repaints.
  void imagesFilled();

 private:
  enum class State { kWaiting, kOnDemand, kDecoding, kDecoded, kFilled };
  struct Entry {
    std::string folder;
    std::string fileName;
    QPixmap* slot;
    State state;
    QImage image;
  };

  void Decode();
  // Decodes `entry` with the lock released meanwhile; the entry is marked as being decoded, so
  // neither thread starts it twice.
  void DecodeEntry(Entry& entry, std::unique_lock<std::mutex>& lock);
  // Takes `entry` from the worker (or waits for the worker to finish it) and fills its slot.
  void Fill(Entry& entry, std::unique_lock<std::mutex>& lock);
  void FillDecoded();

  qreal ratio_ = 1.0;
  // A list: entries keep their addresses while the worker and the GUI thread both refer to them.
  std::list<Entry> entries_;
  std::mutex mutex_;
  std::condition_variable decoded_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace keyvane
