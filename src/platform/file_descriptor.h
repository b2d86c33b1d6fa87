#pragma once

#include <unistd.h>

#include <utility>

namespace keyvane {

// Owns a POSIX file descriptor and closes it unless it is handed on. The close result is not
// examined: it is reached on error paths and for descriptors only read from, where it changes
// nothing; a file whose writes matter is closed explicitly and checked by its writer.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace keyvane
