#pragma once

#include <functional>

namespace keyvane {

// Runs work on the thread that owns the user interface. The watcher threads hand the session's own
// arrival, removal and keyboard-event handling to it, so that everything the window sees happens on
// its thread. The GUI queues onto its event loop; keyvanectl and the tests run the work at once.
class UiExecutor {
 public:
  virtual ~UiExecutor() = default;
  // Queues `work` and returns at once.
  virtual void Post(std::function<void()> work) = 0;
  // Runs `work` and returns when it is done; runs it directly when already on the executor's thread.
  // The session stops its watcher threads from the executor's thread, so once the executor's thread
  // no longer runs queued work (shutting down), RunAndWait must return without running it.
  virtual void RunAndWait(std::function<void()> work) = 0;
};

// An executor whose thread is whichever thread calls it: for keyvanectl and for sessions without a
// user interface.
class DirectExecutor : public UiExecutor {
 public:
  void Post(std::function<void()> work) override { work(); }
  void RunAndWait(std::function<void()> work) override { work(); }
};

}  // namespace keyvane
