#include "platform/hid/hidraw_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include "platform/hid/hid_report_descriptor.h"

namespace keyvane {

namespace {

using Clock = std::chrono::steady_clock;

// The end of a wait; a negative time-out never ends.
class Deadline {
 public:
  explicit Deadline(int timeoutMs)
      : infinite_(timeoutMs < 0),
        end_(Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0))) {}

  // Milliseconds left for poll(), rounded up so a wait never ends before its deadline.
  int RemainingMs() const {
    if (infinite_) return -1;
    const auto left = end_ - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
  }

 private:
  bool infinite_;
  Clock::time_point end_;
};

enum class WaitResult { Ready, TimedOut, Cancelled, Gone, Failed };

HidIoStatus StatusOf(WaitResult wait) {
  switch (wait) {
    case WaitResult::TimedOut: return HidIoStatus::TimedOut;
    case WaitResult::Cancelled: return HidIoStatus::Cancelled;
    case WaitResult::Gone: return HidIoStatus::Gone;
    default: return HidIoStatus::Failed;
  }
}

// Waits until the node is ready for `events`, the cancel event is signalled or the deadline
// passes. Cancel wins over a ready node, as it would in a wait on both at once.
WaitResult WaitReady(int fd, short events, CancelEvent& cancel, const Deadline& deadline) {
  for (;;) {
    pollfd fds[2] = {{cancel.Fd(), POLLIN, 0}, {fd, events, 0}};
    const int ready = poll(fds, 2, deadline.RemainingMs());
    if (ready < 0) {
      if (errno == EINTR) continue;  // a signal: wait again for what is left of the time-out
      return WaitResult::Failed;
    }
    if (fds[0].revents & POLLIN) {
      // The signal may already have been taken by the other direction's wait; it was meant for
      // both, so this wait ends too.
      cancel.Consume();
      return WaitResult::Cancelled;
    }
    if (ready == 0) return WaitResult::TimedOut;
    const short got = fds[1].revents;
    // Data still queued on a node that hung up is read first; the next read then sees the end.
    if (got & events) return WaitResult::Ready;
    if (got & (POLLHUP | POLLERR)) return WaitResult::Gone;
    if (got & POLLNVAL) return WaitResult::Failed;
  }
}

// EIO and ENODEV are what hidraw answers once the device is unplugged; a socket standing in for
// the node answers a closed peer with EPIPE or ECONNRESET.
bool MeansGone(int error) {
  return error == EIO || error == ENODEV || error == EPIPE || error == ECONNRESET;
}

bool IsSocket(int fd) {
  struct stat info;
  return fd >= 0 && fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

HidrawConnection::HidrawConnection(int fd, HidrawInterface iface)
    : fd_(fd), isSocket_(IsSocket(fd)), iface_(std::move(iface)) {
  readScratch_.resize(kMaxReportLength + 1);
}

HidrawConnection::~HidrawConnection() {
  if (fd_ >= 0) close(fd_);
}

bool HidrawConnection::AcceptsInputReport(uint8_t reportId) const {
  // Without report ids the reports of the node's collections cannot be told apart.
  if (!iface_.numberedReports || !iface_.filterInputReports) return true;
  const auto& ids = iface_.inputReportIds;
  return std::find(ids.begin(), ids.end(), reportId) != ids.end();
}

HidIoStatus HidrawConnection::Read(uint8_t* buffer, size_t length, size_t* transferred,
                                   int timeoutMs, CancelEvent& cancel) {
  if (transferred) *transferred = 0;
  if (fd_ < 0 || (buffer == nullptr && length > 0)) return HidIoStatus::Failed;
  const Deadline deadline(timeoutMs);
  const size_t idBytes = iface_.numberedReports ? 0 : 1;
  readScratch_[0] = 0;
  for (;;) {
    const WaitResult wait = WaitReady(fd_, POLLIN, cancel, deadline);
    if (wait != WaitResult::Ready) return StatusOf(wait);
    const ssize_t got = read(fd_, readScratch_.data() + idBytes, readScratch_.size() - idBytes);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return MeansGone(errno) ? HidIoStatus::Gone : HidIoStatus::Failed;
    }
    // hidraw never delivers an empty report; an empty read is the end of the stream.
    if (got == 0) return HidIoStatus::Gone;
    const size_t size = static_cast<size_t>(got) + idBytes;
    if (!AcceptsInputReport(readScratch_[0])) continue;
    const size_t copied = std::min(size, length);
    if (copied > 0) std::memcpy(buffer, readScratch_.data(), copied);
    if (transferred) *transferred = copied;
    return HidIoStatus::Done;
  }
}

HidIoStatus HidrawConnection::Write(const uint8_t* buffer, size_t length, size_t* transferred,
                                    int timeoutMs, CancelEvent& cancel) {
  if (transferred) *transferred = 0;
  if (fd_ < 0 || buffer == nullptr || length == 0) return HidIoStatus::Failed;
  const Deadline deadline(timeoutMs);
  for (;;) {
    const WaitResult wait = WaitReady(fd_, POLLOUT, cancel, deadline);
    if (wait != WaitResult::Ready) return StatusOf(wait);
    // hidraw takes the report id in the first byte (0 without ids), as the buffer already has it.
    // On a socket, MSG_NOSIGNAL turns a closed peer into EPIPE instead of a SIGPIPE.
    const ssize_t put =
        isSocket_ ? send(fd_, buffer, length, MSG_NOSIGNAL) : write(fd_, buffer, length);
    if (put < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return MeansGone(errno) ? HidIoStatus::Gone : HidIoStatus::Failed;
    }
    if (transferred) *transferred = static_cast<size_t>(put);
    return HidIoStatus::Done;
  }
}

HidIoStatus HidrawConnection::WaitWhilePresent(int timeoutMs, CancelEvent& stop) {
  if (fd_ < 0) return HidIoStatus::Failed;
  const Deadline deadline(timeoutMs);
  for (;;) {
    // Nothing is asked of the node: poll() reports a hang-up and errors whatever is asked, and
    // hidraw reports both, waking its pollers, once the device is disconnected. Reports arriving
    // for the command reader leave this wait asleep, and nothing is read here.
    pollfd fds[2] = {{stop.Fd(), POLLIN, 0}, {fd_, 0, 0}};
    const int ready = poll(fds, 2, deadline.RemainingMs());
    if (ready < 0) {
      if (errno == EINTR) continue;  // a signal: wait again for what is left of the time-out
      return HidIoStatus::Failed;
    }
    // Left pending: the stop is meant for whoever else waits on it too.
    if (fds[0].revents & POLLIN) return HidIoStatus::Cancelled;
    if (ready == 0) return HidIoStatus::TimedOut;
    if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) return HidIoStatus::Gone;
  }
}

}  // namespace keyvane
