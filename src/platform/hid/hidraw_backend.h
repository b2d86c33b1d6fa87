#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/hid/hid_backend.h"
#include "platform/hid/hidraw_sysfs.h"

namespace keyvane {

// The machine's HID interfaces through the hidraw driver: one path per top-level collection of
// every node, e.g. "/dev/hidraw3#vid_0c45&pid_652f&mi_01&col02" ("&col" only when the node has
// more than one top-level collection).
class HidrawBackend : public HidBackend {
 public:
  explicit HidrawBackend(HidrawLocations where = {});

  bool EnumeratePaths(std::vector<std::string>& paths) override;
  std::unique_ptr<HidConnection> Open(const std::string& path, bool wantRead, bool wantWrite,
                                      bool exclusive) override;
  bool Exists(const std::string& path) override;

 private:
  HidrawLocations where_;
};

}  // namespace keyvane
