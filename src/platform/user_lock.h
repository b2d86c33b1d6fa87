#pragma once

// One advisory lock per user, shared by every program of the keyboard (the window and keyvanectl):
// whoever holds it may read, change and write back the keyboard and the user's files of it. It is
// an flock on a file in the user's runtime folder, so the kernel releases it when its holder dies;
// the holder writes its program name and process id into the file for the others to tell the user.
#include <chrono>
#include <mutex>
#include <string>

#include "platform/file_descriptor.h"

namespace keyvane {

// Who holds the lock, as its lock file says; an empty program when it did not say.
struct LockHolder {
  std::string program;
  long pid = 0;
};

// "keyvanectl (pid 1234)", or "another program" when the holder did not say.
std::string DescribeHolder(const LockHolder& holder);

class UserLock {
 public:
  // `path` is the lock file (its folder is created when missing); an empty path makes a lock that
  // every take gets at once, for programs and tests that share no keyboard. `program` is the name
  // written for the others.
  UserLock(std::string path, std::string program);
  ~UserLock();
  UserLock(const UserLock&) = delete;
  UserLock& operator=(const UserLock&) = delete;

  // Takes the lock, waiting up to `wait` for another process to release it. Takes within this
  // process nest: only the first waits, and the lock goes with the last release. False when the
  // wait ran out or the lock file cannot be opened; `holder` then says who has it.
  bool Acquire(std::chrono::milliseconds wait, LockHolder* holder);
  void Release();

  const std::string& Path() const { return path_; }

 private:
  const std::string path_;
  const std::string program_;
  std::mutex mutex_;
  int depth_ = 0;
  int fd_ = -1;  // open while held
};

// Holds a UserLock for a scope; movable, so an operation can hand it to its caller.
class [[nodiscard]] UserLockHold {
 public:
  UserLockHold() = default;
  UserLockHold(UserLock& lock, std::chrono::milliseconds wait);
  ~UserLockHold() { Reset(); }
  UserLockHold(UserLockHold&& other) noexcept;
  UserLockHold& operator=(UserLockHold&& other) noexcept;
  UserLockHold(const UserLockHold&) = delete;
  UserLockHold& operator=(const UserLockHold&) = delete;

  bool Held() const { return lock_ != nullptr; }
  // Who had the lock when it could not be taken.
  const LockHolder& Holder() const { return holder_; }
  // Releases early.
  void Reset();

 private:
  UserLock* lock_ = nullptr;
  LockHolder holder_;
};

}  // namespace keyvane
