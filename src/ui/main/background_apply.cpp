/*
 * Runs one job at a time on a std::thread and delivers its result through a queued call on this
 * object's thread. Start and Wait both bump the generation, so Finish ignores a result whose
 * thread Wait has already joined.
 */
#include "ui/main/background_apply.h"

#include <utility>

namespace keyvane {

bool BackgroundApply::Start(std::function<bool()> work, std::function<void(bool)> done) {
  if (Running()) return false;
  done_ = std::move(done);
  const unsigned generation = ++generation_;
  worker_ = std::thread([this, generation, work = std::move(work)] {
    const bool result = work();
    // Queued: dropped when this object is gone by then.
    QMetaObject::invokeMethod(this, [this, generation, result] { Finish(generation, result); }, Qt::QueuedConnection);
  });
  return true;
}

void BackgroundApply::Finish(unsigned generation, bool result) {
  if (generation != generation_ || !worker_.joinable()) return;
  worker_.join();
  // done_ is emptied before it runs, and the thread is already joined, so the callback may Start
  // new work.
  std::exchange(done_, {})(result);
}

void BackgroundApply::Wait() {
  if (!worker_.joinable()) return;
  worker_.join();
  ++generation_;
  done_ = {};
}

}  // namespace keyvane
