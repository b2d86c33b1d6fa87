/*
 * Decodes queued skin images on one worker thread and moves them into caller-owned pixmaps on the
 * GUI thread. Each entry goes from kWaiting or kOnDemand through kDecoding and kDecoded to
 * kFilled, and every state change happens under mutex_. The lock is dropped only around decoding
 * and pixmap creation. The worker posts a single FillDecoded when it finishes. Meanwhile WaitAll
 * and Need can take an entry first, or wait on decoded_ for one that is in progress.
 */
#include "ui/skin/skin_image_loader.h"

#include "ui/skin/skin_image.h"

namespace keyvane {

SkinImageLoader::SkinImageLoader(QObject* parent) : QObject(parent), ratio_(SkinPixelRatio()) {}

SkinImageLoader::~SkinImageLoader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  // stopping_ is checked before each entry, so this join waits at most for the decode in progress.
  if (worker_.joinable()) worker_.join();
}

void SkinImageLoader::Add(const std::string& folder, const std::string& fileName, QPixmap* slot) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back({folder, fileName, slot, State::kWaiting, QImage()});
}

void SkinImageLoader::AddOnDemand(const std::string& folder, const std::string& fileName, QPixmap* slot) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back({folder, fileName, slot, State::kOnDemand, QImage()});
}

void SkinImageLoader::Start() {
  if (worker_.joinable()) return;
  worker_ = std::thread([this] { Decode(); });
}

void SkinImageLoader::Decode() {
  std::unique_lock<std::mutex> lock(mutex_);
  bool decodedAny = false;
  for (Entry& entry : entries_) {
    if (stopping_) return;
    // Skips on-demand entries and those the GUI thread already took (kDecoding or kFilled).
    if (entry.state != State::kWaiting) continue;
    DecodeEntry(entry, lock);
    decodedAny = true;
    // Wakes any Fill waiting for this entry.
    decoded_.notify_all();
  }
  // One wake-up of the GUI thread for the whole set (none when it took them all itself).
  if (decodedAny) QMetaObject::invokeMethod(this, &SkinImageLoader::FillDecoded, Qt::QueuedConnection);
}

void SkinImageLoader::DecodeEntry(Entry& entry, std::unique_lock<std::mutex>& lock) {
  entry.state = State::kDecoding;
  // Unlocked so the GUI thread can fill other entries meanwhile; the kDecoding mark keeps both
  // threads from starting this entry twice.
  lock.unlock();
  QImage image = LoadSkinImage(entry.folder, entry.fileName, ratio_);
  lock.lock();
  entry.image = std::move(image);
  entry.state = State::kDecoded;
}

void SkinImageLoader::Fill(Entry& entry, std::unique_lock<std::mutex>& lock) {
  if (entry.state == State::kWaiting || entry.state == State::kOnDemand) DecodeEntry(entry, lock);
  // After a local DecodeEntry the state is already kDecoded; the wait matters only while the
  // worker holds the entry.
  decoded_.wait(lock, [&entry] { return entry.state != State::kDecoding; });
  // An entry already kFilled returns here, so a second Need for the same slot does nothing.
  if (entry.state != State::kDecoded) return;
  QImage image = std::move(entry.image);
  entry.image = QImage();
  entry.state = State::kFilled;
  lock.unlock();
  // The decoded pixels become the pixmap's own: no copy of a whole-window image.
  *entry.slot = image.isNull() ? QPixmap() : QPixmap::fromImage(std::move(image));
  lock.lock();
}

void SkinImageLoader::WaitAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (Entry& entry : entries_) {
    if (entry.state != State::kOnDemand) Fill(entry, lock);
  }
}

void SkinImageLoader::Need(const QPixmap* slot) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (Entry& entry : entries_) {
    if (entry.slot == slot) Fill(entry, lock);
  }
}

void SkinImageLoader::FillDecoded() {
  std::unique_lock<std::mutex> lock(mutex_);
  bool filled = false;
  // Entries the GUI thread filled itself are already kFilled and skipped; if none remain,
  // imagesFilled is not emitted.
  for (Entry& entry : entries_) {
    if (entry.state != State::kDecoded) continue;
    Fill(entry, lock);
    filled = true;
  }
  lock.unlock();
  if (filled) emit imagesFilled();
}

}  // namespace keyvane
