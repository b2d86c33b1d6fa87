#include "platform/hid/cancel_event.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace keyvane {

CancelEvent::CancelEvent() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CancelEvent::~CancelEvent() {
  if (fd_ >= 0) close(fd_);
}

void CancelEvent::Signal() {
  uint64_t one = 1;
  // A full counter (never reached in practice) still leaves the event signalled, so the result can
  // be ignored.
  [[maybe_unused]] ssize_t n = write(fd_, &one, sizeof one);
}

bool CancelEvent::Consume() {
  uint64_t count = 0;
  return read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count) && count > 0;
}

}  // namespace keyvane
