#pragma once

// A second program on the user's keyboard: a real process that holds the per-user keyboard lock
// under the name "keyvanectl" until it is released or the test ends.
#include <QProcess>
#include <QStringList>

#include <string>

namespace keyvane::testing {

class OtherProgram {
 public:
  ~OtherProgram() { Release(); }

  // Starts the process and waits until it holds `lockFile`.
  bool Take(const std::string& lockFile) {
    process_.start(QStringLiteral(KEYVANE_LOCK_HOLDER), {QString::fromStdString(lockFile), "keyvanectl"});
    if (!process_.waitForStarted(10000)) return false;
    while (!process_.canReadLine()) {
      if (!process_.waitForReadyRead(10000)) return false;
    }
    return process_.readLine().trimmed() == "held";
  }
  long Pid() const { return static_cast<long>(process_.processId()); }
  // Ends the process, which gives the lock back.
  void Release() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10000)) process_.kill();
  }

 private:
  QProcess process_;
};

}  // namespace keyvane::testing
