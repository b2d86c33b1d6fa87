#pragma once

// One running copy per user. The first start holds a lock file in the user's runtime folder and
// listens on a local socket beside it; a later start connects, hands over a four-character code
// ('OPEN' to show the window, 'KILL' to make the first copy exit) and waits until the first copy
// has handled it, as a sent window message would.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace keyvane {

inline constexpr uint32_t kCodeMain = 0x4D41494E;  // 'MAIN'
inline constexpr uint32_t kCodeOpen = 0x4F50454E;  // 'OPEN'
inline constexpr uint32_t kCodeKill = 0x4C4C494B;  // 'KILL'
inline constexpr uint32_t kCodeInit = 0x494E4954;  // 'INIT'
inline constexpr uint32_t kCodeProf = 0x50524F46;  // 'PROF'

class InstanceChannel : public QObject {
  Q_OBJECT
 public:
  // `folder` holds the lock and the socket: the user's runtime folder, or a test's own folder.
  explicit InstanceChannel(QString folder = DefaultFolder());
  ~InstanceChannel() override;

  static QString DefaultFolder();

  // Takes the lock and starts listening. False when another copy holds the lock.
  bool TryBecomeFirst();
  // Hands `code` to the copy that holds the lock and waits for it to be handled. False when no
  // copy answers (none runs, or it died and left its lock behind).
  bool SendToRunning(uint32_t code, int timeoutMs = 5000) const;
  // Gives up the lock and stops listening: another start then becomes the first.
  void Release();

 signals:
  void openRequested();
  void killRequested();

 private:
  void OnConnection();

  QString lockPath_;
  QString socketPath_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer server_;
};

}  // namespace keyvane
