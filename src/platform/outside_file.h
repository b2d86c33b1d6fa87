#pragma once

// Reading files that come from outside the program: configuration, skins, colour files, profile
// files, a simulator state. A path may name anything, so every such file is opened without
// blocking (a FIFO or a device cannot hang the program), only a regular file is read, its size is
// checked before anything is read, and nothing is ever read past the caller's limit.
#include <cstddef>
#include <cstdint>
#include <string>

namespace keyvane {

enum class ReadOutcome {
  kRead,
  kMissing,     // no such file
  kNotRegular,  // a folder, FIFO, device, socket: never read
  kTooLarge,    // larger than the caller's limit: nothing was read
  kUnreadable,  // cannot be opened or a read failed
};

// What a user is told about an outcome other than kRead, e.g. "not a regular file".
std::string DescribeReadOutcome(ReadOutcome outcome, std::size_t limit);

// The whole file at `path` when it is a regular file of at most `limit` bytes.
ReadOutcome ReadOutsideFile(const std::string& path, std::size_t limit, std::string& bytes);

// What a file descriptor gives until its end, at most `limit` bytes (standard input): kTooLarge as
// soon as one byte more arrives, without waiting for the rest.
ReadOutcome ReadStreamUpTo(int fd, std::size_t limit, std::string& bytes);

// An outside file opened for reading parts of it: its header first, the rest only once the header
// said how much there is.
class OutsideFile {
 public:
  explicit OutsideFile(const std::string& path);
  ~OutsideFile();
  OutsideFile(const OutsideFile&) = delete;
  OutsideFile& operator=(const OutsideFile&) = delete;

  // kRead when the file is open; otherwise why not.
  ReadOutcome state() const { return state_; }
  uint64_t size() const { return size_; }
  // Exactly `count` bytes from `offset`; false when the file ends first or a read fails.
  bool ReadAt(uint64_t offset, void* buffer, std::size_t count) const;

 private:
  int fd_ = -1;
  ReadOutcome state_ = ReadOutcome::kUnreadable;
  uint64_t size_ = 0;
};

}  // namespace keyvane
