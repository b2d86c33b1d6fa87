#pragma once

// Runs a long piece of keyboard work (the session's Apply) on a thread of its own, so that the
// window keeps painting — the busy picture turns — while the keyboard is written, and finishes it
// on the window's thread.
#include <QObject>

#include <functional>
#include <thread>

namespace keyvane {

class BackgroundApply : public QObject {
  Q_OBJECT
 public:
  explicit BackgroundApply(QObject* parent = nullptr) : QObject(parent) {}
  ~BackgroundApply() override { Wait(); }

  bool Running() const { return worker_.joinable(); }
  // Runs `work` on its own thread, then `done` with its result on this object's thread. False (and
  // nothing runs) while an earlier work is still running.
  bool Start(std::function<bool()> work, std::function<void(bool result)> done);
  // Waits until a running work has ended; its `done` is not called. For shutdown: the work must
  // not wait for this thread meanwhile.
  void Wait();

 private:
  void Finish(unsigned generation, bool result);

  std::thread worker_;
  std::function<void(bool)> done_;
  unsigned generation_ = 0;  // tells a finish that Wait has already taken its work
};

}  // namespace keyvane
