#include "session/tray_updater.h"

namespace keyvane {

TrayUpdater::TrayUpdater(MainWindowEvents& window, UiExecutor& executor)
    : window_(window), executor_(executor), thread_([this] { Run(); }) {}

TrayUpdater::~TrayUpdater() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void TrayUpdater::Set(TrayState state) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(state);
  }
  changed_.notify_all();
}

void TrayUpdater::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void TrayUpdater::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping with nothing left to apply
    const TrayState state = queue_.front();
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    // Posted, not waited for: the user interface may itself be waiting for this thread to end.
    MainWindowEvents& window = window_;
    executor_.Post([&window, state] { window.SetTrayState(state); });
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace keyvane
