#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/hid/hid_backend.h"

namespace keyvane {

// What a connection knows of the interface behind its descriptor.
struct HidrawInterface {
  HidAttributes attributes;
  std::vector<uint8_t> descriptor;  // limited to the interface's own top-level collection
  // Whether the node's reports start with a report id. Without ids hidraw hands out bare report
  // data, and a leading 0 is added so every report read here starts with its id.
  bool numberedReports = false;
  // Set when the node has other top-level collections too: then only input reports whose id is in
  // `inputReportIds` (this collection's) are handed out, and the others' are passed over.
  bool filterInputReports = false;
  std::vector<uint8_t> inputReportIds;
};

// One top-level collection of an open hidraw node. Every wait polls the node together with the
// cancel event, is bounded by a deadline and resumes after signals; a transfer is complete or
// abandoned when a call returns, so nothing writes into the caller's buffer afterwards.
class HidrawConnection : public HidConnection {
 public:
  // Takes ownership of `fd`, which may also be one end of a SOCK_SEQPACKET socket pair standing in
  // for the node. -1 makes a connection that only answers for attributes and capabilities.
  HidrawConnection(int fd, HidrawInterface iface);
  ~HidrawConnection() override;
  HidrawConnection(const HidrawConnection&) = delete;
  HidrawConnection& operator=(const HidrawConnection&) = delete;

  HidAttributes Attributes() const override { return iface_.attributes; }
  std::vector<uint8_t> ReportDescriptor() const override { return iface_.descriptor; }

  HidIoStatus Read(uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs,
                   CancelEvent& cancel) override;
  HidIoStatus Write(const uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs,
                    CancelEvent& cancel) override;
  HidIoStatus WaitWhilePresent(int timeoutMs, CancelEvent& stop) override;

 private:
  bool AcceptsInputReport(uint8_t reportId) const;

  int fd_;
  bool isSocket_ = false;
  HidrawInterface iface_;
  std::vector<uint8_t> readScratch_;  // one report as the node delivers it, plus the added id byte
};

}  // namespace keyvane
