#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "session/main_window_events.h"
#include "session/ui_executor.h"

namespace keyvane {

// Changes the tray icon away from the watcher threads, so neither waits for the user interface.
// Changes are applied one at a time, on the executor's thread, and in the order they were asked for:
// a busy event followed by an idle one always ends on the idle icon.
class TrayUpdater {
 public:
  TrayUpdater(MainWindowEvents& window, UiExecutor& executor);
  ~TrayUpdater();
  TrayUpdater(const TrayUpdater&) = delete;
  TrayUpdater& operator=(const TrayUpdater&) = delete;

  void Set(TrayState state);
  // Waits until every change asked for so far has been applied.
  void Flush();

 private:
  void Run();

  MainWindowEvents& window_;
  UiExecutor& executor_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TrayState> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace keyvane
