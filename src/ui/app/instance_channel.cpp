#include "ui/app/instance_channel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

namespace keyvane {
namespace {

// The lock bears the name of the Windows mutex the other tools of the keyboard know.
constexpr char kInstanceName[] = "Keyvane_Mutex_09A";
constexpr char kAnswer = 1;

}  // namespace

InstanceChannel::InstanceChannel(QString folder)
    : lockPath_(QDir(folder).filePath(QString(kInstanceName) + ".lock")),
      socketPath_(QDir(folder).filePath(QString(kInstanceName) + ".socket")) {
  connect(&server_, &QLocalServer::newConnection, this, &InstanceChannel::OnConnection);
}

InstanceChannel::~InstanceChannel() { Release(); }

QString InstanceChannel::DefaultFolder() {
  QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) runtime = QDir::tempPath();
  return runtime;
}

bool InstanceChannel::TryBecomeFirst() {
  QDir().mkpath(QFileInfo(lockPath_).absolutePath());
  auto lock = std::make_unique<QLockFile>(lockPath_);
  // A lock left by a copy that died is taken over (QLockFile checks whether its owner lives).
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  lock_ = std::move(lock);
  // Only the holder of the lock may remove a socket file that a dead copy left behind.
  QLocalServer::removeServer(socketPath_);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  server_.listen(socketPath_);
  return true;
}

bool InstanceChannel::SendToRunning(uint32_t code, int timeoutMs) const {
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  char bytes[4];
  qToBigEndian(code, bytes);
  socket.write(bytes, sizeof bytes);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  // The answer comes once the running copy has handled the code; a copy that exits on 'KILL' may
  // close the connection instead, which counts as handled too.
  if (socket.bytesAvailable() == 0) socket.waitForReadyRead(timeoutMs);
  return true;
}

void InstanceChannel::Release() {
  server_.close();
  if (lock_) {
    lock_->unlock();
    lock_.reset();
  }
}

void InstanceChannel::OnConnection() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (socket->bytesAvailable() < 4) return;
      char bytes[4];
      socket->read(bytes, sizeof bytes);
      const uint32_t code = qFromBigEndian<uint32_t>(bytes);
      // Any other code is ignored, as a window ignores a message word it does not know.
      if (code == kCodeOpen) emit openRequested();
      if (code == kCodeKill) emit killRequested();
      socket->write(&kAnswer, 1);
      socket->flush();
      socket->disconnectFromServer();
    });
  }
}

}  // namespace keyvane
