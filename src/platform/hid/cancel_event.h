#pragma once

namespace keyvane {

// The event that abandons a pending read or write of one HID interface. It is an eventfd, so a
// transfer can wait for it together with the device node in a single poll(); both directions of a
// device share it, and signalling it ends whichever wait is in progress.
class CancelEvent {
 public:
  CancelEvent();
  ~CancelEvent();
  CancelEvent(const CancelEvent&) = delete;
  CancelEvent& operator=(const CancelEvent&) = delete;

  void Signal();
  // Clears a pending signal; true when one was pending (the event is auto-reset).
  bool Consume();
  // Pollable descriptor: readable while signalled.
  int Fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace keyvane
