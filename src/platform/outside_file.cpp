/*
 * Opens files named from outside without blocking, sorts each into a ReadOutcome, and reads either
 * parts of a regular file or all of it within a byte limit. The OutsideFile constructor opens and
 * stats the path once, fixing state_ and size_; ReadAt then serves exact-length reads by offset,
 * and only while state_ is kRead. ReadOutsideFile builds on OutsideFile and checks the size
 * against the limit before allocating anything. ReadStreamUpTo reads a descriptor to its end,
 * waiting in poll whenever it has nothing yet.
 */
#include "platform/outside_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace keyvane {

std::string DescribeReadOutcome(ReadOutcome outcome, std::size_t limit) {
  switch (outcome) {
    case ReadOutcome::kRead:
      return "read";
    case ReadOutcome::kMissing:
      return "no such file";
    case ReadOutcome::kNotRegular:
      return "not a regular file";
    case ReadOutcome::kTooLarge:
      // A limit of 1024 gives "larger than 1024 bytes".
      return "larger than " + std::to_string(limit) + " bytes";
    case ReadOutcome::kUnreadable:
      break;
  }
  // kUnreadable, and any value outside the enumerators, ends here.
  return "cannot be read";
}

OutsideFile::OutsideFile(const std::string& path) {
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    // ENOTDIR counts as missing because a path through a file, such as "a.txt/x", names nothing;
    // other errors such as EACCES give kUnreadable.
    state_ = errno == ENOENT || errno == ENOTDIR ? ReadOutcome::kMissing : ReadOutcome::kUnreadable;
    return;
  }
  struct stat info {};
  // On failure state_ keeps its default kUnreadable; the descriptor stays open until the
  // destructor closes it.
  if (fstat(fd_, &info) != 0) return;
  if (!S_ISREG(info.st_mode)) {
    state_ = ReadOutcome::kNotRegular;
    return;
  }
  // size_ is set only for a regular file and stays 0 for every other outcome.
  size_ = static_cast<uint64_t>(info.st_size);
  state_ = ReadOutcome::kRead;
}

OutsideFile::~OutsideFile() {
  if (fd_ >= 0) close(fd_);  // only read from: nothing to lose on close
}

bool OutsideFile::ReadAt(uint64_t offset, void* buffer, std::size_t count) const {
  if (state_ != ReadOutcome::kRead) return false;
  auto* at = static_cast<char*>(buffer);
  while (count > 0) {
    // pread leaves the file position alone, so ReadAt can stay const and reads at different
    // offsets do not disturb each other.
    const ssize_t got = pread(fd_, at, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // A return of 0 means the file ended before count bytes arrived.
    if (got <= 0) return false;
    at += got;
    offset += static_cast<uint64_t>(got);
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

ReadOutcome ReadOutsideFile(const std::string& path, std::size_t limit, std::string& bytes) {
  const OutsideFile file(path);
  if (file.state() != ReadOutcome::kRead) return file.state();
  if (file.size() > limit) return ReadOutcome::kTooLarge;
  // The size comes from the stat at open time, so a file that grew since then gives only its first
  // size bytes.
  std::string read(static_cast<std::size_t>(file.size()), '\0');
  if (!file.ReadAt(0, read.data(), read.size())) return ReadOutcome::kUnreadable;  // shrank meanwhile
  bytes = std::move(read);
  return ReadOutcome::kRead;
}

ReadOutcome ReadStreamUpTo(int fd, std::size_t limit, std::string& bytes) {
  std::string read;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A non-blocking descriptor with no data yet is waited on without a timeout; an interrupted
    // poll simply loops.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait{fd, POLLIN, 0};
      if (poll(&wait, 1, -1) < 0 && errno != EINTR) return ReadOutcome::kUnreadable;
      continue;
    }
    if (got < 0) return ReadOutcome::kUnreadable;
    if (got == 0) break;
    // read.size() never exceeds limit, so the subtraction cannot wrap: with limit 10 and 8 bytes
    // held, 3 more give 3 > 2 and kTooLarge.
    if (static_cast<std::size_t>(got) > limit - read.size()) return ReadOutcome::kTooLarge;
    read.append(buffer, static_cast<std::size_t>(got));
  }
  // bytes is assigned only on success; every failure leaves it as it was.
  bytes = std::move(read);
  return ReadOutcome::kRead;
}

}  // namespace keyvane
