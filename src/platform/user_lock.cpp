#include "platform/user_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>

#include "platform/file_replace.h"

namespace keyvane {
namespace {

constexpr std::chrono::milliseconds kPollInterval{25};

// "program pid" as the holder wrote it; what cannot be read stays empty.
LockHolder ReadHolder(int fd) {
  LockHolder holder;
  char text[256] = {};
  const ssize_t length = pread(fd, text, sizeof(text) - 1, 0);
  if (length <= 0) return holder;
  const std::string line(text, static_cast<size_t>(length));
  const size_t space = line.rfind(' ');
  if (space == std::string::npos || space == 0) return holder;
  holder.program = line.substr(0, space);
  holder.pid = std::strtol(line.c_str() + space + 1, nullptr, 10);
  return holder;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string DescribeHolder(const LockHolder& holder) {
  if (holder.program.empty()) return "another program";
  return holder.program + (holder.pid > 0 ? " (pid " + std::to_string(holder.pid) + ")" : std::string());
}

UserLock::UserLock(std::string path, std::string program) : path_(std::move(path)), program_(std::move(program)) {}

bool UserLock::Acquire(std::chrono::milliseconds wait, LockHolder* holder) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (depth_ > 0 || path_.empty()) {
    ++depth_;
    return true;
  }
  const std::string folder = FolderOf(path_);
  if (!folder.empty()) (void)CreateFolders(folder);  // a folder that cannot be made fails the open
  // Never through a link: the file is ours, in a folder of ours.
  FileDescriptor file(open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (file.Get() < 0) {
    if (holder) *holder = LockHolder{};
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      if (holder) *holder = ReadHolder(file.Get());
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  const std::string line = program_ + " " + std::to_string(getpid()) + "\n";
  // Who holds the lock is only told to the others; a failed write changes nothing else.
  if (ftruncate(file.Get(), 0) == 0) (void)!pwrite(file.Get(), line.data(), line.size(), 0);
  fd_ = file.Release();
  depth_ = 1;
  return true;
}

void UserLock::Release() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (depth_ == 0 || --depth_ > 0 || fd_ < 0) return;
  // Emptied while still held, so no one reads a name that no longer holds it.
  (void)!ftruncate(fd_, 0);
  // Closing the last descriptor of the file releases the lock.
  close(std::exchange(fd_, -1));
}

UserLock::~UserLock() {
  if (fd_ >= 0) close(fd_);
}

UserLockHold::UserLockHold(UserLock& lock, std::chrono::milliseconds wait) {
  if (lock.Acquire(wait, &holder_)) lock_ = &lock;
}

UserLockHold::UserLockHold(UserLockHold&& other) noexcept
    : lock_(std::exchange(other.lock_, nullptr)), holder_(std::move(other.holder_)) {}

UserLockHold& UserLockHold::operator=(UserLockHold&& other) noexcept {
  if (this != &other) {
    Reset();
    lock_ = std::exchange(other.lock_, nullptr);
    holder_ = std::move(other.holder_);
  }
  return *this;
}

void UserLockHold::Reset() {
  if (lock_) std::exchange(lock_, nullptr)->Release();
}

}  // namespace keyvane
